#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Installs the Debian packages a purpose needs; only what is missing, through
# sudo when not run as root.
# Usage: install-deps.sh [run|package|windows|test|bench]   (default: test)
#   run          building and playing the game (make run)
#   package      the same, and building its Debian package (make package)
#   windows      building the Windows game and its packages (make windows)
#   test, bench  all of that, the checks, the end-to-end tests with their
#                locales and the benchmarks (make test, make bench)
set -euo pipefail

# dpkg-parsechangelog (dpkg-dev) reads the release from debian/changelog.
build=(cmake ninja-build g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev dpkg-dev)
# Fonts metric-compatible with the ones the layout names, the plugin that
# draws the SVG artwork, Qt's Italian texts.
play=(fonts-liberation2 fonts-dejavu-core fontconfig libqt6svg6 qt6-translations-l10n)
# Debian 13 moved the SVG image and icon-engine plugins out of libqt6svg6
# into a package of their own.
if apt-cache show qt6-svg-plugins >/dev/null 2>&1; then
    play+=(qt6-svg-plugins)
fi
# dpkg-buildpackage and debhelper, which build the package from debian/.
package=(build-essential debhelper)
# Source, catalogue, desktop entry, AppStream and package checks; the
# end-to-end tests' X server, window manager,
# input, screenshots, accessibility bus, fast clock and locales; the
# benchmarks' library, instruction counts and system calls.
check=(
    clang-format clang-tidy clazy python3-flake8 desktop-file-utils appstream lintian file
    qt6-l10n-tools
    xvfb xauth openbox xdotool imagemagick x11-utils
    dbus at-spi2-core python3 python3-pyatspi libfaketime locales
    libbenchmark-dev valgrind strace
)
# The Windows build: cross compiler, Qt's source package (apt-get source),
# installer compiler, MSI builder (and the reader of its summary); wine runs
# its tests.
windows=(g++-mingw-w64-x86-64-posix xz-utils nsis wixl msitools python3-olefile wine wine64)
locales=()

purpose=${1:-test}
case $purpose in
run) packages=("${build[@]}" "${play[@]}") ;;
package) packages=("${build[@]}" "${play[@]}" "${package[@]}") ;;
windows) packages=("${build[@]}" "${play[@]}" "${package[@]}" "${windows[@]}") ;;
test | bench)
    packages=("${build[@]}" "${play[@]}" "${package[@]}" "${check[@]}" "${windows[@]}")
    locales=(it_IT.UTF-8 en_US.UTF-8)
    ;;
*)
    echo "usage: $0 [run|package|windows|test|bench]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
missing_locales=()
for locale in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qx "${locale%%.*}.utf8" || missing_locales+=("$locale")
done
[ ${#missing[@]} -gt 0 ] || [ ${#missing_locales[@]} -gt 0 ] || exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Some software this needs is not installed, and installing it needs the"
        echo "administrator (root). Ask them to run, or run as root:"
        [ ${#missing[@]} -eq 0 ] || echo "    apt-get install ${missing[*]}"
        for locale in "${missing_locales[@]}"; do
            echo "    echo '$locale UTF-8' >> /etc/locale.gen"
        done
        [ ${#missing_locales[@]} -eq 0 ] || echo "    locale-gen"
        echo "then run this command again."
        exit 1
    fi
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# Another apt or dpkg at work (a desktop's automatic updates, say) holds its
# locks: wait for it rather than fail. apt-get install waits by itself;
# apt-get update does not, so it is tried again while the lock is taken.
lock_wait=900
update_lists() {
    local waited=0 output
    until output=$("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$lock_wait update -qq 2>&1); do
        if ! grep -q 'Could not get lock' <<<"$output" || [ $waited -ge $lock_wait ]; then
            echo "$output" >&2
            return 1
        fi
        [ $waited -gt 0 ] || echo "Waiting (up to $lock_wait s) for another apt to finish: $output"
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$output" ] || echo "$output"
}
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    update_lists
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$lock_wait install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

for locale in "${missing_locales[@]}"; do
    if grep -q "^# *$locale UTF-8" /etc/locale.gen; then
        "${sudo[@]}" sed -i "s/^# *$locale UTF-8/$locale UTF-8/" /etc/locale.gen
    elif ! grep -q "^$locale UTF-8" /etc/locale.gen; then
        echo "$locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
done
if [ ${#missing_locales[@]} -gt 0 ]; then
    "${sudo[@]}" locale-gen >/dev/null
fi
