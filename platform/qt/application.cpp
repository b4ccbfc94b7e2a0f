#include "platform/qt/application.h"

#include <QApplication>

namespace platform::qt {

namespace {

bool named(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::optional<std::string> missing_desktop(const char* program_name,
                                           const char* (*environment)(const char*)) {
  if (named(environment("DISPLAY")) || named(environment("WAYLAND_DISPLAY")) ||
      named(environment("QT_QPA_PLATFORM"))) {
    return std::nullopt;
  }
  return std::string(program_name) +
         " needs a desktop to show its windows on: no DISPLAY or WAYLAND_DISPLAY is set "
         "(or QT_QPA_PLATFORM for another platform plugin)";
}

struct Application::Toolkit {
  Toolkit(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
};

Application::Application(int& argc, char** argv, const char* program_name)
    : toolkit_(std::make_unique<Toolkit>(argc, argv)) {
  QApplication::setApplicationName(program_name);
}

Application::~Application() = default;

}  // namespace platform::qt
