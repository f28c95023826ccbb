#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Runs clazy, the Qt-aware checker, over the given sources, in parallel: its
# first two levels, without the checks that only fit Qt's own API style
# (a parent argument on every QObject, by-value small types, literal QStrings
# in tests). Usage: clazy.sh BUILD_DIR SOURCE...
set -uo pipefail
build=$1
shift
checks=level2,no-ctor-missing-parent-argument,no-function-args-by-value,no-qstring-allocations
output=$(printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 clazy-standalone -p "$build" \
    -checks="$checks" -header-filter='/(artwork|bench|clock|cues|drill|lookcache|records|shell|testing|window)/' 2>&1)
status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' <<<"$output" || true
exit $status
