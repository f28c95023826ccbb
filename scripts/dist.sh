#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Writes the release source archive OUT_DIR/metrolle-VERSION.tar.xz from the
# last commit (not the working tree) and prints its path. The same commit
# gives the same bytes: git archive dates every entry with the commit, and
# single-threaded xz always compresses alike.
# Usage: dist.sh [OUT_DIR]   (default: build/dist of the source folder)
#        dist.sh --check VERSION   writes it twice, compares the two and
#                                  checks its top folder and file list
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd -P)
if [ "${1:-}" = --check ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    first=$(bash "$0" "$work/1" 2>/dev/null)
    second=$(bash "$0" "$work/2" 2>/dev/null)
    [ "$(basename "$first")" = "metrolle-$2.tar.xz" ] ||
        { echo "dist: $first is not named for version $2"; exit 1; }
    cmp "$first" "$second" || { echo "dist: two archives of one commit differ"; exit 1; }
    listed=$(tar -tJf "$first" | grep -v '/$' | sort)
    if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
        committed=$(git -C "$source_dir" ls-tree -r --name-only HEAD)
    else
        committed=$(cd "$source_dir" && find . \( -path ./build -o -name __pycache__ \) -prune -o \
            ! -type d ! -name '*.pyc' -printf '%P\n')
    fi
    committed=$(sed "s|^|metrolle-$2/|" <<<"$committed" | sort)
    [ "$listed" = "$committed" ] || {
        echo "dist: the archive's files are not the source's:"
        diff <(echo "$committed") <(echo "$listed") || true
        exit 1
    }
    echo "dist: $(basename "$first"), $(wc -l <<<"$listed") files, the same bytes twice"
    exit 0
fi
out=${1:-$source_dir/build/dist}
cd "$source_dir"
# The changelog's latest entry (dpkg-parsechangelog reads it): its version,
# which the build holds equal to project()'s (packaging/release.cmake).
changelog() { dpkg-parsechangelog -l - "$@"; }
# An unpacked release archive is no git checkout, and may sit inside another.
checkout=
[ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$source_dir" ] ||
    ! git rev-parse --verify -q HEAD >/dev/null || checkout=yes
if [ -n "$checkout" ]; then
    version=$(git show HEAD:debian/changelog | changelog -S Version)
else
    version=$(changelog -S Version <debian/changelog)
fi
name=metrolle-$version
mkdir -p "$out"
partial=$(mktemp "$out/.$name.XXXXXX")
trap 'rm -f "$partial"' EXIT
if [ -n "$checkout" ]; then
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "dist.sh: uncommitted changes are not in the archive, which holds the last commit" >&2
    git archive --format=tar --prefix="$name/" HEAD | xz -9e -T1 -c >"$partial"
else
    # Built from an unpacked release: that folder again, written the same way
    # every time (sorted, owned by root, dated by the changelog's entry),
    # less what the builds and Python's byte-code cache added (as .gitignore).
    echo "dist.sh: no git checkout: archiving $source_dir as it is, without build/ and __pycache__/" >&2
    date=@$(changelog -S Timestamp <debian/changelog)
    tar --create --format=pax --sort=name --owner=0 --group=0 --numeric-owner \
        --mode=u=rwX,g=rwX,o=rX --mtime="$date" --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
        --exclude=./build --exclude=__pycache__ --exclude='*.pyc' --transform="s|^\.|$name|" -C "$source_dir" . |
        xz -9e -T1 -c >"$partial"
fi
chmod 644 "$partial"
mv -f "$partial" "$out/$name.tar.xz"
echo "$out/$name.tar.xz"
