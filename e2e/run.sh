#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Plays the installed game from outside, in a D-Bus session of its own; the
# suite starts its private X server and window manager itself.
# Usage: run.sh METROLLE_BINARY ARTIFACT_DIR [SCENARIO...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The system's own python3: python3-pyatspi is installed for it alone.
exec dbus-run-session -- /usr/bin/python3 "$here/metrolle_e2e.py" "$@"
