#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Windows packages a second time, as make windows does, from a copy
# of the source tree made now (another path, other file times), and fails
# unless the zip, the installer and the MSI are the same bytes as the first
# build's. On a difference it names the files that differ and, for programs
# and DLLs, their PE TimeDateStamp.
# Usage: reproducible.sh SOURCE_DIR FIRST_BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1
first=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
bash "$(dirname "$0")/../scripts/copy-source.sh" "$source_dir" "$work/src"
if ! bash "$work/src/windows/cross-build.sh" "$work/src" "$work/build" >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    exit 1
fi

timestamp() { # the PE header's TimeDateStamp of FILE, in hex
    local pe
    pe=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
    od -An -tx4 -j $((pe + 8)) -N 4 "$1" | tr -d ' '
}
status=0
for package in "$first"/metrolle-*-windows-x64.{zip,exe,msi}; do
    second=$work/build/$(basename "$package")
    if cmp -s "$package" "$second"; then
        echo "reproducible: $(basename "$package"), $(stat -c %s "$package") bytes"
        continue
    fi
    status=1
    echo "not reproducible: $(basename "$package") differs between two builds"
    if [[ $package == *.zip ]]; then
        for side in a b; do mkdir -p "$work/$side"; done
        (cd "$work/a" && cmake -E tar xf "$package")
        (cd "$work/b" && cmake -E tar xf "$second")
        diff -rq "$work/a" "$work/b" | while read -r _ a _ b _; do
            echo "  $a and $b differ"
            case $a in *.exe | *.dll) echo "  TimeDateStamp $(timestamp "$a") and $(timestamp "$b")" ;; esac
        done || true
        unzip -Z -T "$package" >"$work/a.list" 2>/dev/null && unzip -Z -T "$second" >"$work/b.list" 2>/dev/null &&
            diff "$work/a.list" "$work/b.list" | head -10 || true
    fi
done
exit $status
