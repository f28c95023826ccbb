#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package with the package preset into BUILD_DIR (by default
# the preset's build/package): configure, build and CPack, all three under the
# SOURCE_DATE_EPOCH of the changelog's latest entry, so that one commit always
# gives the same .deb. CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs.
# Usage: build-package.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$source_dir"
build=${1:-build/package}

SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
cmake --preset package -B "$build"
cmake --build "$build"
cpack --config "$build/CPackConfig.cmake" -B "$build"
