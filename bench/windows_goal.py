#!/usr/bin/env python3
"""The Windows build's copy speed as a user meets it: kelvane.exe under Wine,
started with the source and the destination on its command line, its
settings dialog confirmed with Enter (xdotool, as scripts/acceptance drives
it; for the separator "\\" typed into its field first), timed from the start
of the command to the end of the process, against three others on the same
tree, whole commands too:

  protocol floor  bench/windows_floor.cpp with "protocol": the same walk and
                  names, each copy placed the cheapest way known under Wine,
                  and a dialog thread that receives the four synchronous
                  sends a file and paints at the screen's pace; what the
                  design itself makes any job do;
  floor           the same without the dialog: Wine's own cost of the files;
  xcopy           `wine xcopy /s /i /q /y`, the tool at hand.

They alternate, in turns, each round into a fresh destination made and
removed outside the timing, for each separator ("." flat, "\\" the tree);
each ratio is the median of the rounds' ratios. The goal: kelvane.exe at
most 1.20 of the protocol floor on both separators.

    bench/windows_goal.py [--files N] [--folders N] [--rounds N] [--separators ".\\"]
                          [--program EXE] [--compare EXE] [--folder DIR]

Default: 10,000 files of 1 KiB in 100 folders, 3 rounds (near an hour
on a busy machine; --files 2000 --folders 20 is a quick run). --compare runs
another kelvane.exe in the same turns, printed against the first, to measure
a change. Uses $DISPLAY and $WINEPREFIX when set, else its own Xvfb and the
build's prefix, as scripts/acceptance does. Prints "skip: ..." and exits 0
when Wine, xdotool, Xvfb or the Windows build is missing.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LIMIT = 1.20
# Where one folder takes every name, a small folder of temporaries and a move
# beat CopyFileA into the big folder under Wine; into a tree of small folders
# the copy straight to its name is the cheaper (docs/benchmarks-windows.md).
PLACEMENT = {".": "moved", "\\": "direct"}
# The whole job, not just the start, must fit: generous for slow machines.
RUN_TIMEOUT = 1800


def skip(reason):
    print(f"skip: windows kelvane.exe/protocol floor: {reason}")
    sys.exit(0)


def start_display():
    for n in range(200, 260):
        if Path(f"/tmp/.X{n}-lock").exists() or Path(f"/tmp/.X11-unix/X{n}").exists():
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if Path(f"/tmp/.X11-unix/X{n}").exists():
                os.environ["DISPLAY"] = f":{n}"
                return xvfb
            time.sleep(0.1)
        xvfb.kill()
        xvfb.wait()
    return None


def prepare_prefix():
    """As scripts/run-tests makes it: unmanaged windows, our fonts, a
    persistent wineserver so that no run pays its start."""
    prefix = os.environ.setdefault("WINEPREFIX", str(ROOT / "build/windows/wineprefix"))
    os.environ.setdefault("WINEDEBUG", "-all")
    os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": False}
    if not Path(prefix, "system.reg").is_file():
        steps = (["wineboot", "-i"],
                 ["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f"],
                 ["wineserver", "-w"])
        if any(subprocess.run(s, **quiet).returncode for s in steps):
            return "wineboot failed"
    if subprocess.run([str(ROOT / "scripts/wine-fonts"), prefix], **quiet).returncode != 0:
        return "scripts/wine-fonts failed"
    subprocess.run(["wineserver", "-p"], **quiet)
    subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, **quiet)
    return None


def make_tree(source, files, folders):
    data = b"k" * 1024
    per = -(-files // folders)
    for i in range(files):
        folder = source / f"folder{i // per:03d}"
        if i % per == 0:
            folder.mkdir(parents=True)
        (folder / f"file{i % per:05d}.dat").write_bytes(data)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def count_files(folder):
    return sum(1 for p in folder.rglob("*") if p.is_file())


def not_copies(folder):
    """What a flat copy leaves in the destination besides its files: a
    folder of temporaries, say."""
    return sorted(p.name for p in folder.iterdir() if not p.is_file())


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10, check=False)


def run_kelvane(program, source, destination, separator):
    """Seconds from the command to the program's exit; the settings dialog is
    confirmed as soon as it shows. The destination exists, so nothing is asked.
    Another separator replaces the field's text, which a Tab into it selects."""
    destination.mkdir()
    start = time.monotonic()
    app = subprocess.Popen(["wine", str(program), windows_path(source), windows_path(destination)],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = None
        while window is None:
            if app.poll() is not None:
                raise RuntimeError(f"kelvane.exe ended ({app.returncode}) before its settings dialog showed")
            if time.monotonic() - start > 60:
                raise RuntimeError("no settings dialog within 60 s")
            found = xdo("search", "--onlyvisible", "--pid", str(app.pid), "--name", "^Kelvane$").stdout.split()
            if found:
                window = found[0]
            else:
                time.sleep(0.02)
        keys = ["Return"] if separator == "." else ["shift+Tab", "shift+Tab", "backslash", "Return"]
        if xdo("windowfocus", "--sync", window).returncode != 0 or xdo("key", *keys).returncode != 0:
            raise RuntimeError("could not press Enter in the settings dialog")
        code = app.wait(timeout=RUN_TIMEOUT)
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
    seconds = time.monotonic() - start
    if code != 0:
        raise RuntimeError(f"kelvane.exe ended with {code}")
    return seconds


def run_floor(floor, source, destination, separator, protocol):
    destination.mkdir()
    command = ["wine", str(floor), windows_path(source), windows_path(destination), separator,
               PLACEMENT[separator]] + (["protocol"] if protocol else [])
    start = time.monotonic()
    code = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=RUN_TIMEOUT, check=False)
    seconds = time.monotonic() - start
    if code.returncode != 0:
        raise RuntimeError(f"windows_floor ended with {code.returncode}: {code.stderr.decode(errors='replace')}")
    return seconds


def run_xcopy(source, destination):
    start = time.monotonic()
    code = subprocess.run(["wine", "xcopy", "/s", "/i", "/q", "/y", windows_path(source), windows_path(destination)],
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=RUN_TIMEOUT, check=False).returncode
    seconds = time.monotonic() - start
    if code != 0:
        raise RuntimeError(f"xcopy ended with {code}")
    return seconds


def contenders_of(args, work, source, separator):
    program = work / "kelvane.exe"
    floor = work / "windows_floor.exe"
    listed = [("kelvane.exe", lambda d: run_kelvane(program, source, d, separator)),
              ("protocol floor", lambda d: run_floor(floor, source, d, separator, True)),
              ("floor", lambda d: run_floor(floor, source, d, separator, False)),
              ("xcopy", lambda d: run_xcopy(source, d))]
    if args.compare:
        listed.insert(1, ("compared", lambda d: run_kelvane(work / "compared.exe", source, d, separator)))
    return listed


def measure(args, work, source, separator):
    """The seconds of each contender's rounds on one separator."""
    contenders = contenders_of(args, work, source, separator)
    seconds = {name: [] for name, _ in contenders}
    for r in range(args.rounds):
        # Turns alternate, so that neither always runs on a warmer cache.
        for name, run in (contenders if r % 2 == 0 else contenders[::-1]):
            destination = work / "destination"
            took = run(destination)
            copied = count_files(destination)
            left = not_copies(destination) if separator == "." and name != "xcopy" else []
            shutil.rmtree(destination)
            if copied != args.files:
                raise RuntimeError(f"{name} copied {copied} of {args.files} files")
            if left:
                raise RuntimeError(f"{name} left {', '.join(left)} in the destination")
            seconds[name].append(took)
            print(f"  {separator} round {r + 1} {name:<15} {took:8.2f} s  {took * 1000 / args.files:7.2f} ms a file",
                  flush=True)
    return seconds


def report(args, separator, seconds):
    def ratio(a, b):
        return statistics.median(x / y for x, y in zip(seconds[a], seconds[b]))
    for name, taken in seconds.items():
        print(f"  {separator} median {name:<15} {statistics.median(taken):8.2f} s "
              f"{statistics.median(taken) * 1000 / args.files:7.2f} ms a file")
    for other in ("floor", "xcopy"):
        print(f"  {separator} kelvane.exe/{other:<16} {ratio('kelvane.exe', other):.3f}")
    print(f"  {separator} protocol floor/floor    {ratio('protocol floor', 'floor'):.3f}")
    if args.compare:
        print(f"  {separator} kelvane.exe/compared    {ratio('kelvane.exe', 'compared'):.3f}")
    measured = ratio("kelvane.exe", "protocol floor")
    verdict = "holds" if measured <= LIMIT else "not met"
    scenario = "windows." if separator == "." else "windows\\"
    print(f"goal: {scenario:<9} kelvane.exe/protocol floor at most {LIMIT:.2f}, measured {measured:.3f}: {verdict}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--folders", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--separators", default=".\\", help='some of "." and "\\"')
    parser.add_argument("--program", default=str(ROOT / "build/windows/app/kelvane.exe"))
    parser.add_argument("--floor", default=str(ROOT / "build/windows/bench/windows_floor.exe"))
    parser.add_argument("--compare", help="another kelvane.exe, measured in the same turns")
    parser.add_argument("--folder", default=tempfile.gettempdir(), help="where the trees are made")
    args = parser.parse_args()
    if args.files < 1 or args.folders < 1 or args.rounds < 1:
        parser.error("files, folders and rounds must be positive")
    if not args.separators or any(s not in PLACEMENT for s in args.separators):
        parser.error('separators are some of "." and "\\"')
    for command in ("wine", "wineserver", "xdotool", "Xvfb"):
        if not shutil.which(command):
            skip(f"{command} is missing (scripts/install-deps)")
    for built in (args.program, args.floor) + ((args.compare,) if args.compare else ()):
        if not Path(built).is_file():
            skip(f"no {built} (cmake --preset windows && cmake --build --preset windows)")
    xvfb = None
    if not os.environ.get("DISPLAY") or xdo("getdisplaygeometry").returncode != 0:
        xvfb = start_display()
        if xvfb is None:
            skip("could not start Xvfb")
    work = Path(tempfile.mkdtemp(prefix="kelvane-windows-goal.", dir=args.folder))
    try:
        problem = prepare_prefix()
        if problem:
            skip(problem)
        # Copies of their own, so that a build meanwhile does not change a program between rounds.
        shutil.copy(args.program, work / "kelvane.exe")
        shutil.copy(args.floor, work / "windows_floor.exe")
        if args.compare:
            shutil.copy(args.compare, work / "compared.exe")
        source = work / "source"
        make_tree(source, args.files, args.folders)
        print(f"windows: {args.files} files of 1 KiB in {args.folders} folders, {args.rounds} rounds, "
              f"whole commands under Wine")
        measured = [(separator, measure(args, work, source, separator)) for separator in args.separators]
        for separator, seconds in measured:
            report(args, separator, seconds)
        return 0
    except (RuntimeError, subprocess.TimeoutExpired) as failure:
        print(f"windows_goal: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
