"""JUnit XML reports as GoogleTest writes them, the form scripts/sum-results
adds up; scripts/acceptance and tests/outside/move_safety.py write theirs
through it.

One <testsuites> holds one <testsuite>, both counting tests, failures and
skipped cases; each case is a <testcase> with name, classname and time, and
holds a <failure message="..."> (its text the whole account, where there is
one), or is marked result="skipped" and holds a <skipped message="...">, or
holds nothing when it passed.
"""
import xml.etree.ElementTree as ET
from pathlib import Path
from typing import NamedTuple, Optional

PASSED, FAILED, SKIPPED = "passed", "failed", "skipped"


class Case(NamedTuple):
    """One test case's result."""
    name: str
    seconds: float
    outcome: str                  # PASSED, FAILED or SKIPPED
    message: str = ""             # why it failed or was skipped
    detail: Optional[str] = None  # a failure's whole account, kept as the failure's text


def count(cases, outcome):
    return sum(1 for c in cases if c.outcome == outcome)


def write(path, suite, cases):
    """Writes the cases as the report of the test suite `suite` to path,
    making its folder when it is missing."""
    counts = {"tests": str(len(cases)), "failures": str(count(cases, FAILED)), "skipped": str(count(cases, SKIPPED))}
    top = ET.Element("testsuites", counts)
    group = ET.SubElement(top, "testsuite", {"name": suite, **counts})
    for case in cases:
        element = ET.SubElement(group, "testcase", name=case.name, classname=suite, time=f"{case.seconds:.3f}")
        if case.outcome == FAILED:
            failure = ET.SubElement(element, "failure", message=case.message)
            if case.detail is not None:
                failure.text = case.detail
        elif case.outcome == SKIPPED:
            element.set("result", "skipped")
            ET.SubElement(element, "skipped", message=case.message)
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(top).write(path, encoding="UTF-8", xml_declaration=True)
