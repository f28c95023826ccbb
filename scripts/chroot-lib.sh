# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Shared by the scripts that run the game's build in a Debian chroot of their
# own (test-debian13.sh, first-run.sh); sourced, with chroot_root set to the
# chroot's folder. They need root.

chroot_mounts=()

# Mount points under a folder, deepest first (from the kernel's own table).
chroot_mounted_under() {
    awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo |
        sort -r
}

chroot_unmount_all() {
    local i point
    for ((i = ${#chroot_mounts[@]} - 1; i >= 0; i--)); do
        point=${chroot_mounts[i]}
        umount "$point" 2>/dev/null || umount -l "$point" ||
            echo "Could not unmount $point" >&2
    done
    chroot_mounts=()
    # Whatever a test left mounted inside (its tmpfs, a read-only bind).
    for point in $(chroot_mounted_under "$chroot_root"); do
        umount "$point" 2>/dev/null || umount -l "$point" ||
            echo "Could not unmount $point" >&2
    done
}

chroot_bind() { # source, target inside the chroot
    mkdir -p "$chroot_root$2"
    mount --bind "$1" "$chroot_root$2"
    chroot_mounts+=("$chroot_root$2")
    mount --make-private "$chroot_root$2"
}

chroot_fresh() { # type, target inside the chroot, options
    mount -t "$1" -o "$3" "$1" "$chroot_root$2"
    chroot_mounts+=("$chroot_root$2")
    mount --make-private "$chroot_root$2"
}

# What a program in the chroot needs of the system: /proc, /sys, the devices,
# a /tmp of its own, the host's name servers.
chroot_mount_system() {
    cp /etc/resolv.conf "$chroot_root/etc/resolv.conf"
    chroot_fresh proc /proc rw
    chroot_fresh sysfs /sys ro
    chroot_bind /dev /dev
    chroot_bind /dev/pts /dev/pts
    chroot_fresh tmpfs /dev/shm mode=1777
    chroot_fresh tmpfs /tmp mode=1777
}

# A new chroot from Debian's archive: debootstrap's minimal system, apt's
# sources as an installed Debian has them (the release, its updates and its
# security fixes), no service started by a package.
chroot_debootstrap() { # release, mirror, log
    debootstrap --variant=minbase "$1" "$chroot_root" "$2" >"$3" 2>&1 || {
        tail -n 20 "$3" >&2
        echo "debootstrap failed; its log: $3" >&2
        return 1
    }
    printf '#!/bin/sh\nexit 101\n' >"$chroot_root/usr/sbin/policy-rc.d"
    chmod +x "$chroot_root/usr/sbin/policy-rc.d"
}

chroot_sources() { # release, mirror, security mirror
    printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s %s-security main\n' \
        "$2" "$1" "$2" "$1" "$3" "$1" >"$chroot_root/etc/apt/sources.list"
}

# Runs a bash command line in the chroot, with a clean environment and the
# variables given before it (NAME=VALUE ...).
chroot_run() {
    local assignments=()
    while [ $# -gt 1 ]; do
        assignments+=("$1")
        shift
    done
    chroot "$chroot_root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "${assignments[@]}" bash -euo pipefail -c "$1"
}

# Whether Debian's archive answers for a release; installs debootstrap.
chroot_archive_ready() { # release, mirror
    curl -fsS --max-time 60 -o /dev/null "$2/dists/$1/InRelease" 2>/dev/null ||
        wget -q --timeout=60 -O /dev/null "$2/dists/$1/InRelease" 2>/dev/null || return 1
    command -v debootstrap >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
            --no-install-recommends debootstrap >/dev/null
}
