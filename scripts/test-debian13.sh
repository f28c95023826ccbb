#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Runs the Linux tests again on Debian 13 (trixie), in a chroot made once with
# debootstrap from Debian's archive and brought up to date with apt on later
# runs (trixie, trixie-updates and trixie-security, as a school's Debian 13
# has them). The chroot is kept in the cache folder; the sources go in as a
# copy of the checkout's tracked files, so the host's build folders stay
# untouched. Needs root and the archive; without either it says so and
# succeeds.
# With the argument "windows" it runs make windows there instead (the Windows
# build's host is Debian 13) and copies the packages it writes into the
# checkout's build/windows; without root or the archive that fails.
#   METROLLE_DEBIAN_MIRROR           the archive (default: http://deb.debian.org/debian)
#   METROLLE_DEBIAN_SECURITY_MIRROR  its security fixes (default: http://deb.debian.org/debian-security)
#   METROLLE_JOBS                    parallel build and test jobs (default: nproc)
#   METROLLE_INSTITUTION, METROLLE_CREDITS  the school's captions, for windows
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/metrolle
root=$cache/debian13-chroot
mirror=${METROLLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${METROLLE_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
jobs=${METROLLE_JOBS:-$(nproc)}
# shellcheck source=chroot-lib.sh
source "$here/scripts/chroot-lib.sh"
chroot_root=$root

purpose=${1:-test}
skip() {
    echo "Debian 13 $purpose not run: $*"
    [ "$purpose" = test ]
    exit
}
[ "$(id -u)" -eq 0 ] || skip "they need root (debootstrap, chroot and mounts)."
chroot_archive_ready trixie "$mirror" ||
    skip "Debian's archive ($mirror) cannot be reached, or debootstrap could not be installed."

mkdir -p "$cache"
# One run at a time owns the chroot and its mounts.
exec 9>"$root.lock"
if ! flock -n 9; then
    echo "Another Debian 13 run holds $root; waiting for it."
    flock 9
fi

# Everything below holds the lock, so the exit trap may undo whatever is
# mounted under the chroot.
on_exit() {
    local status=$?
    chroot_unmount_all
    if [ $status -ne 0 ]; then
        echo "Debian 13 tests failed (exit status $status)." >&2
    fi
    exit $status
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Holding the lock, whatever is still mounted there is a killed run's.
for point in $(chroot_mounted_under "$root"); do
    umount "$point" 2>/dev/null || umount -l "$point"
done

start=$(date +%s)
if [ ! -e "$root/.complete" ]; then
    # A chroot whose making stopped half-way is made again; nothing of the
    # host may still be mounted inside before it is deleted.
    if [ -n "$(chroot_mounted_under "$root")" ]; then
        echo "Something is still mounted under $root; not deleting it." >&2
        exit 1
    fi
    rm -rf "$root"
    echo "Making the Debian 13 chroot in $root"
    chroot_debootstrap trixie "$mirror" "$cache/debian13-debootstrap.log"
    touch "$root/.complete"
fi
chroot_sources trixie "$mirror" "$security"
made=$(date +%s)

chroot_mount_system

# The sources as the checkout tracks them, with uncommitted edits; a fresh
# build folder every run.
src=/root/metrolle
rm -rf "${root:?}$src"
bash "$here/scripts/copy-source.sh" "$here" "$root$src"

chroot_run CI=true 'apt-get update -qq && apt-get upgrade -y -qq >/dev/null &&
    apt-get install -y -qq --no-install-recommends make >/dev/null'
updated=$(date +%s)
echo "Debian 13 $(cat "$root/etc/debian_version"): running make $purpose with $jobs jobs"
# The school's texts, when given, for make windows there.
texts=()
for text in METROLLE_INSTITUTION METROLLE_CREDITS; do
    [ -z "${!text+given}" ] || texts+=("$text=${!text}")
done
chroot_run CI=true CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs" "${texts[@]}" \
    "cd $src && make $purpose"
finished=$(date +%s)
if [ "$purpose" = windows ]; then
    rm -rf "$here/build/windows"
    mkdir -p "$here/build/windows"
    cp -a "$root$src"/build/windows/metrolle-*.* "$root$src/build/windows/debian-sources" "$here/build/windows/"
    ls -d "$here"/build/windows/*
    exit 0
fi
echo "Debian 13 tests passed: chroot $((made - start)) s, apt $((updated - made)) s," \
    "make test $((finished - updated)) s, $((finished - start)) s in all"
