#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; quick when all are present.
set -euo pipefail
# Usage: install-deps.sh [game]. With "game", only what building the project and running the demo
# need; without, also what the tests, the benchmarks, the fuzzers and the web version need.
# The game: compilers and libraries (the configure looks for the test and benchmark libraries too),
# and the fonts the error box draws its text with.
packages=(
    cmake g++ make ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libx11-dev libjpeg62-turbo-dev libspng-dev
    libpixman-1-dev libosmesa6-dev
    xfonts-base
)
if [ "${1:-all}" != game ]; then
    packages+=(
        clang libclang-rt-14-dev clang-format
        xvfb xdotool imagemagick x11-utils valgrind
        emscripten node-acorn binaryen nodejs python3 chromium
    )
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
