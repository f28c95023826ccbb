#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Brings the catalogue of the game's texts, translations/metrolle.ts, up to date
# with the sources (Qt's lupdate, from Debian's qt6-l10n-tools). With --check it
# changes nothing and fails when the catalogue is out of date.
# Usage: update-catalogue.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
[ "${1:-}" = --check ] && check=true
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
[ -x "$lupdate" ] || { echo "lupdate not found: install qt6-l10n-tools" >&2; exit 1; }
catalogue=translations/metrolle.ts

# Every source of the game; not the tests, the benchmarks or the build tools.
mapfile -t sources < <(find . \( -path ./build -o -path ./bench -o -path ./testing \
    -o -path ./e2e -o -name tests -o -name tools -o -name '.*' -a ! -name . \) -prune \
    -o \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$catalogue" ] && cp "$catalogue" "$work/metrolle.ts"
# No line numbers: the catalogue changes when a text does, not when code moves.
"$lupdate" -silent -source-language it_IT -locations none -no-obsolete -no-ui-lines \
    "${sources[@]}" -ts "$work/metrolle.ts"

if $check; then
    if ! cmp -s "$work/metrolle.ts" "$catalogue"; then
        echo "$catalogue is out of date with the sources; run: make catalogue" >&2
        diff -u "$catalogue" "$work/metrolle.ts" >&2 || true
        exit 1
    fi
    echo "$catalogue is up to date (${#sources[@]} sources)"
else
    cp "$work/metrolle.ts" "$catalogue"
    echo "wrote $catalogue"
fi
