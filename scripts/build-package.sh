#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package the Debian way, with debhelper from debian/
# (dpkg-buildpackage -us -uc -b), in a copy of the source tree inside OUT_DIR
# (by default build/package), and leaves there metrolle_VERSION_ARCH.deb, its
# -dbgsym package, the .buildinfo, the .changes and the build's log
# (build.log). dpkg-buildpackage dates the package by the changelog's latest
# entry (SOURCE_DATE_EPOCH), so one commit gives the same bytes every time.
#   CMAKE_BUILD_PARALLEL_LEVEL  the build's jobs (default: every processor)
#   METROLLE_INSTITUTION, METROLLE_CREDITS, METROLLE_MAINTAINER  see debian/rules
# Usage: build-package.sh [OUT_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
out=${1:-$source_dir/build/package}
mkdir -p "$out"
out=$(cd "$out" && pwd -P)

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
tree=$out/metrolle-$version
rm -rf "$tree"
rm -f "$out"/metrolle_"$version"_* "$out"/metrolle-dbgsym_"$version"_*
bash "$source_dir/scripts/copy-source.sh" "$source_dir" "$tree"

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
case " ${DEB_BUILD_OPTIONS:-} " in
*" parallel="*) ;;
*) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs" ;;
esac
echo "Building the Debian package in $tree (its log: $out/build.log)"
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log"
    echo "build-package.sh: dpkg-buildpackage failed; its log: $out/build.log" >&2
    exit 1
fi
rm -rf "$tree"
ls "$out"/*_"$version"_*.deb
