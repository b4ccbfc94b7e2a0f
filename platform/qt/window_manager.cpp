/*
 * Asks the X server whether a window manager that follows the desktop conventions runs. It reads
 * _NET_SUPPORTING_WM_CHECK on the root window, then reads it again on the window that the root
 * names. xcb replies are malloc'd, so each reply is held in a pointer that frees it.
 */
#include "platform/qt/window_manager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace platform::qt {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, if it names one.
std::optional<xcb_window_t> checked_window(xcb_connection_t* connection, xcb_atom_t check,
                                           xcb_window_t window) {
  // Asks for one 32-bit unit of the property, of type WINDOW. No error pointer is passed, so a
  // failed request shows as a null reply.
  const ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!property || property->type != XCB_ATOM_WINDOW ||
      xcb_get_property_value_length(property.get()) < 4) {
    return std::nullopt;
  }
  xcb_window_t named = 0;
  std::memcpy(&named, xcb_get_property_value(property.get()), sizeof named);
  return named;
}

}  // namespace

bool window_manager_present() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // With no X11 connection, another window system is taken to answer.
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  xcb_connection_t* connection = x11->connection();
  static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kCheck - 1, kCheck), nullptr));
  // The atom is interned with only_if_exists set, so no client has set the property when it comes
  // back as none.
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return true;
  // A window manager that has gone can leave the root's entry behind; its window then no longer
  // names itself.
  const std::optional<xcb_window_t> named = checked_window(connection, atom->atom, screen->root);
  return named && checked_window(connection, atom->atom, *named) == named;
}

}  // namespace platform::qt
