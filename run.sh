#!/usr/bin/env bash
# Installs what is missing, builds what a user runs (the game, the control container, the two
# controls and the stand-in address book engine; no tests or benchmarks) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
cmake --preset release
cmake --build --preset release
exec build/release/bin/callora "$@"
