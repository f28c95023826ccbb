#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Checks what the Windows packages hold, without running them: the source
# archive of the last commit beside them and in the zip, the same bytes as
# make dist writes; the guide and the licence texts; the notice; the
# program's manifest and version resource and the installer's; the texts of
# the installer script.
# Usage: packages.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# has WHAT TEXT LINE...: each LINE is a whole line of TEXT.
has() {
    local what=$1 text=$2 line
    shift 2
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$text" || fail "$what: no line '$line' in:"$'\n'"$text"
    done
}

archive=metrolle-$version.tar.xz
[ -f "$build/$archive" ] || fail "no $archive beside the packages"
fresh=$(bash "$here/../scripts/dist.sh" "$work/dist" 2>/dev/null)
cmp "$fresh" "$build/$archive" || fail "$archive beside the packages is not what make dist writes"

zip=$build/metrolle-$version-windows-x64.zip
(cd "$work" && cmake -E tar xf "$zip")
top=$work/metrolle-$version-windows-x64
[ -d "$top" ] || fail "the zip has no folder metrolle-$version-windows-x64"
cmp "$fresh" "$top/source/$archive" || fail "the zip's source\\$archive is not what make dist writes"
for file in LEGGIMI.txt LICENSE.txt QT-NOTICE.txt licenses/mingw-w64/gcc-runtime.txt \
    licenses/mingw-w64/winpthreads.txt licenses/qt/LGPL-3.0-only.txt \
    licenses/cmake/cmake-nsis-template.txt; do
    [ -s "$top/$file" ] || fail "the zip has no $file"
done

# The guide opens in Notepad as the text it is: UTF-8 with a byte order mark,
# CR LF line ends, the whole of LEGGIMI.md.
[ "$(head -c 3 "$top/LEGGIMI.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "LEGGIMI.txt has no UTF-8 byte order mark"
tail -c +4 "$top/LEGGIMI.txt" | tr -d '\r' | cmp -s - "$here/../LEGGIMI.md" ||
    fail "LEGGIMI.txt is not LEGGIMI.md"
[ "$(tr -cd '\r' <"$top/LEGGIMI.txt" | wc -c)" = "$(wc -l <"$here/../LEGGIMI.md")" ] ||
    fail "LEGGIMI.txt's lines do not all end in CR LF"

notice=$(tr -d '\r' <"$top/QT-NOTICE.txt")
has "QT-NOTICE.txt" "$notice" \
    "source\\$archive, in questa cartella." \
    "this copy, is the file source\\$archive in this folder." \
    "Source / Sorgente: Debian's source package qt6-base, version" \
    "licenses/mingw-w64/gcc-runtime.txt. Source: Debian's source package" \
    "Expat (MIT) licence, its pthread headers under a BSD-3-Clause licence of"
grep -q 'MIT/ZPL' <<<"$notice" && fail "QT-NOTICE.txt still calls winpthreads MIT/ZPL"
has "winpthreads.txt" "$(cat "$top/licenses/mingw-w64/winpthreads.txt")" \
    "Files: mingw-w64-libraries/winpthreads/*" "License: expat" "License: BSD-3-clause-Lockless"
has "gcc-runtime.txt" "$(cat "$top/licenses/mingw-w64/gcc-runtime.txt")" \
    "GCC RUNTIME LIBRARY EXCEPTION" "Version 3.1, 31 March 2009"

# The program: its manifest and its version resource.
peresources() { /usr/bin/python3 "$here/peresources.py" "$@"; }
manifest=$(peresources "$top/metrolle.exe" manifest | sed 's/^ *//')
has "metrolle.exe's manifest" "$manifest" \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>'
/usr/bin/python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parseString(sys.stdin.read())' <<<"$manifest" ||
    fail "metrolle.exe's manifest is not well-formed XML"
copyright="LegalCopyright=© 2026 gli sviluppatori di Metrolle"
has "metrolle.exe's version resource" "$(peresources "$top/metrolle.exe" version)" \
    "fixed FileVersion=$version.0" "FileVersion=$version" "ProductName=Metrolle" \
    "OriginalFilename=metrolle.exe" "$copyright"

# The installer: its version resource, and its script's texts.
installer=$build/metrolle-$version-windows-x64.exe
has "the installer's version resource" "$(peresources "$installer" version)" \
    "fixed ProductVersion=$version.0" "ProductVersion=$version" "ProductName=Metrolle" \
    "FileDescription=Programma di installazione di Metrolle" "$copyright"
script=$(sed 's/^ *//' "$build/_CPack_Packages/win64/NSIS/project.nsi")
has "the installer script" "$script" \
    '"Metrolle è già installato su questo computer.$\n$\nSì: toglie prima la versione installata e poi installa questa.$\nNo: installa questa versione sopra quella installata.$\nAnnulla: esce senza cambiare nulla.$\n$\nIl record degli alunni resta in ogni caso." \' \
    '!define MUI_UNCONFIRMPAGE_TEXT_TOP "Metrolle verrà disinstallato dalla cartella qui sotto. Il record degli alunni (i file eq.txt e neq.txt) resta nella cartella C:\ProgramData\Metrolle: per toglierlo, cancellate anche quella cartella."'
grep -q 'is already installed' <<<"$script" && fail "the installer script still has CPack's English message"
echo "windows packages: source archive beside and in the zip, guide, licences, notice, manifest, version resources: ok"
