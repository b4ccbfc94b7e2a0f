#pragma once

#include <optional>
#include <string>

namespace platform::qt {

// Whether the program can show windows: a display named in the environment (`DISPLAY` for X,
// `WAYLAND_DISPLAY` for Wayland) that answers, or `QT_QPA_PLATFORM` naming a platform plugin that
// needs neither (offscreen, vnc, ...). Without one, the toolkit would abort the process with
// advice that does not fit; instead the program can say so in one line and exit.
//
// A display is reached as the toolkit would reach it, and let go at once: an X connection opened
// and closed (an X server that refuses this user counts as not reached, as the toolkit could not
// use it either), a Wayland compositor's socket connected to. `QT_QPA_PLATFORM` restricts the
// displays tried to those it names (`xcb`, `wayland`); when it is unset, one display of those
// named that answers is enough.
//
// Returns that line (without a newline): that no display is named, or which display could not be
// reached and why. Nothing when a window system may be there. `environment` reads a variable
// (null when unset).
std::optional<std::string> missing_desktop(const char* program_name,
                                           const char* (*environment)(const char*));

}  // namespace platform::qt
