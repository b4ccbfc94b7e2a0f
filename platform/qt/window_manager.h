#pragma once

namespace platform::qt {

// Whether a window manager runs on the display: one that follows the desktop conventions names a
// window of its own in the root window's _NET_SUPPORTING_WM_CHECK, and that window names itself.
// Without one, nobody answers a window's request to be maximized. Off X11 the platform's own
// window system is taken to answer (true).
bool window_manager_present();

}  // namespace platform::qt
