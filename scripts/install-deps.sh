#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Installs the Debian packages that building, running and testing the game need,
# and the locales the end-to-end tests play in. Only what is missing is
# installed; through sudo when not run as root.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ make pkg-config clang-format clang-tidy clazy python3-flake8
    qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev libbenchmark-dev
    # run: fonts metric-compatible with the ones the layout names
    fonts-liberation2 fonts-dejavu-core fontconfig
    # package and desktop integration checks
    dpkg-dev file desktop-file-utils appstream
    # end-to-end tests: X server, window manager, input, screenshots,
    # accessibility bus, fast clock, locales
    xvfb xauth openbox xdotool imagemagick x11-utils
    dbus at-spi2-core python3 python3-pyatspi libfaketime locales
    # benchmarks: instruction counts, system calls
    valgrind strace
    # Windows build and its tests under wine: cross compiler, Qt's source
    # (apt-get source), installer, Windows loader
    g++-mingw-w64-x86-64-posix dpkg-dev xz-utils nsis wine wine64
)
locales=(it_IT.UTF-8 en_US.UTF-8)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

generate=no
for locale in "${locales[@]}"; do
    short=$(echo "${locale%%.*}.utf8")
    locale -a 2>/dev/null | grep -qx "$short" && continue
    if grep -q "^# *$locale UTF-8" /etc/locale.gen; then
        "${sudo[@]}" sed -i "s/^# *$locale UTF-8/$locale UTF-8/" /etc/locale.gen
    elif ! grep -q "^$locale UTF-8" /etc/locale.gen; then
        echo "$locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    generate=yes
done
if [ "$generate" = yes ]; then
    "${sudo[@]}" locale-gen >/dev/null
fi
