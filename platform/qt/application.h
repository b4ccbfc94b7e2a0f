#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::qt {

// What a window system needs to be reached: a display named in the environment (`DISPLAY` for X,
// `WAYLAND_DISPLAY` for Wayland), or `QT_QPA_PLATFORM` naming another platform plugin. Without
// any, the toolkit would abort the process with advice that does not fit; instead the program can
// say so in one line and exit. Returns that line (without a newline), or nothing when a window
// system may be there. `environment` reads a variable (null when unset).
std::optional<std::string> missing_desktop(const char* program_name,
                                           const char* (*environment)(const char*));

// The toolkit's application object of a program that shows its forms in windows, with the
// program's name, for as long as this object lives. One per process, made before the backend.
// A default of ours for the toolkit's environment belongs here, before the object is made, and
// only where the user has not set the variable (to any value, "0" too): the user's value wins.
class Application {
 public:
  // `argc` and `argv` must outlive the object (the toolkit keeps them).
  Application(int& argc, char** argv, const char* program_name);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  struct Toolkit;
  std::unique_ptr<Toolkit> toolkit_;
};

}  // namespace platform::qt
