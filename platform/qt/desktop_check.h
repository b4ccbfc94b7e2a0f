#pragma once

#include <optional>
#include <string>

namespace platform::qt {

// The toolkit's own plugin directory (its platform plugins are in "platforms" there).
std::string toolkit_plugin_directory();

// Whether the program can show windows: a display named in the environment (`DISPLAY` for X,
// `WAYLAND_DISPLAY` for Wayland) that answers, or `QT_QPA_PLATFORM` naming a platform plugin that
// needs neither (offscreen, vnc, ...). Without one, the toolkit would abort the process with
// advice that does not fit; instead the program can say so in one line and exit.
//
// A display is reached as the toolkit would reach it, and let go at once: an X connection opened
// and closed, to the screen the name asks for (an X server that refuses this user, or has no such
// screen, counts as not reached, as the toolkit could not use it either), a Wayland compositor's
// socket connected to. A display that answers counts only when the toolkit's platform plugin for
// its kind (libqxcb.so, libqwayland-generic.so or the Wayland plugin QT_QPA_PLATFORM names) is in
// a directory the toolkit looks in: QT_QPA_PLATFORM_PLUGIN_PATH, "platforms" in QT_PLUGIN_PATH's
// directories and in `toolkit_plugins`. `QT_QPA_PLATFORM` restricts the
// displays tried to those it names (`xcb`, `wayland`); when it is unset, one display of those
// named that answers is enough.
//
// Returns that line (without a newline), starting with `program_name` (with nothing when it is
// empty): that no display is named, or which display could not be reached or used and why.
// Nothing when a window system may be there. `environment` reads a variable (null when unset).
std::optional<std::string> missing_desktop(
    const char* program_name, const char* (*environment)(const char*),
    const std::string& toolkit_plugins = toolkit_plugin_directory());

}  // namespace platform::qt
