#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the window need, when any is missing.
# Usage: install-deps.sh [--windows | --cross] [MORE_PACKAGES...]
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libicu-dev
    # tests
    googletest libgtest-dev python3 locales
    # the window: Japanese face, a real X server and its tools, the accessibility bus
    fonts-ipafont-gothic xvfb xdotool xclip x11-utils imagemagick at-spi2-core python3-pyatspi
    dbus dbus-daemon dbus-x11 libqt6svg6 desktop-file-utils appstream
    # the window under a window manager
    openbox wmctrl
    # the Debian package and the manual pages: dpkg-shlibdeps and dpkg-buildflags, apt's
    # simulation, lintian, hardening-check, man
    dpkg-dev apt lintian devscripts man-db groff-base
    # benchmarks, fuzzing and static checks; the fuzz reference is Boost.Math over MPFR
    libbenchmark-dev libboost-math-dev libboost-dev libmpfr-dev libgmp-dev clang libclang-rt-dev
    clang-format clang-tidy cppcheck
)
# --windows: what the Windows cross build and its tests under Wine need instead.
if [ "${1:-}" = --windows ]; then
    shift
    packages=(
        cmake make python3 g++-mingw-w64-x86-64-posix
        # GoogleTest's sources, cross-built for the tests; Wine runs them
        googletest wine wine64 util-linux
        # the installer; wrestool reads the programs' resources in its test
        nsis icoutils
        # the window under Wine on a private X server: Wine's Marlett, the Japanese face,
        # the screenshots
        fonts-wine fonts-ipafont-gothic xvfb imagemagick
    )
fi
# --cross: the Linux cross builds for arm64, armhf and s390x, whose tests run under qemu-user. No
# foreign architecture is added to dpkg: the cross compilers bring their own C and C++ libraries.
if [ "${1:-}" = --cross ]; then
    shift
    packages=(
        cmake make python3 g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu
        qemu-user
        # GoogleTest's sources, cross-built for the tests
        googletest
    )
fi
extra=("$@")

missing=()
for package in "${packages[@]}" "${extra[@]}"; do
    if ! dpkg -s "$package" >/dev/null 2>&1 ||
        ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
