#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; quick when all are present.
set -euo pipefail
# Usage: install-deps.sh [game]. With "game", only what building the project and running the demo
# need; without, also what the tests, the benchmarks, the fuzzers and the web version need.
# The game: compilers and libraries (the configure looks for the test and benchmark libraries too),
# the fonts the error box draws its text with, the title bar SDL draws on Wayland compositors
# that draw none, FreeType for text from font files and DejaVu, the font the sprite show writes
# with.
packages=(
    cmake g++ make ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libx11-dev libwayland-dev libjpeg62-turbo-dev libspng-dev
    libpixman-1-dev libosmesa6-dev
    xfonts-base libdecor-0-plugin-1-cairo libfreetype-dev fonts-dejavu-core
)
if [ "${1:-all}" != game ]; then
    packages+=(
        clang libclang-rt-14-dev clang-format
        xvfb xdotool imagemagick x11-utils valgrind weston
        emscripten node-acorn binaryen nodejs python3 chromium googletest
    )
fi
# The web page's PNG decoder, the npm package platform/web/package.json names, at the version its
# lock file holds (npm comes with the nodejs package).
web_packages() {
    [ "${1:-all}" = game ] && return 0
    local web
    web="$(dirname "$0")/../platform/web"
    [ "$web/node_modules/.package-lock.json" -nt "$web/package-lock.json" ] && return 0
    (cd "$web" && npm ci --no-audit --no-fund --silent)
}
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    web_packages "${1:-all}"
    exit 0
fi
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_packages "${1:-all}"
