#!/usr/bin/env python3
"""The copy job watched from outside: the real job (job_runner) on real trees.

Before a job every file of the scratch area is recorded with a hash of its
bytes; afterwards the invariant must hold:

  - every original file of the job is still at its source path, or its bytes
    are at its target or at a numbered name beside it ("stem (2).ext");
  - every file in the scratch area is one that was there before, unchanged,
    or a whole copy of an original under that original's target or numbered
    name: no partial file under a final name, no temporary, nothing else;
  - every folder and link that was there is still there, and no other
    entries appeared but the folders that hold targets.

A job that ran to its end must also have copied every file it could reach
and, when deleting, removed those sources.

Groups, one ctest entry each:
  trees  a table of trees: links and mounts to the source, mount points and
         links in it, loops, an unreadable folder, a path past 4,096 bytes,
         folders named "*", stale temporaries, both separators
  kill   SIGKILL at a random moment of a move (and of a copy), then the same
         job again to its end; KELVANE_KILL_SEED replays a run
  order  the order of the job's system calls under strace, and sources
         changed while strace holds up the job's flush
  limits a file-size limit below one file, a file system that runs full
  hands  other programs acting in the folders while strace holds the job
         up: a copy replaced before its flush, the destination swapped for
         the source, a save over a source before its deletion; a re-run
         after an unfinished move, a separator that climbs out, a
         read-only file under a target's name

Each group writes a JUnit report (--report); sum-results adds it up.
"""
import argparse
import hashlib
import os
import random
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import traceback

# The JUnit report's writer, shared with scripts/acceptance.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
import junit_report

# The job's own temporaries, exactly: the native copy's and the Windows
# build's, each with the process id and a number in hex, and the Windows
# build's folder of them in the destination, with the process id. Any other
# name that only looks like one is a user's file.
TEMPORARY = re.compile(r"^(\.~copy-[0-9a-f]+-[0-9a-f]+|~kelvane-[0-9a-f]+(-[0-9a-f]+)?\.tmp)$")
# No process has this id: natively it is above the kernel's limit, and
# Windows ids stay far below it.
NO_PROCESS = 0x7ffffff0
NOBODY = 65534


class Skip(Exception):
    """The case cannot run here; the message says why."""


class Failed(Exception):
    pass


# ---------------------------------------------------------------- snapshots

class Entry:
    __slots__ = ("kind", "digest", "link")

    def __init__(self, kind, digest=None, link=None):
        self.kind, self.digest, self.link = kind, digest, link

    def __eq__(self, other):
        if not isinstance(other, Entry):
            return NotImplemented
        return (self.kind, self.digest, self.link) == (other.kind, other.digest, other.link)


def digest_at(dirfd, name):
    fd = os.open(name, os.O_RDONLY | os.O_NOFOLLOW, dir_fd=dirfd)
    try:
        h = hashlib.sha256()
        while True:
            block = os.read(fd, 1 << 20)
            if not block:
                return h.hexdigest()
            h.update(block)
    finally:
        os.close(fd)


def snapshot(top):
    """Every entry below top, by its path relative to top, never following a
    link; paths of any length, as each folder is opened relative to its parent."""
    entries = {}

    def visit(dirfd, rel):
        for name in sorted(os.listdir(dirfd)):
            path = f"{rel}/{name}" if rel else name
            st = os.stat(name, dir_fd=dirfd, follow_symlinks=False)
            if stat.S_ISLNK(st.st_mode):
                entries[path] = Entry("link", link=os.readlink(name, dir_fd=dirfd))
            elif stat.S_ISDIR(st.st_mode):
                entries[path] = Entry("dir")
                fd = os.open(name, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW, dir_fd=dirfd)
                try:
                    visit(fd, path)
                finally:
                    os.close(fd)
            elif stat.S_ISREG(st.st_mode):
                entries[path] = Entry("file", digest=digest_at(dirfd, name))
            else:
                entries[path] = Entry("other")

    fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
    try:
        visit(fd, "")
    finally:
        os.close(fd)
    return entries


# ------------------------------------------------------------- target names

def numbered(path, number):
    """TargetNames::numbered: " (n)" before the last dot of the final name,
    or at its end when it has no dot past its first character."""
    name_start = path.rfind("/") + 1
    dot = path.rfind(".")
    at = dot if dot > name_start else len(path)
    return f"{path[:at]} ({number}){path[at:]}"


NUMBER = re.compile(r" \((\d+)\)")


def unnumbered(path):
    """The names whose numbered form path is, and path itself."""
    bases = {path}
    for m in NUMBER.finditer(path, path.rfind("/") + 1):
        base = path[:m.start()] + path[m.end():]
        if numbered(base, int(m.group(1))) == path:
            bases.add(base)
    return bases


class Original:
    """One file the job lists: its path as the job names it (backslashes
    below the source), where it is in the scratch area, where the link that
    names it points (a file link), and the bytes a copy must have."""

    def __init__(self, relative, path, digest, link_target=None):
        self.relative, self.path, self.digest, self.link_target = relative, path, digest, link_target


class Job:
    """A job on a tree in the scratch area: what to pass, and where the copies
    land in the scratch area (the destination's physical folder)."""

    def __init__(self, top, source, destination, landing, separator=".", delete=False, mask="*"):
        self.top, self.source, self.destination = top, source, destination
        self.landing, self.separator, self.delete, self.mask = landing, separator, delete, mask
        self.source_rel = os.path.relpath(os.path.realpath(source), os.path.realpath(top))

    def target(self, relative):
        sep = "/" if ("/" in self.separator or "\\" in self.separator) else self.separator
        return f"{self.landing}/{relative.replace(chr(92), sep)}"


def originals_of(job, before, unreachable=()):
    """The files the job lists, as the scratch snapshot shows them: every file
    below the source, without entering folder links, and the file links with
    the bytes of what they point to. What is in unreachable (files, and
    folders with all below them) is not listed."""
    found = []
    prefix = job.source_rel + "/"
    for path, entry in before.items():
        if not path.startswith(prefix) or path in unreachable or any(path.startswith(u + "/") for u in unreachable):
            continue
        relative = path[len(prefix):].replace("/", "\\")
        if entry.kind == "file":
            found.append(Original(relative, path, entry.digest))
        elif entry.kind == "link":
            pointed = os.path.normpath(os.path.join(os.path.dirname(path), entry.link))
            if pointed in before and before[pointed].kind == "file":
                found.append(Original(relative, path, before[pointed].digest, pointed))
    return found


# ---------------------------------------------------------------- invariant

def at_source(original, after):
    entry = after.get(original.path)
    if original.link_target is None:
        return entry is not None and entry.kind == "file" and entry.digest == original.digest
    target = after.get(original.link_target)
    return entry is not None and entry.kind == "link" and target is not None and target.digest == original.digest


def copy_of(job, original, after):
    """The name where a whole copy of the original is, or None."""
    target = job.target(original.relative)
    if target == original.path:
        return None
    names = [target] + [numbered(target, n) for n in range(2, 64)]
    for name in names:
        entry = after.get(name)
        if entry is not None and entry.kind == "file" and entry.digest == original.digest:
            return name
    return None


def check_invariant(job, before, after, originals, temporaries_allowed=False):
    problems = []
    for original in originals:
        if not at_source(original, after) and copy_of(job, original, after) is None:
            problems.append(f"lost: {original.relative} (neither at {original.path} nor copied to "
                            f"{job.target(original.relative)} or a numbered name)")
    by_target = {}
    for original in originals:
        by_target.setdefault(job.target(original.relative), []).append(original)
    source_paths = {o.path for o in originals}
    holders = set()
    for name in by_target:
        parts = name.split("/")
        holders.update("/".join(parts[:i]) for i in range(1, len(parts)))
    for path, entry in after.items():
        name = path.rsplit("/", 1)[-1]
        old = before.get(path)
        if TEMPORARY.match(name):
            # One that was there before belongs to another process and may stay.
            if not temporaries_allowed and old != entry:
                problems.append(f"temporary left: {path}")
            continue
        if entry.kind == "file":
            if old is not None and old == entry:
                continue
            copies = [o for base in unnumbered(path) for o in by_target.get(base, [])]
            if any(o.digest == entry.digest for o in copies):
                continue
            if old is not None:
                problems.append(f"written over: {path}")
            elif copies:
                problems.append(f"partial or wrong file under a final name: {path}")
            else:
                problems.append(f"unexpected file: {path}")
        elif old is None and not (entry.kind == "dir" and path in holders):
            problems.append(f"unexpected {entry.kind}: {path}")
        elif old is not None and old.kind != entry.kind:
            problems.append(f"{path} was a {old.kind}, is a {entry.kind}")
    for path, old in before.items():
        stale = TEMPORARY.match(path.rsplit("/", 1)[-1])
        if path not in after and path not in source_paths and not stale:
            problems.append(f"removed though not a source: {path} ({old.kind})")
    return problems


def check_complete(job, after, originals, optional=()):
    """After a job that ran to its end: every reachable original copied, and
    its source gone when deleting, kept otherwise. Originals that are their
    own target are never copied and stay."""
    problems = []
    for original in originals:
        if original.relative in optional:
            continue
        own = job.target(original.relative) == original.path
        if not own and copy_of(job, original, after) is None:
            problems.append(f"not copied: {original.relative}")
        if own or not job.delete:
            if not at_source(original, after):
                problems.append(f"source changed or gone: {original.path}")
        elif original.path in after:
            problems.append(f"source not deleted: {original.path}")
        if original.link_target is not None and after.get(original.link_target) is None:
            problems.append(f"link target removed: {original.link_target}")
    return problems


def check_no_duplicates(job, after, originals):
    """No original's bytes under two names of the destination: its target and
    a numbered name, or two numbered names."""
    problems = []
    for original in originals:
        target = job.target(original.relative)
        names = [target] + [numbered(target, n) for n in range(2, 64)]
        holding = [n for n in names if n != original.path and after.get(n) is not None
                   and after[n].kind == "file" and after[n].digest == original.digest]
        if len(holding) > 1:
            problems.append(f"{original.relative} copied twice: {', '.join(holding)}")
    return problems


# ------------------------------------------------------------ the box's text

HEADLINE = re.compile(r"^(?:The job was cancelled after )?(\d+) of (\d+) files? (?:were )?copied"
                      r"(?: from .+ to .+?)?"
                      r"(?:, but (?:it|none of them|\d+ of them) could(?: not)? be written to disk)?"
                      r"(?:; (\d+) source files? deleted)?\.$")


def box_sections(text):
    """The account as the box shows it: its headline, and each section's
    heading with the lines below it."""
    lines = [line for line in text.splitlines() if line.strip()]
    sections = {}
    heading = None
    for line in lines[1:]:
        if line.startswith("    "):
            sections[heading].append(line[4:])
        else:
            heading = line
            sections[heading] = []
    return (lines[0] if lines else ""), sections


def section_items(sections, marker):
    return [item for heading, items in sections.items() if marker in heading for item in items]


def shown_prefix(runner, folder):
    shown = runner.folder(folder)
    return shown if shown.endswith(runner.separator) else shown + runner.separator


def box_entries(runner, job, done, originals, nothing_to_copy=()):
    """What the box says of each original: not copied, numbered (as where),
    kept (why); the headline's numbers. Lines that name no original are
    returned as strays."""
    headline, sections = box_sections(done.stderr.decode(errors="replace"))
    by_shown = {shown_prefix(runner, job.source) + o.relative.replace("\\", runner.separator): o for o in originals}
    said = {"not copied": {}, "numbered": {}, "kept": {}, "strays": []}

    def who(item, separator):
        for shown, original in by_shown.items():
            if item.startswith(shown + separator):
                return original, item[len(shown) + len(separator):]
        said["strays"].append(item)
        return None, None

    for item in section_items(sections, "could not be copied"):
        if any(item.startswith(shown_prefix(runner, job.source) + name.replace("\\", runner.separator) + ": ")
               for name in nothing_to_copy):
            continue
        original, why = who(item, ": ")
        if original:
            said["not copied"][original.relative] = why
    for item in section_items(sections, "got a numbered name"):
        original, target = who(item, " as ")
        if original:
            said["numbered"][original.relative] = target
    for item in section_items(sections, "copied but not deleted"):
        original, why = who(item, ": ")
        if original:
            said["kept"][original.relative] = why
    return headline, said


def landed(runner, job, shown_target):
    """The scratch path of a target as the box names it."""
    prefix = shown_prefix(runner, job.destination)
    if not shown_target.startswith(prefix):
        return None
    return f"{job.landing}/" + shown_target[len(prefix):].replace("\\", "/")


def check_box(runner, job, done, after, originals, complete=True, nothing_to_copy=(), excused=()):
    """What the box says against what the disk shows: a file it says was not
    copied has no copy and keeps its source; one it says got a numbered name
    is there under that name; one it says was kept is at its source. After a
    job that ran to its end, also the other way round: every numbered copy
    and every kept source of a move is in the box, and its numbers are the
    disk's. Names in nothing_to_copy are listed, but are links to nothing;
    the row itself looks at what the box says of the originals in excused."""
    headline, said = box_entries(runner, job, done, originals, nothing_to_copy)
    problems = [f"the box names a file the job did not list: {item}" for item in said["strays"]]
    for original in originals:
        r = original.relative
        if r in excused:
            continue
        copy = copy_of(job, original, after)
        own = job.target(r) == original.path
        if r in said["not copied"]:
            if copy is not None:
                problems.append(f"the box says {r} was not copied, but its copy is at {copy}")
            if not at_source(original, after):
                problems.append(f"the box says {r} was not copied, but it is gone from its source")
        if r in said["numbered"]:
            where = landed(runner, job, said["numbered"][r])
            entry = after.get(where) if where else None
            if entry is None or entry.kind != "file" or entry.digest != original.digest:
                problems.append(f"the box says {r} was copied as {said['numbered'][r]}, which does not hold its bytes")
        if r in said["kept"] and not at_source(original, after):
            problems.append(f"the box says {r} was kept, but it is not at its source")
        if not complete:
            continue
        if copy is not None and copy != job.target(r) and r not in said["numbered"]:
            problems.append(f"{r} is at the numbered name {copy}, which the box does not say")
        if (job.delete and not own and at_source(original, after) and r not in said["kept"]
                and r not in said["not copied"]):
            problems.append(f"{r} stayed at its source, which the box does not say")
    m = HEADLINE.match(headline)
    if headline and not m:
        problems.append(f"the box's headline is not one the job writes: {headline!r}")
    elif m:
        listed = len(originals) + len(nothing_to_copy)
        if int(m.group(2)) != listed:
            problems.append(f"the box says {m.group(2)} files were listed, the job had {listed}")
        gone = sum(1 for o in originals if o.path not in after)
        if job.delete and m.group(3) is not None and int(m.group(3)) != gone:
            problems.append(f"the box says {m.group(3)} sources were deleted, {gone} are gone")
    elif complete and not headline:
        for original in originals:
            if job.target(original.relative) == original.path or original.relative in excused:
                continue
            if copy_of(job, original, after) != job.target(original.relative):
                problems.append(f"the box is empty, but {original.relative} is not at its target")
            if job.delete and at_source(original, after):
                problems.append(f"the box is empty, but {original.relative} stayed at its source")
    return problems


def check_left_out(runner, job, done, names):
    """Each name Win32 cannot spell is in the box's section of left-out names,
    with the folder it is in."""
    _, sections = box_sections(done.stderr.decode(errors="replace"))
    items = section_items(sections, "could not be spelt through Windows")
    problems = []
    for name in names:
        own = name.replace("/", runner.separator)
        if not any(item.startswith(own + " in ") for item in items):
            problems.append(f"the box does not say that {name} was left out: {items}")
    return problems


# ------------------------------------------------------------------ running

class Runner:
    """job_runner: natively, or the Windows build through Wine, which is
    given the folders as Windows paths on Z:."""

    def __init__(self, path, wine=None):
        self.path, self.wine = path, wine
        # How the account writes a path: as the platform's shell takes it.
        self.separator = "\\" if wine else "/"

    def folder(self, path):
        return "Z:" + path.replace("/", "\\") if self.wine else path

    def argv(self, job):
        args = ([self.wine] if self.wine else []) + [self.path]
        if job.delete:
            args.append("--delete")
        return args + ["--mask", job.mask, "--separator", job.separator,
                       self.folder(job.source), self.folder(job.destination)]

    # Without O_TMPFILE a copy is written under a temporary name first, which
    # a kill leaves behind until the next job removes it.
    def kill_leaves_temporaries(self):
        return self.wine is not None


def environment(traced=False):
    env = dict(os.environ)
    env["KELVANE_DISPLAY"] = "headless"
    if traced:
        # The leak checker cannot work in a process that is being traced.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return env


def run_captured(argv, timeout=60, preexec=None, env=None):
    """Runs argv to its end. Its standard error goes through a file, not a
    pipe: a process it starts and leaves running (Wine's server) would hold a
    pipe open past its end."""
    with tempfile.TemporaryFile() as errors:
        done = subprocess.run(argv, env=env or environment(), stdout=subprocess.DEVNULL, stderr=errors,
                              timeout=timeout, preexec_fn=preexec)
        errors.seek(0)
        done.stderr = errors.read()
    return done


def run_job(runner, job, timeout=60, wrap=(), preexec=None, traced=False):
    started = time.monotonic()
    done = run_captured(list(wrap) + runner.argv(job), timeout, preexec, environment(traced))
    return done, time.monotonic() - started


def listed(job):
    """The scratch area before the job, and the files the job lists there."""
    before = snapshot(job.top)
    return before, originals_of(job, before)


def run_to_end(runner, job, **options):
    """Runs the job, which must exit 0: its result and the scratch area after it."""
    done, _ = run_job(runner, job, **options)
    expect_exit_zero(done)
    return done, snapshot(job.top)


def expect_exit_zero(done):
    if done.returncode != 0:
        how = (f"killed by {signal.Signals(-done.returncode).name}" if done.returncode < 0
               else f"exit {done.returncode}")
        raise Failed(f"job {how}: {done.stderr.decode(errors='replace')[-2000:]}")


def fail_on(problems, what, done=None):
    if problems:
        shown = problems[:40] + ([f"... and {len(problems) - 40} more"] if len(problems) > 40 else [])
        account = done.stderr.decode(errors="replace").strip() if done is not None else ""
        raise Failed(f"{what}:\n  " + "\n  ".join(shown) + (f"\nthe job's account:\n{account}" if account else ""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def text(name):
    return f"contents of {name}\n".encode()


def files_job(top, names, repeat=1, delete=True, landing="dst"):
    """A job from top/src, which holds the files named, each with its name's
    text `repeat` times, into the empty folder top/dst; with the snapshot
    before it and the files it lists."""
    for name in names:
        write(f"{top}/src/{name}", text(name) * repeat)
    os.mkdir(f"{top}/dst")
    job = Job(top, f"{top}/src", f"{top}/dst", landing, ".", delete)
    return (job, *listed(job))


# The source of the rows in which another program acts on m.txt or its copy
# while the job is held: files copied before it and after it.
AROUND_M = ("a.txt", "b.txt", "m.txt", "y.txt")


def mounts_allowed():
    if shutil.which("unshare") is None:
        return False
    probe = subprocess.run(["unshare", "-rm", "true"], capture_output=True)
    return probe.returncode == 0


def in_namespace(script, *args):
    """Runs the job in a new mount namespace (as root of a new user namespace)
    after the shell commands of script, which get args as $1, $2, ..."""
    return ["unshare", "-rm", "sh", "-c", script + ' && shift ' + str(len(args)) + ' && exec "$@"', "sh", *args]


# ---------------------------------------------------------- the tree table

def basic_tree(src):
    for name in ("a.txt", "b.dat", "sub/c.txt", "sub/deeper/d.txt", "sub.deeper.d.txt", "other/e",
                 "other/.hidden", "c/y.txt", "c.y.txt"):
        write(f"{src}/{name}", text(name))


class Case:
    def __init__(self, name, build, separator=".", delete=True, windows=None):
        self.name, self.build, self.separator, self.delete = name, build, separator, delete
        # Why the Windows build cannot run the row, when it cannot.
        self.windows = windows


def plain(top, case):
    basic_tree(f"{top}/src")
    os.mkdir(f"{top}/dst")
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {}


USERS_LOOK_ALIKES = ("~kelvane-notes.txt", "~kelvane-notes.tmp", ".~copy-1a2b3c", ".~copy-0123456789ab")


def stale_temporaries(top, case):
    """What a killed job may leave where it could not write unnamed: its
    temporaries, of a process that has ended, which the next job into the
    folder removes, beside the copies or in the job's folder of them (and the
    folder with them), beside files of the user's that only look like them."""
    basic_tree(f"{top}/src")
    stale = [f"dst/~kelvane-{NO_PROCESS:x}-0.tmp", f"dst/~kelvane-{NO_PROCESS:x}-1c.tmp",
             f"dst/~kelvane-{NO_PROCESS:x}.tmp/~kelvane-{NO_PROCESS:x}-3.tmp"]
    if case.separator == "/":
        stale.append(f"dst/sub/~kelvane-{NO_PROCESS:x}-2.tmp")
    for path in stale:
        write(f"{top}/{path}", b"half a copy")
    for name in USERS_LOOK_ALIKES:
        write(f"{top}/dst/{name}", text(name))
    # A folder whose name only looks like a job's keeps what is in it.
    kept = f"dst/~kelvane-0{NO_PROCESS:x}.tmp/~kelvane-{NO_PROCESS:x}-4.tmp"
    write(f"{top}/{kept}", b"the user's")
    return (Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete),
            {"untouched": [f"dst/{name}" for name in USERS_LOOK_ALIKES] + [kept],
             "removed": stale + [f"dst/~kelvane-{NO_PROCESS:x}.tmp"]})


def stale_native_temporary(top, case):
    """What the native copy leaves when it is killed while replacing a file:
    its own temporary, carrying the layer's mark (an extended attribute that
    holds its name), which the next job into the folder removes too. The same
    name without the mark is a user's file and stays."""
    basic_tree(f"{top}/src")
    stale = f"dst/.~copy-{NO_PROCESS:x}-3"
    unmarked = [f"dst/.~copy-{NO_PROCESS:x}-5", "dst/.~copy-1a2b-3"]
    for path in [stale] + unmarked:
        write(f"{top}/{path}", b"half a copy")
    try:
        os.setxattr(f"{top}/{stale}", "user.win32posix.temporary", os.path.basename(stale).encode())
    except OSError as error:
        raise Skip(f"no extended attributes here: {error}")
    return (Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete),
            {"removed": [stale], "untouched": unmarked})


def running_process_temporaries(top, case):
    """Temporaries named for a process that still runs (a sleep of the
    test's): another job's copies in progress, which a job leaves alone."""
    basic_tree(f"{top}/src")
    sleeper = subprocess.Popen(["sleep", "600"])
    names = [f"dst/.~copy-{sleeper.pid:x}-0", f"dst/~kelvane-{sleeper.pid:x}-1.tmp"]
    for name in names:
        write(f"{top}/{name}", b"a copy another job is writing")
    return (Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete),
            {"untouched": names, "process": sleeper})


def look_alikes_in_source(top, case):
    """The destination inside the source: the user's files there that look
    like temporaries are listed sources, copied like any other, and only
    deleted, if at all, once copied."""
    basic_tree(f"{top}/src")
    for name in USERS_LOOK_ALIKES:
        write(f"{top}/src/dst/{name}", text(name))
    return Job(top, f"{top}/src", f"{top}/src/dst", "src/dst", case.separator, case.delete), {}


def destination_link(top, case):
    basic_tree(f"{top}/src")
    os.symlink("src", f"{top}/dst")
    return Job(top, f"{top}/src", f"{top}/dst", "src", case.separator, case.delete), {}


def another_spelling(top, case):
    basic_tree(f"{top}/src")
    os.mkdir(f"{top}/other")
    return Job(top, f"{top}/src", f"{top}/other/../src/./", "src", case.separator, case.delete), {}


def same_link(top, case):
    basic_tree(f"{top}/src")
    os.symlink("src", f"{top}/lnk")
    job = Job(top, f"{top}/lnk", f"{top}/lnk", "src", case.separator, case.delete)
    return job, {}


def bind_mount(top, case):
    if not mounts_allowed():
        raise Skip("no mount namespace here (unshare -rm missing or refused)")
    basic_tree(f"{top}/src")
    os.mkdir(f"{top}/dst")
    job = Job(top, f"{top}/src", f"{top}/dst", "src", case.separator, case.delete)
    # The mount ends with the namespace, before the tree is looked at again.
    return job, {"wrap": in_namespace('mount --bind "$1" "$2"', f"{top}/src", f"{top}/dst")}


def mount_inside(top, case):
    """A folder of the source on which another folder is mounted: the walk
    does not go into a mount point, so what is mounted there stays."""
    if not mounts_allowed():
        raise Skip("no mount namespace here (unshare -rm missing or refused)")
    basic_tree(f"{top}/src")
    write(f"{top}/far/mounted.txt", text("mounted"))
    os.mkdir(f"{top}/src/mnt")
    os.mkdir(f"{top}/dst")
    job = Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete)
    return job, {"wrap": in_namespace('mount --bind "$1" "$2"', f"{top}/far", f"{top}/src/mnt"),
                 "untouched": ["far/mounted.txt"], "links not followed": ["src/mnt"]}


def upward_link(top, case):
    basic_tree(f"{top}/src")
    write(f"{top}/beside.txt", text("beside"))
    os.symlink("..", f"{top}/src/up")
    os.mkdir(f"{top}/dst")
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {
        "untouched": ["beside.txt"], "links not followed": ["src/up"]}


def link_loop(top, case):
    basic_tree(f"{top}/src")
    os.symlink(".", f"{top}/src/loop")
    os.symlink("../..", f"{top}/src/sub/back")
    os.mkdir(f"{top}/dst")
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {
        "links not followed": ["src/loop", "src/sub/back"]}


def file_links(top, case):
    basic_tree(f"{top}/src")
    write(f"{top}/outside.txt", text("outside"))
    write(f"{top}/far/outside2.txt", text("outside2"))
    os.symlink("../outside.txt", f"{top}/src/to-outside.txt")
    os.symlink("../../far/outside2.txt", f"{top}/src/sub/to-far.txt")
    # Nothing to copy: kept, whether deleting or not.
    os.symlink("nowhere", f"{top}/src/dangling.txt")
    if not case.delete:
        # Into the source: a move would delete its target as a source of its own.
        os.symlink("../a.txt", f"{top}/src/sub/to-a.txt")
    os.mkdir(f"{top}/dst")
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {
        "untouched": ["outside.txt", "far/outside2.txt"], "nothing to copy": ["dangling.txt"]}


def unreadable_folder(top, case):
    basic_tree(f"{top}/src")
    for name in ("m/locked/x.txt", "m/locked/y.txt", "m/n.txt", "z/after.txt"):
        write(f"{top}/src/{name}", text(name))
    os.mkdir(f"{top}/dst")
    options = {"unreachable": ["src/m/locked"], "locked": f"{top}/src/m/locked"}
    # Root searches any folder: the job runs as nobody, who owns the tree.
    preexec = as_nobody_on(top)
    if preexec is not None:
        options["preexec"] = preexec
    os.chmod(f"{top}/src/m/locked", 0)
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), options


def star_folder(top, case):
    """Folders and files whose names are wildcards to a search: POSIX names
    may hold "*" and "?", and the file system answers to them, so they are
    walked and copied like any other (no Windows name can hold them)."""
    for name in ("*/a.txt", "x*y/b.txt", "x*y/deep/c.txt", "q?/d.txt", "plain.txt", "zz/after.txt", "e?.txt"):
        write(f"{top}/src/{name}", text(name))
    os.mkdir(f"{top}/dst")
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {}


def long_path(top, case):
    """A chain of folders longer than 4,096 bytes with a file at its end, made
    relative to each parent, and files sorted before and after it."""
    basic_tree(f"{top}/src")
    write(f"{top}/src/zz-after/last.txt", text("last"))
    fd = os.open(f"{top}/src", os.O_RDONLY | os.O_DIRECTORY)
    parts = []
    for i in range(24):
        name = f"long{i:02d}" + "x" * 200
        os.mkdir(name, dir_fd=fd)
        child = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = child
        parts.append(name)
    leaf = os.open("deep.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
    os.write(leaf, text("deep"))
    os.close(leaf)
    os.close(fd)
    os.mkdir(f"{top}/dst")
    relative = "\\".join(parts + ["deep.txt"])
    assert len(f"{top}/src/" + relative) > 4096
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {"optional": [relative]}


def tool(name):
    """The program's path, looked for in the system folders too (root's tools
    are on no user's search path), or None."""
    return shutil.which(name) or shutil.which(name, path="/usr/sbin:/sbin")


def run_quietly(argv):
    done = subprocess.run(argv, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise Skip(f"{' '.join(argv)} failed: {done.stderr.decode(errors='replace').strip()[-300:]}")
    return done.stdout.decode().strip()


def fuse_destination(top, kind):
    """top/dst: a fresh 64 MiB image of a FAT-family file system, mounted
    through FUSE as a user's stick would be; the image lies beside top, so
    that the scratch area holds only the files. exfat-fuse wants a block
    device, so the image is on a loop device. Returns the unmount."""
    tools = {"exfat": ("mkfs.exfat", "mount.exfat-fuse"), "fat": ("mkfs.vfat", "fusefat")}[kind]
    missing = [name for name in tools + ("losetup", "fusermount") if tool(name) is None]
    if missing:
        raise Skip(f"no {', '.join(missing)} here (scripts/install-deps installs them)")
    if os.geteuid() != 0 or not os.path.exists("/dev/fuse"):
        raise Skip("a FUSE mount of an image needs root and /dev/fuse")
    fd, image = tempfile.mkstemp(prefix=f"{kind}-", suffix=".img", dir=os.path.dirname(top))
    os.close(fd)
    os.truncate(image, 64 << 20)
    dst = f"{top}/dst"
    os.mkdir(dst)
    loop = None
    try:
        if kind == "exfat":
            run_quietly([tool("mkfs.exfat"), image])
            loop = run_quietly([tool("losetup"), "-f", "--show", image])
            run_quietly([tool("mount.exfat-fuse"), loop, dst])
        else:
            run_quietly([tool("mkfs.vfat"), "-F", "32", image])
            run_quietly([tool("fusefat"), "-o", "rw+", image, dst])
    except BaseException:
        if loop:
            subprocess.run([tool("losetup"), "-d", loop], capture_output=True)
        os.unlink(image)
        raise

    def unmount():
        subprocess.run([tool("fusermount"), "-u", dst], capture_output=True, timeout=60)
        if loop:
            subprocess.run([tool("losetup"), "-d", loop], capture_output=True, timeout=60)
        os.unlink(image)

    return unmount


def folded_names_tree(src, separator):
    """Names that one case-blind folder holds once: d/IMG.JPG and d/img.jpg
    under every separator, and with '.' also a/IMG.JPG and A/img.jpg, which
    flatten to a.IMG.JPG and A.img.jpg. (With '/' the folders a and A would
    be one folder, which the harness, comparing paths exactly, cannot follow.)"""
    basic_tree(src)
    names = ["d/IMG.JPG", "d/img.jpg", "d/Notes.TXT", "d/notes.txt"]
    if separator == ".":
        names += ["a/IMG.JPG", "A/img.jpg"]
    for name in names:
        write(f"{src}/{name}", text(name))
    # Sources a day old: a copy that did not keep its source's time would
    # otherwise pass for it on the strength of the coarse steps such file
    # systems keep times in.
    day_ago = time.time() - 86400
    for folder, _, files in os.walk(src):
        for name in files:
            os.utime(os.path.join(folder, name), (day_ago, day_ago))


def fat_family(kind):
    def build(top, case):
        unmount = fuse_destination(top, kind)
        try:
            folded_names_tree(f"{top}/src", case.separator)
            write(f"{top}/dst/before.txt", b"a file from before the job\n")
        except BaseException:
            unmount()
            raise
        return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), \
            {"unmount": unmount, "every source goes": True}
    return build


STRAY_SECTION = "could not be told from a user's file"
STRAY_REASON = " (left by a stopped job: remove it yourself)"


def check_strays_named(runner, job, done, paths):
    """The temporaries (paths below the landing folder) that the box must name
    as left by a stopped job, and no others."""
    _, sections = box_sections(done.stderr.decode(errors="replace"))
    shown = sorted(section_items(sections, STRAY_SECTION))
    landing = job.landing + "/"
    expected = sorted(shown_prefix(runner, job.destination) + path[len(landing):].replace("/", runner.separator)
                      + STRAY_REASON for path in paths)
    if shown == expected:
        return []
    return [f"the box names {shown} as left by a stopped job, the destination holds {expected}"]


def unproven_temporary(top, case):
    """A stopped job's temporary of the native copy where the file system
    keeps no marks (exFAT): nothing proves it a job's, so it stays, and the
    box names it for the user to remove; a user's file that only looks alike
    is neither touched nor named."""
    unmount = fuse_destination(top, "exfat")
    stray = f"dst/.~copy-{NO_PROCESS:x}-3"
    try:
        basic_tree(f"{top}/src")
        write(f"{top}/{stray}", b"half a copy")
        write(f"{top}/dst/.~copy-1a2b3c", b"the user's")
    except BaseException:
        unmount()
        raise
    return (Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete),
            {"unmount": unmount, "untouched": [stray, "dst/.~copy-1a2b3c"], "strays named": [stray]})


CASEFOLD_ON_EXT4 = ("ext4's case-folding folders need a kernel with CONFIG_UNICODE (mkfs.ext4 -O casefold, "
                    "chattr +F)")


def casefold_folder(top, case):
    """top/dst: an ext4 folder that folds case, where the kernel has them."""
    probe = tempfile.mkdtemp(prefix="casefold-", dir=os.path.dirname(top))
    try:
        os.mkdir(f"{probe}/d")
        folds = subprocess.run(["chattr", "+F", f"{probe}/d"], capture_output=True).returncode == 0
    finally:
        shutil.rmtree(probe)
    if not folds:
        raise Skip(CASEFOLD_ON_EXT4)
    folded_names_tree(f"{top}/src", case.separator)
    os.mkdir(f"{top}/dst")
    subprocess.run(["chattr", "+F", f"{top}/dst"], check=True)
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {}


def folded_names_seam(top, case):
    """Where no driver folds case (ext4 here): the same names into a
    destination that holds one spelling from before the job. Whatever the
    file system folds, the job's first copy is never written over by the
    second spelling, and a move deletes only sources whose bytes arrived."""
    folded_names_tree(f"{top}/src", case.separator)
    before = f"{top}/dst/d/img.jpg" if case.separator == "/" else f"{top}/dst/d.img.jpg"
    write(before, b"a file from before the job\n")
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {}


def read_only_earlier_copy(top, case):
    """A move of a read-only source stopped after its copy was placed: the
    copy is read-only like the source, with its size, time and bytes. Run
    again, the move takes it as the copy and the source goes."""
    basic_tree(f"{top}/src")
    write(f"{top}/dst/a.txt", text("a.txt"))
    source = os.stat(f"{top}/src/a.txt")
    os.utime(f"{top}/dst/a.txt", ns=(source.st_atime_ns, source.st_mtime_ns))
    os.chmod(f"{top}/src/a.txt", 0o444)
    os.chmod(f"{top}/dst/a.txt", 0o444)
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {}
def undecodable_names(top, case):
    """Two names whose bytes are no UTF-8 and differ in that byte only.
    Natively they are names like any other. Under Wine each is listed with
    U+FFFD in that byte's place, a spelling that would find either file or
    neither: each is left out, its source kept, and the box names it."""
    basic_tree(f"{top}/src")
    raw = [b"caf\xe9.txt", b"sub/caf\xe8.txt", b"sub/caf\xe9.txt"]
    for name in raw:
        write(os.fsdecode(os.fsencode(f"{top}/src/") + name), name)
    os.mkdir(f"{top}/dst")
    decoded = [os.fsdecode(name) for name in raw]
    return Job(top, f"{top}/src", f"{top}/dst", "dst", case.separator, case.delete), {
        "under wine": {"unreachable": [f"src/{name}" for name in decoded],
                       "left out": ["caf\ufffd.txt"]}}


NOT_ON_WINDOWS_LINKS = "a POSIX symbolic link is no Windows link: Wine shows it as the folder or file it names"
MOUNT_ON_WINDOWS = "the wineserver, which opens the files, is outside the mount namespace the mount was made in"
UNREADABLE_ON_WINDOWS = ("Wine runs only as the owner of its prefix, so the job cannot give up the right "
                         "to search every folder")


def both_separators(name, build, delete=True, windows=None):
    """A row run with the separator '.' (names flattened) and with '/' (the
    tree re-created)."""
    return [Case(f"{name}, '{separator}', {'move' if delete else 'copy'}", build, separator, delete, windows)
            for separator in (".", "/")]


CASES = [
    *(Case(f"plain, separator '{separator}', {'move' if delete else 'copy'}", plain, separator, delete)
      for separator in (".", "/") for delete in (False, True)),
    *both_separators("stale temporaries in the target folders", stale_temporaries),
    Case("a stale temporary of the native copy in the destination, '.', move", stale_native_temporary, ".", True,
         "the Windows build makes no such name: there it is a file like any other"),
    Case("temporaries of a process that still runs, '.', move", running_process_temporaries, ".", True,
         "under Wine the job's process ids are Wine's own, not the ids of the test's processes"),
    Case("files named like temporaries in a destination inside the source, '.', move", look_alikes_in_source,
         ".", True),
    Case("files named like temporaries in a destination inside the source, '/', copy", look_alikes_in_source,
         "/", False),
    *both_separators("destination a link to the source", destination_link, windows=NOT_ON_WINDOWS_LINKS),
    Case("destination the source spelled another way, '.', move", another_spelling, ".", True),
    Case("source and destination the same link, '.', move", same_link, ".", True, NOT_ON_WINDOWS_LINKS),
    Case("source and destination the same link, '/', copy", same_link, "/", False, NOT_ON_WINDOWS_LINKS),
    *both_separators("destination a bind mount of the source", bind_mount, windows=MOUNT_ON_WINDOWS),
    Case("a mount point inside the source, '.', move", mount_inside, ".", True, MOUNT_ON_WINDOWS),
    # Wine shows a POSIX link to a folder as a reparse folder, without a tag.
    *both_separators("folder link upward", upward_link),
    Case("link loop, '.', move", link_loop, ".", True),
    Case("file links, '.', move", file_links, ".", True, NOT_ON_WINDOWS_LINKS),
    Case("file links, '/', copy", file_links, "/", False, NOT_ON_WINDOWS_LINKS),
    *both_separators("unreadable folder mid-tree", unreadable_folder, windows=UNREADABLE_ON_WINDOWS),
    *both_separators("folders named with '*' and '?'", star_folder, windows="'*' and '?' cannot be in a Windows name"),
    *both_separators("path past 4,096 bytes", long_path, windows="the Windows build is held to MAX_PATH"),
    *both_separators("an exFAT destination through FUSE, names that fold to one", fat_family("exfat")),
    Case("an exFAT destination through FUSE, names that fold to one, '.', copy", fat_family("exfat"), ".", False),
    *both_separators("a FAT32 destination through FUSE, names that fold to one", fat_family("fat"),
                     windows="the FUSE FAT driver gives a renamed file the time of the rename, which no FAT of "
                             "Windows does, so kelvane.exe cannot tell the temporary it moved from another "
                             "file; the exFAT rows hold case-blind destinations under Wine"),
    Case("an ext4 case-folding destination, '.', move", casefold_folder, ".", True),
    *both_separators("names that fold to one, the other spelling there from before", folded_names_seam,
                     windows="Wine finds the other spelling without regard to case and the copy takes its "
                     "spelling, which the harness, comparing paths exactly, cannot follow; the exFAT rows hold it"),
    Case("a read-only earlier copy of a read-only source, '.', move", read_only_earlier_copy, ".", True),
    Case("a stopped job's temporary on exFAT, which keeps no marks, '.', move", unproven_temporary, ".", True,
         "the Windows build's temporaries go by their job's folder and process, marks or none"),
    *both_separators("names whose bytes are no UTF-8", undecodable_names),
]


def run_tree_case(runner, scratch, case):
    top = tempfile.mkdtemp(prefix="tree-", dir=scratch)
    options = {}
    try:
        job, options = case.build(top, case)
        if runner.wine:
            options.update(options.get("under wine", {}))
        before = snapshot(top)
        originals = originals_of(job, before, options.get("unreachable", ()))
        try:
            done, _ = run_job(runner, job, wrap=options.get("wrap", ()), preexec=options.get("preexec"))
        finally:
            if options.get("process"):
                options["process"].kill()
                options["process"].wait()
        locked = options.get("locked")
        if locked:
            os.chmod(locked, 0o755)
        expect_exit_zero(done)
        after = snapshot(top)
        fail_on(check_invariant(job, before, after, originals), "invariant broken", done)
        fail_on(check_complete(job, after, originals, options.get("optional", ())), "job incomplete", done)
        for path in options.get("untouched", ()):
            if path not in after:
                raise Failed(f"{path}, not the job's, was removed")
            if after[path] != before[path]:
                raise Failed(f"{path}, not the job's, was altered")
        for path in options.get("removed", ()):
            if path in after:
                raise Failed(f"the stale temporary {path} was not removed")
        if job.delete and options.get("every source goes"):
            stayed = sorted(p for p, kind in after.items() if p.startswith(job.source_rel + "/") and kind.kind == "file")
            if stayed:
                raise Failed(f"a move that met no trouble kept sources: {stayed}")
        fail_on(check_box(runner, job, done, after, originals, not options.get("unreachable"),
                          options.get("nothing to copy", ())), "the box's text does not match the disk", done)
        fail_on(check_links_shown(runner, job, done, options.get("links not followed", ())),
                "the box does not list the folder links the job left", done)
        fail_on(check_left_out(runner, job, done, options.get("left out", ())),
                "the box does not name what it left out", done)
        fail_on(check_strays_named(runner, job, done, options.get("strays named", ())),
                "the box does not name the temporaries left by stopped jobs", done)
    finally:
        if options.get("unmount"):
            options["unmount"]()
        remove_tree(top)


def check_links_shown(runner, job, done, links):
    """The folder links (paths from the tree's top) that the box must list as
    not followed, and nothing else there."""
    _, sections = box_sections(done.stderr.decode(errors="replace"))
    shown = sorted(section_items(sections, "not followed"))
    source = job.source_rel + "/"
    separator = "\\" if runner.wine else "/"
    expected = sorted(shown_prefix(runner, job.source) + link[len(source):].replace("/", separator) for link in links)
    if shown == expected:
        return []
    return [f"the box lists {shown} as folder links not followed, the tree has {expected}"]


def remove_tree(top):
    for dirpath, dirnames, _ in os.walk(top):
        for name in dirnames:
            try:
                os.chmod(os.path.join(dirpath, name), 0o755, follow_symlinks=False)
            except (NotImplementedError, OSError):
                pass
    # Paths past PATH_MAX: rm removes them relative to each folder.
    subprocess.run(["rm", "-rf", "--one-file-system", top], check=False)


# ---------------------------------------------------------------- kill test

def collision_tree(src, rng, small, large):
    """Pairs (and a quadruple) of files whose names flatten to one name with
    separator '.', in the top folder and deeper, small files, some large."""
    groups = [("c/y.txt", "c.y.txt"), ("p/q/r.txt", "p/q.r.txt", "p.q/r.txt", "p.q.r.txt"),
              ("deep/k/l/m.bin", "deep/k/l.m.bin"), ("deep/s/t.txt", "deep/s.t.txt"),
              ("n/o", "n.o")]
    names = [name for group in groups for name in group]
    names += [f"f{i // 40:02d}/g{i % 7}/file{i:04d}.txt" for i in range(small)]
    for name in names:
        write(f"{src}/{name}", text(name) + rng.randbytes(rng.randrange(0, 2000)))
    for i in range(large):
        write(f"{src}/big/part{i}.bin", rng.randbytes(rng.randrange(2, 5) << 20))


def kill_round(runner, scratch, rng, delete, moment, files):
    top = tempfile.mkdtemp(prefix="kill-", dir=scratch)
    try:
        collision_tree(f"{top}/src", rng, files, 3)
        job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", delete)
        before, originals = listed(job)
        process = subprocess.Popen(runner.argv(job), env=environment(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(moment)
        process.send_signal(signal.SIGKILL)
        process.wait(timeout=60)
        middle = snapshot(top)
        fail_on(check_invariant(job, before, middle, originals, runner.kill_leaves_temporaries()),
                f"after SIGKILL at {moment:.3f} s")
        done, after = run_to_end(runner, job)
        fail_on(check_invariant(job, before, after, originals), f"after the run again (killed at {moment:.3f} s)")
        fail_on(check_complete(job, after, originals), f"run again incomplete (killed at {moment:.3f} s)")
        fail_on(check_no_duplicates(job, after, originals), f"the run again copied twice (killed at {moment:.3f} s)")
    finally:
        remove_tree(top)


def tracee_of(tracer):
    """The process strace started, once it has started it."""
    try:
        with open(f"/proc/{tracer}/task/{tracer}/children") as f:
            children = f.read().split()
    except OSError:
        return None
    return int(children[0]) if children else None


def replacing_kill_case(runner, scratch):
    """A move killed while a copy replaces a file that was in the destination
    before, the rename over it held up by strace: replacing needs a name for
    the new file, so a temporary may stay, but nothing is lost or partial,
    and the same job run again removes the temporary."""
    need_strace()
    top = tempfile.mkdtemp(prefix="replace-", dir=scratch)
    try:
        basic_tree(f"{top}/src")
        for name in ("a.txt", "b.dat", "sub.c.txt"):
            write(f"{top}/dst/{name}", b"from an earlier job\n")
        job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", True)
        before, originals = listed(job)
        renames = "rename,renameat,renameat2"
        wrap = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={renames}",
                "-e", f"inject={renames}:delay_enter=3000000"]
        tracer = subprocess.Popen(wrap + runner.argv(job), env=environment(traced=True),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        named = []
        while not named and time.monotonic() < deadline and tracer.poll() is None:
            named = [n for n in os.listdir(f"{top}/dst") if TEMPORARY.match(n)]
            time.sleep(0.002)
        tracee = tracee_of(tracer.pid)
        if tracee is not None:
            os.kill(tracee, signal.SIGKILL)
        tracer.wait(timeout=60)
        if not named:
            raise Failed("no copy went through a temporary name and a rename to replace a file")
        middle = snapshot(top)
        fail_on(check_invariant(job, before, middle, originals, temporaries_allowed=True),
                "after SIGKILL while replacing a file")
        done, after = run_to_end(runner, job)
        fail_on(check_invariant(job, before, after, originals), "after the move again", done)
        fail_on(check_complete(job, after, originals), "the move again incomplete", done)
        fail_on(check_no_duplicates(job, after, originals), "the move again copied twice", done)
    finally:
        remove_tree(top)


def calibrate(runner, scratch, rng, files):
    """How long one whole move of the kill tree takes here."""
    top = tempfile.mkdtemp(prefix="calibrate-", dir=scratch)
    try:
        collision_tree(f"{top}/src", rng, files, 3)
        job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", True)
        done, seconds = run_job(runner, job)
        expect_exit_zero(done)
        return seconds
    finally:
        remove_tree(top)


# ---------------------------------------------------------------- strace

TRACED = "trace=open,openat,creat,link,linkat,rename,renameat,renameat2,unlink,unlinkat,sync,syncfs,fsync,fdatasync,ioctl"
CALL = re.compile(r"^(\d+) +(?:(\w+)\((.*?)(?:\) += (-?\d+|\?).*| <unfinished \.\.\.>)|<\.\.\. (\w+) resumed>(.*?)\) += (-?\d+).*)$")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
FD_PATH = re.compile(r"^(?:-?\d+|AT_FDCWD)<(.*)>$")


def unquote(s):
    return s.encode("latin-1", "backslashreplace").decode("unicode_escape").encode("latin-1").decode("utf-8", "replace")


def split_arguments(arguments):
    parts, depth, current, quoted, escaped = [], 0, "", False, False
    for ch in arguments:
        if quoted:
            current += ch
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                quoted = False
            continue
        if ch == '"':
            quoted = True
        elif ch in "<[{(":
            depth += 1
        elif ch in ">]})":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
            continue
        current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def trace_events(log):
    """(start, end, call, arguments) of each call that succeeded: the lines
    where it was entered and where it returned, which differ when another
    thread's call came in between."""
    pending = {}
    events = []
    for position, line in enumerate(log.splitlines()):
        m = CALL.match(line)
        if not m:
            continue
        pid = m.group(1)
        if m.group(2):
            if m.group(4) is None:
                pending[pid] = (position, m.group(2), m.group(3))
                continue
            start, call, arguments, result = position, m.group(2), m.group(3), m.group(4)
        else:
            start, call, arguments = pending.pop(pid, (position, m.group(5), ""))
            arguments += m.group(6)
            result = m.group(7)
        if result in ("?",) or int(result) < 0:
            continue
        events.append((start, position, call, split_arguments(arguments)))
    events.sort(key=lambda e: e[1])
    return events


def resolve(dirfd_argument, path, cwd):
    if path.startswith("/"):
        return os.path.normpath(path)
    m = FD_PATH.match(dirfd_argument or "")
    base = m.group(1) if m else cwd
    return os.path.normpath(os.path.join(base, path))


def call_paths(call, args, cwd):
    """The path a call names, by the role it has: (placed, removed, synced)."""
    def arg(i):
        m = QUOTED.match(args[i]) if i < len(args) else None
        return unquote(m.group(1)) if m else None
    if call in ("link", "rename"):
        return resolve(None, arg(1), cwd), None, None
    if call in ("linkat", "renameat", "renameat2"):
        return resolve(args[2], arg(3), cwd), None, None
    if call == "unlink":
        return None, resolve(None, arg(0), cwd), None
    if call == "unlinkat":
        return None, resolve(args[0], arg(1), cwd), None
    if call == "sync":
        return None, None, "/"
    if call in ("syncfs", "fsync", "fdatasync"):
        m = FD_PATH.match(args[0])
        return None, None, m.group(1) if m else "?"
    return None, None, None


def check_order(job, after, originals, events):
    """Each deleted source: the last placing of its copy's name, then a sync
    that covers it, then the deletion. A sync covers the copy if it is
    sync(), syncfs of any descriptor on the destination's file system (one
    file system here), or fsync of both the copy and its folder."""
    top = os.path.realpath(job.top)
    source = os.path.realpath(job.source)
    problems = []
    for original in originals:
        path = f"{top}/{original.path}"
        copy = copy_of(job, original, after)
        if copy is None or original.path in after:
            continue
        copy = f"{top}/{copy}"
        removed_at = placed_at = None
        for start, end, call, args in events:
            placed, removed, _ = call_paths(call, args, source)
            if removed == path and removed_at is None:
                removed_at = start
            if placed == copy and removed_at is None:
                placed_at = end
        if removed_at is None:
            problems.append(f"{original.relative}: gone, but no unlink of {path} in the trace")
            continue
        if placed_at is None:
            problems.append(f"{original.relative}: deleted before its copy {copy} was placed")
            continue
        synced_file = synced_folder = False
        # Entered after the copy was in place, returned before the deletion began.
        for start, end, call, args in events:
            if not placed_at < start <= end < removed_at:
                continue
            _, _, synced = call_paths(call, args, source)
            if synced is None:
                continue
            if call == "sync" or (call == "syncfs" and synced.startswith(top + "/")):
                synced_file = synced_folder = True
            elif synced == copy:
                synced_file = True
            elif synced == os.path.dirname(copy):
                synced_folder = True
        if not (synced_file and synced_folder):
            problems.append(f"{original.relative}: deleted without a sync after its copy {copy} was placed")
    return problems


def check_group_order(job, after, originals, events, top, source):
    """Files whose names flatten to one name: no source of the group deleted
    before every copy of the group was placed, and the one that took the
    plain name (the first listed) deleted last, so that a job killed in
    between and run again numbers the rest the same way."""
    placed, removed = {}, {}
    for start, end, call, args in events:
        put, gone, _ = call_paths(call, args, source)
        if put:
            placed[put] = end
        if gone and gone not in removed:
            removed[gone] = start
    groups = {}
    for original in originals:
        groups.setdefault(job.target(original.relative), []).append(original)
    problems = []
    for target, group in groups.items():
        if len(group) < 2:
            continue
        copies = [copy_of(job, o, after) for o in group]
        if None in copies:
            continue
        last_placed = max(placed.get(f"{top}/{c}", -1) for c in copies)
        deletions = {o.relative: removed.get(f"{top}/{o.path}") for o in group}
        if None in deletions.values():
            continue
        if min(deletions.values()) < last_placed:
            problems.append(f"group {target}: a source deleted before every copy of the group was placed")
        first = next(o for o, c in zip(group, copies) if c == target)
        if deletions[first.relative] != max(deletions.values()):
            problems.append(f"group {target}: {first.relative}, which took the plain name, not deleted last")
    return problems


# ------------------------------------------------------------------ groups

def group_trees(runner, scratch, report):
    for case in CASES:
        if runner.wine and case.windows:
            report.case(case.name, lambda case=case: skip(f"not on Windows: {case.windows}"))
        else:
            report.case(case.name, lambda case=case: run_tree_case(runner, scratch, case))


def skip(why):
    raise Skip(why)


def group_kill(runner, scratch, report, rounds, files):
    seed = int(os.environ.get("KELVANE_KILL_SEED", random.SystemRandom().randrange(1 << 32)))
    print(f"kill test on {scratch}: seed {seed} (KELVANE_KILL_SEED={seed} replays it)", flush=True)
    rng = random.Random(seed)
    calibration = []

    def rounds_of(delete, count):
        def body():
            if not calibration:
                calibration.append(calibrate(runner, scratch, rng, files))
                print(f"a whole move takes {calibration[0]:.3f} s here", flush=True)
            # One kill in each slice of the job's time, somewhere random in it,
            # so that the rounds together reach every stage of the job.
            # Every round runs, so that one fault does not hide another.
            failures = []
            for i in range(count):
                moment = (i + rng.random()) / count * calibration[0] * 1.1
                try:
                    kill_round(runner, scratch, rng, delete, moment, files)
                    outcome = "invariant held"
                except Failed as why:
                    failures.append(f"round {i + 1} {why}")
                    outcome = "FAILED"
                print(f"  {'move' if delete else 'copy'} round {i + 1}: killed at {moment:.3f} s, {outcome}",
                      flush=True)
            if failures:
                raise Failed(f"{len(failures)} of {count} rounds broke the invariant:\n" + "\n".join(failures))
        return body
    report.case(f"SIGKILL during a move, then the move again (seed {seed})", rounds_of(True, rounds))
    report.case(f"SIGKILL during a copy, then the copy again (seed {seed})", rounds_of(False, max(3, rounds // 4)))
    if not runner.wine:
        report.case("SIGKILL while a copy replaces a file, then the move again (strace)",
                    lambda: replacing_kill_case(runner, scratch))


def group_order(runner, scratch, report):
    traced = {}

    def traced_move():
        """One move under strace, shared by both cases."""
        if "error" in traced:
            raise traced["error"]
        if traced:
            return traced["run"]
        try:
            need_strace()
            top = tempfile.mkdtemp(prefix="order-", dir=scratch)
            collision_tree(f"{top}/src", random.Random(7), 40, 1)
            job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", True)
            before, originals = listed(job)
            log = f"{scratch}/strace-{os.path.basename(top)}.log"
            done, _ = run_job(runner, job, timeout=120, traced=True,
                              wrap=["strace", "-f", "-qq", "-y", "-s", "4096", "-e", TRACED, "-o", log])
            expect_exit_zero(done)
            with open(log, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            events = trace_events(raw)
            after = snapshot(top)
            fail_on(check_invariant(job, before, after, originals), "invariant broken", done)
            fail_on(check_complete(job, after, originals), "job incomplete", done)
            traced["run"] = (job, after, originals, events, raw)
            return traced["run"]
        except (Skip, Failed) as why:
            traced["error"] = why
            raise

    def synced():
        job, after, originals, events, _ = traced_move()
        fail_on(check_order(job, after, originals, events), "a source deleted before its copy was safe")

    def groups():
        job, after, originals, events, _ = traced_move()
        top, source = os.path.realpath(job.top), os.path.realpath(job.source)
        fail_on(check_group_order(job, after, originals, events, top, source), "a collision group deleted early")

    report.case("every deleted source was synced first (strace)", synced)
    for name, change in CHANGES:
        report.case(f"a source {name} after its copy was made is kept (strace)",
                    lambda change=change: changed_source_case(runner, scratch, change))
    def clones():
        _, _, _, _, raw = traced_move()
        refused = re.findall(r"ioctl\(.*FICLONE.*\) += -1 (EOPNOTSUPP|ENOTTY)", raw)
        if len(refused) > 1:
            fail_on([f"{len(refused)} copies asked to share blocks after the file system said it cannot"],
                    "block sharing tried again")

    report.case("files whose names coincide: sources deleted after all their copies, the first last (strace)",
                groups)
    report.case("a file system that cannot share blocks is asked once a job (strace)", clones)


def grow(path):
    with open(path, "ab") as f:
        f.write(b"written after the copy was made\n")


def rewrite_same_size(path):
    st = os.stat(path)
    with open(path, "r+b") as f:
        f.write(b"X" * st.st_size)
    os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns + 10 ** 9))


def replace_same_size_and_time(path):
    st = os.stat(path)
    other = path + ".new"
    with open(other, "wb") as f:
        f.write(b"Y" * st.st_size)
    os.utime(other, ns=(st.st_atime_ns, st.st_mtime_ns))
    os.rename(other, path)


def rewrite_same_size_time_back(path):
    st = os.stat(path)
    with open(path, "r+b") as f:
        f.write(b"Z" * st.st_size)
    os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))


CHANGES = [
    ("grown", grow),
    ("rewritten with the same size, a new last-write time", rewrite_same_size),
    ("replaced by another file of the same size and last-write time", replace_same_size_and_time),
    ("rewritten with the same size, its last-write time set back", rewrite_same_size_time_back),
]


def changed_source_case(runner, scratch, change):
    """A source changed after its copy was made and before the job deleted
    it: the job's flush is held up (strace delays each sync call) while the
    test changes the file, which must then be kept with its new bytes."""
    need_strace()
    top = tempfile.mkdtemp(prefix="changed-", dir=scratch)
    try:
        job, before, originals = files_job(top, AROUND_M + ("q/r.txt",), repeat=50)
        wrap = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=sync,syncfs,fsync,fdatasync",
                "-e", "inject=sync,syncfs,fsync,fdatasync:delay_enter=1000000"]
        with tempfile.TemporaryFile() as errors:
            process = subprocess.Popen(wrap + runner.argv(job), env=environment(traced=True),
                                       stdout=subprocess.DEVNULL, stderr=errors)
            deadline = time.monotonic() + 30
            while not os.path.exists(f"{top}/dst/m.txt") and time.monotonic() < deadline and process.poll() is None:
                time.sleep(0.002)
            if not os.path.exists(f"{top}/src/m.txt"):
                process.kill()
                process.wait()
                raise Failed("m.txt was deleted before any sync could have returned")
            change(f"{top}/src/m.txt")
            with open(f"{top}/src/m.txt", "rb") as f:
                changed = hashlib.sha256(f.read()).hexdigest()
            process.wait(timeout=60)
            if process.returncode != 0:
                errors.seek(0)
                raise Failed(f"job exit {process.returncode}: {errors.read().decode(errors='replace')[-2000:]}")
        after = snapshot(top)
        kept = after.pop("src/m.txt", None)
        if kept is None or kept.digest != changed:
            raise Failed("the changed source was deleted or altered: its new bytes are lost")
        fail_on(check_invariant(job, before, after, originals), "invariant broken")
        fail_on(check_complete(job, after, [o for o in originals if o.relative != "m.txt"]), "job incomplete")
    finally:
        remove_tree(top)


def group_limits(runner, scratch, report):
    def size_limit():
        top = tempfile.mkdtemp(prefix="fsize-", dir=scratch)
        try:
            basic_tree(f"{top}/src")
            write(f"{top}/src/sub/huge.bin", os.urandom(300 << 10))
            os.mkdir(f"{top}/dst")
            job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", True)
            before, originals = listed(job)
            limit = 100 << 10

            def limited():
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
            done, after = run_to_end(runner, job, preexec=limited)
            fail_on(check_invariant(job, before, after, originals), "invariant broken", done)
            fail_on(check_complete(job, after, originals, {"sub\\huge.bin"}), "job incomplete", done)
            if not at_source(next(o for o in originals if o.relative == "sub\\huge.bin"), after):
                raise Failed("the file over the size limit lost its source")
        finally:
            remove_tree(top)

    def full_file_system():
        if not mounts_allowed():
            raise Skip("no mount namespace here (unshare -rm missing or refused)")
        top = tempfile.mkdtemp(prefix="full-", dir=scratch)
        try:
            rng = random.Random(11)
            for i in range(40):
                write(f"{top}/src/d{i % 4}/f{i:02d}.bin", text(str(i)) + rng.randbytes(24 << 10))
            write(f"{top}/src/d0/big.bin", rng.randbytes(700 << 10))
            os.mkdir(f"{top}/dst")
            os.mkdir(f"{top}/seen")
            # The small file system lives only as long as the namespace: what
            # it held at the job's end is copied out to be looked at.
            job = Job(top, f"{top}/src", f"{top}/dst", "seen", ".", True)
            before, originals = listed(job)
            script = ('mount -t tmpfs -o size=512k tmpfs "$1" && "$3" --delete --mask "*" --separator . "$4" "$1"; '
                      'rc=$?; cp -a "$1"/. "$2"/ && exit $rc')
            done = run_captured(["unshare", "-rm", "sh", "-c", script, "sh", f"{top}/dst", f"{top}/seen",
                                 runner.path, f"{top}/src"])
            expect_exit_zero(done)
            after = snapshot(top)
            fail_on(check_invariant(job, before, after, originals), "invariant broken", done)
            kept = [o for o in originals if at_source(o, after)]
            copied = [o for o in originals if copy_of(job, o, after) is not None]
            if not kept:
                raise Failed("every file fit: the file system did not run full")
            if not copied:
                raise Failed("nothing was copied into the small file system")
        finally:
            remove_tree(top)

    def few_descriptors():
        top = tempfile.mkdtemp(prefix="nofile-", dir=scratch)
        try:
            job, before, originals = files_job(top, [f"d{i % 5}/f{i:03d}.txt" for i in range(200)])

            def limited():
                resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))
            done, after = run_to_end(runner, job, preexec=limited)
            problems = check_invariant(job, before, after, originals)
            problems += check_box(runner, job, done, after, originals, complete=False)
            said = done.stderr.decode(errors="replace")
            for untrue in ("could not be written to disk", "replaced or removed"):
                if untrue in said:
                    problems.append(f"the box says {untrue!r} of files the job merely could not open")
            # A source still there is named with the job's own shortage.
            _, entries = box_entries(runner, job, done, originals)
            for original in originals:
                why = entries["kept"].get(original.relative) or entries["not copied"].get(original.relative)
                if at_source(original, after) and (why is None or "the job" not in why):
                    problems.append(f"{original.relative} kept with no reason of the job's own: {why!r}")
            fail_on(problems, "a move with 64 file descriptors", done)
        finally:
            remove_tree(top)

    report.case("file-size limit below one file: that copy fails, the rest goes on", size_limit)
    report.case("a move into a file system that runs full", full_file_system)
    report.case("a move with 64 file descriptors (ulimit -n 64): no untrue reasons", few_descriptors)


# ------------------------------------------------------------- other hands

class Held:
    """The job under strace with some of its calls held up (the delays in
    options), and strace's log read while it runs: a row waits until the log
    shows a call, acts in the folders while that call is held, and lets the
    job go on. strace writes a call held at its entry as far as its
    arguments, and one held at its exit whole, before the delay."""

    def __init__(self, runner, job, scratch, options):
        self.log = tempfile.mkstemp(prefix="held-", suffix=".log", dir=scratch)[1]
        self.errors = tempfile.TemporaryFile()
        argv = ["strace", "-f", "-qq", "-y", "-s", "4096", "-o", self.log] + options + runner.argv(job)
        self.process = subprocess.Popen(argv, env=environment(traced=True), stdout=subprocess.DEVNULL,
                                        stderr=self.errors)
        self.seen = 0

    def wait_for(self, pattern, what, timeout=60):
        """The first line of the log past the last one waited for that
        matches pattern, once it is there."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            for i in range(self.seen, len(lines)):
                if regex.search(lines[i]):
                    self.seen = i + 1
                    return lines[i]
            if self.process.poll() is not None:
                raise Failed(f"the job ended before {what}:\n{self.account()}")
            time.sleep(0.005)
        self.kill_job()
        raise Failed(f"the job did not reach {what} in {timeout} s")

    def kill_job(self):
        tracee = tracee_of(self.process.pid)
        if tracee is not None:
            os.kill(tracee, signal.SIGKILL)
        self.process.wait(timeout=60)

    def account(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")

    def finish(self, timeout=120):
        self.process.wait(timeout=timeout)
        done = subprocess.CompletedProcess(self.process.args, self.process.returncode)
        self.errors.seek(0)
        done.stderr = self.errors.read()
        self.errors.close()
        return done


def need_strace():
    if shutil.which("strace") is None:
        raise Skip("strace is not installed")


def quoted(path):
    return re.escape(f'"{path}"')


def paths_of(top, *sources):
    """strace's -P for sources of src: strace matches a path as the call
    spells it, and the job names its sources relative to the source folder,
    its current directory, as well as by their full paths."""
    options = []
    for name in sources:
        options += ["-P", f"{top}/src/{name}", "-P", name]
    return options


def as_nobody_on(top):
    """Root reads any file: the job then runs as nobody, who owns the tree.
    The preexec function to start it with, or None when not root."""
    if os.geteuid() != 0:
        return None
    for dirpath, dirnames, filenames in os.walk(top):
        for name in [dirpath] + [os.path.join(dirpath, n) for n in dirnames + filenames]:
            os.lchown(name, NOBODY, NOBODY)
    os.chmod(top, 0o755)

    def as_nobody():
        os.setgid(NOBODY)
        os.setgroups([])
        os.setuid(NOBODY)
    return as_nobody


def separator_outside_case(runner, scratch):
    """A separator no dialog would pass, "/../../": each folder level of a
    file's path climbs out of the destination again. Nothing may be written
    outside the destination, so those files are not copied: the sentinels one
    and two folders above it keep their bytes, and the box names each file."""
    top = tempfile.mkdtemp(prefix="climb-", dir=scratch)
    try:
        for name in ("top.txt", "a/sentinel.txt", "a/b/sentinel.txt"):
            write(f"{top}/src/{name}", text(name))
        write(f"{top}/outer/inner/sentinel.txt", text("one folder above the destination"))
        write(f"{top}/outer/sentinel.txt", text("two folders above the destination"))
        os.mkdir(f"{top}/outer/inner/dst")
        job = Job(top, f"{top}/src", f"{top}/outer/inner/dst", "outer/inner/dst", "/../../", True)
        before, originals = listed(job)
        done, after = run_to_end(runner, job)
        problems = [f"{path} outside the destination was {'altered' if path in after else 'removed'}"
                    for path in ("outer/sentinel.txt", "outer/inner/sentinel.txt") if after.get(path) != before[path]]
        problems += [f"made outside the destination: {path}" for path in after
                     if path not in before and not path.startswith("outer/inner/dst/")]
        problems += check_invariant(job, before, after, originals)
        _, said = box_entries(runner, job, done, originals)
        for relative in ("a\\sentinel.txt", "a\\b\\sentinel.txt"):
            if relative not in said["not copied"]:
                problems.append(f"the box does not say {relative} was not copied")
        problems += check_box(runner, job, done, after, originals)
        fail_on(problems, "a separator that climbs out of the destination", done)
    finally:
        remove_tree(top)


def read_only_target_case(runner, scratch, delete):
    """A read-only file already under a target's name: the job leaves it as
    it is, says the file was not copied, and keeps its source.

    Windows refuses to replace a read-only file (MoveFileEx and CopyFile fail
    with ERROR_ACCESS_DENIED); Wine 8 replaces it with MoveFileEx and
    MOVEFILE_REPLACE_EXISTING, so under Wine the job must see the attribute
    itself."""
    top = tempfile.mkdtemp(prefix="readonly-", dir=scratch)
    try:
        basic_tree(f"{top}/src")
        write(f"{top}/dst/a.txt", b"the user's read-only file\n")
        os.chmod(f"{top}/dst/a.txt", 0o444)
        job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", delete)
        before, originals = listed(job)
        # As root, too, who could write the file anyway: the job must not.
        done, after = run_to_end(runner, job)
        problems = check_invariant(job, before, after, originals)
        if after.get("dst/a.txt") != before["dst/a.txt"]:
            problems.append("the read-only dst/a.txt was written over")
        elif stat.S_IMODE(os.stat(f"{top}/dst/a.txt").st_mode) != 0o444:
            problems.append("the read-only dst/a.txt was made writable")
        _, said = box_entries(runner, job, done, originals)
        if "a.txt" not in said["not copied"]:
            problems.append("the box does not say a.txt was not copied")
        problems += check_complete(job, after, originals, {"a.txt"})
        problems += check_box(runner, job, done, after, originals)
        fail_on(problems, "a read-only file under a target's name", done)
    finally:
        remove_tree(top)


HOSTILE_BYTES = 4096
HOSTILE_TIME = 1_600_000_000


def watch_and_replace(watched, decoys, ready):
    """As another user: with inotify on `watched`, each job temporary that is
    made or written there, or in a folder made there, gets a decoy of the
    same size and time renamed over it."""
    import ctypes
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init()
    watches = {}
    create, modify, close_write, moved_to, is_dir = 0x100, 0x2, 0x8, 0x80, 0x40000000

    def watch(folder):
        wd = libc.inotify_add_watch(fd, os.fsencode(folder), create | modify | close_write | moved_to)
        if wd >= 0:
            watches[wd] = folder
    watch(watched)
    for name in os.listdir(watched):
        if os.path.isdir(f"{watched}/{name}"):
            watch(f"{watched}/{name}")
    os.write(ready, b"x")
    spare = list(decoys)
    while spare:
        events = os.read(fd, 65536)
        offset = 0
        while offset < len(events):
            wd, mask, _, size = struct.unpack_from("iIII", events, offset)
            name = events[offset + 16:offset + 16 + size].rstrip(b"\0").decode(errors="surrogateescape")
            offset += 16 + size
            folder = watches.get(wd)
            if folder is None or not TEMPORARY.match(name):
                continue
            if mask & is_dir:
                watch(f"{folder}/{name}")
            elif spare:
                try:
                    os.rename(spare[-1], f"{folder}/{name}")
                    spare.pop()
                except OSError:
                    pass


def hostile_user_case(runner, scratch):
    """Another local user who may write into a shared destination (mode 0777)
    plants the job folders of the next process ids, numbered ones too, and
    renames a decoy of the same size and time over every job temporary it
    sees made or written. No source goes whose bytes are not at its target,
    and no decoy is taken for a copy."""
    if os.geteuid() != 0:
        skip("another user can be played only by root, who becomes nobody for it")
    top = tempfile.mkdtemp(prefix="hostile-", dir=scratch)
    lair = tempfile.mkdtemp(prefix="hostile-own-", dir=scratch)
    watcher = None
    try:
        names = [f"d{i}/f{i:02d}.txt" for i in range(20)]
        for name in names:
            write(f"{top}/src/{name}", bytes([65 + len(name) % 26]) * HOSTILE_BYTES)
            os.utime(f"{top}/src/{name}", (HOSTILE_TIME, HOSTILE_TIME))
        # The other user reaches the destination, as in any shared folder.
        os.chmod(top, 0o755)
        os.mkdir(f"{top}/dst")
        os.chmod(f"{top}/dst", 0o777)
        os.chown(lair, NOBODY, NOBODY)
        # Wine's process and thread ids share one count from 0x20 up by 4,
        # and a wineserver that other programs keep running has gone far up
        # it: the plain names for many ids, the numbered ones for the first.
        # Natively the next ids follow this one's.
        ids = range(0x20, 0x4000, 4) if runner.wine else range(os.getpid() + 1, os.getpid() + 200)
        for pid in ids:
            for number in range(16 if pid < 0x400 or not runner.wine else 1):
                suffix = "" if number == 0 else f"-{number:x}"
                folder = f"{top}/dst/~kelvane-{pid:x}{suffix}.tmp"
                os.mkdir(folder)
                os.chmod(folder, 0o777)
                os.chown(folder, NOBODY, NOBODY)
        decoys = []
        for i in range(len(names) * 4):
            decoy = f"{lair}/decoy-{i}"
            write(decoy, b"D" * HOSTILE_BYTES)
            os.utime(decoy, (HOSTILE_TIME, HOSTILE_TIME))
            os.chown(decoy, NOBODY, NOBODY)
        job = Job(top, f"{top}/src", f"{top}/dst", "dst", ".", True)
        before, originals = listed(job)
        ready_read, ready_write = os.pipe()
        watcher = os.fork()
        if watcher == 0:
            try:
                os.close(ready_read)
                os.setgid(NOBODY)
                os.setgroups([])
                os.setuid(NOBODY)
                watch_and_replace(f"{top}/dst", decoys, ready_write)
            finally:
                os._exit(0)
        os.close(ready_write)
        os.read(ready_read, 1)
        os.close(ready_read)
        done, _ = run_job(runner, job)
        os.kill(watcher, signal.SIGKILL)
        os.waitpid(watcher, 0)
        watcher = None
        after = snapshot(top)
        problems = []
        for original in originals:
            if original.path in after:
                continue
            target = after.get(job.target(original.relative))
            if target is None or target.digest != original.digest:
                problems.append(f"{original.relative}: its source was deleted, its bytes are not at its target")
        decoy_digest = hashlib.sha256(b"D" * HOSTILE_BYTES).hexdigest()
        # The decoys the job did not take stay where their owner put them: not the job's to remove.
        kept = {path: entry for path, entry in after.items() if entry.digest != decoy_digest}
        problems += [p for p in check_invariant(job, before, kept, originals) if not p.startswith("removed though")]
        fail_on(problems, "another user's files taken for copies", done)
    finally:
        if watcher is not None:
            os.kill(watcher, signal.SIGKILL)
            os.waitpid(watcher, 0)
        remove_tree(top)
        remove_tree(lair)


def read_only_source_move_case(runner, scratch):
    """A read-only source, moved by a user who may not write it: the flush
    needs write access to its copy, which carries the attribute too, so it
    lifts the attribute for its open and puts it back. The copy arrives
    read-only, and its source goes once the copy is on disk."""
    top = tempfile.mkdtemp(prefix="readonly-source-", dir=scratch)
    try:
        job, before, originals = files_job(top, ("d/a.txt", "b.txt"))
        os.chmod(f"{top}/src/d/a.txt", 0o444)
        done, after = run_to_end(runner, job, preexec=as_nobody_on(top))
        problems = check_invariant(job, before, after, originals)
        problems += check_complete(job, after, originals)
        problems += check_box(runner, job, done, after, originals)
        copy = f"{top}/dst/d.a.txt"
        if os.path.exists(copy) and stat.S_IMODE(os.stat(copy).st_mode) != 0o444:
            problems.append(f"the copy of the read-only d/a.txt has mode {stat.S_IMODE(os.stat(copy).st_mode):o}")
        fail_on(problems, "a read-only source moved by a user who may not write it", done)
    finally:
        remove_tree(top)


def check_numbers_free(job, after, originals):
    """No copy under a numbered name that is the plain target of another
    listed file: a run again would take that name for its own."""
    plain = {job.target(o.relative): o for o in originals}
    problems = []
    for original in originals:
        copy = copy_of(job, original, after)
        other = plain.get(copy)
        if copy is not None and other is not None and other is not original:
            problems.append(f"{original.relative} copied as {copy}, the plain target of {other.relative}")
    return problems


def numbered_again_unreadable_case(runner, scratch):
    """A move that could not copy one file, run again: the first run must not
    give another file the name that file takes as its plain target, or the
    second run writes it over. "c/b (2).txt" cannot be read in the first
    run, which puts c/b.txt beside c.b.txt as "c.b (3).txt": "c.b (2).txt" is
    the plain target of a listed file. The second run then finds it free."""
    top = tempfile.mkdtemp(prefix="again-", dir=scratch)
    try:
        job, before, originals = files_job(top, ("c.b.txt", "c/b.txt", "c/b (2).txt"))
        preexec = as_nobody_on(top)
        os.chmod(f"{top}/src/c/b (2).txt", 0)
        done, _ = run_job(runner, job, preexec=preexec)
        os.chmod(f"{top}/src/c/b (2).txt", 0o644)
        expect_exit_zero(done)
        middle = snapshot(top)
        problems = check_invariant(job, before, middle, originals)
        _, said = box_entries(runner, job, done, originals)
        if "c\\b (2).txt" not in said["not copied"]:
            problems.append("the first run's box does not say c\\b (2).txt was not copied")
        problems += check_box(runner, job, done, middle, originals)
        problems += check_numbers_free(job, middle, originals)
        fail_on(problems, "after the first run, with c/b (2).txt unreadable", done)
        done, after = run_to_end(runner, job, preexec=preexec)
        problems = check_invariant(job, before, after, originals)
        problems += check_complete(job, after, originals)
        problems += check_no_duplicates(job, after, originals)
        problems += check_box(runner, job, done, after, [o for o in originals if at_source(o, middle)])
        fail_on(problems, "after the move again, with c/b (2).txt readable", done)
    finally:
        remove_tree(top)


def numbered_again_killed_case(runner, scratch):
    """The same, with the first run killed before the file whose plain target
    is "c.b (2).txt" ("c/b (2)/txt", listed after c/b.txt). strace holds each
    open of c/b.txt long enough that the batch of deletions ends (its time
    runs out) once c/b.txt is copied: the first run deletes c.b.txt and
    c/b.txt and is killed while the open of the third file is held. The
    second run lists the third file alone; it must not take c/b.txt's copy
    for a name it may write over."""
    need_strace()
    top = tempfile.mkdtemp(prefix="again-kill-", dir=scratch)
    try:
        job, before, originals = files_job(top, ("c.b.txt", "c/b.txt", "c/b (2)/txt"))
        third = f"{top}/src/c/b (2)/txt"
        held = Held(runner, job, scratch, paths_of(top, "c/b.txt", "c/b (2)/txt") + ["-e", "trace=openat",
                                           "-e", "inject=openat:delay_exit=3000000"])
        held.wait_for(re.escape(third) + "|" + quoted("c/b (2)/txt"), "the open of c/b (2)/txt")
        deleted = not os.path.exists(f"{top}/src/c/b.txt")
        held.kill_job()
        middle = snapshot(top)
        fail_on(check_invariant(job, before, middle, originals) + check_numbers_free(job, middle, originals),
                "after SIGKILL before the third file")
        done, after = run_to_end(runner, job)
        problems = check_invariant(job, before, after, originals)
        problems += check_complete(job, after, originals)
        problems += check_no_duplicates(job, after, originals)
        problems += check_box(runner, job, done, after, [o for o in originals if at_source(o, middle)])
        if not problems and not deleted:
            # The first run deleted nothing: this row cannot show what it is for.
            raise Failed("the first run had not deleted c/b.txt when the third file was reached: "
                         "the batch of deletions does not end on time")
        fail_on(problems, "after the move again", done)
    finally:
        remove_tree(top)


def replace_copy(path):
    other = os.path.join(os.path.dirname(path), "saved-by-another-program")
    with open(other, "wb") as f:
        f.write(b"another program's file under the copy's name\n")
    os.rename(other, path)


def remove_copy(path):
    os.unlink(path)


def remake_copy(path):
    """A "delete, then create" save of the copy's name: the new file has the
    copy's size and time of last write, and on ext4 the freed inode number."""
    st = os.stat(path)
    os.unlink(path)
    with open(path, "wb") as f:
        f.write(b"N" * st.st_size)
    os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))


COPY_HANDS = [("replaced", replace_copy), ("removed", remove_copy), ("deleted and made again", remake_copy)]


PLACING = "link,linkat,rename,renameat,renameat2"
SYNCS = "sync,syncfs,fsync,fdatasync"


def placing(path):
    return r"\b(?:" + PLACING.replace(",", "|") + r")\(.*" + quoted(path)


def copy_gone_before_flush_case(runner, scratch, how, moment):
    """A move whose copy of m.txt is replaced by another file under its name,
    or removed, before it reached the disk: while its placement is held at
    its exit (before the flush opened it), or while the first sync after the
    placement is held at its entry (the flush has opened the copies). The job
    must find that the name does not hold its copy: m.txt stays at its
    source, and the box says it was kept because its copy was replaced or
    removed."""
    need_strace()
    change = dict(COPY_HANDS)[how]
    top = tempfile.mkdtemp(prefix="flush-", dir=scratch)
    try:
        job, before, originals = files_job(top, AROUND_M, repeat=50)
        copy = f"{top}/dst/m.txt"
        syncs = r"\b(?:" + SYNCS.replace(",", "|") + r")\("
        if moment == "before":
            seam = ["-P", copy, "-e", f"trace={PLACING}", "-e", f"inject={PLACING}:delay_exit=3000000"]
        elif moment == "between":
            # Held while the next source opens: m.txt's copy was placed and
            # looked at, and no flush has begun.
            seam = paths_of(top, "y.txt") + ["-P", copy, "-e", f"trace=openat,{PLACING}",
                                             "-e", "inject=openat:delay_exit=3000000"]
        elif moment == "deleting":
            # Held at the end of the first source's deletion: every copy is on disk.
            seam = paths_of(top, "a.txt") + ["-e", "trace=unlink,unlinkat",
                                             "-e", "inject=unlink,unlinkat:delay_exit=3000000"]
        elif runner.wine:
            # Under Wine the wineserver places the copies, out of the trace;
            # the job's own process makes only the syncs, after every copy.
            seam = ["-e", f"trace={SYNCS}", "-e", f"inject={SYNCS}:delay_enter=3000000"]
        else:
            seam = ["-e", f"trace={SYNCS},{PLACING}", "-e", f"inject={SYNCS}:delay_enter=3000000"]
        held = Held(runner, job, scratch, seam)
        if not runner.wine and moment != "deleting":
            held.wait_for(placing(copy), "the placement of m.txt's copy")
        if moment == "after":
            held.wait_for(syncs, "the first sync after it")
        if moment == "between":
            held.wait_for(r"\bopenat\(.*" + quoted("y.txt"), "the open of y.txt after it")
        if moment == "deleting":
            held.wait_for(r"\bunlink(at)?\(.*" + quoted("a.txt"), "the deletion of a.txt")
        # strace may show a call of a job with several threads as it enters,
        # a moment before the kernel has made the name: the name has the
        # call's held exit to appear in.
        deadline = time.monotonic() + 2
        while not os.path.exists(copy) and time.monotonic() < deadline:
            time.sleep(0.005)
        if not os.path.exists(copy):
            held.kill_job()
            raise Failed("the flush began before m.txt's copy was placed")
        change(copy)
        others = snapshot(f"{top}/dst").get("m.txt")
        done = held.finish()
        expect_exit_zero(done)
        after = snapshot(top)
        problems = []
        if how != "removed":
            if after.pop("dst/m.txt", None) != others:
                problems.append("the other program's file under dst/m.txt was touched")
        m = next(o for o in originals if o.relative == "m.txt")
        if not at_source(m, after):
            problems.append("m.txt was deleted though its copy never reached the disk: its bytes are lost")
        problems += check_invariant(job, before, after, originals)
        problems += check_complete(job, after, [o for o in originals if o is not m])
        _, said = box_entries(runner, job, done, originals)
        why = said["kept"].get("m.txt")
        if why is None:
            problems.append("the box does not say m.txt was kept")
        elif not re.search(r"\bcopy\b.*\b(replaced|removed)\b", why):
            problems.append(f"the box does not say m.txt's copy was replaced or removed: {why!r}")
        problems += check_box(runner, job, done, after, originals, excused={"m.txt"})
        when = {"before": "before the flush opened it", "between": "after it was placed, before the flush",
                "after": "after the flush opened it", "deleting": "after the first source's deletion"}[moment]
        fail_on(problems, f"the copy {how} {when}", done)
    finally:
        remove_tree(top)


def destination_becomes_source_case(runner, scratch, delete):
    """A destination that was empty when the job began, replaced by a link to
    the source once the first copy is placed (the placement held at its exit
    while the test swaps the folders): the later file's target a.b.txt is
    then the listed source a.b.txt. No listed source is written over: the
    later file gets a numbered name or is not copied, and every original
    survives, though the first copy went with the old folder."""
    need_strace()
    top = tempfile.mkdtemp(prefix="swap-", dir=scratch)
    try:
        job, before, originals = files_job(top, ("a.b.txt", "a/b.txt"), delete=delete, landing="src")
        held = Held(runner, job, scratch, ["-e", f"trace={PLACING}", "-e", f"inject={PLACING}:delay_exit=3000000"])
        held.wait_for(placing(f"{top}/dst/a.b.txt"), "the first copy's placement")
        shutil.rmtree(f"{top}/dst")
        os.symlink("src", f"{top}/dst")
        done = held.finish()
        expect_exit_zero(done)
        after = snapshot(top)
        swapped = dict(before)
        swapped["dst"] = Entry("link", link="src")
        problems = check_invariant(job, swapped, after, originals)
        problems += check_box(runner, job, done, after, originals)
        fail_on(problems, "the destination swapped for a link to the source", done)
    finally:
        remove_tree(top)


def saved_over_source_case(runner, scratch):
    """A program saves over m.txt by renaming a new file over it after the
    job last found m.txt unchanged and before it deleted it: the job's calls
    on m.txt and on its copy's name are each held at their exit. The first
    call on m.txt after its copy was placed begins the check before the
    deletion (the open the source's stamp is read through); the test saves
    over m.txt while that call is held, after it found the old file and
    before anything that follows it. The new file must survive, and the box
    says m.txt was kept.

    What this cannot catch: natively the job can only check the name's
    identity last, then unlink the name, and a save in the one system call
    between them still loses the new file; POSIX has no deletion that names
    the file it expects. The row puts the save before that last check."""
    need_strace()
    top = tempfile.mkdtemp(prefix="saved-", dir=scratch)
    try:
        job, before, originals = files_job(top, AROUND_M, repeat=50)
        source = f"{top}/src/m.txt"
        held = Held(runner, job, scratch, paths_of(top, "m.txt") + ["-P", f"{top}/dst/m.txt", "-e", "trace=%file",
                                                                    "-e", "inject=%file:delay_exit=1500000"])
        held.wait_for(placing(f"{top}/dst/m.txt"), "the placement of m.txt's copy")
        held.wait_for(re.escape(source) + "|" + quoted("m.txt"), "a call on m.txt after its copy was placed")
        saved = f"{top}/src/m.txt.saving"
        with open(saved, "wb") as f:
            f.write(b"the user's new version, saved over m.txt\n")
        os.rename(saved, source)
        new = snapshot(f"{top}/src")["m.txt"]
        done = held.finish()
        expect_exit_zero(done)
        seen = snapshot(top)
        after = dict(seen)
        problems = []
        if after.pop("src/m.txt", None) != new:
            problems.append("the new m.txt saved over the source was deleted or altered")
        problems += check_invariant(job, before, after, originals)
        problems += check_complete(job, after, [o for o in originals if o.relative != "m.txt"])
        _, said = box_entries(runner, job, done, originals)
        if "m.txt" not in said["kept"]:
            problems.append("the box does not say m.txt was kept")
        problems += check_box(runner, job, done, seen, originals, excused={"m.txt"})
        fail_on(problems, "a file saved over a source before its deletion", done)
    finally:
        remove_tree(top)


STRACE_ON_WINDOWS = ("the wineserver opens, places, renames and deletes the files, outside the job's process "
                     "that strace holds up")


def group_hands(runner, scratch, report):
    def native(name, body):
        if runner.wine:
            report.case(name, lambda: skip(f"not on Windows: {STRACE_ON_WINDOWS}"))
        else:
            report.case(name, body)

    report.case("separator '/../../': nothing written outside the destination",
                lambda: separator_outside_case(runner, scratch))
    report.case("another user plants the job's folders and renames decoys over its temporaries",
                lambda: hostile_user_case(runner, scratch))
    for delete in (False, True):
        report.case(f"a read-only file under a target's name, {'move' if delete else 'copy'}",
                    lambda delete=delete: read_only_target_case(runner, scratch, delete))
    if runner.wine:
        report.case("a read-only source moved by a user who may not write it",
                    lambda: skip("not on Windows: the job runs as root under Wine, whose opens for writing "
                                 "a read-only file succeed"))
    else:
        report.case("a read-only source moved by a user who may not write it",
                    lambda: read_only_source_move_case(runner, scratch))
    if runner.wine:
        report.case("a move run again after a file could not be read: no numbered copy written over",
                    lambda: skip(f"not on Windows: {UNREADABLE_ON_WINDOWS}"))
    else:
        report.case("a move run again after a file could not be read: no numbered copy written over",
                    lambda: numbered_again_unreadable_case(runner, scratch))
    native("a move run again after a kill: no numbered copy written over (strace)",
           lambda: numbered_again_killed_case(runner, scratch))
    moments = {"before": "before the flush opened it", "between": "after it was placed, before the flush",
               "after": "after the flush opened it", "deleting": "after the first source's deletion"}
    for moment in ("before", "between", "after", "deleting"):
        for how, _ in COPY_HANDS:
            if moment == "before" and how == "deleted and made again":
                # Made while the placement itself is held, a file of the
                # copy's size and time is what the job finds when it first
                # looks at its copy: only its bytes differ, which no stamp reads.
                continue
            name = f"a copy {how} {moments[moment]}: its source is kept (strace)"
            body = lambda how=how, moment=moment: copy_gone_before_flush_case(runner, scratch, how, moment)
            # Under Wine the job's own process makes the syncs: those can be held.
            if moment == "after":
                report.case(name, body)
            else:
                native(name, body)
    for delete in (False, True):
        native(f"the destination swapped for a link to the source after the first copy, "
               f"{'move' if delete else 'copy'} (strace)",
               lambda delete=delete: destination_becomes_source_case(runner, scratch, delete))
    native("a file saved over a source just before its deletion survives (strace)",
           lambda: saved_over_source_case(runner, scratch))


# ------------------------------------------------------------------ report

class Report:
    """The group's cases as they run, each printed once it ends and kept for
    the JUnit report."""

    def __init__(self, suite):
        self.suite = suite
        self.cases = []

    def case(self, name, body):
        started = time.monotonic()
        try:
            body()
            outcome, message, detail = junit_report.PASSED, "", None
            shown = "passed"
        except Skip as why:
            outcome, message, detail = junit_report.SKIPPED, str(why), None
            shown = f"skipped: {why}"
        except Failed as why:
            outcome, message, detail = junit_report.FAILED, str(why).splitlines()[0], str(why)
            shown = f"FAILED: {why}"
        except Exception:
            outcome, message, detail = junit_report.FAILED, "error", traceback.format_exc()
            shown = "FAILED:\n" + detail
        self.cases.append(junit_report.Case(name, time.monotonic() - started, outcome, message, detail))
        print(f"[{shown.split(':')[0]}] {name}" + (f"\n{shown}" if shown != "passed" else ""), flush=True)

    def failures(self):
        return junit_report.count(self.cases, junit_report.FAILED)

    def write(self, path):
        junit_report.write(path, self.suite, self.cases)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("group", choices=["trees", "kill", "order", "limits", "hands"])
    parser.add_argument("--runner", required=True, help="the job_runner executable")
    parser.add_argument("--wine", help="runs the runner through this (the Windows build)")
    parser.add_argument("--scratch", help="the folder to make the trees in (default: the system's)")
    parser.add_argument("--rounds", type=int, default=36, help="kill rounds of the move")
    parser.add_argument("--files", type=int, default=300, help="small files of the kill tree")
    parser.add_argument("--report", help="where to write the JUnit report")
    args = parser.parse_args()
    runner = Runner(os.path.abspath(args.runner), args.wine)
    if runner.wine and args.group in ("order", "limits"):
        parser.error("the order of calls and the limits are the native build's")
    scratch = os.path.abspath(args.scratch or tempfile.gettempdir())
    os.makedirs(scratch, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="kelvane-outside-", dir=scratch)
    os.chmod(scratch, 0o755)
    report = Report(f"outside_{args.group}")
    try:
        if args.group == "trees":
            group_trees(runner, scratch, report)
        elif args.group == "kill":
            group_kill(runner, scratch, report, args.rounds, args.files)
        elif args.group == "order":
            group_order(runner, scratch, report)
        elif args.group == "hands":
            group_hands(runner, scratch, report)
        else:
            group_limits(runner, scratch, report)
    finally:
        remove_tree(scratch)
    if args.report:
        report.write(args.report)
    return 1 if report.failures() else 0


if __name__ == "__main__":
    sys.exit(main())
