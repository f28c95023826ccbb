#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Debian source packages of what the Windows game bundles: Qt (the source
# its build kept), Qt's Italian translation, and the source of each runtime DLL
# with the sources its binary package was built from (its Built-Using field,
# GCC's own source for the GCC runtime).
# Usage: sources.sh --list QT_PREFIX DLL...
#            prints "ROLE SOURCE VERSION" lines: qt, translations, and one
#            line per DLL named after it (built-using lines follow theirs
#            as "ROLE+ SOURCE VERSION")
#        sources.sh OUT_DIR QT_PREFIX DLL...
#            writes the source packages, as apt-get source gives them, into
#            OUT_DIR (downloaded once into the cache folder) with a list
#            OUT_DIR/SOURCES.txt
#   METROLLE_QT_CACHE  the cache folder (default: $XDG_CACHE_HOME/metrolle)
set -euo pipefail
trap 'status=$?; echo "sources.sh: line $LINENO: '"'"'$BASH_COMMAND'"'"' failed (exit status $status)" >&2' ERR

list=false
if [ "${1:-}" = --list ]; then
    list=true
    shift
else
    out=$1
    shift
fi
qt=$1
shift

# owner FILE: "SOURCE VERSION" of the installed package holding FILE, and on
# a second line its Built-Using field.
owner() {
    local package
    package=$(dpkg-query -S "$(realpath "$1")" 2>/dev/null | sed -n '1s/:.*//p')
    [ -n "$package" ] || { echo "No Debian package owns $1: its source cannot be named" >&2; exit 1; }
    dpkg-query -W -f='${source:Package} ${source:Version}\n${Built-Using}\n' "$package"
}

lines=()
qt_source=$(cat "$qt/licenses/SOURCE")
lines+=("qt qt6-base ${qt_source#qt6-base_}")
lines+=("translations $(owner /usr/share/qt6/translations/qtbase_it.qm | head -n1)")
for dll in "$@"; do
    role=$(basename "$dll" .dll)
    owned=$(owner "$dll")
    lines+=("$role ${owned%%$'\n'*}")
    built_using=${owned#*$'\n'}
    # "gcc-14 (= 14.2.0-19), ...": each as ROLE+ SOURCE VERSION.
    while read -r source version; do
        [ -n "$source" ] && lines+=("$role+ $source $version")
    done < <(tr ',' '\n' <<<"$built_using" | sed -n 's/^ *\([^ ]*\) (= \([^)]*\)).*/\1 \2/p')
done

if $list; then
    printf '%s\n' "${lines[@]}"
    exit 0
fi

cache=${METROLLE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/metrolle}/sources
mkdir -p "$cache" "$out"
declare -A fetched=()
for line in "${lines[@]}"; do
    read -r _ source version <<<"$line"
    [ -z "${fetched[$source=$version]:-}" ] || continue
    fetched[$source=$version]=1
    dsc=${source}_${version#*:}.dsc
    if [ "$source" = qt6-base ]; then
        from=$qt/source
    else
        from=$cache/$source=$version
        if [ ! -e "$from/.complete" ]; then
            rm -rf "$from"
            mkdir -p "$from"
            (cd "$from" && apt-get source --download-only -qq "$source=$version" >/dev/null 2>&1) ||
                { echo "apt-get source --download-only $source=$version failed" >&2; exit 1; }
            touch "$from/.complete"
        fi
    fi
    [ -f "$from/$dsc" ] || { echo "No $dsc in $from" >&2; exit 1; }
    find "$from" -maxdepth 1 -type f -name "${source}_*" -exec cp -l -f -t "$out" {} + 2>/dev/null ||
        find "$from" -maxdepth 1 -type f -name "${source}_*" -exec cp -f -t "$out" {} +
done
printf '%s\n' "${lines[@]}" >"$out/SOURCES.txt"
