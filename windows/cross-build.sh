#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Cross-builds the game (and with "tests" its Qt Test programs) for Windows,
# and packs the zip, the installer and the MSI, with the Debian source
# packages of the bundled parts beside them. Configure, build and CPack run
# under the SOURCE_DATE_EPOCH of the changelog's latest entry, which binutils
# writes as every PE file's TimeDateStamp and the packages as every file's
# time, so one commit always gives the same packages.
#   METROLLE_INSTITUTION, METROLLE_CREDITS  the school's captions of the menu
# Usage: cross-build.sh SOURCE_DIR BUILD_DIR [tests]
set -euo pipefail
source_dir=$1
build=$2
testing=OFF
[ "${3:-}" != tests ] || testing=ON
qt=$(bash "$source_dir/scripts/build-windows-qt.sh")
cd "$source_dir"
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
# The school's texts as make windows was given them (none: the game's own),
# as make package takes them.
cmake --preset windows -B "$build" -DBUILD_TESTING=$testing -DMETROLLE_WINDOWS_QT="$qt" \
    "-DMETROLLE_INSTITUTION=${METROLLE_INSTITUTION-}" "-DMETROLLE_CREDITS=${METROLLE_CREDITS-}" >/dev/null
cmake --build "$build" --parallel "${METROLLE_JOBS:-$(nproc)}"
(cd "$build" && cpack >/dev/null)
ls "$build"/metrolle-*-windows-x64.zip "$build"/metrolle-*-windows-x64.exe \
    "$build"/metrolle-*-windows-x64.msi "$build"/metrolle-*.tar.xz
echo "$build/debian-sources"
