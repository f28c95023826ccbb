#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Deploys the Windows Installer package as a school's tools do, silently under
# wine: first a package of a lower version (made here from the same files),
# the game started; then this one on top, a major upgrade that replaces it;
# the game started again; then removal. Each time: the files, the Start-menu
# entries, the one entry among the installed programs with its size, and the
# record in C:\ProgramData\Metrolle kept as it was.
# Usage: msi.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-lib.sh"
game_session "$1" msi

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Metrolle"
records=$drive/ProgramData/Metrolle
msi=$(ls "$build"/metrolle-*-windows-x64.msi)
version=$(basename "$msi" -windows-x64.msi)
version=${version#metrolle-}
older_version=0.0.1

# The lower version: the same staged files, packed as an earlier release.
session_scratch+=("$artifacts/older")
mkdir -p "$artifacts/older"
(cd "$artifacts/older" && cmake -E tar xf "$(ls "$build"/metrolle-*-windows-x64.zip)")
older=$artifacts/older/metrolle-$older_version-windows-x64.msi
/usr/bin/python3 "$here/msi.py" "$(ls -d "$artifacts"/older/metrolle-*-windows-x64)" \
    "$older_version" "$build/artwork/metrolle.ico" "$older"

msiexec() { # ACTION PACKAGE LOG: silently, with a full log
    timeout 300 wine msiexec "$1" "$(winpath "$2")" /qn /l*v "$(winpath "$artifacts/$3.log")" ||
        fail "msiexec $1 $(basename "$2") ended with status $?; log: $artifacts/$3.log"
    wineserver -w
}
# What a failed run left behind goes first.
for package in "$msi" "$older"; do
    wine msiexec /x "$(winpath "$package")" /qn >/dev/null 2>&1 || true
done
wineserver -w
rm -rf "$installed" "$records"

uninstall_root='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall'
# The entries among the installed programs named Metrolle, one a line.
entries() {
    grep -F "[$uninstall_root\\\\{" "$WINEPREFIX/system.reg" | sed 's/^\[\([^]]*\)\].*/\1/' |
        while read -r key; do
            registry_key "$key" | grep -qx '"DisplayName"="Metrolle"' && echo "$key"
        done || true
}
record_is() { # SCORE NAME
    [ "$(cat "$records/eq.txt" 2>/dev/null)" = "$1"$'\r' ] &&
        [ "$(cat "$records/neq.txt" 2>/dev/null)" = "$2"$'\r' ] ||
        fail "the record is not $1 $2: $(cat "$records/eq.txt" "$records/neq.txt" 2>&1 | tr -d '\r')"
}
installed_ok() { # VERSION
    local file
    for file in metrolle.exe Qt6Core.dll platforms/qwindows.dll styles/qmodernwindowsstyle.dll \
        libstdc++-6.dll LEGGIMI.txt QT-NOTICE.txt LICENSE.txt licenses/qt/LGPL-3.0-only.txt \
        source/metrolle-$version.tar.xz; do
        [ -f "$installed/$file" ] || fail "the MSI put no $file in C:\\Program Files\\Metrolle"
    done
    local start_menu links
    start_menu=$(find "$drive" -path '*Start Menu/Programs/Metrolle' -type d)
    [ -n "$start_menu" ] || fail "no Start-menu folder Metrolle"
    links=$(cd "$start_menu" && ls)
    [ "$links" = $'Disinstalla Metrolle.lnk\nGuida per gli insegnanti.lnk\nMetrolle.lnk' ] ||
        fail "the Start-menu folder holds: $links"
    local keys entry size kib
    keys=$(entries)
    [ "$(wc -l <<<"$keys")" = 1 ] && [ -n "$keys" ] ||
        fail "not one entry among the installed programs: ${keys:-none}"
    entry=$(registry_key "$keys")
    grep -qx "\"DisplayVersion\"=\"$1\"" <<<"$entry" || fail "the installed programs show another version: $entry"
    grep -qx '"Publisher"="Gli sviluppatori di Metrolle"' <<<"$entry" || fail "no publisher: $entry"
    # The size the package declares (ARPSIZE): Windows Installer shows it as
    # EstimatedSize, wine as Size (its EstimatedSize stays 0).
    size=$(sed -n 's/^"Size"="\([0-9]*\)"$/\1/p' <<<"$entry")
    [ -n "$size" ] || fail "the entry among the installed programs has no size: $entry"
    kib=$(du -sk "$installed" | cut -f1)
    ((size > kib * 9 / 10 && size < kib * 11 / 10)) ||
        fail "the installed programs' size is $size KiB, the installed files $kib KiB"
    [ -d "$records" ] || fail "no record folder C:\\ProgramData\\Metrolle"
    # The Users group was given the right to change the record folder (wine
    # stores no access list, so its log tells that the grant ran).
    grep -q 'LetUsersChangeRecord' "$artifacts/$2.log" ||
        fail "the record folder's grant for Users did not run; log: $artifacts/$2.log"
}

start=$SECONDS
msiexec /i "$older" install-older
echo "silent MSI install: $((SECONDS - start)) s"
installed_ok "$older_version" install-older
printf '12\r\n' >"$records/eq.txt"
printf 'Ugo\r\n' >"$records/neq.txt"
start_installed_game "$installed/metrolle.exe" older-first-dialog
record_is 12 Ugo

start=$SECONDS
msiexec /i "$msi" upgrade
echo "silent MSI upgrade: $((SECONDS - start)) s"
installed_ok "$version" upgrade
record_is 12 Ugo
start_installed_game "$installed/metrolle.exe" first-dialog

msiexec /x "$msi" uninstall
[ ! -e "$installed" ] || fail "removing the MSI left C:\\Program Files\\Metrolle: $(cd "$installed" && find .)"
[ -z "$(find "$drive" -path '*Start Menu/Programs/Metrolle')" ] || fail "removing the MSI left the Start-menu folder"
[ -z "$(entries)" ] || fail "removing the MSI left an entry among the installed programs"
record_is 12 Ugo
echo "windows msi: silent install of $older_version, game started, upgrade to $version, game started, removal; files, Start menu, installed programs' entry, record kept: ok"
