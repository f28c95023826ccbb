#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Plays the portable Windows game (unpacked from the zip, with nothing but its
# own DLLs) under wine: the four startup dialogs, the maximized window, a
# question, a wrong answer judged (the background turns black), Exit, and the
# record files in %ProgramData%\Metrolle, into which the record found in the
# user's VirtualStore copy of the Windows directory has been carried over, before
# the one in the Windows directory itself.
# Usage: smoke.sh BUILD_DIR   (screenshots in BUILD_DIR/smoke)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-lib.sh"
game_session "$1" smoke
session_scratch+=("$artifacts/portable")

zip=$(ls "$build"/metrolle-*-windows-x64.zip)
cmake -E make_directory "$artifacts/portable"
(cd "$artifacts/portable" && cmake -E tar xf "$zip")
exe=$(ls "$artifacts"/portable/*/metrolle.exe)

drive=$WINEPREFIX/drive_c
records=$drive/ProgramData/Metrolle
rm -rf "$records" "$drive"/users/*/AppData/Roaming/Metrolle
printf '12\r\n' >"$drive/windows/eq.txt"
printf 'Mos\xe8\r\n' >"$drive/windows/neq.txt"
session_scratch+=("$drive/windows/eq.txt" "$drive/windows/neq.txt")
# Where Windows puts what a program without a manifest writes in C:\Windows;
# the user's folder as wine names it (users/<user>/AppData/Local).
local_appdata=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$local_appdata" ] || fail "no %LOCALAPPDATA% in the wine prefix"
virtual_store=$local_appdata/VirtualStore/Windows
mkdir -p "$virtual_store"
printf '15\r\n' >"$virtual_store/eq.txt"
printf 'Nicol\xf2\r\n' >"$virtual_store/neq.txt"
session_scratch+=("$local_appdata/VirtualStore")

seen=" "
new_dialog() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Metrolle$' 2>/dev/null); do
        case $seen in *" $id "*) ;; *) dialog=$id; return 0 ;; esac
    done
    return 1
}
closed() { ! xdotool search --onlyvisible --name '^Metrolle$' 2>/dev/null | grep -qx "$dialog"; }
main_window() {
    window=$(xdotool search --onlyvisible --name '^Giocare con le metrolle' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
# Keys typed before the window manager hands a window the focus are lost.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# answer_dialog N TEXT: the Nth dialog appears before the window, TEXT and Enter.
answer_dialog() {
    wait_for 60 "startup dialog $1" new_dialog
    main_window && fail "the window showed before startup dialog $1 was answered"
    seen="$seen$dialog "
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    wait_for 60 "startup dialog $1 to have the focus" has_focus "$dialog"
    import -window root "$artifacts/dialog-$1.png"
    [ -z "$2" ] || xdotool type --delay 30 -- "$2"
    xdotool key Return
    wait_for 60 "startup dialog $1 to close" closed
}

# An Italian Windows, as in the classroom: the decimal comma, the Italian date.
LC_ALL=it_IT.UTF-8 wine "$exe" >"$artifacts/metrolle.log" 2>&1 &
game_pid=$!

answer_dialog 1 Ugo # name
answer_dialog 2 ""  # greeting
answer_dialog 3 ""  # what the upper number is
answer_dialog 4 ""  # upper number: the default
wait_for 60 "the game window" main_window

maximized() { xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT.*MAXIMIZED_HORZ\|MAXIMIZED_HORZ.*MAXIMIZED_VERT'; }
wait_for 60 "the window to be maximized" maximized

# Points of the background that no control covers, right of the unit ladder:
# fractions of the window, since the layout scales with it.
points=()
background_points() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width=$WIDTH height=$HEIGHT
    points=("$((width * 90 / 100)),$((height * 35 / 100))"
        "$((width * 94 / 100)),$((height * 60 / 100))"
        "$((width * 97 / 100)),$((height * 80 / 100))")
}
background() {
    local shot=$artifacts/$1.png
    import -window "$window" "$shot"
    local point colours=""
    for point in "${points[@]}"; do
        colours+=$(convert "$shot" -format "%[fx:int(255*p{$point}.r)],%[fx:int(255*p{$point}.g)],%[fx:int(255*p{$point}.b)] " info:)
    done
    echo "$colours"
}
is_black() { [ "$(background after-answer)" = "0,0,0 0,0,0 0,0,0 " ]; }
# The bands behind a question share the question's red and green and grow
# bluer downwards, which no window shows before it paints. The points
# follow the window while it settles.
painted() {
    background_points
    local n='([0-9]+)' m
    [[ $(background question) =~ ^$n,$n,$n\ $n,$n,$n\ $n,$n,$n\ $ ]] || return 1
    m=("${BASH_REMATCH[@]}")
    ((m[1] == m[4] && m[4] == m[7] && m[2] == m[5] && m[5] == m[8] && m[3] < m[9]))
}

wait_for 60 "a question painted on the bands" painted
xdotool windowactivate --sync "$window" 2>/dev/null || true
wait_for 60 "the game window to have the focus" has_focus "$window"
# Never right: quantities run from 1 to 20, so 0 is no conversion of any.
xdotool type --delay 30 -- 0
xdotool key Return
wait_for 60 "the wrong answer to turn the background black" is_black

xdotool key alt+x
wait_for 60 "the game to end after Exit" bash -c "! kill -0 $game_pid 2>/dev/null"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"

for file in eq.txt neq.txt; do
    [ -f "$records/$file" ] || fail "no $file in C:\\ProgramData\\Metrolle"
done
[ "$(od -An -c "$records/eq.txt" | tr -d ' ')" = '15\r\n' ] || fail "eq.txt: the VirtualStore record was not carried over"
cmp -s "$records/neq.txt" "$virtual_store/neq.txt" || fail "neq.txt differs from the VirtualStore holder's bytes"
[ "$(cat "$virtual_store/eq.txt")" = $'15\r' ] || fail "the VirtualStore record was changed"
[ "$(cat "$drive/windows/eq.txt")" = $'12\r' ] || fail "the Windows directory's record was changed"
echo "windows smoke: startup dialogs, maximized window, question, answer judged, Exit, record files: ok"
