#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package twice, as make package does, from two copies of
# the source tree made one after the other (other paths, other file times),
# and fails unless the two .debs are the same bytes. On a difference it names
# the members and files that differ.
# Usage: check-reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"

copy_tree() { # into
    mkdir -p "$1"
    if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # The tracked files as they stand, and new ones not yet committed.
        (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
            xargs -0 cp --parents -t "$1")
    else
        tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$1" --touch -xf -
    fi
}

debs=()
for side in a b; do
    copy_tree "$work/$side/src"
    if ! bash "$work/$side/src/scripts/build-package.sh" "$work/$side/build" \
        >"$work/$side/build.log" 2>&1; then
        cat "$work/$side/build.log"
        exit 1
    fi
    debs+=("$(ls "$work/$side/build"/metrolle_*.deb)")
done

if cmp -s "${debs[0]}" "${debs[1]}"; then
    echo "reproducible: $(basename "${debs[0]}"), $(stat -c %s "${debs[0]}") bytes," \
        "sha256 $(sha256sum <"${debs[0]}" | cut -d' ' -f1)"
    exit 0
fi

echo "not reproducible: ${debs[0]} and ${debs[1]} differ; first differing bytes:"
cmp -l "${debs[0]}" "${debs[1]}" | head || true
for i in 0 1; do
    side=$([ $i = 0 ] && echo a || echo b)
    mkdir -p "$work/$side/members" "$work/$side/tree"
    (cd "$work/$side/members" && ar x "${debs[$i]}")
    dpkg-deb -R "${debs[$i]}" "$work/$side/tree"
    dpkg-deb -c "${debs[$i]}" >"$work/$side/listing"
done
for member in "$work"/a/members/*; do
    cmp -s "$member" "$work/b/members/${member##*/}" || echo "member ${member##*/} differs"
done
echo "file list (owner, mode, size, time):"
diff "$work/a/listing" "$work/b/listing" | head -20 || true
echo "contents:"
diff -rq "$work/a/tree" "$work/b/tree" || true
exit 1
