#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Plays the installed game from outside in a private X server, window manager
# and D-Bus session. Usage: run.sh METROLLE_BINARY ARTIFACT_DIR [SCENARIO...]
set -euo pipefail
binary=$1
artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$artifacts"
work=$(mktemp -d)
xvfb_pid=
wm_pid=

cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display and writes its number: no collisions.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$artifacts/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

openbox >"$artifacts/openbox.log" 2>&1 &
wm_pid=$!

# The system's own python3: python3-pyatspi is installed for it alone.
dbus-run-session -- /usr/bin/python3 "$here/metrolle_e2e.py" "$binary" "$artifacts" "${@:3}"
