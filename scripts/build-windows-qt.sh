#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Cross-builds Debian 13's qtbase for 64-bit Windows (mingw-w64) and installs
# it into a per-user cache keyed by the Debian source version, where later runs
# find it: a fix that Debian publishes makes a new Qt. Prints the install
# prefix on its last line. Only Core, Gui, Widgets, Test, the windows platform
# plugin and the modern Windows style: what the game and its tests use. The
# host Qt (qt6-base-dev) supplies moc, rcc and uic, so its version must be the
# one built here. The source packages of what the game bundles (this Qt, the
# mingw-w64 runtime, the GCC runtime) are kept beside it in sources/.
#   METROLLE_QT_CACHE  cache folder (default: $XDG_CACHE_HOME/metrolle)
#   METROLLE_JOBS      parallel compile jobs (default: one a processor)
# With --check-host it only says whether this computer can build it.
set -eEuo pipefail
# No step fails silently.
trap 'status=$?; echo "build-windows-qt.sh: line $LINENO: '"'"'$BASH_COMMAND'"'"' failed (exit status $status)" >&2' ERR

here=$(cd "$(dirname "$0")/.." && pwd)
qt_version=6.8.2
qt_release=trixie
cache=${METROLLE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/metrolle}
jobs=${METROLLE_JOBS:-$(nproc)}

# The Windows Qt is Debian 13's qtbase (an LTS release Debian still fixes),
# and its build runs the host's moc, rcc and uic: the host's Qt must be the
# same version, as on Debian 13 only (Debian 12 has Qt 6.4). Before the
# packages are installed, apt's candidate tells.
check_host() {
    local version
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
    [ -n "$version" ] ||
        version=$(apt-cache policy qt6-base-dev 2>/dev/null | sed -n 's/^ *Candidate: *//p' || true)
    case "$version" in
    "$qt_version"+*) return 0 ;;
    esac
    echo "The Windows build needs Debian 13 ($qt_release) as its build host: its Qt is" \
        "qtbase $qt_version from Debian 13's source, built with the host's qt6-base-dev" \
        "$qt_version, and this computer's qt6-base-dev is ${version:-missing}." \
        "On Debian 12 the Windows build runs in the Debian 13 chroot" \
        "${XDG_CACHE_HOME:-$HOME/.cache}/metrolle/debian13-chroot (as root):" \
        "'make test-debian13' runs the Windows tests there, 'make windows' builds the" \
        "packages there and copies them into build/windows." >&2
    return 1
}
if [ "${1:-}" = --check-host ]; then
    check_host || exit 1
    exit 0
fi
check_host || exit 1

# Qt's Italian texts (standard buttons, the text boxes' context menu) are
# platform-independent catalogues: Debian's qt6-translations-l10n of the same
# version serves the Windows Qt too.
add_translations() {
    local catalogue=/usr/share/qt6/translations/qtbase_it.qm
    [ -f "$catalogue" ] || { echo "$catalogue is missing: install qt6-translations-l10n" >&2; exit 1; }
    [ -f "$prefix/translations/qtbase_it.qm" ] && return
    mkdir -p "$prefix/translations"
    cp "$catalogue" "$prefix/translations/"
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get source needs a deb-src entry for the archive the machine uses, with
# the release's updates and security fixes.
if ! apt-get source --print-uris -qq qt6-base >/dev/null 2>&1; then
    # The mirror of the first Debian entry, in either format apt reads (a
    # debootstrap chroot has only the one-line sources.list).
    uris=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        2>/dev/null | sed -n -e 's/^URIs: *\([^ ]*debian\/*\)$/\1/p' \
        -e 's/^deb \(\[[^]]*\] \)\? *\([^ ]*debian\/*\) .*/\2/p' || true)
    uri=${uris%%$'\n'*}
    [ -n "$uri" ] || uri=http://deb.debian.org/debian
    uri=${uri%/}
    {
        printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$uri" "$qt_release" "$qt_release"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n'
        printf 'Types: deb-src\nURIs: %s-security\nSuites: %s-security\nComponents: main\n' "$uri" "$qt_release"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    } | "${sudo[@]}" tee /etc/apt/sources.list.d/metrolle-deb-src.sources >/dev/null
    "${sudo[@]}" apt-get update -qq
fi

# Direct2D and DirectWrite 3 stay on: without Direct2D, 6.8.2's font
# database does not compile. direct2d1_1 builds only the Direct2D platform
# plugin, and imageformatplugin only plugins the game does not load.
off=(opengl dynamicgl dbus sql network printsupport concurrent xml vulkan
     tabletevent fontconfig system_freetype system_zlib
     system_png system_jpeg system_harfbuzz system_pcre2 system_doubleconversion
     system_libb2 jpeg direct2d1_1 imageformatplugin)
features=()
for feature in "${off[@]}"; do features+=("-DFEATURE_$feature=OFF"); done
features+=(-DFEATURE_freetype=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON)
# Qt's unity build compiles 32 sources to a file (Qt Gui, which Qt keeps out
# of it, one by one), so their headers are read once a batch: it takes the
# build from about 44 CPU-minutes to 28 and leaves every DLL's exports and
# imports as they were.
features+=(-DQT_UNITY_BUILD=ON -DQT_UNITY_BUILD_BATCH_SIZE=32)

# The newest source Debian has for the release: its version names the build,
# with a digest of how it is configured (a cached Qt configured otherwise is
# built again).
dsc=$(apt-get source --print-uris -qq qt6-base | sed -n "s/^'[^']*' \(qt6-base_[^ ]*\.dsc\) .*/\1/p")
source_version=${dsc#qt6-base_}
source_version=${source_version%.dsc}
[ -n "$source_version" ] || { echo "apt-get source names no qt6-base source" >&2; exit 1; }
configuration=$(printf '%s\n' "${features[@]}" | sha256sum | cut -c1-8)
name=qt-$source_version-$configuration-mingw64
prefix=$cache/$name

if [ -e "$prefix/.complete" ]; then
    add_translations
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# A second caller (make windows beside make test) waits for the first build.
exec 9>"$cache/$name.lock"
flock 9
if [ -e "$prefix/.complete" ]; then
    add_translations
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "$cache/qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
(cd "$work" && apt-get source -qq "qt6-base=$source_version" >/dev/null)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[ -f "$src/CMakeLists.txt" ] || { echo "No qtbase source in $work" >&2; exit 1; }


cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$here/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    "${features[@]}" >"$work/configure.log" ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
configured=$(date +%s)
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" ||
    {
        # The compiler's own error lines with what follows them, not every
        # line that names a file like pngerror.c.
        grep -E -m 20 -A 6 ': (fatal )?error:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
        echo "The Windows Qt build failed; its log was $work/build.log" >&2
        exit 1
    }
built=$(date +%s)
# .complete marks a finished install: an interrupted one is built again.
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
# The licence texts and the exact source package, for the notice shipped with the game.
mkdir -p "$prefix/licenses"
# Qt is LGPL-3.0 (which builds on GPL-3.0; its Italian translation is GPL-3.0
# with the Qt GPL exception); debian/copyright covers the
# bundled third-party code, whose licence texts follow: FreeType (FTL),
# HarfBuzz, MD4C and TinyCBOR (MIT), zlib, libpng, PCRE2, double-conversion
# and the easing equations (BSD), BLAKE2 and Keccak (CC0), SHA-1 (public
# domain).
cp "$src/debian/copyright" "$prefix/licenses/"
for licence in LGPL-3.0-only GPL-3.0-only Qt-GPL-exception-1.0 FTL MIT Zlib Libpng libpng-2.0 BSD-2-Clause \
    BSD-3-Clause LicenseRef-BSD-3-Clause-with-PCRE2-Binary-Like-Packages-Exception \
    CC0-1.0 Apache-2.0 LicenseRef-SHA1-Public-Domain; do
    cp "$src/LICENSES/$licence.txt" "$prefix/licenses/"
done
basename "$(ls "$work"/qt6-base_*.dsc)" .dsc >"$prefix/licenses/SOURCE"
# The corresponding source, as apt-get source gave it (patches included),
# goes with the Qt built from it.
mkdir -p "$prefix/source"
find "$work" -maxdepth 1 -type f -name 'qt6-base_*' -exec mv -t "$prefix/source" {} +
add_translations
touch "$prefix/.complete"
echo "Windows Qt: configure $((configured - start)) s, build $((built - configured)) s with $jobs jobs" >&2
echo "$prefix"
