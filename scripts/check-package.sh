#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package from a configured build folder and checks its
# control data and file list. Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/metrolle_*.deb)

fail=0
expect() { # what, pattern, text
    if ! grep -qE -- "$2" <<<"$3"; then
        echo "package: expected $1 (/$2/), saw:"
        echo "$3"
        fail=1
    fi
}

control=$(dpkg-deb --field "$deb")
expect "the package name" '^Package: metrolle$' "$control"
expect "the section" '^Section: games$' "$control"
depends=$(dpkg-deb --field "$deb" Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 fonts-liberation2 fonts-dejavu-core; do
    expect "a dependency on $dependency" "(^|, )$dependency( |,|$)" "$depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in \
    ./usr/bin/metrolle \
    ./usr/share/applications/org.metrolle.Metrolle.desktop \
    ./usr/share/metainfo/org.metrolle.Metrolle.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.metrolle.Metrolle.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.metrolle.Metrolle.png \
    ./usr/share/icons/hicolor/256x256/apps/org.metrolle.Metrolle.png; do
    expect "$file in the package" "^$file\$" "$files"
done
exit $fail
