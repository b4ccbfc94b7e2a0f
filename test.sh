#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds the sanitizer preset and runs every test,
# builds the benchmark programs (in Release, without sanitizers) so that they keep compiling, and
# builds what a user runs with clang++ too, so that it keeps building with either compiler.
# Arguments go to ctest (for example `-L quick` for the suites that run in seconds).
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh clang xvfb
cmake --preset sanitize
scripts/check_layers.py build/sanitize
cmake --build --preset sanitize
cmake --preset bench
cmake --build --preset bench
cmake --preset release-clang
cmake --build --preset release-clang
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset sanitize -j "$(nproc)" "$@"
