#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Builds the Debian package as make package does into OUT_DIR (for the
# lintian and reproducibility checks that follow) and checks its control
# data, its file list and its program: stripped, hardened with every flag
# dpkg-buildflags gives, built without sanitizers.
# Usage: check-package.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source_dir=$1
out=$2
rm -rf "$out"
bash "$source_dir/scripts/build-package.sh" "$out" >/dev/null
deb=$(ls "$out"/metrolle_*.deb)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"

fail=0
expect() { # what, pattern, text
    if ! grep -qE -- "$2" <<<"$3"; then
        echo "package: expected $1 (/$2/), saw:"
        echo "$3"
        fail=1
    fi
}
absent() { # what, pattern, text
    if grep -qE -- "$2" <<<"$3"; then
        echo "package: expected no $1 (/$2/), saw:"
        grep -E -- "$2" <<<"$3"
        fail=1
    fi
}

control=$(dpkg-deb --field "$deb")
expect "the package name" '^Package: metrolle$' "$control"
expect "the section" '^Section: education$' "$control"
depends=$(dpkg-deb --field "$deb" Depends)
absent "a sanitizer's runtime among the dependencies" 'lib(a|ub|t|l)san' "$depends"
# Debian 13 names the Qt libraries with a t64 suffix (the 64-bit time_t ABI).
for dependency in 'libqt6widgets6(t64)?' 'libqt6gui6(t64)?' 'libqt6core6(t64)?' \
    'qt6-svg-plugins \| libqt6svg6 \(<< 6\.7\.2-5~\)' qt6-translations-l10n \
    fonts-liberation2 fonts-dejavu-core; do
    expect "a dependency on $dependency" "(^|, )$dependency( |,|$)" "$depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in \
    ./usr/bin/metrolle \
    ./usr/share/applications/org.metrolle.Metrolle.desktop \
    ./usr/share/metainfo/org.metrolle.Metrolle.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.metrolle.Metrolle.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.metrolle.Metrolle.png \
    ./usr/share/icons/hicolor/256x256/apps/org.metrolle.Metrolle.png \
    ./usr/share/doc/metrolle/copyright \
    ./usr/share/doc/metrolle/changelog.gz \
    ./usr/share/doc/metrolle/LEGGIMI.md.gz \
    ./usr/share/man/man1/metrolle.1.gz \
    ./usr/share/man/it/man1/metrolle.1.gz; do
    expect "$file in the package" "^$file\$" "$files"
done
# The manual pages sit beside the binary: section 1 with /usr/bin.
absent "manual page outside section 1" '/man/(.*/)?man[02-9]/' "$files"
absent "file in /usr/games" '^\./usr/games/' "$files"


# Stripped, and without the compiler's note lintian asks to remove; the
# symbols are in the -dbgsym package.
program=$work/root/usr/bin/metrolle
sections=$(readelf -SW "$program")
absent ".comment section in the binary" ' \.comment ' "$sections"
absent "symbol table in the binary" ' \.symtab ' "$sections"
expect "the -dbgsym package beside it" 'metrolle-dbgsym_' "$(ls "$out")"
# Hardened: position-independent, read-only relocations bound at start, the
# stack protector; and every compile command of the game's sources had every
# flag of dpkg-buildflags with all hardening on (_FORTIFY_SOURCE among them,
# though the game calls no function it fortifies), the path map aside, which
# names the build's own folder.
expect "a position-independent executable" 'Type: +DYN' "$(readelf -hW "$program")"
expect "read-only relocations" 'GNU_RELRO' "$(readelf -lW "$program")"
expect "relocations bound at start" '\(FLAGS(_1)?\).*\bNOW\b' "$(readelf -dW "$program")"
expect "the stack protector" '__stack_chk_fail' "$(readelf --dyn-syms -W "$program")"
flags=$(export DEB_BUILD_MAINT_OPTIONS=hardening=+all &&
    dpkg-buildflags --get CXXFLAGS && dpkg-buildflags --get CPPFLAGS)
compiles=$(grep -E ' -c [^ ]*/(drill|records|clock|cues|window|shell|lookcache|artwork)/[a-z_]+\.cpp( |$)' \
    "$out/build.log" || true)
expect "the compile commands in the build's log" . "$compiles"
for flag in $flags; do
    case $flag in -ffile-prefix-map=*) continue ;; esac
    missing=$(grep -vF -- " $flag " <<<"$compiles" | head -n 1 || true)
    [ -z "$missing" ] || {
        echo "package: a compile command lacks dpkg-buildflags' $flag: $missing"
        fail=1
    }
done
# The control-flow protection note is the AND of every object linked: the
# game has it wherever the smallest program built with the same flags has it
# (Debian 13's C library start files lack it, so neither has it there).
if grep -q -- '-fcf-protection' <<<"$flags"; then
    echo 'int main(void) { return 0; }' >"$work/floor.c"
    # shellcheck disable=SC2086 # the flags are words
    gcc $flags $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS) \
        -o "$work/floor" "$work/floor.c"
    if readelf -nW "$work/floor" | grep -q 'IBT, SHSTK'; then
        expect "the control-flow protection note" 'IBT, SHSTK' "$(readelf -nW "$program")"
    fi
fi
# The teacher's guide, compressed as Debian asks, is the source's.
if ! zcat "$work/root/usr/share/doc/metrolle/LEGGIMI.md.gz" | cmp -s - "$source_dir/LEGGIMI.md"; then
    echo "package: usr/share/doc/metrolle/LEGGIMI.md.gz is not LEGGIMI.md compressed"
    fail=1
fi

# The AppStream data as lintian's check validates it, in the package's tree:
# the missing homepage (the game has none) is the one note let pass, on
# AppStream 1.0, which alone warns of it; lintian's override of its check
# (debian/appstream.lintian-overrides) hides nothing else.
appstream=(--no-net)
if [[ "$(appstreamcli --version)" =~ version:\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge 1 ]; then
    appstream+=(--override=url-homepage-missing=info)
fi
if ! validated=$(appstreamcli validate-tree "${appstream[@]}" "$work/root" 2>&1); then
    echo "package: its AppStream data does not validate: $validated"
    fail=1
fi

# The package draws with Qt's SVG plugins: this computer's dependencies
# satisfy its Depends, the packages holding the plugins are among them, and
# the package's own icon comes out drawn through them.
printf 'Source: metrolle-depends\nBuild-Depends: %s\n' "$depends" >"$work/control"
if ! unmet=$(dpkg-checkbuilddeps -I "$work/control" 2>&1); then
    echo "package: its Depends are not all installed here: $unmet"
    fail=1
fi
plugins=$(pkg-config --variable=libdir Qt6Gui)/qt6/plugins
for plugin in iconengines/libqsvgicon.so imageformats/libqsvg.so; do
    owner=$(dpkg-query -S "$plugins/$plugin" 2>/dev/null | cut -d: -f1 || true)
    if [ -z "$owner" ]; then
        echo "package: no installed package holds $plugins/$plugin"
        fail=1
    else
        expect "a dependency on $owner, which holds $plugin" "(^|, |\| )$owner( |,|$)" "$depends"
    fi
done
cat >"$work/draw.cpp" <<'PROBE'
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <cstdio>

// Pixels not left transparent.
static int drawn(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    // The image-format plugin, and the icon engine the game's pictures go through.
    const QImage image = QImageReader(path).read();
    const QImage icon = QIcon(path).pixmap(64, 64).toImage();
    std::printf("image %dx%d, %d pixels drawn; icon %dx%d, %d pixels drawn\n", image.width(),
                image.height(), drawn(image), icon.width(), icon.height(), drawn(icon));
    return drawn(image) > 0 && drawn(icon) > 0 ? 0 : 1;
}
PROBE
# shellcheck disable=SC2046 # pkg-config's flags are words
g++ -std=c++17 -fPIC -o "$work/draw" "$work/draw.cpp" $(pkg-config --cflags --libs Qt6Gui)
svg=$work/root/usr/share/icons/hicolor/scalable/apps/org.metrolle.Metrolle.svg
if ! drew=$(env -u QT_PLUGIN_PATH QT_QPA_PLATFORM=offscreen "$work/draw" "$svg" 2>&1); then
    echo "package: its icon $svg does not draw through Qt's SVG plugins: $drew"
    fail=1
fi
for size in 48 256; do
    png=$work/root/usr/share/icons/hicolor/${size}x$size/apps/org.metrolle.Metrolle.png
    expect "a ${size}x$size PNG icon" "PNG image data, $size x $size," "$(file -b "$png")"
done
exit $fail
