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
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --check ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    first=$(bash "$0" "$work/1" 2>/dev/null)
    second=$(bash "$0" "$work/2" 2>/dev/null)
    [ "$(basename "$first")" = "metrolle-$2.tar.xz" ] ||
        { echo "dist: $first is not named for version $2"; exit 1; }
    cmp "$first" "$second" || { echo "dist: two archives of one commit differ"; exit 1; }
    listed=$(tar -tJf "$first" | grep -v '/$' | sort)
    committed=$(git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|metrolle-$2/|" | sort)
    [ "$listed" = "$committed" ] || {
        echo "dist: the archive's files are not the commit's:"
        diff <(echo "$committed") <(echo "$listed") || true
        exit 1
    }
    echo "dist: $(basename "$first"), $(wc -l <<<"$listed") files, the same bytes twice"
    exit 0
fi
out=${1:-$source_dir/build/dist}
cd "$source_dir"
git rev-parse --verify -q HEAD >/dev/null || {
    echo "dist.sh: $source_dir is not a git checkout with a commit" >&2
    exit 1
}
# The version of the committed changelog's latest entry, which the build
# holds equal to project()'s (packaging/release.cmake).
version=$(git show HEAD:packaging/changelog | sed -n '1s/^metrolle (\([^)]*\)).*/\1/p')
[ -n "$version" ] || {
    echo "dist.sh: no 'metrolle (VERSION)' heading in the committed packaging/changelog" >&2
    exit 1
}
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "dist.sh: uncommitted changes are not in the archive, which holds the last commit" >&2
name=metrolle-$version
mkdir -p "$out"
partial=$(mktemp "$out/.$name.XXXXXX")
trap 'rm -f "$partial"' EXIT
git archive --format=tar --prefix="$name/" HEAD | xz -9e -T1 -c >"$partial"
chmod 644 "$partial"
mv -f "$partial" "$out/$name.tar.xz"
echo "$out/$name.tar.xz"
