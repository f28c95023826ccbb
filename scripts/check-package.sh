#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package from a configured build folder into OUT_DIR (for
# the lintian check that follows) and checks its control data and file list.
# Usage: check-package.sh BUILD_DIR OUT_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/metrolle_*.deb)

fail=0
expect() { # what, pattern, text
    if ! grep -qE -- "$2" <<<"$3"; then
        echo "package: expected $1 (/$2/), saw:"
        echo "$3"
        fail=1
    fi
}
absent() { # what, pattern, text
    if grep -qE -- "$2" <<<"$3"; then
        echo "package: expected no $1 (/$2/), saw:"
        grep -E -- "$2" <<<"$3"
        fail=1
    fi
}

control=$(dpkg-deb --field "$deb")
expect "the package name" '^Package: metrolle$' "$control"
expect "the section" '^Section: education$' "$control"
depends=$(dpkg-deb --field "$deb" Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 qt6-translations-l10n \
    fonts-liberation2 fonts-dejavu-core; do
    expect "a dependency on $dependency" "(^|, )$dependency( |,|$)" "$depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in \
    ./usr/bin/metrolle \
    ./usr/share/applications/org.metrolle.Metrolle.desktop \
    ./usr/share/metainfo/org.metrolle.Metrolle.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.metrolle.Metrolle.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.metrolle.Metrolle.png \
    ./usr/share/icons/hicolor/256x256/apps/org.metrolle.Metrolle.png \
    ./usr/share/doc/metrolle/copyright \
    ./usr/share/doc/metrolle/changelog.gz \
    ./usr/share/doc/metrolle/LEGGIMI.md.gz \
    ./usr/share/man/man1/metrolle.1.gz \
    ./usr/share/man/it/man1/metrolle.1.gz; do
    expect "$file in the package" "^$file\$" "$files"
done
# The manual pages sit beside the binary: section 1 with /usr/bin.
absent "manual page outside section 1" '/man/(.*/)?man[02-9]/' "$files"
absent "file in /usr/games" '^\./usr/games/' "$files"

# Stripped, and without the compiler's note lintian asks to remove.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
sections=$(readelf -SW "$tree/usr/bin/metrolle")
absent ".comment section in the binary" ' \.comment ' "$sections"
absent "symbol table in the binary" ' \.symtab ' "$sections"
# The teacher's guide, compressed as Debian asks, is the source's.
if ! zcat "$tree/usr/share/doc/metrolle/LEGGIMI.md.gz" | cmp -s - "$source_dir/LEGGIMI.md"; then
    echo "package: usr/share/doc/metrolle/LEGGIMI.md.gz is not LEGGIMI.md compressed"
    fail=1
fi
exit $fail
