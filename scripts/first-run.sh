#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The README's first command on a new computer: in a fresh minimal Debian
# (debootstrap's minbase, with the release's updates and security sources)
# the last commit is cloned, make is installed as the README says, and
# `make run` must install what playing needs, build the game and show its
# name prompt on a virtual screen; then the game is closed. Nothing of an
# earlier run or of the host's packages can hide a missing dependency: the
# pristine system is kept as a tarball and unpacked anew every run.
# Needs root and Debian's archive; without either it says so and succeeds.
# Usage: first-run.sh [trixie|bookworm]   (default: trixie)
#   METROLLE_DEBIAN_MIRROR, METROLLE_DEBIAN_SECURITY_MIRROR  as test-debian13.sh
#   METROLLE_JOBS  parallel build jobs (default: nproc)
set -euo pipefail

release=${1:-trixie}
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/metrolle
mirror=${METROLLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${METROLLE_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
jobs=${METROLLE_JOBS:-$(nproc)}
# make run's install and build on a slow, busy computer: a limit, not a
# measure.
limit=3600
# shellcheck source=chroot-lib.sh
source "$here/scripts/chroot-lib.sh"

skip() {
    echo "First-run check on $release not run: $*"
    exit 0
}
case $release in trixie | bookworm) ;; *)
    echo "usage: $0 [trixie|bookworm]" >&2
    exit 2
    ;;
esac
[ "$(id -u)" -eq 0 ] || skip "it needs root (debootstrap, chroot and mounts)."
chroot_archive_ready "$release" "$mirror" ||
    skip "Debian's archive ($mirror) cannot be reached, or debootstrap could not be installed."
for tool in Xvfb xdotool git; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (make test installs it)."
done
[ -z "$(git -C "$here" status --porcelain --untracked-files=no 2>/dev/null)" ] ||
    echo "first-run.sh: uncommitted changes are not checked: the clone holds the last commit"

mkdir -p "$cache"
exec 9>"$cache/first-run-$release.lock"
flock 9
start=$(date +%s)
pristine=$cache/first-run-$release.tar
if [ ! -s "$pristine" ]; then
    echo "Making a minimal Debian $release with debootstrap (kept as $pristine)"
    chroot_root=$(mktemp -d "$cache/first-run-$release.XXXXXX")
    trap 'rm -rf "$chroot_root"' EXIT
    chroot_debootstrap "$release" "$mirror" "$cache/first-run-$release-debootstrap.log"
    tar -C "$chroot_root" --numeric-owner -cf "$pristine.partial" .
    mv "$pristine.partial" "$pristine"
    rm -rf "$chroot_root"
fi

chroot_root=$(mktemp -d "$cache/first-run-$release.XXXXXX")
work=$(mktemp -d)
xvfb= game=
on_exit() {
    local status=$?
    [ -z "$game" ] || kill "$game" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    chroot_unmount_all
    if [ -n "$(chroot_mounted_under "$chroot_root")" ]; then
        echo "Something is still mounted under $chroot_root; not deleting it." >&2
    else
        rm -rf "$chroot_root"
    fi
    rm -rf "$work"
    [ $status -eq 0 ] || echo "First-run check on $release failed (exit status $status)." >&2
    exit $status
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
tar -C "$chroot_root" --numeric-owner -xf "$pristine"
# apt downloads as a user of its own, who must reach into the root folder
# (mktemp made it private).
chmod 755 "$chroot_root"
chroot_sources "$release" "$mirror" "$security"
chroot_mount_system
unpacked=$(date +%s)

# The pupil's screen: the host's virtual X server, reached through its socket.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waited=0
until [ -s "$work/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    [ $waited -lt 600 ] || { echo "waited 60 s for the virtual X server" >&2; exit 1; }
    sleep 0.1
    waited=$((waited + 1))
done
display=:$(head -n 1 "$work/display")
chroot_bind /tmp/.X11-unix /tmp/.X11-unix

git clone -q "$here" "$chroot_root/root/metrolle"
echo "Debian $release: apt-get install make, then make run ($jobs jobs)"
chroot_run 'apt-get update -qq && apt-get install -y -qq make >/dev/null'
chroot_run DISPLAY="$display" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
    'cd /root/metrolle && make run' >"$work/make-run.log" 2>&1 &
make_run=$!

# Waits for the game's name prompt, or for make run to end without it.
window=
waited=0
while [ -z "$window" ]; do
    if ! kill -0 "$make_run" 2>/dev/null; then
        tail -n 40 "$work/make-run.log" >&2
        echo "make run ended before the game showed its name prompt" >&2
        exit 1
    fi
    [ $waited -lt $limit ] || {
        tail -n 40 "$work/make-run.log" >&2
        echo "waited $limit s for make run to show the game's name prompt" >&2
        exit 1
    }
    sleep 1
    waited=$((waited + 1))
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Metrolle$' 2>/dev/null |
        head -n 1 || true)
done
shown=$(date +%s)
game=$(DISPLAY=$display xdotool getwindowpid "$window")
echo "The name prompt is on screen ($(cat "$chroot_root/etc/debian_version"))," \
    "$((shown - unpacked)) s after the unpacked system; closing the game."
kill "$game"
# make run ends with the game; a game that ignores the signal is a failure.
waited=0
while kill -0 "$make_run" 2>/dev/null; do
    [ $waited -lt 60 ] || { echo "the game did not end within 60 s of being closed" >&2; exit 1; }
    sleep 1
    waited=$((waited + 1))
done
game=
echo "First-run check on $release passed: system $((unpacked - start)) s," \
    "apt-get, make run to the name prompt $((shown - unpacked)) s"
