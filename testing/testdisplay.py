# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""A private desktop for the tests and benchmarks that start the real game: an
X server of its own (Xvfb, numbered by -displayfd, so runs never collide), the
openbox window manager and, on request, the accessibility bus."""

import glob
import os
import subprocess
import time

LIBFAKETIME_PATTERNS = (
    "/usr/lib/*/faketime/libfaketime.so.1",
    "/usr/lib/faketime/libfaketime.so.1",
    "/usr/lib64/faketime/libfaketime.so.1",
)


def libfaketime():
    """Where this machine keeps libfaketime, whatever its architecture."""
    for pattern in LIBFAKETIME_PATTERNS:
        found = sorted(glob.glob(pattern))
        if found:
            return found[0]
    raise FileNotFoundError("libfaketime.so.1 not found: install the libfaketime package")


# The limit of every wait here, in seconds: long enough for a machine busy
# with other builds, where a correct run must never fail.
WAIT = 60


def wait_until(what, probe, process, timeout=WAIT):
    """Polls probe until it holds; fails at once if process, which is to make
    it hold, has ended."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if probe():
            return
        if process.poll() is not None:
            raise RuntimeError(f"{process.args[0]} ended (exit status {process.returncode}) "
                               f"before {what} was ready")
        time.sleep(0.05)
    raise TimeoutError(f"waited {timeout} s for {what}")


class PrivateDisplay:
    """An X server of the given geometry with its window manager. env is the
    environment to start programs on it; make_current() points this process at
    it until close(). With accessibility, an AT-SPI bus is started on the
    D-Bus session this process runs in."""

    def __init__(self, geometry="1280x800x24", logs=None, accessibility=False):
        self.processes = []
        self.previous = None
        read, write = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", geometry, "-nolisten", "tcp"],
            pass_fds=(write,), stdout=self._log(logs, "xvfb"), stderr=subprocess.STDOUT))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("the private X server did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.processes.append(subprocess.Popen(
            ["openbox"], env=self.env, stdout=self._log(logs, "openbox"),
            stderr=subprocess.STDOUT))
        wait_until("the window manager", self._window_manager_ready, self.processes[-1])
        if accessibility:
            self.processes.append(subprocess.Popen(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            # The game looks the bus up by this name on the session bus.
            wait_until("the accessibility bus", self._accessibility_bus_ready,
                       self.processes[-1])

    @staticmethod
    def _log(logs, name):
        if logs is None:
            return subprocess.DEVNULL
        return open(os.path.join(logs, f"{name}.log"), "ab")

    def _window_manager_ready(self):
        root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                              capture_output=True, text=True, timeout=WAIT).stdout
        return "window id" in root

    def _accessibility_bus_ready(self):
        owned = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            capture_output=True, text=True, timeout=WAIT).stdout
        return owned.split()[-1:] == ["true"]

    def make_current(self):
        self.previous = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = self.display
        return self

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait(timeout=WAIT)
        self.processes = []
        if self.previous is not None:
            os.environ["DISPLAY"] = self.previous
            self.previous = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
