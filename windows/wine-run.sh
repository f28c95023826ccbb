#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Runs a Windows program of the cross build under wine, on a private X server:
# the test runner (CMAKE_CROSSCOMPILING_EMULATOR) of the Windows build.
# Usage: wine-run.sh WINEPREFIX DLL_DIRS PROGRAM [ARGUMENT...]
#   DLL_DIRS  colon-separated Unix folders where the program finds its DLLs
#   METROLLE_WINE_LOGPIXELS  Windows' display scaling in dots per inch, if set
# A Qt Test program (tst_*) writes its log to a file, since under wine a
# Windows program's output does not reach a pipe; the log is printed after.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-lib.sh"

prefix=$1
dll_dirs=$2
program=$3
shift 3

wine_prefix "$prefix"   # holds the prefix's lock: one program at a time
work=$(mktemp -d)
# Windows' display scaling for this program alone, as 120 or 144 dots per
# inch (125 %, 150 %): the prefix goes back to wine's 96 afterwards. Wine 8
# reads the user's value, wine 10 the machine's.
dpi_keys=('HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts')
dpi_back() {
    local key
    [ -z "${METROLLE_WINE_LOGPIXELS:-}" ] || for key in "${dpi_keys[@]}"; do
        wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
    done
}
trap 'dpi_back; stop_display; rm -rf "$work"' EXIT
start_display wm
if [ -n "${METROLLE_WINE_LOGPIXELS:-}" ]; then
    for key in "${dpi_keys[@]}"; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$METROLLE_WINE_LOGPIXELS" /f >/dev/null 2>&1
    done
    # Wine 10 takes the scaling when its session starts: a fresh one.
    wineserver -k 2>/dev/null || true
    wineserver -w
fi

winepath_list=()
IFS=: read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do winepath_list+=("$(winpath "$dir")"); done
WINEPATH=$(IFS=';'; echo "${winepath_list[*]}")
export WINEPATH
wine_env

args=("$@")
log=
case $(basename "$program") in
    tst_*) log=$work/log.txt; args+=(-o "$(winpath "$log"),txt") ;;
esac
status=0
wine "$program" "${args[@]}" || status=$?
[ -z "$log" ] || cat "$log" 2>/dev/null || echo "(no test log written)"
exit $status
