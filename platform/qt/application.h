#pragma once

#include <memory>

namespace platform::qt {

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
