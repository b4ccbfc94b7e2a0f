#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run, when any is missing (the
# toolkit's platform plugins for X and for Wayland among them: qt6-qpa-plugins, qt6-wayland).
# As root it installs them with apt-get; otherwise it prints the one command that would.
# Arguments name further packages that only the caller needs (./test.sh: clang, and xvfb for the
# tests on a real X server).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev qt6-qpa-plugins qt6-wayland libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev
  libsdl2-mixer-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  sudo -n apt-get update
  sudo -n apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  $install_line" >&2
  exit 1
fi
