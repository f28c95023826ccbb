#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""Measures the game against the floor Qt itself sets on the same machine in the
same run, prints one table and writes it as JSON. Usage: run.py BUILD_DIR.

Figures never fail: a goal missed shows as "no" in the table.
Environment: METROLLE_BENCH_RUNS (repeated starts, default 15),
METROLLE_BENCH_CALLGRIND_RUNS (repeated counts under callgrind, default 3) and
METROLLE_BENCH_IDLE_SECONDS (length of the idle measurement, default 60);
METROLLE_BENCH_ONLY=records measures only the starts with odd record files.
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
IDLE_SECONDS = float(os.environ.get("METROLLE_BENCH_IDLE_SECONDS", "60"))
# The cursor stops blinking after ten seconds without typing; the idle
# measurement starts once it has.
IDLE_SETTLE_SECONDS = 12.0
# Poll returns closer together than this are one wake-up.
WAKE_UP_GAP_S = 0.02
ONLY = os.environ.get("METROLLE_BENCH_ONLY", "")


class Display:
    """The private desktop the starts and the idle game run on, as on a pupil's
    desktop, with the game's record kept in the benchmark's own folder."""

    def __init__(self, work):
        self.work = work
        self.desktop = None

    def __enter__(self):
        self.desktop = PrivateDisplay("1920x1080x24")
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


def start_once(display, binary, stop, data_home=None):
    """One start up to the given mark: marks relative to the spawn (seconds) and
    the peak resident set (MiB). data_home: where the game keeps its record, if
    not the display's own folder."""
    env = dict(display.env, METROLLE_PROBE_STOP=stop)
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
    return marks, usage.ru_maxrss / 1024


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def wall_and_memory(display, binary):
    """Repeated starts: wall time to the first dialog, from the last dialog to the
    window painted, to the window painted; peak RSS at the first dialog."""
    start_once(display, binary, "window")  # warms the font cache and the page cache
    first_dialog, after_dialogs, window, rss = [], [], [], []
    for _ in range(RUNS):
        marks, _ = start_once(display, binary, "window")
        window.append(marks["window-painted"])
        if "dialog-shown-1" in marks:
            first_dialog.append(marks["dialog-shown-1"])
            after_dialogs.append(marks["window-painted"] - marks[last_dialog_closed(marks)])
        _, peak = start_once(display, binary, "dialog")
        rss.append(peak)
    result = {"window_s": spread(window)}
    if first_dialog:
        result["first_dialog_s"] = spread(first_dialog)
        result["after_dialogs_s"] = spread(after_dialogs)
        result["first_dialog_rss_mib"] = spread(rss)
    else:
        result["window_rss_mib"] = spread(rss)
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
        result[case] = {
            "dialogs": expected,
            "after_startup_dialogs_s": spread([
                marks["window-painted"] - marks[f"dialog-closed-{dialogs}"]
                for marks, _ in starts]),
            "after_last_dialog_s": spread([
                marks["window-painted"] - marks[last_dialog_closed(marks)]
                for marks, _ in starts]),
            "window_rss_mib": spread([peak for _, peak in starts]),
        }
    return result


def instructions_once(display, binary, work, run):
    """Instructions from process start to each mark, counted by callgrind with
    the address space laid out the same way each time."""
    out = work / f"{Path(binary).name}-{run}.callgrind"
    env = dict(display.env, METROLLE_PROBE_STOP="window")
    subprocess.run(["setarch", platform.machine(), "-R", "valgrind", "--tool=callgrind",
                    "--callgrind-out-file=" + str(out), binary], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    parts = []
    for dump in work.glob(out.name + ".*"):
        text = dump.read_text(errors="replace")
        trigger = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
        totals = re.search(r"^totals: (\d+)", text, re.M)
        if trigger and totals:
            parts.append((int(dump.suffix[1:]), trigger.group(1), int(totals.group(1))))
    counted, total = {}, 0
    for _, name, count in sorted(parts):
        total += count
        counted[name] = total
    result = {"window": counted["window-painted"]}
    if "dialog-shown-1" in counted:
        result["first_dialog"] = counted["dialog-shown-1"]
        result["after_dialogs"] = counted["window-painted"] - counted[last_dialog_closed(counted)]
    return result


def instructions(display, binary, work):
    """Repeated counts: now and then a start counts several times the usual
    (seen on a loaded machine, before the first dialog, in the floor too).
    Such work only ever adds, so each figure is the least of the repeats, with
    their spread beside it."""
    runs = [instructions_once(display, binary, work, run) for run in range(CALLGRIND_RUNS)]
    return {phase: spread([run[phase] for run in runs]) for phase in runs[0]}


def google_benchmarks(build):
    """The Google Benchmark figures (medians of five), in microseconds."""
    figures = {}
    for program in ("bench_window", "bench_background"):
        out = build / "bench" / (program + ".json")
        subprocess.run([str(build / "bench" / program), "--benchmark_repetitions=5",
                        "--benchmark_report_aggregates_only=true",
                        "--benchmark_out_format=json", "--benchmark_out=" + str(out)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        for entry in json.loads(out.read_text())["benchmarks"]:
            if entry.get("aggregate_name") != "median":
                continue
            name = entry["run_name"].replace("/iterations:800", "")
            figures[name] = {"us": entry["real_time"],
                             "widgets_painted": entry.get("widgets_painted"),
                             "pixels_painted": entry.get("pixels_painted")}
    return figures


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


def table(results):
    rows = []

    def add(figure, ours, floor, unit, goal=None, limit=None, spread_of=None):
        """goal: the largest ratio to the floor; limit: the largest figure;
        spread_of: the repeats' spread of ours, in its unit."""
        r = ratio(ours, floor) if floor is not None else None
        if goal is not None and limit is not None:
            goal_text = f"{goal:g}x, <{limit:g}"
            met = r is not None and r <= goal and ours < limit
        elif goal is not None:
            goal_text, met = f"{goal:g}x", r is not None and r <= goal
        elif limit is not None:
            goal_text, met = f"<={limit:g}", ours <= limit
        else:
            goal_text, met = "", None
        rows.append({"figure": figure, "ours": ours, "floor": floor, "unit": unit,
                     "ratio": r, "goal": goal_text,
                     "spread": None if spread_of is None else
                     [spread_of["min"], spread_of["max"]],
                     "met": "" if met is None else ("yes" if met else "no")})

    def scaled(figures, factor):
        return {key: value * factor for key, value in figures.items()}

    def record_rows():
        # The floor is the same start with a normal record: the ratio is what
        # the odd file costs.
        records = results["records"]
        floor = records["normal"]
        for case, label in (("eq_txt_50_mb", "eq.txt of 50 MB"),
                            ("eq_txt_dev_zero", "eq.txt->/dev/zero")):
            add(f"wall time, dialogs to 1st question, {label}",
                records[case]["after_startup_dialogs_s"]["median"] * 1e3,
                floor["after_startup_dialogs_s"]["median"] * 1e3, "ms", 1.1,
                spread_of=scaled(records[case]["after_startup_dialogs_s"], 1e3))
            add(f"peak RSS at the first question, {label}",
                records[case]["window_rss_mib"]["median"], floor["window_rss_mib"]["median"],
                "MiB", 1.05, spread_of=records[case]["window_rss_mib"])

    if "wall" not in results:
        record_rows()
        return rows
    ins, wall = results["instructions"], results["wall"]
    ours_ins, floor_ins = ins["ours"], ins["floor_dialog"]
    add("instructions to the first dialog", ours_ins["first_dialog"]["min"] / 1e6,
        floor_ins["first_dialog"]["min"] / 1e6, "M", 1.3,
        spread_of=scaled(ours_ins["first_dialog"], 1e-6))
    # The same phase in both: the last dialog closed to the window painted.
    add("instructions, last dialog to first question painted",
        ours_ins["after_dialogs"]["min"] / 1e6, floor_ins["after_dialogs"]["min"] / 1e6,
        "M", 1.5, spread_of=scaled(ours_ins["after_dialogs"], 1e-6))
    add("instructions to the first question painted", ours_ins["window"]["min"] / 1e6,
        floor_ins["window"]["min"] / 1e6, "M", spread_of=scaled(ours_ins["window"], 1e-6))
    ours_wall, floor_wall = wall["ours"], wall["floor_dialog"]
    add("wall time to the first dialog", ours_wall["first_dialog_s"]["median"] * 1e3,
        floor_wall["first_dialog_s"]["median"] * 1e3, "ms", 1.3,
        spread_of=scaled(ours_wall["first_dialog_s"], 1e3))
    add("wall time, last dialog to first question painted",
        ours_wall["after_dialogs_s"]["median"] * 1e3,
        floor_wall["after_dialogs_s"]["median"] * 1e3, "ms", 1.5,
        spread_of=scaled(ours_wall["after_dialogs_s"], 1e3))
    add("peak RSS at the first dialog", ours_wall["first_dialog_rss_mib"]["median"],
        floor_wall["first_dialog_rss_mib"]["median"], "MiB", 1.3,
        spread_of=ours_wall["first_dialog_rss_mib"])
    record_rows()
    bench = results["window"]
    # Goals by size: new question (ratio, and a limit in microseconds), expose.
    goals = {"792/554": (None, None, None), "1920/1080": (3, None, 2),
             "3840/2160": (1.5, 16700, 1.3)}
    for size, (question_goal, question_limit, expose_goal) in goals.items():
        label = size.replace("/", "x")
        add(f"new question {label}", bench[f"newQuestion/{size}"]["us"],
            bench[f"floorFill/{size}"]["us"], "us", question_goal, question_limit)
        add(f"full repaint (expose) {label}", bench[f"expose/{size}"]["us"],
            bench[f"floorExpose/{size}"]["us"], "us", expose_goal)
        add(f"answer, Enter to verdict {label}", bench[f"answer/{size}"]["us"],
            bench[f"floorFill/{size}"]["us"], "us")
        add(f"one tick {label}", bench[f"tick/{size}"]["us"], None, "us")
        add(f"pixels repainted per tick {label}", bench[f"tick/{size}"]["pixels_painted"],
            None, "px")
        add(f"widgets repainted per tick {label}", bench[f"tick/{size}"]["widgets_painted"],
            None, "", limit=2)
    add("background bands alone 1920x1080 (image, no widgets)", bench["bandsFilled"]["us"],
        bench["plainFill"]["us"], "us")
    idle_figures = results["idle"]
    add("idle CPU per tick", idle_figures["ours"]["cpu_ms_per_s"],
        idle_figures["floor"]["cpu_ms_per_s"], "ms", limit=1.6)
    add("idle poll returns per tick", idle_figures["ours"]["poll_returns_per_s"],
        idle_figures["floor"]["poll_returns_per_s"], "", limit=8)
    # One wake-up a second is the tick itself: nothing in between.
    add("idle wake-ups per tick (returns 20 ms apart)", idle_figures["ours"]["wake_ups_per_s"],
        idle_figures["floor"]["wake_ups_per_s"], "", limit=1.05)
    return rows


def figure_text(value):
    if value is None:
        return ""
    if abs(value) >= 100:
        return f"{value:,.0f}"
    return f"{value:.3g}"


def print_table(rows, machine):
    print(f"\nMetrolle benchmarks on {machine}")
    header = (f"{'figure':<54} {'ours':>10} {'spread':>15} {'floor':>8} {'ratio':>6} "
              f"{'goal':>10} {'met':>4}")
    print(header)
    print("-" * len(header))
    for row in rows:
        floor = figure_text(row["floor"])
        r = "" if row["ratio"] is None else f"{row['ratio']:.2f}"
        ours = f"{figure_text(row['ours'])} {row['unit']}".strip()
        spread_text = "" if row["spread"] is None else \
            f"{figure_text(row['spread'][0])}-{figure_text(row['spread'][1])}"
        print(f"{row['figure']:<54} {ours:>10} {spread_text:>15} {floor:>8} {r:>6} "
              f"{row['goal']:>10} {row['met']:>4}")


def machine_description():
    model = ""
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    return f"{model}, {os.cpu_count()} CPUs, {platform.system()} {platform.release()}"


def main():
    build = Path(sys.argv[1]).resolve()
    bench = build / "bench"
    results = {"machine": machine_description(), "runs": RUNS,
               "callgrind_runs": CALLGRIND_RUNS, "idle_seconds": IDLE_SECONDS}
    with tempfile.TemporaryDirectory(prefix="metrolle-bench-") as folder:
        work = Path(folder)
        with Display(work) as display:
            if ONLY != "records":
                programs = {"ours": bench / "startup_probe",
                            "floor_dialog": bench / "floor_dialog"}
                print("Startup: wall time and memory over", RUNS, "starts each", flush=True)
                results["wall"] = {name: wall_and_memory(display, str(binary))
                                   for name, binary in programs.items()}
            print("Startup with odd record files: wall time and memory over", RUNS,
                  "starts each", flush=True)
            results["records"] = odd_records(display, str(bench / "startup_probe"), work)
            if ONLY != "records":
                print("Startup: instructions under callgrind,", CALLGRIND_RUNS, "counts each",
                      flush=True)
                results["instructions"] = {name: instructions(display, str(binary), work)
                                           for name, binary in programs.items()}
                print("Window: Google Benchmark on the offscreen platform", flush=True)
                results["window"] = google_benchmarks(build)
                print(f"Idle: {IDLE_SECONDS:.0f} s of a running game, twice", flush=True)
                results["idle"] = idle(display, build, work)
    write_results(build, results)


def write_results(build, results):
    results["table"] = table(results)
    print_table(results["table"], results["machine"])
    out = build / "bench-results.json"
    out.write_text(json.dumps(results, indent=2))
    print(f"\nWritten to {out}")


if __name__ == "__main__":
    main()
