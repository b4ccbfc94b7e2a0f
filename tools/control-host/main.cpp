// control-host: a command-line control container.
//   control-host register MODULE     registers a control module (exit 0 on success, 1 on failure)
//   control-host unregister MODULE   removes its registration
//   control-host run [SCRIPT]        runs a script from the file, or from standard input when
//                                    no file or "-" is given
// Script commands, one a line ("#" starts a comment line; VALUE is an integer, true/false or a
// double-quoted text with backslash escapes):
//   create NAME PROGID-OR-CLSID      set NAME PROPERTY VALUE       get NAME PROPERTY
//   call NAME METHOD [ARG ...]       save NAME FILE                load NAME PROGID-OR-CLSID FILE
//   events NAME                      page NAME INDEX               field ID VALUE
//   apply                            release NAME                  show NAME
// Only get, call and events write to standard output; a failing command writes a line to
// standard error, and the run goes on and ends with exit code 1. A script line may hold 1 MiB and
// a property file 256 MiB; past either the line fails. Error lines show control bytes and invalid
// UTF-8 as \xNN.
// With a display, "show NAME" opens the control's property pages in a window, and the control's
// modal dialogs (its About box) appear as windows too. A display named that cannot be reached or
// used (checked before the first window) makes those commands fail with a line that says why.
// What was written before a window opens is flushed first.
// REGISTRY_DIR chooses the registry, as for every program of the suite. What control-host reports
// as done (a registration, a line of a script's output, a run's end) other users already see:
// the machine registry's changes are published first, and a stop signal (SIGINT, SIGTERM,
// SIGHUP) publishes them before it ends the process by that signal.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/com/loader.h"
#include "platform/com/registry_helpers.h"
#include "platform/com_qt/qt_dialog_presenter.h"
#include "platform/qt/desktop_check.h"
#include "tools/control-host/host_session.h"
#include "tools/control-host/machine_publishing.h"
#include "tools/control-host/printable_text.h"

namespace {

namespace com = platform::com;

constexpr const char* kUsage =
    "usage: control-host register MODULE | unregister MODULE | run [SCRIPT | -]\n";

int update_registration(const std::string& path, bool register_module) {
  std::unique_ptr<com::ModuleLibrary> library;
  std::string message;
  com::HRESULT status = com::ModuleLibrary::load(path, &library, &message);
  if (com::failed(status)) {
    std::cerr << "control-host: " << message << '\n';
    return 1;
  }
  status = register_module ? library->RegisterServer() : library->UnregisterServer();
  const char* action = register_module ? "register" : "unregister";
  if (com::failed(status)) {
    // The module's registry is its own: the container's finds the same stores, and so can say
    // why one of them was refused.
    std::cerr << "control-host: " << action << " " << path
              << " failed: " << com::describe_result(status);
    if (const std::string refusal = com::registry_helpers::store_refusal(); !refusal.empty()) {
      std::cerr << "; " << refusal;
    }
    std::cerr << '\n';
    return 1;
  }
  // Done only once other users see it too.
  if (!tools::control_host::publish_machine_registry(std::cerr, std::string(action) + " " + path)) {
    return 1;
  }
  std::cout << action << " " << path << ": " << com::describe_result(status) << '\n';
  return 0;
}

int run(int argc, char** argv) {
  // With a display, modal dialogs and the property frame appear as real windows.
  std::unique_ptr<platform::com_qt::QtDialogPresenter> presenter;
  if (platform::com_qt::display_available()) {
    presenter = std::make_unique<platform::com_qt::QtDialogPresenter>();
  }
  // Each line of output, and the run's end, follow the machine registry's publishing.
  tools::control_host::PublishingBuffer published(std::cout.rdbuf());
  std::ostream out(&published);
  tools::control_host::HostSession session(out, std::cerr, presenter.get(), [] {
    return platform::qt::missing_desktop(
        "", [](const char* name) -> const char* { return std::getenv(name); });
  });
  bool ok = false;
  if (argc == 2 || std::string_view(argv[2]) == "-") {
    ok = session.run_script(std::cin);
  } else {
    std::ifstream script(argv[2]);
    if (!script) {
      std::cerr << "control-host: cannot read " << tools::control_host::printable_text(argv[2])
                << '\n';
      return 1;
    }
    ok = session.run_script(script);
  }
  out.flush();
  return tools::control_host::publish_machine_registry(std::cerr, "run") && ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string_view command = argc > 1 ? argv[1] : "";
    // Before any thread starts, so that every thread leaves the stop signals to it.
    tools::control_host::PublishOnStop publish_on_stop;
    if ((command == "register" || command == "unregister") && argc == 3) {
      return update_registration(argv[2], command == "register");
    }
    if (command == "run" && argc <= 3) return run(argc, argv);
    std::cerr << kUsage;
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "control-host: " << error.what() << '\n';
    return 1;
  }
}
