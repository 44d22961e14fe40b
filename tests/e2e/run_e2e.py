#!/usr/bin/python3
"""Runs the end-to-end suite on the real dorvane program.

    /usr/bin/python3 tests/e2e/run_e2e.py [-k substring] [--no-compositor]

Without a private desktop around it (VD_DIR unset) it starts one with
scripts/virtual-desktop.sh and runs itself inside. Prints one line per test
and a last line "N passed, M failed"; exits non-zero on any failure.
Evidence of failed tests (screen, program output, settings) is kept in
out/e2e/<test>/.
"""

import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import harness as h  # noqa: E402


class LineResult(unittest.TestResult):
    """One plain line per test, at once."""

    def __init__(self):
        super().__init__()
        self.passed = 0
        self.t0 = None

    def startTest(self, test):
        super().startTest(test)
        self.t0 = time.monotonic()

    def _line(self, status, test, detail=""):
        name = "%s.%s" % (type(test).__name__, test._testMethodName)
        print("%-4s %-70s %5.1fs%s" % (status, name, time.monotonic() - self.t0,
                                        ("\n     " + detail.replace("\n", "\n     ")) if detail else ""),
              flush=True)

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed += 1
        self._line("PASS", test)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._line("FAIL", test, self._short(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        self._line("FAIL", test, self._short(err, test, error=True))

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            print("FAIL %s\n     %s" % (subtest.id().split(".", 1)[-1],
                                        self._short(err, test).replace("\n", "\n     ")),
                  flush=True)

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._line("SKIP", test, reason)

    @staticmethod
    def _short(err, test, error=False):
        exc = err[1]
        text = str(exc) if isinstance(exc, (AssertionError, h.Failure)) else \
            "%s: %s" % (type(exc).__name__, exc)
        if error and not isinstance(exc, h.Failure):
            import traceback
            tb = traceback.extract_tb(err[2])
            if tb:
                f = tb[-1]
                text += " (%s:%d)" % (os.path.basename(f.filename), f.lineno)
        evidence = getattr(test, "evidence", None)
        if evidence:
            text += "\nevidence: %s" % os.path.relpath(evidence, h.REPO)
        return text


def main(argv):
    args = list(argv)
    pattern = None
    if "-k" in args:
        i = args.index("-k")
        pattern = args[i + 1]
        del args[i:i + 2]
    vd_opts = [a for a in args if a.startswith("--")]

    if not os.environ.get("VD_DIR"):
        script = os.path.join(h.REPO, "scripts", "virtual-desktop.sh")
        os.execvp("bash", ["bash", script] + vd_opts + ["--", sys.executable] + [
            os.path.abspath(__file__)] + (["-k", pattern] if pattern else []))

    binary = h.dorvane_binary()
    print("e2e: program %s" % binary, flush=True)
    print("e2e: compose-face %s" % h.compose_face_binary(), flush=True)
    print("e2e: display %s, sound %s" % (os.environ.get("DISPLAY"), os.environ.get("PULSE_SERVER")),
          flush=True)

    loader = unittest.TestLoader()
    suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    tests = []

    def flatten(s):
        for t in s:
            if isinstance(t, unittest.TestSuite):
                flatten(t)
            else:
                tests.append(t)
    flatten(suite)
    if pattern:
        tests = [t for t in tests if pattern in t.id()]

    result = LineResult()
    # The tests of a class run together, inside its class fixture (a desktop they share).
    by_class = {}
    for t in tests:
        by_class.setdefault(type(t), []).append(t)
    for cls, group in by_class.items():
        if binary is None:
            for t in group:
                result.startTest(t)
                result.addFailure(t, (h.Failure, h.Failure("the dorvane program is not built"),
                                      None))
                result.stopTest(t)
            continue
        try:
            cls.setUpClass()
        except Exception:
            err = sys.exc_info()
            for t in group:
                result.startTest(t)
                result.addError(t, err)
                result.stopTest(t)
            continue
        try:
            for t in group:
                t(result)
        finally:
            cls.tearDownClass()
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.passed, failed), flush=True)
    return 0 if failed == 0 and result.passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
