#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""An assistive-technology client that listens from before the game starts, as
a screen reader does: it reads the name and states of every object an event
comes from, and from then on knows them from its cache (libatspi keeps what was
read and updates it only from the events that follow).

Usage: listener.py PID REQUEST_FILE
Once REQUEST_FILE exists, it writes REQUEST_FILE.json with what it knows of
the window of process PID (a list of [role, name, showing, visible] for each
object under the window's surface, in tree order) and removes REQUEST_FILE.
Before it listens it writes REQUEST_FILE.ready.
"""

import json
import os
import sys
import warnings

import pyatspi
from gi.repository import GLib

PID = 0
REQUEST = ""


def states_under(frame):
    """[role, name, showing, visible] of each object under frame, in tree
    order: what the suite compares, read afresh or from this cache."""
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            states = child.getState()
            found.append([int(child.getRole()), child.name or "",
                          states.contains(pyatspi.STATE_SHOWING),
                          states.contains(pyatspi.STATE_VISIBLE)])
            walk(child)
    walk(frame)
    return found


def of_game(accessible):
    try:
        return accessible.get_process_id() == PID
    except Exception:
        return False


def on_event(event):
    source = event.source
    if source is None or not of_game(source):
        return
    try:  # what a screen reader asks of every object an event names
        source.name
        source.getState()
    except Exception:
        pass


def view():
    """states_under the game's showing window."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or not of_game(app):
            continue
        for frame in app:
            if frame is None or frame.getRole() != pyatspi.ROLE_FRAME:
                continue
            if frame.getState().contains(pyatspi.STATE_SHOWING):
                return states_under(frame)
    return None


def answer_requests():
    if os.path.exists(REQUEST):
        try:
            seen = view()
        except Exception as error:  # the tree changes while it is read
            seen = repr(error)
        with open(REQUEST + ".json.part", "w", encoding="utf-8") as file:
            json.dump(seen, file)
        os.replace(REQUEST + ".json.part", REQUEST + ".json")
        os.remove(REQUEST)
    return True


def main():
    global PID, REQUEST
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    PID = int(sys.argv[1])
    REQUEST = sys.argv[2]
    for kind in ("object:", "window:", "focus:"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(100, answer_requests)
    open(REQUEST + ".ready", "w").close()
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
