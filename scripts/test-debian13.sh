#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Runs the Linux tests again on Debian 13 (trixie), in a chroot made once with
# debootstrap from Debian's archive and brought up to date with apt on later
# runs. The chroot is kept in the cache folder; the sources go in as a copy of
# the checkout's tracked files, so the host's build folders stay untouched.
# Needs root and the archive; without either it says so and succeeds.
#   METROLLE_DEBIAN_MIRROR  the archive (default: http://deb.debian.org/debian)
#   METROLLE_JOBS           parallel build and test jobs (default: nproc)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/metrolle
root=$cache/debian13-chroot
mirror=${METROLLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${METROLLE_JOBS:-$(nproc)}

skip() {
    echo "Debian 13 tests not run: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || skip "they need root (debootstrap, chroot and mounts)."
if ! curl -fsS --max-time 30 -o /dev/null "$mirror/dists/trixie/InRelease" 2>/dev/null &&
    ! wget -q --timeout=30 -O /dev/null "$mirror/dists/trixie/InRelease" 2>/dev/null; then
    skip "Debian's archive ($mirror) cannot be reached."
fi
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap \
        >/dev/null || skip "debootstrap is missing and could not be installed."
fi

mkdir -p "$cache"
# One run at a time owns the chroot and its mounts.
exec 9>"$root.lock"
if ! flock -n 9; then
    echo "Another Debian 13 run holds $root; waiting for it."
    flock 9
fi

# Everything below holds the lock, so the exit trap may undo whatever is
# mounted under the chroot.
mounts=()
# Mount points under a folder, deepest first (from the kernel's own table).
mounted_under() {
    awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo |
        sort -r
}
unmount_all() {
    local i point
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        point=${mounts[i]}
        umount "$point" 2>/dev/null || umount -l "$point" ||
            echo "Could not unmount $point" >&2
    done
    mounts=()
    # Whatever a test left mounted inside (its tmpfs, a read-only bind).
    for point in $(mounted_under "$root"); do
        umount "$point" 2>/dev/null || umount -l "$point" ||
            echo "Could not unmount $point" >&2
    done
}
on_exit() {
    local status=$?
    unmount_all
    if [ $status -ne 0 ]; then
        echo "Debian 13 tests failed (exit status $status)." >&2
    fi
    exit $status
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bind() { # source, target inside the chroot
    mount --bind "$1" "$root$2"
    mounts+=("$root$2")
    mount --make-private "$root$2"
}
fresh() { # type, target inside the chroot, options
    mount -t "$1" -o "$3" "$1" "$root$2"
    mounts+=("$root$2")
    mount --make-private "$root$2"
}

# Holding the lock, whatever is still mounted there is a killed run's.
for point in $(mounted_under "$root"); do
    umount "$point" 2>/dev/null || umount -l "$point"
done

start=$(date +%s)
if [ ! -e "$root/.complete" ]; then
    # A chroot whose making stopped half-way is made again; nothing of the
    # host may still be mounted inside before it is deleted.
    if [ -n "$(mounted_under "$root")" ]; then
        echo "Something is still mounted under $root; not deleting it." >&2
        exit 1
    fi
    rm -rf "$root"
    echo "Making the Debian 13 chroot in $root"
    debootstrap --variant=minbase trixie "$root" "$mirror" >"$cache/debian13-debootstrap.log" 2>&1 ||
        {
            tail -n 20 "$cache/debian13-debootstrap.log" >&2
            echo "debootstrap failed; its log: $cache/debian13-debootstrap.log" >&2
            exit 1
        }
    # Services the packages install are not started in a chroot.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
    touch "$root/.complete"
fi
made=$(date +%s)

cp /etc/resolv.conf "$root/etc/resolv.conf"
fresh proc /proc rw
fresh sysfs /sys ro
bind /dev /dev
bind /dev/pts /dev/pts
fresh tmpfs /dev/shm mode=1777
fresh tmpfs /tmp mode=1777

# The sources as the checkout tracks them, with uncommitted edits; a fresh
# build folder every run.
src=/root/metrolle
rm -rf "${root:?}$src"
mkdir -p "$root$src"
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$here" ls-files -z --cached --others --exclude-standard |
        tar -C "$here" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$root$src" -xf -
else
    tar -C "$here" --exclude=./build -cf - . | tar -C "$root$src" -xf -
fi

run() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI=true \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive \
        CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs" \
        bash -euo pipefail -c "$1"
}
run 'apt-get update -qq && apt-get upgrade -y -qq >/dev/null &&
    apt-get install -y -qq --no-install-recommends make >/dev/null'
updated=$(date +%s)
echo "Debian 13 $(cat "$root/etc/debian_version"): running make test with $jobs jobs"
run "cd $src && make test"
finished=$(date +%s)
echo "Debian 13 tests passed: chroot $((made - start)) s, apt $((updated - made)) s," \
    "make test $((finished - updated)) s, $((finished - start)) s in all"
