#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package again, as make package does, from another copy of
# the source tree (another folder, other file times) under another umask,
# time zone and locale, and fails unless its .deb and -dbgsym are the same
# bytes as those check-package.sh built in FIRST_DIR. On a difference it
# names the members and files that differ.
# Usage: check-reproducible.sh SOURCE_DIR FIRST_DIR WORK_DIR
set -euo pipefail
source_dir=$1
first=$2
work=$3
rm -rf "$work"
other="$work/another folder/src"
bash "$source_dir/scripts/copy-source.sh" "$source_dir" "$other"
# it_IT.UTF-8 is a locale the tests install; the first build ran in the
# tests' own.
(umask 002 && cd "$other" && TZ=NZST-12NZDT LANG=it_IT.UTF-8 LC_ALL=it_IT.UTF-8 \
    bash scripts/build-package.sh "$work/second" >/dev/null)

compare() { # first .deb, second .deb
    if cmp -s "$1" "$2"; then
        echo "reproducible: $(basename "$1"), $(stat -c %s "$1") bytes," \
            "sha256 $(sha256sum <"$1" | cut -d' ' -f1)"
        return 0
    fi
    local diff=$work/diff/$(basename "$1") side
    echo "not reproducible: $1 and $2 differ; first differing bytes:"
    cmp -l "$1" "$2" | head || true
    for side in a b; do
        mkdir -p "$diff/$side/members" "$diff/$side/tree"
    done
    (cd "$diff/a/members" && ar x "$1")
    (cd "$diff/b/members" && ar x "$2")
    dpkg-deb -R "$1" "$diff/a/tree"
    dpkg-deb -R "$2" "$diff/b/tree"
    for member in "$diff"/a/members/*; do
        cmp -s "$member" "$diff/b/members/${member##*/}" || echo "member ${member##*/} differs"
    done
    echo "file list (owner, mode, size, time):"
    diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2") | head -20 || true
    echo "contents:"
    diff -rq "$diff/a/tree" "$diff/b/tree" || true
    return 1
}

status=0
for name in metrolle metrolle-dbgsym; do
    compare "$(ls "$first/$name"_*.deb)" "$(ls "$work/second/$name"_*.deb)" || status=1
done
exit $status
