#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Installs the Windows game silently under wine (/S), as a technician would
# across a school's computers, checks what the installer made (the files and
# the source archive, the Start-menu entries, the entry among the installed
# programs with its size), installs it again on top, starts the installed game
# up to its first dialog and uninstalls it silently again, leaving the record
# and nothing else.
# Usage: installer.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-lib.sh"
game_session "$1" installer

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Metrolle"
rm -rf "$installed" "$drive/ProgramData/Metrolle"
# What a failed run left: the installer would take it for an installed game.
for key in 'Software\Microsoft\Windows\CurrentVersion\Uninstall\Metrolle' \
    'Software\Gli sviluppatori di Metrolle'; do
    wine reg delete "HKLM\\$key" /f >/dev/null 2>&1 || true
done

installer=$(ls "$build"/metrolle-*-windows-x64.exe)
archive=$(basename "$(ls "$build"/metrolle-*.tar.xz)")
uninstall_key='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Metrolle'
vendor_key='Software\\Gli sviluppatori di Metrolle'
start_menu=
installed_ok() {
    local file
    for file in metrolle.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
        styles/qmodernwindowsstyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
        LICENSE.txt QT-NOTICE.txt licenses/qt/LGPL-3.0-only.txt LEGGIMI.txt \
        licenses/mingw-w64/gcc-runtime.txt licenses/mingw-w64/winpthreads.txt \
        licenses/cmake/cmake-nsis-template.txt \
        "source/$archive" Uninstall.exe; do
        [ -f "$installed/$file" ] || fail "the installer put no $file in C:\\Program Files\\Metrolle"
    done
    cmp -s "$installed/source/$archive" "$build/$archive" ||
        fail "the installed source\\$archive differs from the one beside the packages"
    start_menu=$(find "$drive" -path '*Start Menu/Programs/Metrolle' -type d)
    [ -n "$start_menu" ] || fail "no Start-menu folder Metrolle"
    local links
    links=$(cd "$start_menu" && ls)
    [ "$links" = $'Disinstalla Metrolle.lnk\nGuida per gli insegnanti.lnk\nMetrolle.lnk' ] ||
        fail "the Start-menu folder holds: $links"
    # A shortcut names its target, in UTF-16 or 8-bit: the guide's is LEGGIMI.txt.
    tr -d '\0' <"$start_menu/Guida per gli insegnanti.lnk" | grep -qa 'LEGGIMI\.txt' ||
        fail "the guide's shortcut does not lead to LEGGIMI.txt"
    local entry size
    entry=$(registry_key "$uninstall_key")
    [ -n "$entry" ] || fail "no entry among the installed programs"
    size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
    [ -n "$size" ] || fail "the entry among the installed programs has no EstimatedSize: $entry"
    # In KiB, the installed files' size.
    local kib
    kib=$(du -sk "$installed" | cut -f1)
    ((16#$size > kib * 9 / 10 && 16#$size < kib * 11 / 10)) ||
        fail "EstimatedSize is $((16#$size)) KiB, the installed files $kib KiB"
    [ -d "$drive/ProgramData/Metrolle" ] || fail "the installer made no C:\\ProgramData\\Metrolle"
}

start=$SECONDS
wine "$installer" /S
wineserver -w # the registry reaches system.reg
echo "silent install: $((SECONDS - start)) s"
installed_ok

# Once more on top of the installed game: the old one goes first, silently;
# and over one whose folder was deleted by hand. A message box would wait
# for ever.
again() {
    timeout 120 wine "$installer" /S || fail "the installer over $1 ended with status $?"
    wineserver -w
    installed_ok
}
again "the installed game"
rm -rf "$installed"
again "a deleted folder"

start_installed_game "$installed/metrolle.exe" first-dialog

wine "$installed/Uninstall.exe" /S
wineserver -w # the uninstaller runs on as a copy of itself
[ ! -e "$installed" ] || fail "the uninstaller left C:\\Program Files\\Metrolle: $(cd "$installed" && find .)"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start-menu folder: $(cd "$start_menu" && ls)"
[ -z "$(registry_key "$uninstall_key")" ] || fail "the uninstaller left the entry among the installed programs"
! grep -qF "[$vendor_key" "$WINEPREFIX/system.reg" || fail "the uninstaller left HKLM\\$vendor_key"
[ -d "$drive/ProgramData/Metrolle" ] || fail "the uninstaller removed the record"
echo "windows installer: silent install, on top, over a deleted folder; files, source, Start menu, installed programs' entry, record folder, start, uninstall: ok"
