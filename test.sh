#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds the sanitizer preset and runs every test,
# builds the benchmark programs (in Release, without sanitizers) so that they keep compiling, and
# builds what a user runs with clang++ too, so that it keeps building with either compiler.
# Arguments go to ctest (for example `-L quick` for the suites that run in seconds, `-j 2` for two
# tests at a time), except a first `--tests-only`: it skips the benchmark and clang++ builds, which
# no test runs from.
set -euo pipefail
cd "$(dirname "$0")"
all_builds=1
if [ "${1:-}" = "--tests-only" ]; then
  all_builds=0
  shift
fi
if [ "$all_builds" = 1 ]; then
  scripts/ensure-packages.sh clang xvfb
else
  scripts/ensure-packages.sh xvfb
fi
cmake --preset sanitize
scripts/check_layers.py build/sanitize
cmake --build --preset sanitize
if [ "$all_builds" = 1 ]; then
  cmake --preset bench
  cmake --build --preset bench
  cmake --preset release-clang
  cmake --build --preset release-clang
fi
# The tests do not use the desktop they are started from: no window of theirs opens on it (those
# that need an X server start one of their own), and none of them reaches its session bus or,
# where there is none, starts one on its X display (the audio and toolkit libraries look for one
# when they start, and libdbus leaves a buffer behind when none answers). The address below names
# no transport: the look-up fails at once.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset sanitize -j "$(nproc)" "$@"
