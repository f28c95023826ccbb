#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Installs the Windows game silently under wine (/S), as a technician would
# across a school's computers, checks what the installer made, starts the
# installed game up to its first dialog and uninstalls it silently again.
# Usage: installer.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-lib.sh"
game_session "$1" installer

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Metrolle"
rm -rf "$installed" "$drive/ProgramData/Metrolle"

installer=$(ls "$build"/metrolle-*-windows-x64.exe)
start=$SECONDS
wine "$installer" /S
wineserver -w # the registry reaches system.reg
echo "silent install: $((SECONDS - start)) s"

for file in metrolle.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    LICENSE.txt QT-NOTICE.txt licenses/qt/LGPL-3.0-only.txt Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer put no $file in C:\\Program Files\\Metrolle"
done
find "$drive" -path '*Start Menu/Programs/Metrolle/Metrolle.lnk' | grep -q . ||
    fail "no Start-menu entry"
grep -q 'Uninstall\\\\Metrolle\]' "$WINEPREFIX/system.reg" || fail "no entry among the installed programs"
[ -d "$drive/ProgramData/Metrolle" ] || fail "the installer made no C:\\ProgramData\\Metrolle"

# The installed game starts: its first dialog shows.
wine "$installed/metrolle.exe" >"$artifacts/metrolle.log" 2>&1 &
game_pid=$!
first_dialog() {
    kill -0 "$game_pid" 2>/dev/null || fail "the installed game ended before its first dialog"
    xdotool search --onlyvisible --name '^Metrolle$' >/dev/null 2>&1
}
wait_for 60 "the installed game's first dialog" first_dialog
import -window root "$artifacts/first-dialog.png"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=
wineserver -k
wineserver -w

wine "$installed/Uninstall.exe" /S
wineserver -w # the uninstaller runs on as a copy of itself
[ ! -e "$installed/metrolle.exe" ] || fail "the uninstaller left metrolle.exe"
[ -d "$drive/ProgramData/Metrolle" ] || fail "the uninstaller removed the record"
echo "windows installer: silent install, files, Start menu, record folder, start, uninstall: ok"
