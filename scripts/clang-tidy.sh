#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Runs clang-tidy (the checks in .clang-tidy) over the given sources, in parallel.
# Usage: clang-tidy.sh BUILD_DIR SOURCE...
set -uo pipefail
build=$1
shift
output=$(printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1)
status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' <<<"$output" || true
exit $status
