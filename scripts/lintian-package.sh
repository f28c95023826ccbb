#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Runs lintian on what check-package.sh built (the .changes: the package and
# its -dbgsym); fails on any error or warning, and shows the pedantic and
# informational remarks too.
# Usage: lintian-package.sh LINTIAN OUT_DIR
set -euo pipefail
lintian=$1
changes=$(ls "$2"/metrolle_*.changes)
options=(--pedantic --display-info --fail-on error,warning)
# Lintian only warns about being run as root, as in a container.
[ "$(id -u)" -ne 0 ] || options+=(--allow-root)
"$lintian" "${options[@]}" "$changes"
