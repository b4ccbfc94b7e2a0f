#include "platform/qt/desktop_check.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform::qt {

namespace {

bool named(const char* value) {
  return value != nullptr && value[0] != '\0';
}

// Connects a stream socket to `address` and closes it again: 0, or the error of the connection.
int connect_error(const sockaddr* address, socklen_t length) {
  const int socket = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return errno;
  const int error = ::connect(socket, address, length) == 0 ? 0 : errno;
  ::close(socket);
  return error;
}

std::string nothing_answers(const std::string& where, int error) {
  return "nothing answers at " + where + " (" + std::strerror(error) + ")";
}

// Empty when something accepts a connection on the socket at `path`, else why not.
std::string unix_socket_failure(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return path + " is too long a path for a socket";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int error = connect_error(reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return error == 0 ? std::string() : nothing_answers(path, error);
}

// Empty when something accepts a connection at `host` on `port`, else why not.
std::string tcp_failure(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int error = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found)) {
    return "the host " + host + " is not found (" + ::gai_strerror(error) + ")";
  }
  int error = 0;
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    error = connect_error(address->ai_addr, address->ai_addrlen);
    if (error == 0) break;
  }
  ::freeaddrinfo(found);
  return error == 0 ? std::string()
                    : nothing_answers(host + " port " + std::to_string(port), error);
}

// Why the X display cannot be used, if it cannot. The connection says only that it failed; where
// it did, the server's own socket (a local one, or TCP port 6000 + n for "host:n") tells whether
// nobody is there or a server refused this user.
// A screen number in the name (":0.1") is asked for, so that a server without that screen answers
// so here rather than in the toolkit.
std::optional<std::string> x_display_failure(const char* display) {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display, &screen);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  switch (error) {
    case 0:
      return std::nullopt;
    case XCB_CONN_ERROR:
      break;
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "that is not an X display's name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "the X server there has no screen " + std::to_string(screen);
    default:
      return "the connection failed (X connection error " + std::to_string(error) + ")";
  }
  char* parsed_host = nullptr;
  int number = 0;
  xcb_parse_display(display, &parsed_host, &number, nullptr);
  std::string host = parsed_host != nullptr ? parsed_host : "";
  std::free(parsed_host);
  std::string why;
  if (host.empty() || host == "unix") {
    why = unix_socket_failure("/tmp/.X11-unix/X" + std::to_string(number));
  } else {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);  // an IPv6 address
    }
    why = tcp_failure(host, 6000 + number);
  }
  if (why.empty()) return "the X server there refused the connection (not authorised? see xauth)";
  return why;
}

// Why the Wayland display cannot be used, if it cannot: its socket is `WAYLAND_DISPLAY` (by
// default "wayland-0") in `XDG_RUNTIME_DIR`, or the path `WAYLAND_DISPLAY` gives.
std::optional<std::string> wayland_display_failure(const std::string& display,
                                                   const char* runtime_directory) {
  std::string path = display;
  if (!display.starts_with('/')) {
    if (!named(runtime_directory)) return "XDG_RUNTIME_DIR, where its socket is, is not set";
    path = std::string(runtime_directory) + "/" + display;
  }
  std::string why = unix_socket_failure(path);
  if (why.empty()) return std::nullopt;
  return why;
}

// The window systems the toolkit will try: those the platform plugins named in QT_QPA_PLATFORM
// (a list split by ';', each with its options after ':') stand for, or, when it is unset, those
// with a display named; and for each, the plugin's file.
struct Tried {
  bool x = false;
  bool wayland = false;
  bool other = false;  // a plugin that needs no display we could check (offscreen, vnc, ...)
  std::string wayland_plugin = "libqwayland-generic.so";
};

constexpr const char* kXPlugin = "libqxcb.so";

// The file of a Wayland platform plugin: "wayland" is the generic one, "wayland-egl" and the
// others are named after themselves.
std::string wayland_plugin_file(std::string_view plugin) {
  if (plugin == "wayland") return "libqwayland-generic.so";
  return "libq" + std::string(plugin) + ".so";
}

Tried tried_window_systems(const char* (*environment)(const char*)) {
  Tried tried;
  const char* platform = environment("QT_QPA_PLATFORM");
  if (!named(platform)) {
    tried.x = named(environment("DISPLAY"));
    tried.wayland = named(environment("WAYLAND_DISPLAY"));
    return tried;
  }
  std::string_view rest = platform;
  while (!rest.empty()) {
    const std::string_view entry = rest.substr(0, rest.find(';'));
    rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    const std::string_view plugin = entry.substr(0, entry.find(':'));
    if (plugin == "xcb") {
      tried.x = true;
    } else if (plugin.starts_with("wayland")) {
      if (!tried.wayland) tried.wayland_plugin = wayland_plugin_file(plugin);
      tried.wayland = true;
    } else if (!plugin.empty()) {
      tried.other = true;
    }
  }
  return tried;
}

// The directories the toolkit looks for its platform plugins in: the one
// QT_QPA_PLATFORM_PLUGIN_PATH names, "platforms" in each of QT_PLUGIN_PATH's (split by ':') and in
// its own plugin directory.
std::vector<std::string> platform_plugin_directories(const char* (*environment)(const char*),
                                                     const std::string& toolkit_plugins) {
  std::vector<std::string> directories;
  if (const char* path = environment("QT_QPA_PLATFORM_PLUGIN_PATH"); named(path)) {
    directories.emplace_back(path);
  }
  if (const char* paths = environment("QT_PLUGIN_PATH"); named(paths)) {
    std::string_view rest = paths;
    while (!rest.empty()) {
      const std::string_view entry = rest.substr(0, rest.find(':'));
      rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
      if (!entry.empty()) directories.push_back(std::string(entry) + "/platforms");
    }
  }
  directories.push_back(toolkit_plugins + "/platforms");
  return directories;
}

// Why the toolkit could not use a display that answers, if it could not: its plugin for that
// kind of display is in none of the directories it looks in.
std::optional<std::string> plugin_failure(const std::string& file, const char* package,
                                          const std::vector<std::string>& directories) {
  std::error_code error;
  for (const std::string& directory : directories) {
    if (std::filesystem::is_regular_file(directory + "/" + file, error)) return std::nullopt;
  }
  std::string line = "it answers, but the toolkit's plugin for it (" + file + ", package " +
                     package + ") is not in ";
  for (std::size_t i = 0; i < directories.size(); ++i) {
    line += (i == 0 ? "" : " or ") + directories[i];
  }
  return line;
}

}  // namespace

std::string toolkit_plugin_directory() {
  return QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
}

std::optional<std::string> missing_desktop(const char* program_name,
                                           const char* (*environment)(const char*),
                                           const std::string& toolkit_plugins) {
  const std::string program = program_name;
  const std::string who = program.empty() ? "" : program + " ";
  const Tried tried = tried_window_systems(environment);
  if (tried.other) return std::nullopt;
  if (!tried.x && !tried.wayland) {
    return who +
           "needs a desktop to show its windows on: no DISPLAY or WAYLAND_DISPLAY is set "
           "(or QT_QPA_PLATFORM for another platform plugin)";
  }
  const std::vector<std::string> plugin_directories =
      platform_plugin_directories(environment, toolkit_plugins);
  std::vector<std::string> failures;
  bool unreached = false;  // else every display named answers and only plugins are missing
  if (tried.x) {
    const char* display = environment("DISPLAY");
    if (!named(display)) {
      failures.push_back("no X display is named (DISPLAY is not set)");
      unreached = true;
    } else {
      std::optional<std::string> why = x_display_failure(display);
      unreached = unreached || why.has_value();
      if (!why) why = plugin_failure(kXPlugin, "qt6-qpa-plugins", plugin_directories);
      if (!why) return std::nullopt;
      failures.push_back("the X display \"" + std::string(display) + "\" (DISPLAY): " + *why);
    }
  }
  if (tried.wayland) {
    const char* named_display = environment("WAYLAND_DISPLAY");
    const std::string display = named(named_display) ? named_display : "wayland-0";
    std::optional<std::string> why;
    // A connection handed over (WAYLAND_SOCKET) is not ours to try.
    if (!named(environment("WAYLAND_SOCKET"))) {
      why = wayland_display_failure(display, environment("XDG_RUNTIME_DIR"));
      unreached = unreached || why.has_value();
    }
    if (!why) why = plugin_failure(tried.wayland_plugin, "qt6-wayland", plugin_directories);
    if (!why) return std::nullopt;
    failures.push_back("the Wayland display \"" + display + "\" (" +
                       (named(named_display) ? "WAYLAND_DISPLAY" : "the default") + "): " + *why);
  }
  std::string line =
      who + (unreached ? "cannot reach" : "cannot use") + " a display to show its windows on: ";
  for (std::size_t i = 0; i < failures.size(); ++i) line += (i == 0 ? "" : "; ") + failures[i];
  return line;
}

}  // namespace platform::qt
