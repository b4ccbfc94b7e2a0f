#include "platform/qt/application.h"

#include <QApplication>
#include <array>
#include <cstdlib>
#include <utility>

namespace platform::qt {

namespace {

// Our defaults for the toolkit's environment, each set only where the user has not set it.
// QT_NO_GLIB: the toolkit's own event dispatcher rather than GLib's. The program wakes some 66
// times a second while the menu's marquee runs, and GLib's rounds of preparing and checking its
// sources are a good part of each wake; no library of ours needs GLib's loop.
constexpr std::array<std::pair<const char*, const char*>, 1> kToolkitDefaults{{
    {"QT_NO_GLIB", "1"},
}};

void set_toolkit_defaults() {
  for (const auto& [name, value] : kToolkitDefaults) setenv(name, value, /*overwrite=*/0);
}

}  // namespace

struct Application::Toolkit {
  Toolkit(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
};

Application::Application(int& argc, char** argv, const char* program_name) {
  set_toolkit_defaults();
  toolkit_ = std::make_unique<Toolkit>(argc, argv);
  QApplication::setApplicationName(program_name);
}

Application::~Application() = default;

}  // namespace platform::qt
