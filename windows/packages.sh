#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Checks what the Windows packages hold, without running them: the source
# archive of the last commit beside them and in the zip, the same bytes as
# make dist writes; the Debian source packages of the bundled parts beside
# them; the guide as plain text and the licence texts and the notice as
# Notepad text; the program's manifest and version resource and the
# installer's (DPI-aware); the texts of the installer script; the MSI's
# tables.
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

# notepad_text FILE: a text in Notepad's form as Unix text, without its byte
# order mark and CRs.
notepad_text() { tail -c +4 "$1" | tr -d '\r'; }

archive=metrolle-$version.tar.xz
[ -f "$build/$archive" ] || fail "no $archive beside the packages"
fresh=$(bash "$here/../scripts/dist.sh" "$work/dist" 2>/dev/null)
cmp "$fresh" "$build/$archive" || fail "$archive beside the packages is not what make dist writes"

zip=$build/metrolle-$version-windows-x64.zip
(cd "$work" && cmake -E tar xf "$zip")
top=$work/metrolle-$version-windows-x64
[ -d "$top" ] || fail "the zip has no folder metrolle-$version-windows-x64"
cmp "$fresh" "$top/source/$archive" || fail "the zip's source\\$archive is not what make dist writes"
texts=(LEGGIMI.txt LICENSE.txt QT-NOTICE.txt licenses/mingw-w64/gcc-runtime.txt
    licenses/mingw-w64/winpthreads.txt licenses/qt/LGPL-3.0-only.txt licenses/qt/GPL-3.0-only.txt
    licenses/qt/FTL.txt licenses/qt/MIT.txt licenses/qt/Qt-GPL-exception-1.0.txt licenses/qt/debian-copyright.txt
    licenses/cmake/cmake-nsis-template.txt licenses/nsis/debian-copyright.txt)
for file in "${texts[@]}"; do
    [ -s "$top/$file" ] || fail "the zip has no $file"
done
# Each opens in Notepad as the text it is: UTF-8 with a byte order mark, CR LF
# line ends.
for file in "${texts[@]}" "$top"/licenses/*/*.txt; do
    file=${file#"$top/"}
    [ "$(head -c 3 "$top/$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        fail "$file has no UTF-8 byte order mark"
    [ "$(tr -cd '\r' <"$top/$file" | wc -c)" = "$(wc -l <"$top/$file")" ] ||
        fail "$file's lines do not all end in CR LF"
done
[ -z "$(find "$top" -iname '*jpeg*' -o -iname 'imageformats')" ] || fail "the zip holds an image format plugin"

# Qt's prefix is the game's folder; GDI measures the layout's fonts.
has "qt.conf" "$(tr -d '\r' <"$top/qt.conf")" "Prefix = ." "WindowsArguments = fontengine=gdi"

# The guide is plain text for Notepad, not Markdown, its parts about Windows
# first.
guide=$(notepad_text "$top/LEGGIMI.txt")
! grep -nF '**' <<<"$guide" || fail "LEGGIMI.txt has Markdown emphasis"
! grep -nF '`' <<<"$guide" || fail "LEGGIMI.txt has Markdown code quotes"
! grep -nE '\]\(' <<<"$guide" || fail "LEGGIMI.txt has a Markdown link"
has "LEGGIMI.txt" "$guide" "Su Windows" \
    "compila il gioco dal codice sorgente sono nel file README.md del"
# first_line PATTERN: the number of the first line of the guide matching it.
first_line() { grep -n -m1 -E "$1" <<<"$guide" | cut -d: -f1; }
windows_line=$(first_line '^Su Windows$')
debian_line=$(first_line '^Su un computer con Debian')
[ -n "$debian_line" ] && ((windows_line < debian_line)) || fail "LEGGIMI.txt does not put Windows first"
record_windows=$(first_line '^- Windows:')
record_debian=$(first_line '^- Debian')
[ -n "$record_windows" ] && [ -n "$record_debian" ] && ((record_windows < record_debian)) ||
    fail "LEGGIMI.txt's record folders do not put Windows first"

# The corresponding source of what Debian built, beside the packages.
sources=$build/debian-sources
for source in $(cut -d' ' -f2,3 --output-delimiter=_ "$sources/SOURCES.txt" | sed 's/_[0-9]*:/_/' | sort -u); do
    [ -s "$sources/$source.dsc" ] || fail "no $source.dsc in debian-sources"
    # Every file the .dsc names is there.
    for file in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$sources/$source.dsc"); do
        [ -s "$sources/$file" ] || fail "debian-sources has $source.dsc but not $file"
    done
done
for source in qt6-base qt6-translations gcc-mingw-w64 gcc-14 mingw-w64 nsis; do
    grep -q " $source " "$sources/SOURCES.txt" || fail "debian-sources names no $source"
done

notice=$(notepad_text "$top/QT-NOTICE.txt")
qt_source=$(sed -n 's/^qt qt6-base //p' "$sources/SOURCES.txt")
translations=$(sed -n 's/^translations qt6-translations //p' "$sources/SOURCES.txt")
has "QT-NOTICE.txt" "$notice" \
    "source\\$archive, in questa cartella." \
    "this copy, is the file source\\$archive in this folder." \
    "Source: Debian 13 \"trixie\"'s source package qt6-base, version" "$qt_source, with all of Debian's patches, its security fixes among them:" \
    "  apt-get source qt6-base=$qt_source" \
    "  apt-get source qt6-translations=$translations" \
    "  Portions of this software are copyright © 2024 The FreeType Project" \
    "(licenses\\qt\\FTL.txt), not the GPL-2.0 it is also offered under:" \
    "Whoever hands out this package hands out with it the Debian source packages" \
    "Expat (MIT) licence, its pthread headers under a BSD-3-Clause licence of" \
    "The installer metrolle-$version-windows-x64.exe is made with NSIS"
grep -q 'MIT/ZPL' <<<"$notice" && fail "QT-NOTICE.txt still calls winpthreads MIT/ZPL"
grep -qi 'libjpeg' <<<"$notice" && fail "QT-NOTICE.txt names libjpeg, which is not shipped"
grep -q 'same licences as Qt' <<<"$notice" && fail "QT-NOTICE.txt does not name the translation's licence"
grep -q "@" <<<"$notice" && fail "QT-NOTICE.txt has an unfilled @VARIABLE@: $(grep '@' <<<"$notice")"
# The notice lists the Windows-only advisories and says Qt Core still takes
# its temporary folder from GetTempPath; a Qt that names GetTempPath2 (the
# upstream fix) makes that entry wrong.
has "QT-NOTICE.txt" "$notice" \
    "- CVE-2025-4211, Qt Core on Windows: QDir::tempPath() takes the folder of" \
    "- CVE-2025-6338, Qt Network's Schannel TLS backend: does not reach the game," \
    "- CVE-2023-43114, the GDI font engine reading a damaged font that a program"
grep -qaF GetTempPathW "$top/Qt6Core.dll" || fail "Qt6Core.dll no longer imports GetTempPathW"
grep -qaF GetTempPath2 "$top/Qt6Core.dll" &&
    fail "Qt6Core.dll names GetTempPath2: QT-NOTICE.txt's entry on CVE-2025-4211 is out of date"
has "winpthreads.txt" "$(notepad_text "$top/licenses/mingw-w64/winpthreads.txt")" \
    "Files: mingw-w64-libraries/winpthreads/*" "License: expat" "License: BSD-3-clause-Lockless"
has "gcc-runtime.txt" "$(notepad_text "$top/licenses/mingw-w64/gcc-runtime.txt")" \
    "GCC RUNTIME LIBRARY EXCEPTION" "Version 3.1, 31 March 2009"

# Every program and DLL dated by the changelog's entry, not by the build.
epoch=$(dpkg-parsechangelog -l "$here/../debian/changelog" -S Timestamp)
while IFS= read -r -d '' pe_file; do
    pe=$(od -An -tu4 -j 60 -N 4 "$pe_file" | tr -d ' ')
    stamp=$(od -An -tu4 -j $((pe + 8)) -N 4 "$pe_file" | tr -d ' ')
    [ "$stamp" = "$epoch" ] || fail "${pe_file#"$top/"}'s TimeDateStamp is $stamp, not $epoch"
done < <(find "$top" \( -name '*.exe' -o -name '*.dll' \) -print0)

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

# The installer: DPI-aware, its version resource, and its script's texts.
installer=$build/metrolle-$version-windows-x64.exe
# (makensis writes its manifest on one line.)
peresources "$installer" manifest |
    grep -qF '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' ||
    fail "the installer's manifest does not declare it DPI-aware: $(peresources "$installer" manifest)"
has "the installer's version resource" "$(peresources "$installer" version)" \
    "fixed ProductVersion=$version.0" "ProductVersion=$version" "ProductName=Metrolle" \
    "FileDescription=Programma di installazione di Metrolle" "$copyright"
script=$(sed 's/^ *//' "$build/_CPack_Packages/win64/NSIS/project.nsi")
has "the installer script" "$script" \
    '"Metrolle è già installato su questo computer.$\n$\nSì: toglie prima la versione installata e poi installa questa.$\nNo: installa questa versione sopra quella installata.$\nAnnulla: esce senza cambiare nulla.$\n$\nIl record degli alunni resta in ogni caso." \' \
    '!define MUI_UNCONFIRMPAGE_TEXT_TOP "Metrolle verrà disinstallato dalla cartella qui sotto. Il record degli alunni (i file eq.txt e neq.txt) resta nella cartella C:\ProgramData\Metrolle: per toglierlo, cancellate anche quella cartella."'
grep -q 'is already installed' <<<"$script" && fail "the installer script still has CPack's English message"
# Its pictures, at 200 % of their places.
for page in welcome:328x628 header:300x114; do
    picture=$(grep -o "[^\"]*installer-${page%%:*}.bmp" <<<"$script" | head -n1)
    [ -n "$picture" ] || fail "the installer script has no ${page%%:*} picture"
    [ "$(identify -format '%wx%h' "$picture")" = "${page#*:}" ] ||
        fail "the installer's ${page%%:*} picture is not ${page#*:}"
done

# The MSI: per-machine, Italian, the upgrade code, the Start-menu entries,
# the record folder kept and opened to Users.
msi=$build/metrolle-$version-windows-x64.msi
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
has "the MSI's properties" "$(table Property)" $'ALLUSERS\t1' $'ProductLanguage\t1040' \
    $'ProductName\tMetrolle' $'ProductVersion\t'"$version" \
    $'UpgradeCode\t{6D1F7C38-2B9E-4F57-9C1A-0D3E5A8B7F42}'
has "the MSI's summary" "$(msiinfo suminfo "$msi")" "Template: x64;1040"
has "the MSI's shortcuts" "$(table Shortcut | cut -f3,5,6)" \
    $'Metrolle\t[INSTALLDIR]metrolle.exe\t' $'Guida per gli insegnanti\t[INSTALLDIR]LEGGIMI.txt\t' \
    $'Disinstalla Metrolle\t[System64Folder]msiexec.exe\t/x [ProductCode]'
# Permanent (16) and 64-bit (256): uninstalling and upgrading keep the record.
has "the MSI's record folder" "$(table Component | cut -f1,3,4)" $'RecordFolder\tRECORDFOLDER\t272'
has "the MSI's actions" "$(table CustomAction | cut -f1,4)" \
    $'LetUsersChangeRecord\t"[RECORDFOLDER]." /grant *S-1-5-32-545:(OI)(CI)M'
[ "$(table File | wc -l)" = "$(find "$top" -type f | wc -l)" ] ||
    fail "the MSI holds $(table File | wc -l) files, the zip $(find "$top" -type f | wc -l)"
echo "windows packages: source archive beside and in the zip, Debian sources beside them, guide, licences, notice, manifest, version resources, DPI-aware installer and its pictures, MSI tables: ok"
