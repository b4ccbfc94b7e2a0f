#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, on a display number it chooses), through Qt's
# X11 platform. Exits 77 (skipped) where Xvfb is not installed.
set -euo pipefail
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1600x1000x24 -nolisten tcp 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
read -r -t 30 number <&"$display_pipe"
# The server has no session bus: looking for one leaves a buffer of libdbus behind.
DISPLAY=":$number" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
