# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Shared by the scripts that run Windows programs under wine: a prepared wine
# prefix, a private X server, the game's session in it, and a wait on a
# condition (wait_for). Sourced; the caller sets -euo pipefail.

export WINEDEBUG=-all
# No .NET or Gecko installer prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

# wine_prefix DIR: uses DIR as the wine prefix, creating it once. Wine has none
# of the fonts the layout names: metric-compatible Liberation fonts stand in,
# so that text is measured as on Windows.
wine_prefix() {
    WINEPREFIX=$(realpath -m "$1")
    export WINEPREFIX
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if [ ! -e "$WINEPREFIX/.metrolle-ready" ]; then
        rm -rf "$WINEPREFIX"
        wine wineboot -i >/dev/null 2>&1
        local key='HKCU\Software\Wine\Fonts\Replacements' face
        for face in "Arial=Liberation Sans" "Arial Black=Liberation Sans" \
            "MS Sans Serif=Liberation Sans" "Microsoft Sans Serif=Liberation Sans" \
            "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
            wine reg add "$key" /v "${face%%=*}" /t REG_SZ /d "${face#*=}" /f >/dev/null 2>&1
        done
        wineserver -w
        touch "$WINEPREFIX/.metrolle-ready"
    fi
}

# start_display [WM]: a private X server (and a window manager when asked);
# stop_display ends them and the prefix's wineserver.
xvfb_pid=
wm_pid=
start_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # -displayfd picks a free display and writes its number: no collisions.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    local display
    read -r -t 30 display <"$fifo" || true
    rm -f "$fifo"
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$display"
    if [ "${1:-}" = wm ]; then
        openbox >/dev/null 2>&1 &
        wm_pid=$!
    fi
}
stop_display() {
    wineserver -k 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

# winpath PATH: the Windows name of a Unix path (drive Z: is the root).
winpath() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

# wine_env: the caller's QT_* variables reach the program (wine passes on a
# WINE-prefixed variable without the prefix); the windows platform on the X
# server, since the Windows Qt's offscreen platform measures fonts oddly, with
# the game's own options (METROLLE_WINDOWS_PLATFORM, from the build).
wine_env() {
    local name
    for name in $(compgen -e); do
        case $name in QT_*) export "WINE$name=${!name}" ;; esac
    done
    export WINEQT_QPA_PLATFORM=${METROLLE_WINDOWS_PLATFORM:-windows}
}

# game_session BUILD_DIR NAME: the frame of a script that plays the game under
# wine. Sets build and artifacts (BUILD_DIR/NAME, emptied: screenshots and
# logs), the build's wine prefix and a display with a window manager. On exit
# the game started as $game_pid stops, the display too, and the paths in
# session_scratch go. fail MESSAGE ends the script with a screenshot.
game_pid=
session_scratch=()
game_session() {
    build=$(realpath "$1")
    artifacts=$build/$2
    rm -rf "$artifacts"
    mkdir -p "$artifacts"
    wine_prefix "$build/wine"
    trap end_game_session EXIT
    start_display wm
}
end_game_session() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    stop_display
    [ ${#session_scratch[@]} -eq 0 ] || rm -rf "${session_scratch[@]}"
}
fail() {
    echo "FAIL: $*" >&2
    import -window root "$artifacts/failure.png" 2>/dev/null || true
    exit 1
}

# wait_for SECONDS WHAT COMMAND...: polls until COMMAND succeeds, else fails
# saying what it waited for: after SECONDS (60 or more, so that a busy
# machine never fails a correct game), or at once when the game has ended.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "waited $seconds s for $what"
        if [ -n "${game_pid:-}" ] && ! kill -0 "$game_pid" 2>/dev/null; then
            fail "the game ended while waiting for $what"
        fi
        sleep 0.2
    done
}

# registry_key KEY: the values of one key of wine's system.reg (KEY with
# doubled backslashes, as the file writes it), as "NAME"=VALUE lines.
registry_key() {
    key="[$1]" awk 'index($0, ENVIRON["key"]) == 1 { inside = 1; next } /^\[/ { inside = 0 } inside && /^"/' \
        "$WINEPREFIX/system.reg"
}

# start_installed_game EXE SHOT: an installed game starts up to its first
# dialog (screenshot SHOT.png in the artifacts), then stops.
start_installed_game() {
    wine "$1" >"$artifacts/$2.log" 2>&1 &
    game_pid=$!
    first_dialog() {
        kill -0 "$game_pid" 2>/dev/null || fail "the installed game ended before its first dialog"
        xdotool search --onlyvisible --name '^Metrolle$' >/dev/null 2>&1
    }
    wait_for 60 "the installed game's first dialog" first_dialog
    import -window root "$artifacts/$2.png"
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    wineserver -k
    wineserver -w
}
