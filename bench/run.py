#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""Measures the game against floors set on the same machine in the same run,
prints one table and writes it as JSON. Usage: run.py BUILD_DIR [--new-baseline].

Figures never fail: a goal missed shows as "no" in the table. The guards, the
paints' ratios to the stock widgets and the memory ratios, are compared with
the baseline kept beside this script (baseline.json), and each that rose by
more than its spread is named; --new-baseline writes this run's guards there
instead.
Environment: METROLLE_BENCH_RUNS (repeated starts, default 15),
METROLLE_BENCH_CALLGRIND_RUNS (counts under callgrind that must agree, default
3), METROLLE_BENCH_CALLGRIND_REPEATS (further counts allowed when some are
inflated, default 4), METROLLE_BENCH_IDLE_SECONDS (length of the idle
measurement, default 60), METROLLE_BENCH_QUESTIONS (questions of the long
game, default 300), METROLLE_BENCH_MEMORY_RUNS (long games at each size,
default 3), METROLLE_BENCH_REPETITIONS (repetitions of the window
benchmarks, default 9) and METROLLE_BENCH_ONLY, a comma-separated list of the groups to
measure: startup, records, window, idle, memory (default: all).
"""

import json
import os
import platform
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "testing"))
from testdisplay import PrivateDisplay  # noqa: E402

RUNS = int(os.environ.get("METROLLE_BENCH_RUNS", "15"))
CALLGRIND_RUNS = int(os.environ.get("METROLLE_BENCH_CALLGRIND_RUNS", "3"))
CALLGRIND_REPEATS = int(os.environ.get("METROLLE_BENCH_CALLGRIND_REPEATS", "4"))
# A count this much above the least of the same phase was inflated by
# something outside the program (seen ninefold, in the floors too).
INFLATED = 1.5
IDLE_SECONDS = float(os.environ.get("METROLLE_BENCH_IDLE_SECONDS", "60"))
# The cursor stops blinking after ten seconds without typing; the idle
# measurement starts once it has.
IDLE_SETTLE_SECONDS = 12.0
# Poll returns closer together than this are one wake-up.
WAKE_UP_GAP_S = 0.02
GROUPS = ("startup", "records", "window", "idle", "memory")
QUESTIONS = int(os.environ.get("METROLLE_BENCH_QUESTIONS", "300"))
MEMORY_RUNS = int(os.environ.get("METROLLE_BENCH_MEMORY_RUNS", "3"))
REPETITIONS = int(os.environ.get("METROLLE_BENCH_REPETITIONS", "9"))
BASELINE = Path(__file__).resolve().parent / "baseline.json"
ONLY = [group for group in os.environ.get("METROLLE_BENCH_ONLY", "").split(",") if group]
UNKNOWN = set(ONLY) - set(GROUPS)
if UNKNOWN:
    sys.exit(f"METROLLE_BENCH_ONLY: no group {', '.join(sorted(UNKNOWN))}; "
             f"the groups are {', '.join(GROUPS)}")
# The screens: name, X screen, Qt's scale factor. The last one is full HD of
# logical pixels on a 4K screen.
SIZES = (("1366x768", "1366x768x24", None), ("1920x1080", "1920x1080x24", None),
         ("3840x2160", "3840x2160x24", None), ("3840x2160@2", "3840x2160x24", "2"))
MAIN_SIZE = "1920x1080"
# The goals hold at these sizes.
GOAL_SIZES = ("1366x768", "1920x1080", "3840x2160")
# Every goal of the table, by name: the largest ratio of a figure to its
# floor ("ratio"), or the largest figure itself ("limit").
GOALS = {
    # The start, against a lone dialog and against the stock widgets.
    "instructions to the first dialog": {"ratio": 1.3},
    "instructions after the dialogs": {"ratio": 1.5},
    "wall time to the first dialog": {"ratio": 1.3},
    "peak RSS at the first dialog": {"ratio": 1.3},
    "wall time after the dialogs": {"ratio": 1.2},
    "peak RSS at the first question": {"ratio": 1.2},
    # The start with an odd record file, against a normal one.
    "wall time with an odd record": {"ratio": 1.1},
    "peak RSS with an odd record": {"ratio": 1.05},
    # A long game, against the stock widgets and against its own start.
    "peak RSS after a long game": {"ratio": 1.2},
    "peak RSS growth over a long game": {"ratio": 1.1},
    # The window's paints, against the composition floor.
    "paint of an answer or a question": {"ratio": 1.5},
    "paint of the window laid out anew": {"ratio": 2},
    "widgets repainted per tick": {"limit": 2},
    # A game left alone, against an idle Qt program.
    "idle CPU": {"ratio": 1.1},
    "idle poll returns": {"limit": 8},
    # One wake-up a second is the tick itself: nothing in between.
    "idle wake-ups": {"limit": 1.05},
}


def measured(group):
    return not ONLY or group in ONLY


class Display:
    """The private desktop the starts and the idle game run on, as on a pupil's
    desktop, with the game's record kept in the benchmark's own folder."""

    def __init__(self, work, size=MAIN_SIZE):
        self.work = work
        self.size = size
        self.desktop = None

    def __enter__(self):
        _, geometry, scale = next(entry for entry in SIZES if entry[0] == self.size)
        self.desktop = PrivateDisplay(geometry)
        self.env = dict(self.desktop.env)
        self.env.update({
            "QT_QPA_PLATFORM": "xcb",
            "LANG": "it_IT.UTF-8",
            "LC_ALL": "it_IT.UTF-8",
            "HOME": str(self.work),
            "XDG_DATA_HOME": str(self.work / "data"),
            "XDG_CONFIG_HOME": str(self.work / "config"),
            "XDG_RUNTIME_DIR": str(self.work / "runtime"),
            # Qt seeds its hashes at random: the same start would take other
            # paths through them each time.
            "QT_HASH_SEED": "0",
        })
        if scale:
            self.env["QT_SCALE_FACTOR"] = scale
        (self.work / "runtime").mkdir(mode=0o700, exist_ok=True)
        return self

    def __exit__(self, *exc):
        self.desktop.close()


def read_marks(output):
    marks = {}
    for line in output.splitlines():
        match = re.match(r"mark (\S+) (\d+)$", line)
        if match:
            marks[match.group(1)] = int(match.group(2))
    return marks


def last_dialog_closed(marks):
    closed = [name for name in marks if name.startswith("dialog-closed-")]
    return max(closed, key=lambda name: int(name.rsplit("-", 1)[1]))


def start_once(display, binary, stop, data_home=None, extra_env=None):
    """One start up to the given mark: marks relative to the spawn (seconds) and
    the peak resident set (MiB). data_home: where the game keeps its record, if
    not the display's own folder."""
    env = dict(display.env, METROLLE_PROBE_STOP=stop, **(extra_env or {}))
    if data_home is not None:
        env["XDG_DATA_HOME"] = str(data_home)
    spawned = time.monotonic_ns()
    process = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{binary} stopped with {os.waitstatus_to_exitcode(status)}")
    marks = {name: (ns - spawned) / 1e9 for name, ns in read_marks(output).items()}
    answered = re.search(r"^answered (\d+)$", output, re.M)
    if answered:
        marks["answered"] = int(answered.group(1))
    # The program's own peak, written as it ends; wait4's counts the
    # harness's too when that is larger.
    peak = re.search(r"^peak (\d+)$", output, re.M)
    return marks, (int(peak.group(1)) if peak else usage.ru_maxrss) / 1024


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def wall_and_memory(display, programs):
    """Repeated starts of each program, taken in turn: wall time to the first
    dialog, from the last dialog to the window painted, to the window
    painted; peak RSS at the first question painted and, for the programs
    asked, at the first dialog. programs: name -> (binary, whether the first
    dialog's RSS is measured). Each figure keeps its starts in order, so that
    one start of a program can be divided by the start of its floor taken
    beside it."""
    for binary, _ in programs.values():
        start_once(display, binary, "window")  # warms the font cache and the page cache
    starts = {name: {"window": [], "window_rss": [], "first_dialog": [], "after_dialogs": [],
                     "dialog_rss": []} for name in programs}
    for _ in range(RUNS):
        for name, (binary, first_dialog_rss) in programs.items():
            figures = starts[name]
            marks, peak = start_once(display, binary, "window")
            figures["window"].append(marks["window-painted"])
            figures["window_rss"].append(peak)
            if "dialog-shown-1" in marks:
                figures["first_dialog"].append(marks["dialog-shown-1"])
                figures["after_dialogs"].append(
                    marks["window-painted"] - marks[last_dialog_closed(marks)])
            if first_dialog_rss:
                figures["dialog_rss"].append(start_once(display, binary, "dialog")[1])
    result = {}
    for name, figures in starts.items():
        result[name] = {"window_s": spread(figures["window"]),
                        "window_rss_mib": spread(figures["window_rss"]), "starts": figures}
        if figures["first_dialog"]:
            result[name]["first_dialog_s"] = spread(figures["first_dialog"])
            result[name]["after_dialogs_s"] = spread(figures["after_dialogs"])
        if figures["dialog_rss"]:
            result[name]["first_dialog_rss_mib"] = spread(figures["dialog_rss"])
    return result


def startup(build, work):
    """Wall time and memory of the game and of its floors: at every size the
    stock widgets (floor_widgets), at full HD also the lone dialog
    (floor_dialog), for the time to the first dialog."""
    bench = build / "bench"
    result = {}
    for size, _, _ in SIZES:
        print(f"Startup at {size}: wall time and memory over {RUNS} starts each, in turn",
              flush=True)
        main = size == MAIN_SIZE
        programs = {"ours": (str(bench / "startup_probe"), main),
                    "floor_widgets": (str(bench / "floor_widgets"), False)}
        if main:
            programs["floor_dialog"] = (str(bench / "floor_dialog"), True)
        with Display(work, size) as display:
            result[size] = wall_and_memory(display, programs)
    return result


def within_runs(ours, floor):
    """The spread of the ratios of each start (or game) to its floor's taken
    beside it."""
    if not ours or not floor or len(ours) != len(floor):
        return None
    return spread([o / f for o, f in zip(ours, floor)])


def long_games(build, work):
    """Peak RSS after a long game: the game plays QUESTIONS questions through its
    window's controls, with the window benchmark's mix of right and wrong
    answers (answermix.h); the floor (the stock widgets)
    types as many answers and repaints its whole window as often. Beside them
    the game's own start to its first question, once it has done all it does
    for that question (drawn into the look cache what the question shows),
    whose peak the long game's is compared with. The three are taken in turn."""
    bench = build / "bench"
    programs = {"ours": str(bench / "startup_probe"), "floor_widgets": str(bench / "floor_widgets")}
    env = {"METROLLE_PROBE_QUESTIONS": str(QUESTIONS)}
    result = {}
    for size in GOAL_SIZES:
        print(f"Memory at {size}: {MEMORY_RUNS} games of {QUESTIONS} questions each", flush=True)
        peaks = {name: [] for name in programs}
        seconds = {name: [] for name in programs}
        first = []
        with Display(work, size) as display:
            start_once(display, programs["ours"], "window")  # warms the caches
            for _ in range(MEMORY_RUNS):
                first.append(start_once(display, programs["ours"], "question")[1])
                for name, binary in programs.items():
                    marks, peak = start_once(display, binary, "played", extra_env=env)
                    if name == "ours" and marks.get("answered") != QUESTIONS:
                        raise RuntimeError(f"the game counted {marks.get('answered')} answers, "
                                           f"not {QUESTIONS}")
                    if "played" not in marks:
                        raise RuntimeError(f"{name} never finished its game")
                    peaks[name].append(peak)
                    seconds[name].append(marks["played"] - marks["window-painted"])
        result[size] = {name: {"played_rss_mib": spread(peaks[name]),
                               "played_s": spread(seconds[name])} for name in programs}
        result[size]["ours"]["first_question_rss_mib"] = spread(first)
        result[size]["ours"]["first_question_rss"] = first
        for name in programs:
            result[size][name]["played_rss"] = peaks[name]
    return result


def write_50_mb(path):
    # In pieces: the game's peak RSS as wait4 reports it includes this process's
    # own peak, which the child inherits when it is spawned.
    with open(path, "wb") as file:
        for _ in range(50):
            file.write(b"9" * (1 << 20))


# The record each start finds: a normal one, and two eq.txt files the store
# must refuse without reading them whole or blocking on them.
RECORDS = {
    "normal": lambda path: path.write_bytes(b"12\r\n"),
    "eq_txt_50_mb": write_50_mb,
    "eq_txt_dev_zero": lambda path: path.symlink_to("/dev/zero"),
}


def odd_records(display, binary, work):
    """Repeated starts to the first question, each record in its own folder and
    the cases taken in turn, so that a slow spell of the machine falls on all of
    them. The phase starts where the normal start closes its last dialog (the
    quantity limit): the record is read after it, and an odd one is reported in
    one more dialog before the window, which the phase then holds."""
    homes = {}
    for case, make_score in RECORDS.items():
        homes[case] = work / "records" / case
        folder = homes[case] / "metrolle"
        folder.mkdir(parents=True)
        make_score(folder / "eq.txt")
        (folder / "neq.txt").write_bytes(b"Ugo\r\n")
        start_once(display, binary, "window", homes[case])  # warms the caches
    runs = {case: [] for case in RECORDS}
    for _ in range(RUNS):
        for case, home in homes.items():
            runs[case].append(start_once(display, binary, "window", home))
    dialogs = sum(1 for name in runs["normal"][0][0] if name.startswith("dialog-closed-"))
    result = {}
    for case, starts in runs.items():
        shown = {sum(1 for name in marks if name.startswith("dialog-shown-"))
                 for marks, _ in starts}
        expected = dialogs if case == "normal" else dialogs + 1
        if shown != {expected}:
            raise RuntimeError(f"{case}: {sorted(shown)} dialogs, not {expected}")
        after_startup_dialogs = [marks["window-painted"] - marks[f"dialog-closed-{dialogs}"]
                                 for marks, _ in starts]
        result[case] = {
            "dialogs": expected,
            "after_startup_dialogs": after_startup_dialogs,
            "window_rss": [peak for _, peak in starts],
            "after_startup_dialogs_s": spread(after_startup_dialogs),
            "after_last_dialog_s": spread([
                marks["window-painted"] - marks[last_dialog_closed(marks)]
                for marks, _ in starts]),
            "window_rss_mib": spread([peak for _, peak in starts]),
        }
    return result


def instructions_once(display, binary, work, run):
    """Instructions from process start to each mark, counted by callgrind with
    the address space laid out the same way each time; None for a run that
    did not reach every mark."""
    out = work / f"{Path(binary).name}-{run}.callgrind"
    env = dict(display.env, METROLLE_PROBE_STOP="window")
    status = subprocess.run(["setarch", platform.machine(), "-R", "valgrind", "--tool=callgrind",
                             "--callgrind-out-file=" + str(out), binary], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    parts = []
    for dump in work.glob(out.name + ".*"):
        text = dump.read_text(errors="replace")
        trigger = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
        totals = re.search(r"^totals: (\d+)", text, re.M)
        if trigger and totals:
            parts.append((int(dump.suffix[1:]), trigger.group(1), int(totals.group(1))))
        dump.unlink()
    counted, total = {}, 0
    for _, name, count in sorted(parts):
        total += count
        counted[name] = total
    if status != 0 or "window-painted" not in counted or "dialog-shown-1" not in counted:
        return None
    return {"window": counted["window-painted"], "first_dialog": counted["dialog-shown-1"],
            "after_dialogs": counted["window-painted"] - counted[last_dialog_closed(counted)]}


def instructions(display, binary, work):
    """Counts that agree: now and then a start counts several times the usual
    (seen on a loaded machine, before the first dialog, in the floors too).
    Such work only ever adds, so a count more than INFLATED times the least of
    its phase is set aside and the start counted again, a bounded number of
    times. The figure is the median of the counts kept, with their spread;
    without CALLGRIND_RUNS counts that agree there is no figure."""
    runs, broken = [], 0
    for attempt in range(CALLGRIND_RUNS + CALLGRIND_REPEATS):
        run = instructions_once(display, binary, work, attempt)
        if run is None:
            broken += 1
        else:
            runs.append(run)
        least = {phase: min(r[phase] for r in runs) for phase in runs[0]} if runs else {}
        kept = [r for r in runs if all(r[phase] <= INFLATED * least[phase] for phase in r)]
        if len(kept) >= CALLGRIND_RUNS:
            break
    result = {"counts": runs, "broken_runs": broken,
              "inflated_runs": len(runs) - len(kept), "settled": len(kept) >= CALLGRIND_RUNS}
    if result["settled"]:
        result["phases"] = {phase: spread([r[phase] for r in kept]) for phase in kept[0]}
    return result


def startup_instructions(build, work):
    bench = build / "bench"
    programs = {"ours": bench / "startup_probe", "floor_dialog": bench / "floor_dialog",
                "floor_widgets": bench / "floor_widgets"}
    print(f"Startup at {MAIN_SIZE}: instructions under callgrind, {CALLGRIND_RUNS} counts "
          "each that agree", flush=True)
    with Display(work, MAIN_SIZE) as display:
        return {name: instructions(display, str(binary), work)
                for name, binary in programs.items()}


def benchmark_runs(command, out, env=None, repetitions=5):
    """Each repetition of each benchmark: its name, its time in microseconds and
    its counters. A benchmark that stopped with an error has no figures."""
    subprocess.run(command + [f"--benchmark_repetitions={repetitions}",
                              "--benchmark_out_format=json",
                              "--benchmark_out=" + str(out)],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    runs = {}
    for entry in json.loads(out.read_text())["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        figures = {key: value for key, value in entry.items()
                   if isinstance(value, (int, float)) and not isinstance(value, bool)}
        figures["time_us"] = entry["real_time"]
        runs.setdefault(entry["run_name"].split("/iterations:")[0].replace("/manual_time", ""),
                        []).append(figures)
    return runs


def google_benchmarks(build):
    """The window benchmarks at every size, each repetition's figures kept, for
    the ratios are taken within a repetition; and the bands alone, the median
    of five repetitions and their spread."""
    bench = build / "bench"
    print(f"Window: Google Benchmark on the offscreen platform, {REPETITIONS} repetitions",
          flush=True)
    runs = benchmark_runs([str(bench / "bench_window")], bench / "bench_window.json",
                          repetitions=REPETITIONS)
    # Full HD of logical pixels on a screen of pixel ratio 2.
    scaled = benchmark_runs([str(bench / "bench_window"), "--benchmark_filter=/1920/1080/"],
                            bench / "bench_window_scaled.json",
                            dict(os.environ, QT_SCALE_FACTOR="2"), REPETITIONS)
    runs.update({name.replace("/1920/1080", "/3840x2160@2"): figures
                 for name, figures in scaled.items()})
    repetitions = {}
    for name, figures in runs.items():
        parts = name.split("/")
        size = parts[1] + "x" + parts[2] if len(parts) == 3 else parts[1]
        repetitions.setdefault(parts[0], {})[size] = figures
    background = {}
    for name, figures in benchmark_runs([str(bench / "bench_background")],
                                        bench / "bench_background.json").items():
        background[name] = {key: spread([r[key] for r in figures]) for key in figures[0]
                            if key in ("time_us",)}
    played = next(iter(repetitions["play"].values()))[0]
    return {"repetitions": repetitions, "background": background,
            "answer_mix": [int(played["answers_per_round"]), int(played["wrong_per_round"])]}


def cpu_seconds(pid):
    """CPU time of all the process's threads, in nanosecond steps (utime and
    stime count in steps of 10 ms)."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


class Running:
    """A program started and left running until its window is on screen."""

    def __init__(self, display, command, work, name):
        env = dict(display.env, METROLLE_PROBE_STOP="never")
        self.marks_file = work / (name + ".marks")
        self.output = open(self.marks_file, "w")
        self.process = subprocess.Popen(command, env=env, stdout=self.output,
                                        stderr=subprocess.DEVNULL, start_new_session=True)

    def wait_for_window(self, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if "window-painted" in read_marks(self.marks_file.read_text()):
                return
            time.sleep(0.1)
        raise RuntimeError("the window never showed")

    def stop(self):
        os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait()
        self.output.close()


def idle(display, build, work):
    """CPU time and poll returns per second of a running game and of the floor."""
    programs = {"ours": str(build / "bench" / "startup_probe"),
                "floor": str(build / "bench" / "floor_idle")}
    result = {name: {} for name in programs}

    running = {name: Running(display, [binary], work, name) for name, binary in programs.items()}
    for program in running.values():
        program.wait_for_window()
    time.sleep(IDLE_SETTLE_SECONDS)
    before = {name: cpu_seconds(p.process.pid) for name, p in running.items()}
    time.sleep(IDLE_SECONDS)
    for name, program in running.items():
        result[name]["cpu_ms_per_s"] = (cpu_seconds(program.process.pid) - before[name]) \
            * 1000 / IDLE_SECONDS
        program.stop()

    traces = {name: work / (name + ".strace") for name in programs}
    running = {name: Running(display, ["strace", "-f", "-ttt", "-qq", "-e", "trace=poll,ppoll",
                                       "-e", "signal=none", "-o", str(traces[name]), binary],
                             work, name)
               for name, binary in programs.items()}
    for program in running.values():
        program.wait_for_window()
    time.sleep(IDLE_SETTLE_SECONDS)
    began = time.time()
    time.sleep(IDLE_SECONDS)
    ended = time.time()
    for name, program in running.items():
        program.stop()
        returns = []
        for line in traces[name].read_text().splitlines():
            match = re.match(r"\d+\s+(\d+\.\d+) (.*)$", line)
            if not match or "unfinished" in match.group(2):
                continue
            if began <= float(match.group(1)) < ended:
                returns.append(float(match.group(1)))
        returns.sort()
        wake_ups = sum(1 for i, moment in enumerate(returns)
                       if i == 0 or moment - returns[i - 1] > WAKE_UP_GAP_S)
        result[name]["poll_returns_per_s"] = len(returns) / IDLE_SECONDS
        result[name]["wake_ups_per_s"] = wake_ups / IDLE_SECONDS
    return result


def ratio(ours, floor):
    return ours / floor if floor else float("nan")


class Table:
    """The rows of the table: each figure with its floor from the same run,
    their ratio, the spread of the figure's repeats and its goal."""

    def __init__(self):
        self.rows = []

    def add(self, figure, ours, floor, unit, goal=None, spread_of=None, fill=None,
            stock=None, ratios=None, guard=False):
        """ours, spread_of: a figure or a spread (median, min, max), None when
        it could not be measured; goal: the name of its goal in GOALS, if any;
        fill: the fill's figure, for paints;
        stock: the stock widgets' figure for the same paint. ratios: a
        (median, min, max) spread of the ratios to the floor, to the fill and
        to the stock widgets taken within each repetition, which then stand
        for the ratios of the medians; guard: the ratio is compared with the
        baseline."""
        if isinstance(ours, dict):
            spread_of, ours = ours, ours["median"]
        if isinstance(floor, dict):
            floor = floor["median"]
        ratios = ratios or {}
        goal, limit = (GOALS[goal].get("ratio"), GOALS[goal].get("limit")) if goal else (None, None)
        known = ours is not None and (floor is not None or goal is None)
        r = ratio(ours, floor) if known and floor is not None else None
        if known and ratios.get("floor"):
            r = ratios["floor"]["median"]
        goal_text = " ".join(filter(None, [f"<={goal:g}x" if goal is not None else "",
                                           f"<={limit:g}" if limit is not None else ""]))
        met = None
        if goal_text and known:
            met = (goal is None or r <= goal) and (limit is None or ours <= limit)

        def within(key, other):
            if not known or other is None:
                return None
            return ratios[key]["median"] if ratios.get(key) else ratio(ours, other)

        self.rows.append({
            "figure": figure, "ours": ours, "floor": floor, "unit": unit, "ratio": r,
            "ratio_spread": [ratios["floor"]["min"], ratios["floor"]["max"]]
            if known and ratios.get("floor") else None,
            "ratio_to_fill": within("fill", fill),
            "ratio_to_stock": within("stock", stock),
            "ratio_to_stock_spread": [ratios["stock"]["min"], ratios["stock"]["max"]]
            if known and ratios.get("stock") else None,
            "spread": None if spread_of is None or ours is None else
            [spread_of["min"], spread_of["max"]],
            "goal": goal_text, "guard": guard and r is not None,
            "met": "n/a" if goal_text and not known else
            ("" if met is None else ("yes" if met else "no"))})


def startup_rows(rows, results):
    ins = results.get("instructions")
    if ins:
        def phase(name, key):
            figures = ins[name]
            return scaled(figures["phases"][key], 1e-6) if figures["settled"] else None
        rows.add("instructions to the first dialog (floor: a lone dialog)",
                 phase("ours", "first_dialog"), phase("floor_dialog", "first_dialog"), "M",
                 "instructions to the first dialog")
        rows.add("instructions, last dialog to first question painted",
                 phase("ours", "after_dialogs"), phase("floor_widgets", "after_dialogs"), "M",
                 "instructions after the dialogs")
        rows.add("instructions to the first question painted",
                 phase("ours", "window"), phase("floor_widgets", "window"), "M")
    wall = results.get("wall")
    if not wall:
        return
    main = wall[MAIN_SIZE]

    def starts(figures, key):
        return figures.get("starts", {}).get(key)

    rows.add("wall time to the first dialog (floor: a lone dialog)",
             scaled(main["ours"]["first_dialog_s"], 1e3),
             scaled(main["floor_dialog"]["first_dialog_s"], 1e3), "ms",
             "wall time to the first dialog",
             ratios={"floor": within_runs(starts(main["ours"], "first_dialog"),
                                          starts(main["floor_dialog"], "first_dialog"))})
    rows.add("peak RSS at the first dialog (floor: a lone dialog)",
             main["ours"]["first_dialog_rss_mib"], main["floor_dialog"]["first_dialog_rss_mib"],
             "MiB", "peak RSS at the first dialog",
             ratios={"floor": within_runs(starts(main["ours"], "dialog_rss"),
                                          starts(main["floor_dialog"], "dialog_rss"))})
    for size, figures in wall.items():
        ours, floor = figures["ours"], figures["floor_widgets"]
        rows.add(f"wall, last dialog to first question painted {size}",
                 scaled(ours["after_dialogs_s"], 1e3), scaled(floor["after_dialogs_s"], 1e3),
                 "ms", "wall time after the dialogs",
                 ratios={"floor": within_runs(starts(ours, "after_dialogs"),
                                              starts(floor, "after_dialogs"))})
        rows.add(f"peak RSS at the first question {size}", ours["window_rss_mib"],
                 floor["window_rss_mib"], "MiB", "peak RSS at the first question",
                 ratios={"floor": within_runs(starts(ours, "window_rss"),
                                              starts(floor, "window_rss"))}, guard=True)


def scaled(figures, factor):
    return {key: value * factor for key, value in figures.items()}


def record_rows(rows, results):
    # The floor is the same start with a normal record: the ratio is what
    # the odd file costs.
    records = results.get("records")
    if not records:
        return
    floor = records["normal"]
    for case, label in (("eq_txt_50_mb", "eq.txt of 50 MB"),
                        ("eq_txt_dev_zero", "eq.txt->/dev/zero")):
        rows.add(f"wall, dialogs to 1st question, {label}",
                 scaled(records[case]["after_startup_dialogs_s"], 1e3),
                 scaled(floor["after_startup_dialogs_s"], 1e3), "ms",
                 "wall time with an odd record",
                 ratios={"floor": within_runs(records[case].get("after_startup_dialogs"),
                                              floor.get("after_startup_dialogs"))})
        rows.add(f"peak RSS at the first question, {label}", records[case]["window_rss_mib"],
                 floor["window_rss_mib"], "MiB", "peak RSS with an odd record",
                 ratios={"floor": within_runs(records[case].get("window_rss"),
                                              floor.get("window_rss"))})


def memory_rows(rows, results):
    games = results.get("memory")
    if not games:
        return
    for size, figures in games.items():
        ours, floor = figures["ours"], figures["floor_widgets"]
        rows.add(f"peak RSS after {results['questions']} questions {size}",
                 ours["played_rss_mib"], floor["played_rss_mib"], "MiB",
                 "peak RSS after a long game",
                 ratios={"floor": within_runs(ours.get("played_rss"), floor.get("played_rss"))},
                 guard=True)
        # The floor is the game's own peak at its first question; each long
        # game is divided by the start taken just before it.
        rows.add(f"peak RSS after {results['questions']} answers over the first question {size}",
                 ours["played_rss_mib"], ours["first_question_rss_mib"], "MiB",
                 "peak RSS growth over a long game",
                 ratios={"floor": within_runs(ours.get("played_rss"),
                                              ours.get("first_question_rss"))}, guard=True)


def window_rows(rows, results):
    bench = results.get("window")
    if not bench:
        return
    repetitions = bench["repetitions"]
    # The mix of right and wrong answers the game was played with, as the
    # benchmark reports it (answermix.h).
    answers, wrong_answers = bench["answer_mix"]
    wrong_share = wrong_answers / answers
    mix = f"{answers - wrong_answers}:{wrong_answers}"

    def per_repetition(family, size, counter):
        """The counter in each repetition, None where it is missing."""
        found = repetitions.get(family, {}).get(size)
        if not found or any(counter not in r for r in found):
            return None
        return [r[counter] for r in found]

    def of_kinds(family, size, prefix, right, wrong, stage):
        """A paint in each repetition: of one kind, or of right and wrong mixed."""
        right_figures = per_repetition(family, size, f"{prefix}{right}_{stage}_us")
        if wrong is None or right_figures is None:
            return right_figures
        wrong_figures = per_repetition(family, size, f"{prefix}{wrong}_{stage}_us")
        if wrong_figures is None:
            return None
        return [(1 - wrong_share) * r + wrong_share * w
                for r, w in zip(right_figures, wrong_figures)]

    # The paints compared: label, family, the right kind, the wrong kind (to
    # mix with), stage and goal.
    paints = []
    for action, right, wrong in (("Enter to verdict", "verdict_right", "verdict_wrong"),
                                 ("Enter to next question", "question_after_right",
                                  "question_after_wrong")):
        after = "" if action == "Enter to verdict" else "after "
        answer = "paint of an answer or a question"
        paints += [(f"{action}, {after}right, painted", "play", right, None, "painted", answer),
                   (f"{action}, {after}wrong, painted", "play", wrong, None, "painted", answer),
                   (f"{action}, mix {mix}, painted", "play", right, wrong, "painted", answer),
                   (f"{action}, mix {mix}, total", "play", right, wrong, "total", None)]
    anew = "paint of the window laid out anew"
    paints += [("maximize from 792x554, painted", "maximize", "resize", None, "painted", anew),
               ("resize of the maximized window, painted", "resizeMaximized", "resize", None,
                "painted", anew)]

    def median_spread(values):
        return None if values is None else spread(values)

    def divided(values, by):
        if values is None or by is None:
            return None
        return median_spread([v / b for v, b in zip(values, by)])

    for size, _, _ in SIZES:
        goal = size in GOAL_SIZES
        # The floors repainted beside the game's actions, and beside the stock
        # widgets'.
        floors = {}
        for family in ("play", "maximize", "resizeMaximized", "keystroke", "tick"):
            for program in ("", "stock_"):
                floors[program + family] = (
                    per_repetition(family, size, f"{program}fill_painted_us"),
                    per_repetition(family, size, f"{program}composition_painted_us"))
        fill, composed = floors["play"]
        rows.add(f"composition floor {size} (floor: one fill)", median_spread(composed),
                 median_spread(fill), "us", ratios={"floor": divided(composed, fill)})
        for label, family, right, wrong, stage, _ in paints:
            fill, composed = floors["stock_" + family]
            stock = of_kinds(family, size, "stock_", right, wrong, stage)
            rows.add(f"stock widgets, {label.removeprefix('Enter to ')} {size}",
                     median_spread(stock), median_spread(composed), "us",
                     fill=median_spread(fill),
                     ratios={"floor": divided(stock, composed), "fill": divided(stock, fill)})
        for label, family, right, wrong, stage, goal_name in paints:
            fill, composed = floors[family]
            ours = of_kinds(family, size, "", right, wrong, stage)
            stock = of_kinds(family, size, "stock_", right, wrong, stage)
            # Each divided by the floor repainted beside it first.
            _, stock_composed = floors["stock_" + family]
            over_stock = None
            if None not in (ours, composed, stock, stock_composed):
                over_stock = median_spread([o / c / (s / sc) for o, c, s, sc
                                            in zip(ours, composed, stock, stock_composed)])
            rows.add(f"{label} {size}", median_spread(ours), median_spread(composed), "us",
                     goal_name if goal else None, fill=median_spread(fill),
                     stock=median_spread(stock),
                     ratios={"floor": divided(ours, composed), "fill": divided(ours, fill),
                             "stock": over_stock},
                     guard=stage == "painted")
        for label, family in (("key typed into the answer box, painted", "keystroke"),
                              ("one tick, painted", "tick")):
            fill, composed = floors[family]
            ours = per_repetition(family, size, f"{family}_painted_us")
            rows.add(f"{label} {size}", median_spread(ours), median_spread(composed), "us",
                     fill=median_spread(fill),
                     ratios={"floor": divided(ours, composed), "fill": divided(ours, fill)})
        rows.add(f"widgets repainted per tick {size}",
                 median_spread(per_repetition("tick", size, "widgets_painted")), None, "",
                 "widgets repainted per tick")
        rows.add(f"pixels repainted per tick {size}",
                 median_spread(per_repetition("tick", size, "pixels_painted")), None, "px")
    background = bench["background"]
    rows.add("background bands alone 1920x1080 (image, no widgets; floor: one fill)",
             background.get("bandsFilled", {}).get("time_us"),
             background.get("plainFill", {}).get("time_us"), "us")


def idle_rows(rows, results):
    idle_figures = results.get("idle")
    if not idle_figures:
        return
    rows.add("idle CPU per tick", idle_figures["ours"]["cpu_ms_per_s"],
             idle_figures["floor"]["cpu_ms_per_s"], "ms", "idle CPU")
    rows.add("idle poll returns per tick", idle_figures["ours"]["poll_returns_per_s"],
             idle_figures["floor"]["poll_returns_per_s"], "", "idle poll returns")
    rows.add("idle wake-ups per tick (returns 20 ms apart)",
             idle_figures["ours"]["wake_ups_per_s"], idle_figures["floor"]["wake_ups_per_s"], "",
             "idle wake-ups")


def table(results):
    rows = Table()
    startup_rows(rows, results)
    record_rows(rows, results)
    memory_rows(rows, results)
    window_rows(rows, results)
    idle_rows(rows, results)
    return rows.rows


def figure_text(value):
    if value is None:
        return ""
    if abs(value) >= 100:
        return f"{value:,.0f}"
    return f"{value:.3g}"


def print_table(rows, machine):
    print(f"\nMetrolle benchmarks on {machine}")
    header = (f"{'figure':<70} {'ours':>11} {'spread':>15} {'floor':>8} {'ratio':>6} "
              f"{'spread':>11} {'x fill':>6} {'x stock':>7} {'spread':>11} {'goal':>7} "
              f"{'met':>4} {'guard':>5}")
    print(header)
    print("-" * len(header))
    for row in rows:
        ours = "no figure" if row["ours"] is None else \
            f"{figure_text(row['ours'])} {row['unit']}".strip()
        r = "" if row["ratio"] is None else f"{row['ratio']:.2f}"
        ratio_spread = "" if row["ratio_spread"] is None else \
            f"{row['ratio_spread'][0]:.2f}-{row['ratio_spread'][1]:.2f}"
        fill = "" if row["ratio_to_fill"] is None else f"{row['ratio_to_fill']:.2f}"
        stock = "" if row["ratio_to_stock"] is None else f"{row['ratio_to_stock']:.2f}"
        stock_spread = "" if row["ratio_to_stock_spread"] is None else \
            f"{row['ratio_to_stock_spread'][0]:.2f}-{row['ratio_to_stock_spread'][1]:.2f}"
        spread_text = "" if row["spread"] is None else \
            f"{figure_text(row['spread'][0])}-{figure_text(row['spread'][1])}"
        print(f"{row['figure']:<70} {ours:>11} {spread_text:>15} {figure_text(row['floor']):>8} "
              f"{r:>6} {ratio_spread:>11} {fill:>6} {stock:>7} {stock_spread:>11} "
              f"{row['goal']:>7} {row['met']:>4} {'yes' if row['guard'] else '':>5}")


def guards(rows):
    """The guarded ratios of a run, by figure: median and spread. A paint is
    guarded by its ratio to the stock widgets making the same change: load
    moves the two alike, where it moves the composition floor, a fill of
    memory more than a paint of widgets, by up to a quarter (two loaded runs
    read 2.46 and 1.98 floors for the same new question at 1920x1080, 0.55 and
    0.59 stock widgets)."""
    found = {}
    for row in rows:
        if not row["guard"]:
            continue
        if row["ratio_to_stock_spread"]:
            found[f"{row['figure']}, x stock"] = {"ratio": row["ratio_to_stock"],
                                                  "spread": row["ratio_to_stock_spread"]}
        else:
            found[row["figure"]] = {"ratio": row["ratio"],
                                    "spread": row["ratio_spread"] or [row["ratio"], row["ratio"]]}
    return found


def risen(rows, baseline):
    """The guards of this run whose ratio rose above the baseline's by more
    than the baseline's spread (its most less its least), with both figures."""
    found = []
    for figure, now in guards(rows).items():
        before = baseline.get(figure)
        if before is None:
            continue
        width = before["spread"][1] - before["spread"][0]
        if now["ratio"] - before["ratio"] > width:
            found.append((figure, before, now))
    return found


def check_baseline(rows, new_baseline):
    """Compares the guards with the baseline kept in the repository, or
    writes this run's as the new baseline. Prints only: a benchmark never
    fails."""
    if new_baseline:
        BASELINE.write_text(json.dumps(guards(rows), indent=2, sort_keys=True) + "\n")
        print(f"\nNew baseline of {len(guards(rows))} guards written to {BASELINE}")
        return
    if not BASELINE.exists():
        print(f"\nNo baseline at {BASELINE}: nothing to compare the guards with")
        return
    baseline = json.loads(BASELINE.read_text())
    compared = [figure for figure in guards(rows) if figure in baseline]
    found = risen(rows, baseline)
    print(f"\nGuards against the baseline: {len(compared)} compared, {len(found)} rose by more "
          "than their spread")
    for figure, before, now in found:
        print(f"  rose: {figure}: {before['ratio']:.2f} "
              f"({before['spread'][0]:.2f}-{before['spread'][1]:.2f}) -> {now['ratio']:.2f} "
              f"({now['spread'][0]:.2f}-{now['spread'][1]:.2f})")


def machine_description():
    model = ""
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    return f"{model}, {os.cpu_count()} CPUs, {platform.system()} {platform.release()}"


def main():
    arguments = sys.argv[1:]
    new_baseline = "--new-baseline" in arguments
    arguments = [a for a in arguments if a != "--new-baseline"]
    if len(arguments) != 1:
        sys.exit("usage: run.py BUILD_DIR [--new-baseline]")
    build = Path(arguments[0]).resolve()
    bench = build / "bench"
    began = time.monotonic()
    results = {"machine": machine_description(), "runs": RUNS,
               "callgrind_runs": CALLGRIND_RUNS, "idle_seconds": IDLE_SECONDS,
               "groups": ONLY or list(GROUPS),
               "questions": QUESTIONS}
    with tempfile.TemporaryDirectory(prefix="metrolle-bench-") as folder:
        work = Path(folder)
        if measured("startup"):
            results["wall"] = startup(build, work)
            results["instructions"] = startup_instructions(build, work)
        if measured("memory"):
            results["memory"] = long_games(build, work)
        if measured("records") or measured("idle"):
            with Display(work) as display:
                if measured("records"):
                    print("Startup with odd record files: wall time and memory over", RUNS,
                          "starts each", flush=True)
                    results["records"] = odd_records(display, str(bench / "startup_probe"), work)
                if measured("idle"):
                    print(f"Idle: {IDLE_SECONDS:.0f} s of a running game, twice", flush=True)
                    results["idle"] = idle(display, build, work)
        if measured("window"):
            results["window"] = google_benchmarks(build)
    results["seconds"] = time.monotonic() - began
    write_results(build, results)
    check_baseline(results["table"], new_baseline)


def write_results(build, results):
    results["table"] = table(results)
    print_table(results["table"], results["machine"])
    out = build / "bench-results.json"
    out.write_text(json.dumps(results, indent=2))
    print(f"\nWritten to {out} after {results['seconds']:.0f} s")


if __name__ == "__main__":
    main()
