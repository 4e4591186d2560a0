#!/usr/bin/env python3
"""Kelvane's packages as a user gets them, opened and run as a user would.

    check_packages.py deb --deb FILE --tarball FILE --version V --report FILE
    check_packages.py zip --zip FILE --version V --objdump TOOL --version-test EXE --report FILE
    check_packages.py readme --deb FILE --version V --report FILE

deb: the Debian package holds the program, its manual page and its documents
     with Debian's owners and modes, depends on what the program links (all
     of it met here), installs and purges into an empty root without
     leftovers, and passes lintian without errors; unpacked into a throw-away root (dpkg -x),
     its kelvane runs real jobs, driven through a terminal by
     scripts/acceptance; its manual page renders without a warning and
     covers what a user looks up; its README is a text a user reads without
     the source tree; the .tar.gz holds the same files.
zip: the portable zip holds kelvane.exe and README.txt (the Windows user's
     page, with CRLF line ends); unzipped into a fresh folder, kelvane.exe
     imports only system DLLs, carries the version resource, and runs a real
     job under Wine, driven by scripts/acceptance.
readme: the repository's README.md as a newcomer follows it: its install
     line, run as written from the top of a tree that holds the package
     where make deb puts it, is one apt accepts, and every file it links
     (pictures, docs/) is there.

Prints "PASS name" or "FAIL name: reason" per case and writes the results as
JUnit XML, the format of the GoogleTest reports that scripts/sum-results adds
up; the exit code is 0 when nothing failed.
"""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ACCEPTANCE = ROOT / "scripts" / "acceptance"


class Failed(Exception):
    pass


def run(*command, env=None, timeout=180):
    return subprocess.run(command, capture_output=True, text=True, errors="replace", env=env, timeout=timeout,
                          check=False)


def need(command):
    if shutil.which(command) is None:
        raise Failed(f"{command} is missing (scripts/install-deps installs it)")


def drive(build, program, scenarios, work, extra=()):
    """Runs scenarios of scripts/acceptance on the given program; fails
    unless every one of them passed."""
    report = work / f"acceptance-{build}.xml"
    only = [a for s in scenarios for a in ("--only", s)]
    done = run(sys.executable, str(ACCEPTANCE), build, str(program), *only, *extra, "--report", str(report),
               timeout=240)
    if done.returncode != 0 or not report.exists():
        raise Failed(f"scripts/acceptance {build} on {program}: " + (done.stdout + done.stderr).strip()[-1500:])
    cases = ET.parse(report).getroot().iter("testcase")
    passed = sorted(c.get("name") for c in cases if c.find("failure") is None and c.find("skipped") is None)
    if passed != sorted(scenarios):
        raise Failed(f"scenarios passed: {passed}, wanted {sorted(scenarios)}")


# --- what a user reads ---------------------------------------------------------

# Words that belong to the source tree and mean nothing to a user who has only
# the package: its build commands and its folders.
BUILD_WORDS = ("make run", "make test", "make deb", "make package", "cmake", "build/", "scripts/", "README.md",
               "apt install ./", "MinGW", "ctest")
# Short enough for a terminal or Notepad without wrapping.
LONGEST_LINE = 80


def user_page_problems(text, version):
    """What makes a shipped README no page for a user: pictures or links it
    cannot follow, build instructions, overlong lines, a version left
    unfilled, and no word on the licence."""
    problems = []
    if re.search(r"!\[|\]\(|\.png\b", text):
        problems.append("it links pictures or pages")
    problems += [f'it speaks of "{w}"' for w in BUILD_WORDS if w.lower() in text.lower()]
    long = [i + 1 for i, line in enumerate(text.splitlines()) if len(line) > LONGEST_LINE]
    if long:
        problems.append(f"lines {long[:5]} are longer than {LONGEST_LINE} characters")
    if "@" in text:
        problems.append("a placeholder was not filled in")
    if version not in text:
        problems.append(f"it does not name the version {version}")
    if not re.search(r"no licence", text, re.IGNORECASE):
        problems.append("it does not say that there is no licence")
    return problems


# --- the Debian package and the tarball --------------------------------------

# The files the package installs below /usr, with their modes; nothing else
# (no test program, no build tree) may be in it.
DEB_FILES = {
    "usr/bin/kelvane": 0o755,
    "usr/share/man/man1/kelvane.1.gz": 0o644,
    "usr/share/doc/kelvane/README": 0o644,
    "usr/share/doc/kelvane/copyright": 0o644,
    "usr/share/doc/kelvane/changelog.gz": 0o644,
}


class Deb:
    def __init__(self, args, work):
        self.deb, self.tarball, self.version, self.work = args.deb, args.tarball, args.version, work
        self.root = work / "root"

    def unpacked(self):
        if not self.root.exists():
            need("dpkg")
            done = run("dpkg", "-x", str(self.deb), str(self.root))
            if done.returncode != 0:
                raise Failed(f"dpkg -x: {done.stderr.strip()}")
        return self.root

    def control_names_the_version_and_the_libraries(self):
        arch = run("dpkg", "--print-architecture").stdout.strip()
        if self.deb.name != f"kelvane_{self.version}_{arch}.deb":
            raise Failed(f"the package is named {self.deb.name}")
        fields = {}
        for name in ("Package", "Version", "Architecture", "Depends", "Section", "Priority", "Maintainer"):
            fields[name] = run("dpkg-deb", "-f", str(self.deb), name).stdout.strip()
        want = {"Package": "kelvane", "Version": self.version, "Architecture": arch}
        wrong = {k: fields[k] for k, v in want.items() if fields[k] != v}
        if wrong:
            raise Failed(f"control fields {wrong}, wanted {want}")
        # Worked out from the binary by dpkg-shlibdeps, with versions.
        depends = fields["Depends"]
        for library in ("libc6 (>=", "libstdc++6 (>=", "libncursesw6 (>="):
            if library not in depends:
                raise Failed(f"Depends lacks {library}: {depends!r}")
        if not fields["Section"] or not fields["Priority"] or "@" not in fields["Maintainer"]:
            raise Failed(f"Section, Priority or Maintainer missing: {fields}")

    def holds_exactly_the_program_and_its_documents(self):
        listed = run("dpkg-deb", "--contents", str(self.deb))
        if listed.returncode != 0:
            raise Failed(listed.stderr.strip())
        files, problems = {}, []
        for line in listed.stdout.splitlines():
            mode, owner, _size, _date, _time, name = line.split(None, 5)
            name = name.removeprefix("./").rstrip("/")
            if owner != "root/root":
                problems.append(f"{name} belongs to {owner}")
            if mode.startswith("d"):
                if mode != "drwxr-xr-x":
                    problems.append(f"folder {name} is {mode}")
            else:
                files[name] = mode
        for name, mode in DEB_FILES.items():
            want = "-" + stat_text(mode)
            if files.get(name) != want:
                problems.append(f"{name} is {files.get(name, 'missing')}, wanted {want}")
        problems += [f"{name} should not be in the package" for name in sorted(set(files) - set(DEB_FILES))]
        # Debian's programs carry no symbols or debugging information.
        sections = run("readelf", "--section-headers", "--wide", str(self.unpacked() / "usr/bin/kelvane")).stdout
        problems += [f"usr/bin/kelvane keeps {s}" for s in (".symtab", ".debug_info") if s in sections]
        if problems:
            raise Failed("; ".join(problems))

    def installs_and_purges_without_leftovers(self):
        # What `apt install ./kelvane_*.deb` needs: every dependency is met by
        # this machine's packages. dpkg then installs into an empty root of
        # its own, so that nothing of the machine is touched.
        depends = run("dpkg-deb", "-f", str(self.deb), "Depends").stdout.strip()
        unmet = [d for d in (part.strip() for part in depends.split(",")) if d and not satisfied(d)]
        if unmet:
            raise Failed(f"dependencies this machine does not meet: {unmet}")
        root = self.work / "installed"
        admin = root / "var/lib/dpkg"
        (admin / "updates").mkdir(parents=True)
        (admin / "info").mkdir()
        (admin / "status").touch()
        dpkg = ["dpkg", f"--root={root}", "--log=/dev/null", "--force-depends", "--force-not-root"]
        for step in (["-i", str(self.deb)], ["--purge", "kelvane"]):
            done = run(*dpkg, *step)
            if done.returncode != 0:
                raise Failed(f"dpkg {step[0]}: {done.stderr.strip()}")
            if step[0] == "-i" and not os.access(root / "usr/bin/kelvane", os.X_OK):
                raise Failed("dpkg -i installed no usr/bin/kelvane")
        left = sorted(str(p.relative_to(root)) for p in root.rglob("*")
                      if not (p == admin or admin in p.parents or p in admin.parents))
        if left:
            raise Failed(f"left behind after --purge: {left}")

    def unpacked_program_runs_real_jobs(self):
        # A copy that re-creates the tree and a move with its question, in a
        # terminal, as a user would type them.
        drive("native", self.unpacked() / "usr/bin/kelvane", ["recreate_with_slash", "delete_source_files"],
              self.work)

    def manual_page_renders_without_a_warning(self):
        need("man")
        page = self.unpacked() / "usr/share/man/man1/kelvane.1.gz"
        raw = page.read_bytes()
        # gzip -9n: no file name (flag bit 3) and no time stamp in the header.
        if raw[3] & 0x08 or raw[4:8] != b"\0\0\0\0":
            raise Failed("the page was not compressed with gzip -n")
        text = gzip.decompress(raw).decode()
        if "@" in text.split("\n", 2)[1]:
            raise Failed("the page's header line was not filled in by the build")
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        warnings = run("man", "--warnings", "-l", str(page), env=env)
        if warnings.returncode != 0 or warnings.stderr.strip():
            raise Failed(f"man --warnings (status {warnings.returncode}): {warnings.stderr.strip()}")
        shown = re.sub(r".\x08", "", warnings.stdout)
        # What a user comes to the page for: the keys, masks, separators, the
        # report file and where it goes, the exit status, and where else to look.
        for wanted in ("kelvane - copy the files", "KELVANE_DISPLAY", "headless", "EXIT STATUS",
                       "Delete source files", "Shift+Tab", "Alt+", "Escape", "MASKS", "SEPARATORS",
                       "kelvane-report-", "TMPDIR", "SEE ALSO", f"Kelvane {self.version}"):
            if wanted not in shown:
                raise Failed(f'the rendered page lacks "{wanted}"')

    def readme_is_a_page_for_a_user(self):
        path = self.unpacked() / "usr/share/doc/kelvane/README"
        problems = user_page_problems(path.read_text(encoding="utf-8"), self.version)
        if problems:
            raise Failed("usr/share/doc/kelvane/README: " + "; ".join(problems))

    def lintian_finds_no_errors(self):
        need("lintian")
        done = run("lintian", "--fail-on", "error", "--display-info", str(self.deb), timeout=300)
        print(done.stdout, end="")
        errors = [line for line in done.stdout.splitlines() if line.startswith("E:")]
        if done.returncode != 0 or errors:
            raise Failed(f"lintian (status {done.returncode}): " + "; ".join(errors or [done.stderr.strip()]))

    def tarball_holds_what_the_package_installs(self):
        machine = os.uname().machine
        top = f"kelvane-{self.version}-linux-{machine}"
        if self.tarball.name != top + ".tar.gz":
            raise Failed(f"the tarball is named {self.tarball.name}")
        with tarfile.open(self.tarball) as archive:
            files = {m.name: m for m in archive.getmembers() if not m.isdir()}
        want = {f"{top}/{name.removeprefix('usr/')}": mode for name, mode in DEB_FILES.items()}
        if set(files) != set(want):
            raise Failed(f"the tarball holds {sorted(files)}, wanted {sorted(want)}")
        wrong = [name for name, mode in want.items() if files[name].mode & 0o7777 != mode]
        if wrong:
            raise Failed(f"wrong modes: {wrong}")
        program = files[f"{top}/bin/kelvane"]
        if program.size != (self.unpacked() / "usr/bin/kelvane").stat().st_size:
            raise Failed("the tarball's kelvane is not the package's")

    cases = ("control_names_the_version_and_the_libraries", "holds_exactly_the_program_and_its_documents",
             "installs_and_purges_without_leftovers", "unpacked_program_runs_real_jobs",
             "manual_page_renders_without_a_warning", "readme_is_a_page_for_a_user", "lintian_finds_no_errors",
             "tarball_holds_what_the_package_installs")


def satisfied(dependency):
    """Whether an installed package meets one "name (op version)" of Depends,
    or one of its alternatives."""
    for alternative in dependency.split("|"):
        match = re.fullmatch(r"\s*([^\s(]+)\s*(?:\(\s*(\S+)\s*([^)\s]+)\s*\))?\s*", alternative)
        if not match:
            continue
        name, op, version = match.groups()
        installed = run("dpkg-query", "-W", "-f", "${Status} ${Version}", name).stdout.split()
        if installed[:3] != ["install", "ok", "installed"]:
            continue
        if op is None or run("dpkg", "--compare-versions", installed[3], op, version).returncode == 0:
            return True
    return False


def stat_text(mode):
    return "".join(c if mode & (1 << (8 - i)) else "-" for i, c in enumerate("rwxrwxrwx"))


# --- the Windows zip ---------------------------------------------------------

# What kelvane.exe may import: DLLs every Windows has. A DLL of the compiler's
# runtime (libstdc++, libgcc, libwinpthread) would be missing on a user's
# machine; the toolchain links that runtime in statically.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll", "ole32.dll",
               "advapi32.dll", "msvcrt.dll", "shlwapi.dll"}


class Zip:
    def __init__(self, args, work):
        self.zip, self.version, self.objdump, self.version_test = args.zip, args.version, args.objdump, args.version_test
        self.window_texts = args.window_texts
        self.top = f"kelvane-{self.version}-win32"
        self.folder = work / "unzipped"
        self.work = work

    def exe(self):
        if not self.folder.exists():
            need("unzip")
            done = run("unzip", "-q", str(self.zip), "-d", str(self.folder))
            if done.returncode != 0:
                raise Failed(f"unzip: {done.stderr.strip()}")
        return self.folder / self.top / "kelvane.exe"

    def holds_the_program_and_readme_with_windows_line_ends(self):
        if self.zip.name != self.top + ".zip":
            raise Failed(f"the zip is named {self.zip.name}")
        with zipfile.ZipFile(self.zip) as archive:
            names = {n for n in archive.namelist() if not n.endswith("/")}
            want = {f"{self.top}/kelvane.exe", f"{self.top}/README.txt"}
            if names != want:
                raise Failed(f"the zip holds {sorted(names)}, wanted {sorted(want)}")
            readme = archive.read(f"{self.top}/README.txt")
        # Notepad on older Windows shows a file with bare line feeds as one line.
        bare = readme.replace(b"\r\n", b"").count(b"\n")
        if bare or not readme.endswith(b"\r\n"):
            raise Failed(f"README.txt has {bare} bare line feeds and must end with CRLF")
        problems = user_page_problems(readme.decode("utf-8").replace("\r\n", "\n"), self.version)
        if problems:
            raise Failed("README.txt: " + "; ".join(problems))

    def program_imports_only_system_dlls(self):
        headers = run(self.objdump, "-p", str(self.exe()))
        if headers.returncode != 0:
            raise Failed(f"{self.objdump} -p: {headers.stderr.strip()}")
        dlls = [line.split(":", 1)[1].strip() for line in headers.stdout.splitlines() if "DLL Name:" in line]
        print("imports: " + " ".join(dlls))
        if "kernel32.dll" not in {d.lower() for d in dlls}:
            raise Failed(f"the import table was not read: {dlls}")
        foreign = [d for d in dlls if d.lower() not in SYSTEM_DLLS]
        if foreign:
            raise Failed(f"kelvane.exe needs DLLs that Windows does not have: {foreign}")

    def unzipped_program_carries_the_version_resource(self):
        env = dict(os.environ, KELVANE_EXE="Z:" + str(self.exe()),
                   GTEST_OUTPUT="xml:Z:" + str(self.work / "version.xml"))
        done = run(str(ROOT / "scripts" / "wine-run"), str(self.version_test), env=env)
        if done.returncode != 0:
            raise Failed("the version resource test failed on the zip's kelvane.exe: " + done.stdout[-1500:])

    def unzipped_program_runs_a_real_job_under_wine(self):
        # The unzipped program has no build beside it: the texts reader is the build's.
        drive("windows", self.exe(), ["recreate_with_slash"], self.work, ["--window-texts", str(self.window_texts)])

    cases = ("holds_the_program_and_readme_with_windows_line_ends", "program_imports_only_system_dlls",
             "unzipped_program_carries_the_version_resource", "unzipped_program_runs_a_real_job_under_wine")


# --- the repository's README ------------------------------------------------

class Readme:
    def __init__(self, args, work):
        self.deb, self.version, self.work = args.deb, args.version, work
        self.text = (ROOT / "README.md").read_text(encoding="utf-8")

    def install_line_installs_the_package_as_written(self):
        lines = [line.strip() for line in self.text.splitlines() if re.match(r"\s*sudo apt install \./", line)]
        if len(lines) != 1:
            raise Failed(f"README.md should hold one `sudo apt install ./…` line, holds {lines}")
        path = lines[0].split()[-1]
        if Path(path).name != self.deb.name:
            raise Failed(f"README.md installs {path}, the build makes {self.deb.name}")
        # A tree as make deb leaves it; the line runs from its top, simulated,
        # so that nothing of this machine changes.
        tree = self.work / "tree"
        (tree / Path(path).parent).mkdir(parents=True)
        shutil.copy(self.deb, tree / path)
        command = lines[0].split()[1:]
        command.insert(command.index("install") + 1, "--simulate")
        need(command[0])
        done = subprocess.run(command, cwd=tree, capture_output=True, text=True, timeout=180, check=False)
        if done.returncode != 0 or "Inst kelvane" not in done.stdout:
            raise Failed(f"{' '.join(command)} (status {done.returncode}): {(done.stdout + done.stderr).strip()[-800:]}")

    def links_lead_to_files(self):
        missing = []
        for page in [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]:
            for target in re.findall(r"\]\(([^)\s]+)\)", page.read_text(encoding="utf-8")):
                if re.match(r"[a-z]+:", target):
                    continue
                file = target.split("#", 1)[0]
                if file and not (page.parent / file).exists():
                    missing.append(f"{page.relative_to(ROOT)} links {target}")
        if missing:
            raise Failed("; ".join(missing))

    def package_names_carry_this_version(self):
        named = set(re.findall(r"kelvane[-_](\d[0-9.]*)[-_]", self.text))
        if named != {self.version}:
            raise Failed(f"README.md names packages of versions {sorted(named)}, the build makes {self.version}")

    def make_targets_it_names_exist(self):
        targets = set(re.findall(r"^([\w-]+):", (ROOT / "Makefile").read_text(), re.MULTILINE))
        named = set(re.findall(r"`make (\w+)", self.text)) | set(re.findall(r"^ {4}make (\w+)", self.text, re.MULTILINE))
        if not {"run", "test"} <= named:
            raise Failed(f"README.md lost one of its two commands: it names make {sorted(named)}")
        if named - targets:
            raise Failed(f"README.md names make targets the Makefile lacks: {sorted(named - targets)}")

    cases = ("install_line_installs_the_package_as_written", "package_names_carry_this_version",
             "make_targets_it_names_exist", "links_lead_to_files")


# --- the run -----------------------------------------------------------------

def write_report(path, suite, results):
    failures = str(sum(1 for r in results if r[2]))
    top = ET.Element("testsuites", tests=str(len(results)), failures=failures)
    group = ET.SubElement(top, "testsuite", name=suite, tests=str(len(results)), failures=failures)
    for name, seconds, why in results:
        case = ET.SubElement(group, "testcase", name=name, classname=suite, time=f"{seconds:.3f}")
        if why:
            ET.SubElement(case, "failure", message=why)
    path.parent.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(top).write(path, encoding="UTF-8", xml_declaration=True)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks Kelvane's packages as a user gets them.")
    parser.add_argument("kind", choices=("deb", "zip", "readme"))
    parser.add_argument("--version", required=True)
    parser.add_argument("--report", type=Path, required=True)
    parser.add_argument("--deb", type=Path)
    parser.add_argument("--tarball", type=Path)
    parser.add_argument("--zip", type=Path)
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--version-test", type=Path)
    parser.add_argument("--window-texts", type=Path)
    args = parser.parse_args(argv)

    work = Path(tempfile.mkdtemp(prefix="kelvane-packages."))
    checks = {"deb": Deb, "zip": Zip, "readme": Readme}[args.kind](args, work)
    results = []
    try:
        for name in checks.cases:
            began = time.monotonic()
            try:
                getattr(checks, name)()
                why = ""
                print(f"PASS {name}", flush=True)
            except (Failed, OSError, subprocess.TimeoutExpired, tarfile.TarError, zipfile.BadZipFile) as failure:
                why = str(failure) or type(failure).__name__
                print(f"FAIL {name}: {why}", flush=True)
            results.append((name, time.monotonic() - began, why))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    write_report(args.report, "Package" + args.kind.capitalize(), results)
    failed = sum(1 for r in results if r[2])
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
