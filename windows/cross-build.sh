#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Cross-builds the game and its tests for Windows, and packs the zip and the
# installer. Usage: cross-build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
qt=$(bash "$source_dir/scripts/build-windows-qt.sh")
cd "$source_dir"
cmake --preset windows -B "$build" -DBUILD_TESTING=ON -DMETROLLE_WINDOWS_QT="$qt" >/dev/null
cmake --build "$build" --parallel "${METROLLE_JOBS:-$(nproc)}"
(cd "$build" && cpack >/dev/null)
ls "$build"/metrolle-*-windows-x64.zip "$build"/metrolle-*-windows-x64.exe
