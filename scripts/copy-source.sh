#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Copies the source tree as a build sees it into DEST_DIR: in a git checkout
# the tracked files as they stand, uncommitted edits included, and new files
# git does not ignore; in an unpacked release archive everything but build/.
# Usage: copy-source.sh SOURCE_DIR DEST_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
dest=$2
mkdir -p "$dest"
# A release archive may be unpacked inside another checkout.
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        tar -C "$source_dir" --null --ignore-failed-read -T - -cf - 2>/dev/null |
        tar -C "$dest" -xf -
else
    tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$dest" -xf -
fi
