#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""Plays the real Metrolle from outside, as a pupil and a screen reader would.

Keys and clicks go in through xdotool; what the window shows comes back through
the accessibility bus (AT-SPI) and screenshots. Each scenario starts the game
with a home of its own, so the record files are the scenario's own.

Usage (inside a D-Bus session of its own): metrolle_e2e.py BINARY ARTIFACT_DIR [SCENARIO...]
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
from decimal import Decimal

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
from testdisplay import PrivateDisplay, libfaketime  # noqa: E402
from listener import states_under  # noqa: E402

BINARY = ""
ARTIFACTS = ""
LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "listener.py")
CAPTION = "Giocare con le metrolle"
UNITS = ["mm", "cm", "dm", "m", "dam", "hm", "km"]
# The limit of every wait, in seconds: the sanitizer build starts slowly, and
# a busy machine (CI's two cores beside other builds) must never fail a
# correct game. A wait ends early only when its condition holds or the game
# has ended.
WAIT = 60.0
# How long a dialog on screen is left to the window manager to focus before
# the suite clicks it, as a pupil would: not a limit, nothing fails there.
FOCUS_WAIT = 5.0

# The game's controls as a screen reader finds them: by role and accessible
# name. A label that shows a value is named by what it is, then the value
# ("Risposte esatte: 3"); the player's label by the name itself, which it
# tells again as its tooltip.
CONTROLS = {
    "quantity": (pyatspi.ROLE_TEXT, "Quantità"),
    "source": (pyatspi.ROLE_TEXT, "Unità di partenza"),
    "answer": (pyatspi.ROLE_TEXT, "Risposta"),
    "target": (pyatspi.ROLE_TEXT, "Unità di arrivo"),
    "verdict": (pyatspi.ROLE_LABEL, "Esito"),
    "clock": (pyatspi.ROLE_LABEL, "Orologio"),
    "right": (pyatspi.ROLE_LABEL, "Punteggio"),
    "wrong": (pyatspi.ROLE_LABEL, "Errori"),
    "total": (pyatspi.ROLE_LABEL, "Totale"),
    "player": (pyatspi.ROLE_LABEL, None),
    "holder": (pyatspi.ROLE_LABEL, "Detentore del record"),
    "record": (pyatspi.ROLE_LABEL, "Punti del record"),
    "next": (pyatspi.ROLE_PUSH_BUTTON, "Nuovo calcolo"),
    "exit": (pyatspi.ROLE_PUSH_BUTTON, "Exit"),
}

# The layout in twips (15 to a logical pixel at the design size), drawn for a
# surface of 792 x 554 logical pixels and scaled to fill the one it gets.
TWIPS_PER_PIXEL = 15
DESIGN_SURFACE = (792, 554)
ANSWER_BOX = (4560, 0, 4335, 1080)
LADDER_BACKDROP = (10560, 0, 1215, 7335)
COUNTS = {"right": (1080, 4080), "wrong": (4830, 4080), "total": (8310, 4080)}


def wait_for(what, probe, timeout=WAIT, process=None):
    """Polls probe until it returns something true; fails saying what was last
    seen, at once if process (the game) has ended without it."""
    deadline = time.monotonic() + timeout
    seen = None
    while time.monotonic() < deadline:
        try:
            seen = probe()
        except Exception as error:  # the tree changes while it is read
            seen = error
        else:
            if seen:
                return seen
        if process is not None and process.poll() is not None:
            raise AssertionError(f"the game ended (exit status {process.returncode}) while "
                                 f"waiting for {what}; last seen: {seen!r}")
        time.sleep(0.05)
    raise AssertionError(f"waited {timeout:.0f} s for {what}; last seen: {seen!r}")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=WAIT)


def press(*keys):
    for key in keys:
        xdotool("key", "--clearmodifiers", key)


def type_text(text):
    if text:
        xdotool("type", "--delay", "20", "--", text)


def click(node):
    xdotool("mousemove", str(node.x + node.width // 2), str(node.y + node.height // 2))
    xdotool("click", "1")


def screenshot(name):
    path = os.path.join(ARTIFACTS, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=True, timeout=WAIT)
    return path


_decoded = {}


def pixel(path, x, y):
    """The (red, green, blue) of one pixel of a screenshot."""
    if path not in _decoded:
        width = int(subprocess.run(["identify", "-format", "%w", path], check=True,
                                   capture_output=True, text=True, timeout=60).stdout)
        rgb = subprocess.run(["convert", path, "-depth", "8", "RGB:-"], check=True,
                             capture_output=True, timeout=60).stdout
        _decoded[path] = (width, rgb)
    width, rgb = _decoded[path]
    offset = 3 * (y * width + x)
    assert 0 <= x < width and 0 <= offset < len(rgb), f"({x}, {y}) lies outside {path}"
    return tuple(rgb[offset:offset + 3])


def game_window_id():
    """The X window of the game, found by its caption."""
    return subprocess.run(["xdotool", "search", "--sync", "--onlyvisible",
                           "--name", f"^{CAPTION}$"],
                          capture_output=True, text=True, timeout=WAIT).stdout.split()[0]


def expected_answer(quantity, source, target, separator):
    """The answer computed apart from the game: exact decimal scaling."""
    value = Decimal(quantity) * Decimal(10) ** (UNITS.index(source) - UNITS.index(target))
    text = format(value, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text.replace(".", separator)


def key_names(text):
    """The on-screen keys that write text, by their accessible names."""
    special = {" ": "Spazio", "'": "Apostrofo", ",": "Virgola", ".": "Punto"}
    return [special.get(c, c.lower()) for c in text]


def overlaps(a, b):
    return (a.x < b.x + b.width and b.x < a.x + a.width
            and a.y < b.y + b.height and b.y < a.y + a.height)


class Node:
    """What one accessible object showed at one moment."""

    def __init__(self, accessible):
        # The role's constant, not its name: at-spi2-core renames roles
        # ("push button" became "button" in 2.56).
        self.role = accessible.getRole()
        self.role_name = accessible.getRoleName()
        self.name = accessible.name or ""
        self.description = accessible.description or ""
        state = accessible.getState()
        self.showing = state.contains(pyatspi.STATE_SHOWING)
        self.focused = state.contains(pyatspi.STATE_FOCUSED)
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.x, self.y = extents.x, extents.y
        self.width, self.height = extents.width, extents.height
        try:
            text = accessible.queryText()
            self.text = text.getText(0, -1)
        except NotImplementedError:
            self.text = None
        self.children = [Node(child) for child in accessible if child is not None]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def __repr__(self):
        return f"{self.role_name} {self.name!r} text={self.text!r} at {self.x},{self.y}"


class Game:
    """One run of the program, with a home of its own."""

    def __init__(self, home, lang="it_IT.UTF-8", fast_clock=False, scale=1, listened=False,
                 touch=False):
        self.home = home
        self.record_dir = os.path.join(home, "data", "metrolle")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = {key: os.environ[key] for key in ("PATH", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=runtime,
                   LANG=lang, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0")
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        # Only the game gets the fake clock. It runs at the true pace while the
        # scenario plays, which a busy machine may slow down at will, and a
        # hundred seconds a second once the scenario waits for the end
        # (hurry_clock): libfaketime reads its setting again every second.
        self.clock_setting = None
        if fast_clock:
            self.clock_setting = os.path.join(home, "faketime")
            with open(self.clock_setting, "w") as setting:
                setting.write("+0 x1\n")
            env.update(LD_PRELOAD=libfaketime(), FAKETIME_TIMESTAMP_FILE=self.clock_setting,
                       FAKETIME_CACHE_DURATION="1")
        if touch:
            # The tests' seam: the on-screen keys, as on a computer with a touch screen.
            env["METROLLE_TEST_TOUCH"] = "1"
        self.log = open(os.path.join(ARTIFACTS, f"metrolle-{os.path.basename(home)}.log"), "ab")
        self.process = subprocess.Popen([BINARY], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.listener = None
        if listened:
            # Listening while the first dialog waits, long before the window shows.
            self.request = os.path.join(home, "listener-request")
            self.listener = subprocess.Popen(
                ["/usr/bin/python3", LISTENER, str(self.process.pid), self.request],
                stdout=self.log, stderr=subprocess.STDOUT)
            wait_for("the listener to listen", lambda: os.path.exists(self.request + ".ready"))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=WAIT)
        if self.listener:
            self.listener.kill()
            self.listener.wait(timeout=WAIT)
        self.log.close()

    def wait(self, what, probe, timeout=WAIT):
        """wait_for, failing at once if this game has ended."""
        return wait_for(what, probe, timeout, process=self.process)

    def exit_code(self, timeout=WAIT):
        return self.process.wait(timeout=timeout)

    # -- what the screen reader sees

    def application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def top_levels(self):
        app = self.application()
        return [Node(child) for child in app if child is not None] if app else []

    def dialog(self):
        """The dialog on screen: (title, its non-empty label texts, the node)."""
        for node in self.top_levels():
            if node.role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and node.showing:
                labels = [n.name for n in node.walk()
                          if n.role == pyatspi.ROLE_LABEL and n.showing and n.name]
                return node.name, labels, node
        return None

    def window(self):
        for node in self.top_levels():
            if node.role == pyatspi.ROLE_FRAME and node.showing:
                return node
        return None

    def controls(self):
        """The window's controls by name, found by role and accessible name."""
        frame = self.window()
        if frame is None:
            return None
        surface = next(n for n in frame.children if n.role == pyatspi.ROLE_FILLER)
        found = {}
        for key, (role, name) in CONTROLS.items():
            for node in surface.children:
                if node.role != role or not node.showing:
                    continue
                if name is None:
                    named = node.name != "" and node.name == node.description
                else:
                    named = node.name == name or node.name.startswith(name + ": ")
                if named:
                    found[key] = node
        return found

    def surface(self):
        return next(n for n in self.window().children if n.role == pyatspi.ROLE_FILLER)

    def view(self):
        """[role, name, showing, visible] of each object in the window, read afresh."""
        app = self.application()
        frame = next(child for child in app if child is not None
                     and child.getRole() == pyatspi.ROLE_FRAME
                     and child.getState().contains(pyatspi.STATE_SHOWING))
        return states_under(frame)

    def listened_view(self):
        """The same, as the listener that listened from the start knows it."""
        answer = self.request + ".json"
        if os.path.exists(answer):
            os.remove(answer)
        open(self.request, "w").close()
        self.wait("the listener's view", lambda: os.path.exists(answer))
        with open(answer, encoding="utf-8") as file:
            return json.load(file)

    def shown(self, name):
        node = self.controls()[name]
        return node.text if node.text is not None else node.name

    # -- what the pupil does

    def expect_dialog(self, title, text):
        def matches():
            dialog = self.dialog()
            return dialog if dialog and dialog[0] == title and text in dialog[1] else None
        self.wait(f"the dialog {title!r} saying {text!r} (seen: {self.dialog()!r})", matches)
        # Keys typed before the window manager hands the dialog the focus are
        # lost: Qt names a control focused only while its window has it.
        try:
            self.wait(f"the focus in the dialog saying {text!r}", lambda: self.focus_in(text),
                      timeout=FOCUS_WAIT)
        except AssertionError:
            # Now and then, only on a heavily loaded machine, a fresh display's
            # first dialog never reads as focused. A pupil would click it, and
            # so does the suite, saying so and which window X has focused.
            dialog = self.dialog()
            if not (dialog and text in dialog[1]):
                raise
            x_focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                                     capture_output=True, text=True, timeout=WAIT).stdout.strip()
            print(f"  the dialog saying {text!r} did not read as focused after "
                  f"{FOCUS_WAIT:.0f} s (X focus: {x_focus!r}); clicked it", file=sys.stderr)
            node = dialog[2]
            xdotool("mousemove", str(node.x + 4), str(node.y + 4))
            xdotool("click", "1")
            self.wait(f"the focus in the dialog saying {text!r}", lambda: self.focus_in(text))

    def focus_in(self, text):
        """Whether a control of the dialog showing text has the keyboard focus."""
        dialog = self.dialog()
        return dialog and text in dialog[1] and any(node.focused for node in dialog[2].walk())

    def answer_dialog(self, title, text, typed=None, key="Return"):
        self.expect_dialog(title, text)
        type_text(typed)
        press(key)
        self.wait(f"the dialog {text!r} to close",
                  lambda: not (self.dialog() and text in self.dialog()[1]))

    def hurry_clock(self):
        """The game's fifteen minutes from here on in about nine seconds."""
        assert self.clock_setting, "the game was started without the fast clock"
        with open(self.clock_setting + ".new", "w") as setting:
            setting.write("+0 x100\n")
        os.replace(self.clock_setting + ".new", self.clock_setting)

    def say_goodbye(self):
        """Hurries the clock, waits for the farewell at its end and closes it."""
        self.hurry_clock()

        def farewell():
            dialog = self.dialog()
            return dialog if dialog and "Ciao a presto. Ore 0" in dialog[1] else None
        title = self.wait("the farewell", farewell)[0]
        assert re.match(r"^Data \d", title), f"farewell titled {title!r}"
        self.answer_dialog(title, "Ciao a presto. Ore 0")

    def start(self, name="Ugo", upper=""):
        """The four startup dialogs; the window must not show before the last is answered."""
        self.answer_dialog("Metrolle", "Come ti chiami?", name)
        assert self.window() is None, "the window showed before the startup dialogs ended"
        self.answer_dialog("Metrolle", f" {name} vediamo se sei un vero campione  ")
        assert self.window() is None, "the window showed before the startup dialogs ended"
        self.answer_dialog("Metrolle", " Inserisci il numero")
        assert self.window() is None, "the window showed before the startup dialogs ended"
        self.answer_dialog("Metrolle", "Metrolle fino al numero? ", upper)
        self.wait("a question in the window", self.question)

    def question(self):
        controls = self.controls()
        if not controls or not all(k in controls for k in ("quantity", "source", "target")):
            return None
        quantity = controls["quantity"].text
        source = controls["source"].text
        target = controls["target"].text.strip()
        if not quantity or not quantity.isdigit() or source not in UNITS or target not in UNITS:
            return None
        return int(quantity), source, target

    def submit(self, typed):
        """Types into the answer box and presses Enter; returns the verdict line."""
        self.wait("the answer box to be empty and focused",
                  lambda: self.shown("answer") == "" and self.shown("verdict") == "")
        type_text(typed)
        self.wait(f"{typed!r} in the answer box", lambda: self.shown("answer") == typed)
        press("Return")
        return self.wait("a verdict", lambda: self.shown("verdict"))

    def next_question(self, key="Return"):
        press(key)
        self.wait("the next question", lambda: self.shown("verdict") == "" and self.question())

    def counts(self):
        return tuple(self.shown(name) for name in ("right", "wrong", "total"))

    # -- what the pupil touches, with no keyboard

    def answer_pad(self):
        """The surface's child that holds the Invio key."""
        return next((node for node in self.surface().children
                     if any(key.role == pyatspi.ROLE_PUSH_BUTTON and key.name == "Invio"
                            for key in node.children)), None)

    def touch_key(self, holder, name):
        """Clicks the on-screen key of that name, found anew in holder()."""
        key = wait_for(f"the key {name!r}", lambda: next(
            (node for node in holder().walk()
             if node.role == pyatspi.ROLE_PUSH_BUTTON and node.name == name
             and node.showing), None))
        click(key)

    def touch_text(self, holder, text, shown):
        """Writes text with the on-screen keys, a key at a time: shown() must
        have grown by each before the next is touched."""
        for count, name in enumerate(key_names(text), start=1):
            self.touch_key(holder, name)
            wait_for(f"{text[:count]!r} written", lambda: shown() == text[:count])

    def touch_dialog(self, text, typed="", button="OK"):
        """Answers the dialog saying text with its on-screen keys and a button."""
        title = wait_for(f"the dialog saying {text!r}",
                         lambda: self.dialog() and text in self.dialog()[1] and self.dialog()[0])
        # Clicked before the window manager has placed and focused it, a key
        # may be missed: as the keyboard's keys, the pointer waits for it.
        self.expect_dialog(title, text)
        holder = lambda: self.dialog()[2]  # noqa: E731
        self.touch_text(holder, typed, lambda: next(
            (node.text for node in holder().walk() if node.role == pyatspi.ROLE_TEXT), None))
        self.touch_key(holder, button)
        wait_for(f"the dialog {text!r} to close",
                 lambda: not (self.dialog() and text in self.dialog()[1]))

    def touch_start(self, name, upper="12"):
        """The four startup dialogs by pointer alone."""
        self.touch_dialog("Come ti chiami?", name)
        self.touch_dialog(f" {name} vediamo se sei un vero campione  ")
        self.touch_dialog(" Inserisci il numero")
        self.touch_dialog("Metrolle fino al numero? ", upper)
        wait_for("a question in the window", self.question)

    def touch_answer(self, typed):
        """Types on the answer pad and touches Invio; returns the verdict line."""
        wait_for("the answer box to be empty",
                 lambda: self.shown("answer") == "" and self.shown("verdict") == "")
        self.touch_text(self.answer_pad, typed, lambda: self.shown("answer"))
        self.touch_key(self.answer_pad, "Invio")
        return wait_for("a verdict", lambda: self.shown("verdict"))

    def touch_next_question(self):
        self.touch_key(self.answer_pad, "Invio")
        wait_for("the next question", lambda: self.shown("verdict") == "" and self.question())

    def read_record_file(self, name):
        with open(os.path.join(self.record_dir, name), "rb") as file:
            return file.read()


class Scenarios(unittest.TestCase):

    def setUp(self):
        self.homes = tempfile.TemporaryDirectory(prefix="metrolle-e2e-")
        self.games = []

    def tearDown(self):
        screenshot(self.id().split(".")[-1])
        for game in self.games:
            game.stop()
        self.homes.cleanup()

    def game(self, home="home", **options):
        game = Game(os.path.join(self.homes.name, home), **options)
        self.games.append(game)
        return game

    def play_right(self, game, separator):
        quantity, source, target = game.question()
        expected = expected_answer(quantity, source, target, separator)
        self.assertEqual(game.submit(expected), "Esatto, è incredibile!!!",
                         f"typed {expected} for {quantity} {source} -> {target}")
        return expected

    # -- scenarios

    def test_start_shows_four_dialogs_then_the_maximized_window(self):
        game = self.game()
        game.start()
        frame = game.window()
        self.assertEqual(frame.name, CAPTION)
        window_id = game_window_id()
        state = subprocess.run(["xprop", "-id", window_id, "_NET_WM_STATE"],
                               capture_output=True, text=True, timeout=WAIT).stdout
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)
        self.assertRegex(game.shown("clock"), r"^00:1[45]:\d\d$")
        self.assertEqual(game.shown("player"), "Ugo")
        self.assertEqual(game.counts(), ("0", "0", "0"))

    def check_play(self, lang, separator):
        game = self.game(lang=lang)
        game.start()
        self.play_right(game, separator)
        self.assertEqual(game.counts(), ("1", "0", "1"))
        game.next_question("alt+n")  # the button's access key
        self.assertEqual(game.shown("answer"), "")

        quantity, source, target = game.question()
        expected = expected_answer(quantity, source, target, separator)
        self.assertEqual(game.submit(expected + "9"), "Sbagliato!! " + expected)
        self.assertEqual(game.counts(), ("1", "1", "2"))
        # Right of the ladder only the background shows: black after a wrong answer.
        surface = game.surface()
        free = (surface.x + surface.width - 5, surface.y + surface.height // 2)
        self.assertEqual(pixel(screenshot(f"wrong-{lang}"), *free), (0, 0, 0))
        game.next_question()
        self.assertNotEqual(pixel(screenshot(f"bands-{lang}"), *free), (0, 0, 0))

        for _ in range(30):
            self.play_right(game, separator)
            game.next_question()
        self.assertEqual(game.counts(), ("31", "1", "32"))

    def test_play_with_a_comma_locale(self):
        self.check_play("it_IT.UTF-8", ",")

    def test_play_with_a_dot_locale(self):
        self.check_play("en_US.UTF-8", ".")

    def test_the_keypad_decimal_key_types_the_separator(self):
        for lang, separator in (("it_IT.UTF-8", ","), ("en_US.UTF-8", ".")):
            game = self.game(home=lang, lang=lang)
            game.start()
            game.wait("the answer box focused", lambda: game.controls()["answer"].focused)
            press("0", "KP_Decimal", "5")
            game.wait(f"0{separator}5 in the answer box",
                      lambda: game.shown("answer") == f"0{separator}5")
            game.stop()

    def test_whole_game_beats_an_empty_record(self):
        game = self.game(fast_clock=True)
        game.start()
        self.play_right(game, ",")
        game.say_goodbye()
        game.answer_dialog("Metrolle", "Ok ho registrato il tuo record, C A M P I O N E\"")
        self.assertEqual(game.exit_code(), 0)
        self.assertEqual(game.read_record_file("eq.txt"), b"1\r\n")
        self.assertEqual(game.read_record_file("neq.txt"), b"Ugo\r\n")

        again = self.game()
        again.start(name="Eva")
        self.assertEqual(again.shown("record").strip(), "1")
        self.assertEqual(again.shown("holder").strip(), "Ugo")

    def test_whole_game_below_the_record_leaves_the_files(self):
        record_dir = os.path.join(self.homes.name, "home", "data", "metrolle")
        os.makedirs(record_dir)
        for name, content in (("eq.txt", b"50\r\n"), ("neq.txt", b"Lia\r\n")):
            with open(os.path.join(record_dir, name), "wb") as file:
                file.write(content)
        before = {name: os.stat(os.path.join(record_dir, name)).st_mtime_ns
                  for name in ("eq.txt", "neq.txt")}
        game = self.game(fast_clock=True)
        game.start()
        self.assertEqual(game.shown("record").strip(), "50")
        self.play_right(game, ",")
        game.say_goodbye()
        self.assertEqual(game.exit_code(), 0)
        self.assertEqual(game.read_record_file("eq.txt"), b"50\r\n")
        self.assertEqual(game.read_record_file("neq.txt"), b"Lia\r\n")
        after = {name: os.stat(os.path.join(record_dir, name)).st_mtime_ns
                 for name in ("eq.txt", "neq.txt")}
        self.assertEqual(after, before)

    def test_restart_from_the_menu(self):
        game = self.game()
        game.start()
        self.play_right(game, ",")
        question = game.question()
        clock = game.shown("clock")
        menu = next(n for n in game.window().walk()
                    if n.role == pyatspi.ROLE_MENU_ITEM and n.name == "Nuovo gioco")

        click(menu)
        game.answer_dialog("INIZIARE NUOVA GARA", "INIZIAMO UNA NUOVA GARA  ?")  # Enter: No
        self.assertEqual(game.counts(), ("1", "0", "1"))
        self.assertEqual(game.question(), question)
        self.assertEqual(game.shown("verdict"), "Esatto, è incredibile!!!")
        self.assertLessEqual(game.shown("clock"), clock)

        click(menu)
        _, _, dialog = game.wait("the restart dialog", game.dialog)
        click(next(n for n in dialog.walk()
                   if n.role == pyatspi.ROLE_PUSH_BUTTON and n.name == "Sì"))
        game.start(name="Eva")
        self.assertEqual(game.shown("player"), "Eva")
        self.assertEqual(game.counts(), ("0", "0", "0"))
        self.assertRegex(game.shown("clock"), r"^00:1[45]:\d\d$")

    def test_keys_never_surprise(self):
        game = self.game()
        game.start()
        quantity, source, target = game.question()
        expected = expected_answer(quantity, source, target, ",")
        game.wait("the answer box focused", lambda: game.controls()["answer"].focused)
        # Alt+N while the button is disabled, and Alt with a letter that is
        # nobody's key, type nothing; a blank after the answer does not count.
        press("alt+n", "alt+a")
        self.assertEqual(game.submit(expected + " "), "Esatto, è incredibile!!!")
        game.next_question()

        # The restart question by keyboard (Alt, to Nuovo gioco, Enter), No:
        # the focus is back in the answer box, and digits typed go there.
        press("alt", "Right", "Right", "Return")
        game.answer_dialog("INIZIARE NUOVA GARA", "INIZIAMO UNA NUOVA GARA  ?")  # Enter: No
        game.wait("the focus back in the answer box", lambda: game.controls()["answer"].focused)
        type_text("12")
        game.wait("12 in the answer box", lambda: game.shown("answer") == "12")

        press("alt+x")
        self.assertEqual(game.exit_code(), 0)
        self.assertEqual(game.read_record_file("eq.txt"), b"")

    def test_a_screen_reader_can_follow_the_game(self):
        game = self.game()
        game.start()
        controls = game.controls()
        quantity, source, target = game.question()
        units = {"km": "Chilometri", "hm": "Ettometri", "dam": "Decametri", "m": "Metri",
                 "dm": "Decimetri", "cm": "Centimetri", "mm": "Millimetri"}
        # The units in words, never spelt out letter by letter.
        names = {key: controls[key].name for key in ("quantity", "source", "answer", "target")}
        self.assertEqual(names, {"quantity": "Quantità",
                                 "source": "Unità di partenza: " + units[source].lower(),
                                 "answer": "Risposta",
                                 "target": "Unità di arrivo: " + units[target].lower()})
        # The ladder's boxes are named by their units, the two marked ones by
        # what the marks mean as well.
        expected = dict(units)
        expected[source] += ", unità di partenza"
        expected[target] += ", unità di arrivo"
        ladder = {n.text: n.name for n in game.window().walk()
                  if n.role == pyatspi.ROLE_TEXT and n.name.split(",")[0] in units.values()}
        self.assertEqual(ladder, expected)
        labels = {n.name for n in game.window().walk() if n.role == pyatspi.ROLE_LABEL}
        self.assertLessEqual({"Risposte esatte", "Risposte errate", "Risposte totali",
                              "Tempo restante", "Sfidante", "Ugo"}, labels)

        # Nothing a screen reader can reach gives the answer away...
        quantity, source, target = game.question()
        expected = expected_answer(quantity, source, target, ",")
        leaks = [node for node in game.window().walk()
                 if expected in (node.name, node.description, node.text)]
        self.assertEqual(leaks, [], f"the expected answer {expected!r} is readable")
        # ... the focus lands in the answer box, which describes the question...
        answer = game.wait("the focus in the answer box", lambda: game.controls()["answer"].focused
                           and game.controls()["answer"])
        said = units[source].lower()
        if quantity == 1:
            said = said[:-1] + "o"  # chilometro
        self.assertEqual(answer.description,
                         f"Quanti {units[target].lower()} sono {quantity} {said}?")
        # ... then on the button, which tells the verdict and the counts.
        self.play_right(game, ",")
        button = game.wait("the focus on the button", lambda: game.controls()["next"].focused
                           and game.controls()["next"])
        self.assertEqual(button.description, "Esatto, è incredibile!!!. Risposte esatte 1, "
                                             "errate 0, totali 1.")

    def test_a_listener_from_the_start_sees_what_is_shown(self):
        # A screen reader listens before the window shows and keeps what it
        # read; it must see every shown control as a later client does.
        game = self.game(listened=True)
        game.start()
        game.submit("")  # a verdict, the counts and the focus on the button

        def views():
            fresh, kept = game.view(), game.listened_view()
            # The clock may tick between the two readings.
            for node in fresh + (kept if isinstance(kept, list) else []):
                if node[1].startswith("Orologio: "):
                    node[1] = "Orologio"
            return (fresh, kept) if fresh == kept else None
        try:
            fresh, kept = game.wait("the two clients to agree", views)
        except AssertionError:
            fresh, kept = game.view(), game.listened_view()
            differ = [(a, b) for a, b in zip(fresh, kept) if a != b]
            self.fail(f"{len(differ)} of {len(fresh)} objects differ (afresh, kept): {differ}")
        unseen = [node for node in kept if node[2] != node[3]]
        self.assertEqual(unseen, [], "showing but not visible, or the other way round")
        shown = {node[1] for node in kept if node[2] and node[3]}
        self.assertLessEqual({"Punteggio: 0", "Errori: 1", "Totale: 1", "Orologio", "Ugo",
                              "Detentore del record", "Punti del record", "Risposta",
                              "Nuovo calcolo", "Exit", "Nuovo gioco"}, shown)

    def check_fills_the_screen(self, geometry, scale=1):
        """Plays on a screen of its own and checks on a screenshot that the
        layout stands where the design puts it, scaled to the window."""
        display = PrivateDisplay(geometry + "x24").make_current()
        self.addCleanup(display.close)
        screen_width, screen_height = (int(n) for n in geometry.split("x"))
        game = self.game(scale=scale)
        game.start()
        window_id = game_window_id()
        state = subprocess.run(["xprop", "-id", window_id, "_NET_WM_STATE"],
                               capture_output=True, text=True, timeout=WAIT).stdout
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)
        shot = screenshot(f"screen-{geometry}-x{scale}")
        xwindow = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window_id],
                                 capture_output=True, text=True, timeout=WAIT).stdout
        width = int(re.search(r"WIDTH=(\d+)", xwindow).group(1))
        height = int(re.search(r"HEIGHT=(\d+)", xwindow).group(1))
        self.assertEqual(width, screen_width, "the window does not fill the screen's width")
        self.assertGreater(height, screen_height * 0.9, "the window does not fill the screen")

        surface = game.surface()
        reported = round(width / game.window().width)  # AT-SPI may report logical pixels
        logical = (surface.width * reported / scale, surface.height * reported / scale)
        factor = min(logical[0] / DESIGN_SURFACE[0], logical[1] / DESIGN_SURFACE[1])

        def edge(twips):  # a design position, in logical pixels of the surface
            return round(twips * factor / TWIPS_PER_PIXEL)

        def device(left, top):  # a logical position in the surface, on the screenshot
            return (surface.x * reported + left * scale, surface.y * reported + top * scale)

        def at(left, top):
            return pixel(shot, *device(left, top))

        def extents(node):
            return (node.x * reported, node.y * reported,
                    node.width * reported, node.height * reported)

        # The answer box, where the design puts it: the accessibility tree
        # says so, and its colour shows just inside its far corner.
        left, top, box_width, box_height = ANSWER_BOX
        controls = game.controls()
        expected = (*device(edge(left), edge(top)),
                    (edge(left + box_width) - edge(left)) * scale,
                    (edge(top + box_height) - edge(top)) * scale)
        for got, wanted in zip(extents(controls["answer"]), expected):
            self.assertLessEqual(abs(got - wanted), 2 * scale, f"answer box {expected}")
        self.assertEqual(at(edge(left + box_width) - 4, edge(top + box_height) - 4),
                         (192, 255, 255))
        self.assertNotEqual(at(edge(left + box_width // 2), edge(top + box_height) + 4),
                            (192, 255, 255))

        # The ladder's backdrop: white just inside its left and bottom edges,
        # not just outside them.
        left, top, backdrop_width, backdrop_height = LADDER_BACKDROP
        right, bottom = edge(left + backdrop_width), edge(top + backdrop_height)
        self.assertEqual(at(edge(left) + 3, bottom - 3), (255, 255, 255))
        self.assertEqual(at(right - 3, bottom - 3), (255, 255, 255))
        self.assertNotEqual(at(edge(left) - 3, bottom - 3), (255, 255, 255))
        self.assertNotEqual(at(edge(left) + 3, bottom + 3), (255, 255, 255))

        # The counts stand at their design places, their digits drawn there.
        for name, (left, top) in COUNTS.items():
            x, y, count_width, count_height = extents(controls[name])
            wanted_x, wanted_y = device(edge(left), edge(top))
            self.assertLessEqual(abs(x - wanted_x), 2 * scale, name)
            self.assertLessEqual(abs(y - wanted_y), 2 * scale, name)
            colour = {"right": (0, 0, 0), "wrong": (255, 0, 0), "total": (0, 0, 255)}[name]
            inked = sum(pixel(shot, px, py) == colour
                        for px in range(x + 3 * scale, x + count_width - 3 * scale)
                        for py in range(y + 3 * scale, y + count_height - 3 * scale))
            self.assertGreater(inked, 10 * factor * scale, f"the {name} count's digit")

        # The bands fill the surface right of the ladder, top to bottom.
        # (a row or two of slack: AT-SPI rounds to logical pixels)
        free = right + (logical[0] - right) // 2 if logical[0] - right > 8 else right + 2
        top_band, bottom_band = at(int(free), 1), at(int(free), int(logical[1]) - 3)
        self.assertEqual(top_band[:2], bottom_band[:2])
        self.assertLessEqual(top_band[2], 3)
        self.assertGreaterEqual(bottom_band[2], 250)
        return factor

    def test_large_screen_keeps_the_proportions(self):
        factor = self.check_fills_the_screen("3840x2160", scale=2)
        self.assertGreater(factor, 1.8)

    def test_full_hd_screen_is_filled(self):
        factor = self.check_fills_the_screen("1920x1080")
        self.assertGreater(factor, 1.8)

    def test_laptop_screen_is_filled(self):
        factor = self.check_fills_the_screen("1366x768")
        self.assertGreater(factor, 1.25)

    def check_pointer_game(self, geometry, whole=False):
        """Plays by pointer alone, the on-screen keys forced on, on a screen
        of its own: the pad beside the layout, covering no control."""
        display = PrivateDisplay(geometry + "x24").make_current()
        self.addCleanup(display.close)
        screen_width, screen_height = (int(n) for n in geometry.split("x"))
        game = self.game(touch=True, fast_clock=whole)
        name = "Nicolò D'Amico"
        game.touch_start(name)
        self.assertEqual(game.shown("player"), name)
        window = game.window()
        self.assertEqual(window.width, screen_width, "the window does not fill the screen")

        pad = wait_for("the answer pad", game.answer_pad)
        self.assertGreaterEqual(pad.x, window.x)
        self.assertLessEqual(pad.x + pad.width, window.x + window.width)
        self.assertLessEqual(pad.y + pad.height, window.y + window.height)
        for node in game.surface().children:
            if node.showing and node.role != pyatspi.ROLE_FILLER:
                self.assertFalse(overlaps(node, pad), f"the pad covers {node!r}")
        keys = [key for key in pad.children if key.role == pyatspi.ROLE_PUSH_BUTTON]
        side = min(min(key.width, key.height) for key in keys)
        # 12 mm on a 15.6-inch 1366 x 768 laptop, 345 mm wide, are 48 pixels.
        width_mm = 15.6 * 25.4 * screen_width / (screen_width ** 2 + screen_height ** 2) ** 0.5
        print(f"  {geometry}: keys of {side} px, {side * width_mm / screen_width:.1f} mm "
              "on a 15.6-inch screen of these pixels", file=sys.stderr)
        self.assertGreaterEqual(side, 48 if screen_width >= 1366 else 40)
        screenshot(f"pad-{geometry}")

        quantity, source, target = game.question()
        expected = expected_answer(quantity, source, target, ",")
        self.assertEqual(game.touch_answer(expected), "Esatto, è incredibile!!!")
        game.touch_next_question()
        quantity, source, target = game.question()
        expected = expected_answer(quantity, source, target, ",")
        self.assertEqual(game.touch_answer(expected + "1"), "Sbagliato!! " + expected)
        self.assertEqual(game.counts(), ("1", "1", "2"))
        game.touch_next_question()
        if not whole:
            click(game.controls()["exit"])
            self.assertEqual(game.exit_code(), 0)
            return side

        menu = next(n for n in game.window().walk()
                    if n.role == pyatspi.ROLE_MENU_ITEM and n.name == "Nuovo gioco")
        click(menu)
        game.touch_dialog("INIZIAMO UNA NUOVA GARA  ?", button="Sì")
        game.touch_start("Eva")
        self.assertEqual(game.counts(), ("0", "0", "0"))
        quantity, source, target = game.question()
        game.touch_answer(expected_answer(quantity, source, target, ","))
        self.assertEqual(game.counts(), ("1", "0", "1"))
        game.hurry_clock()
        farewell = wait_for("the farewell", lambda: next(
            (text for text in (game.dialog() or ("", []))[1] if "Ciao a presto" in text), None),
            timeout=120)
        game.touch_dialog(farewell)
        game.touch_dialog("Ok ho registrato il tuo record, C A M P I O N E\"")
        self.assertEqual(game.exit_code(), 0)
        self.assertEqual(game.read_record_file("neq.txt"), b"Eva\r\n")
        return side

    def test_pointer_only_game_on_a_laptop_screen(self):
        self.check_pointer_game("1366x768", whole=True)

    def test_pointer_only_game_on_a_full_hd_screen(self):
        self.check_pointer_game("1920x1080")

    def test_pointer_only_game_on_a_4_3_screen(self):
        self.check_pointer_game("1024x768")

    def test_exit_ends_at_once_without_touching_the_record(self):
        game = self.game()
        game.start()
        self.play_right(game, ",")
        click(game.controls()["exit"])
        self.assertEqual(game.exit_code(timeout=WAIT), 0)
        self.assertEqual(game.read_record_file("eq.txt"), b"")
        self.assertEqual(game.read_record_file("neq.txt"), b"")

    def read_only_record(self, score, holder, home="home"):
        """Gives the game a record directory on read-only media that holds these files."""
        if os.geteuid() != 0:
            self.skipTest("a read-only bind mount needs root")
        media = tempfile.mkdtemp(prefix="metrolle-ro-")
        self.addCleanup(shutil.rmtree, media)
        for name, content in (("eq.txt", score), ("neq.txt", holder)):
            with open(os.path.join(media, name), "wb") as file:
                file.write(content)
        mounted = subprocess.run(["mount", "--bind", "-o", "ro", media, media],
                                 capture_output=True, text=True, timeout=WAIT)
        if mounted.returncode != 0:
            self.skipTest(f"no read-only bind mount here: {mounted.stderr.strip()}")
        self.addCleanup(subprocess.run, ["umount", media], check=True, timeout=WAIT)
        with self.assertRaises(OSError, msg="the mount takes new files"):
            open(os.path.join(media, "probe"), "wb").close()
        # A link, so that removing the home never reaches into the mount.
        data = os.path.join(self.homes.name, home, "data")
        os.makedirs(data)
        os.symlink(media, os.path.join(data, "metrolle"))
        return media

    def start_without_a_message(self, game):
        try:
            game.start()
        except AssertionError as error:
            self.fail(f"{error}; on screen: {game.dialog()!r}")

    def check_read_only_files(self, media, files):
        found = {}
        for name in os.listdir(media):
            with open(os.path.join(media, name), "rb") as file:
                found[name] = file.read()
        # The folder's lock stays for the next copy of the game, empty.
        if found.get("record.lock") == b"":
            del found["record.lock"]
        self.assertEqual(found, files)

    def test_read_only_record_not_beaten_shows_and_ends_without_a_word(self):
        files = {"eq.txt": b"2\r\n", "neq.txt": b"Ugo\r\n"}
        media = self.read_only_record(files["eq.txt"], files["neq.txt"])
        game = self.game(fast_clock=True)
        self.start_without_a_message(game)  # none about files that cannot be created
        self.assertEqual(game.shown("record").strip(), "2")
        self.assertEqual(game.shown("holder").strip(), "Ugo")
        self.play_right(game, ",")
        game.say_goodbye()
        try:
            self.assertEqual(game.exit_code(), 0)
        except subprocess.TimeoutExpired:
            self.fail(f"the game did not end after the farewell; on screen: {game.dialog()!r}")
        self.check_read_only_files(media, files)

    def test_read_only_record_beaten_says_it_cannot_be_saved(self):
        files = {"eq.txt": b"0\r\n", "neq.txt": b"Lia\r\n"}
        media = self.read_only_record(files["eq.txt"], files["neq.txt"])
        game = self.game(fast_clock=True)
        self.start_without_a_message(game)
        self.assertEqual(game.shown("record").strip(), "0")
        self.assertEqual(game.shown("holder").strip(), "Lia")
        self.play_right(game, ",")
        game.say_goodbye()

        def refusal():
            dialog = game.dialog()
            return dialog and next((text for text in dialog[1]
                                    if text.startswith("Non riesco a salvare il record")), None)
        text = game.wait(f"the message that the record cannot be saved (seen: {game.dialog()!r})",
                         refusal)
        self.assertIn(game.record_dir, text)
        game.answer_dialog("Metrolle", text)  # and never the confirmation after it
        self.assertEqual(game.exit_code(), 0)
        self.check_read_only_files(media, files)

    # -- the record under hostile conditions

    def place_record(self, files, home="home"):
        """Puts these record files (bytes, or a callable making the file) in a home."""
        record_dir = os.path.join(self.homes.name, home, "data", "metrolle")
        os.makedirs(record_dir, exist_ok=True)
        for name, content in files.items():
            path = os.path.join(record_dir, name)
            if callable(content):
                content(path)
            else:
                with open(path, "wb") as file:
                    file.write(content)
        return record_dir

    def start_with_messages(self, game, messages, name="Ugo"):
        """The four startup dialogs, then each of these messages, then the window."""
        game.answer_dialog("Metrolle", "Come ti chiami?", name)
        game.answer_dialog("Metrolle", f" {name} vediamo se sei un vero campione  ")
        game.answer_dialog("Metrolle", " Inserisci il numero")
        game.answer_dialog("Metrolle", "Metrolle fino al numero? ")
        started = time.monotonic()
        for message in messages:
            game.answer_dialog("Metrolle", message)
        game.wait("a question in the window", game.question)
        return time.monotonic() - started

    def beat_and_confirm(self, game):
        self.play_right(game, ",")
        game.say_goodbye()
        game.answer_dialog("Metrolle", "Ok ho registrato il tuo record, C A M P I O N E\"")
        self.assertEqual(game.exit_code(), 0)

    def test_full_disk_keeps_the_old_record_and_says_so(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small tmpfs needs root")
        media = tempfile.mkdtemp(prefix="metrolle-full-")
        self.addCleanup(shutil.rmtree, media)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", media],
                                 capture_output=True, text=True, timeout=WAIT)
        if mounted.returncode != 0:
            self.skipTest(f"no tmpfs here: {mounted.stderr.strip()}")
        self.addCleanup(subprocess.run, ["umount", media], check=True, timeout=WAIT)
        # A link, so that removing the home never reaches into the mount.
        data = os.path.join(self.homes.name, "home", "data")
        os.makedirs(data)
        os.symlink(media, os.path.join(data, "metrolle"))
        record_dir = os.path.join(data, "metrolle")
        files = {"eq.txt": b"0\r\n", "neq.txt": b"Vecchio\r\n"}
        self.place_record(files)
        game = self.game(fast_clock=True)
        game.start()
        # Only a page is left: enough for the new name, not for the new score
        # (the lock, empty, takes none).
        filler = os.path.join(record_dir, "filler")
        with open(filler, "wb", buffering=0) as file:
            try:
                while True:
                    file.write(b"x" * 4096)
            except OSError:
                pass
            file.truncate((os.fstat(file.fileno()).st_size + 4095) // 4096 * 4096 - 4096)
        self.play_right(game, ",")
        game.say_goodbye()
        text = f"Non riesco a salvare il record nel file {record_dir}/eq.txt: il disco è pieno."
        game.answer_dialog("Metrolle", text)  # and never the confirmation after it
        self.assertEqual(game.exit_code(), 0)
        os.remove(filler)
        self.check_read_only_files(record_dir, files)

    def test_a_pipe_for_eq_txt_is_reported_and_replaced(self):
        record_dir = self.place_record({"eq.txt": os.mkfifo, "neq.txt": b"Lia\r\n"})
        game = self.game(fast_clock=True)
        self.start_with_messages(game, [
            f"Non riesco a leggere il file del record {record_dir}/eq.txt: "
            "non è un normale file di testo."])
        self.assertEqual(game.shown("record").strip(), "")
        self.beat_and_confirm(game)
        self.check_read_only_files(record_dir, {"eq.txt": b"1\r\n", "neq.txt": b"Ugo\r\n"})

    def test_a_50_mb_eq_txt_is_reported_at_once(self):
        record_dir = self.place_record({"eq.txt": b"9" * (50 << 20), "neq.txt": b"Lia\r\n"})
        game = self.game(fast_clock=True)
        seconds = self.start_with_messages(game, [
            f"Non riesco a leggere il file del record {record_dir}/eq.txt: "
            "è più grande di 1024 byte, troppo per un record."])
        print(f"\n  50 MB eq.txt: first question {seconds:.2f} s after the last startup dialog",
              file=sys.stderr)
        self.assertEqual(game.shown("record").strip(), "")
        self.assertEqual(game.shown("holder").strip(), "Lia")
        self.beat_and_confirm(game)
        self.check_read_only_files(record_dir, {"eq.txt": b"1\r\n", "neq.txt": b"Ugo\r\n"})

    def test_links_never_lead_outside_the_record_folder(self):
        outside = os.path.join(self.homes.name, "outside")
        os.makedirs(outside)
        with open(os.path.join(outside, "record.txt"), "wb") as file:
            file.write(b"0\r\n")
        missing = os.path.join(outside, "missing.txt")
        record_dir = self.place_record({
            "eq.txt": lambda path: os.symlink(os.path.join(outside, "record.txt"), path),
            "neq.txt": lambda path: os.symlink(missing, path)})
        game = self.game(fast_clock=True)
        self.start_with_messages(game, [
            f"Non riesco a leggere il file del record {record_dir}/neq.txt: "
            "è un collegamento a un file che non c'è."])
        self.assertEqual(game.shown("record").strip(), "0")
        self.assertFalse(os.path.lexists(missing), "the link to nothing created its target")
        self.beat_and_confirm(game)
        self.check_read_only_files(outside, {"record.txt": b"0\r\n"})
        for name in ("eq.txt", "neq.txt"):
            self.assertFalse(os.path.islink(os.path.join(record_dir, name)), name)
        self.check_read_only_files(record_dir, {"eq.txt": b"1\r\n", "neq.txt": b"Ugo\r\n"})


def main():
    global BINARY, ARTIFACTS
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    BINARY, ARTIFACTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(ARTIFACTS, exist_ok=True)
    # The desktop with a screen reader's bus, started before the game, which waits for it.
    desktop = PrivateDisplay("1280x800x24", logs=ARTIFACTS, accessibility=True).make_current()
    try:
        # warnings=False keeps the filter above: pyatspi's own deprecations are noise.
        program = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], exit=False,
                                warnings=False)
        result = program.result
        passed = result.testsRun - len(result.failures) - len(result.errors)
        print(f"{passed} passed, {len(result.failures) + len(result.errors)} failed")
        return 0 if result.wasSuccessful() else 1
    finally:
        desktop.close()


if __name__ == "__main__":
    sys.exit(main())
