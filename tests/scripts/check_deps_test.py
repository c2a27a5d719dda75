#!/usr/bin/env python3
"""scripts/check-deps on small trees: each way round the layer table must fail, and a tree
that keeps the table, however it spells its includes, must pass."""
import contextlib
import importlib.machinery
import importlib.util
import io
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-deps"
_loader = importlib.machinery.SourceFileLoader("check_deps", str(SCRIPT))
check_deps = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_deps", _loader))
_loader.exec_module(check_deps)

# Headers every tree has: store/ sits above platform/, which sits above calendar/.
BASE = {
    "store/record.h": "#pragma once\n",
    "platform/clock.h": "#pragma once\n",
    "calendar/day.h": "#pragma once\n",
    "tests/helper.h": "#pragma once\n",
}

# name, files added to BASE, what the failure must name
BREAKING = [
    ("angle brackets", {"calendar/a.cpp": "#include <store/record.h>\n"}, "a.cpp:1"),
    ("parent folder", {"calendar/a.cpp": '#include "../store/record.h"\n'}, "store/record.h"),
    ("through the own folder", {"calendar/a.cpp": '#include "calendar/../store/record.h"\n'},
     "store/record.h"),
    ("a header not written yet", {"calendar/a.cpp": '#include "store/later.h"\n'},
     "store/later.h"),
    ("a .hpp header", {"calendar/a.hpp": '#include "store/record.h"\n'}, "calendar/a.hpp:1"),
    ("a .cc source", {"calendar/a.cc": '#include "store/record.h"\n'}, "calendar/a.cc:1"),
    ("computed include", {"calendar/a.cpp": '#define H "store/record.h"\n#include H\n'},
     "computed"),
    ("continued line", {"calendar/a.cpp": 'int x;\n#include \\\n  "store/record.h"\n'},
     "a.cpp:2"),
    ("comment inside the directive", {"calendar/a.cpp": '#/* x */include "store/record.h"\n'},
     "store/record.h"),
    ("after a raw string that holds a comment opener",
     {"calendar/a.cpp": 'auto s = R"x(/*\n)x";\n#include "store/record.h"\n// */\n'}, "a.cpp:3"),
    ("after a digit separator", {"calendar/a.cpp": "int k = 1'000; /* '\n*/\n#include "
                                 '"store/record.h"\n'}, "a.cpp:3"),
    ("through an included non-source file",
     {"calendar/a.cpp": '#include "calendar/part.txt"\n',
      "calendar/part.txt": '#include "store/record.h"\n'}, "calendar/part.txt:1"),
    ("a header outside every layer", {"calendar/a.cpp": '#include "tests/helper.h"\n'},
     "tests/helper.h"),
    ("a name that leaves the tree", {"calendar/a.cpp": '#include "../../elsewhere.h"\n'},
     "leaves the source tree"),
    ("a forbidden link",
     {"calendar/CMakeLists.txt": "add_library(calendar STATIC a.cpp)\n"
                                 "target_link_libraries(calendar PRIVATE Qt6::Core\n  store)\n",
      "store/CMakeLists.txt": "add_library(store STATIC b.cpp)\n"}, "may not link store"),
    ("a Q_OBJECT class without moc",
     {"calendar/CMakeLists.txt": "add_library(calendar STATIC w.cpp)\n",
      "calendar/w.h": "class W : public QObject {\n    Q_OBJECT\n};\n"}, "calendar/w.h declares"),
    ("moc without a Q_OBJECT class",
     {"calendar/CMakeLists.txt": "add_library(calendar STATIC a.cpp)\n"
                                 "set_target_properties(calendar PROPERTIES AUTOMOC ON)\n",
      "calendar/a.cpp": "// no Q_OBJECT here\n"}, "no source in calendar/"),
    ("moc for every target", {"CMakeLists.txt": "set(CMAKE_AUTOMOC ON)\n"}, "every target"),
    ("a header filter that leaves out a folder",
     {".clang-tidy": "HeaderFilterRegex: '/(calendar|platform|tests)/[a-z_]+\\.h$'\n"},
     "leaves out headers in store/"),
]

ALLOWED = {
    "store/a.cpp": (
        '#include "store/record.h"\n#include "record.h"\n#include <store/record.h>\n'
        '#include "platform/clock.h"\n#include "../calendar/day.h"\n#include <string>\n'
        '#include "version.h"\n#include <QtCore/QString>\n'),
    "store/CMakeLists.txt": "add_library(store STATIC a.cpp)\n"
                            "target_link_libraries(store PUBLIC platform Qt6::Core)\n",
    "platform/CMakeLists.txt": "add_library(platform STATIC p.cpp)\n"
                               "set_target_properties(platform PROPERTIES AUTOMOC ON)\n",
    "platform/p.h": "class P : public QObject {\n    Q_OBJECT\n};\n",
    "CMakeLists.txt": "# set(CMAKE_AUTOMOC ON) was the old way\nset(CMAKE_AUTORCC ON)\n",
    "calendar/b.hpp": (
        '// #include "store/record.h"\n/* #include "store/record.h"\n*/\n'
        'auto s = R"(\n#include "store/record.h"\n)";\n'
        "const char* t = \"#include \\\"store/record.h\\\" /*\";\nint k = 1'000;\n"
        '#include "calendar/day.h"\n'),
    "tests/calendar/test.cpp": '#include "store/record.h"\n#include "tests/helper.h"\n',
    ".clang-tidy": "HeaderFilterRegex: '/(calendar|store|platform|tests)/[a-z_]+\\.h(pp)?$'\n",
}


def make_tree(where, files):
    for name, text in {**BASE, **files}.items():
        path = Path(where) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    (Path(where) / "README.md").write_text(
        f"<!-- layers begin -->\n{check_deps.markdown()}\n<!-- layers end -->\n", encoding="utf-8")
    subprocess.run(["git", "init", "-q", where], check=True)
    subprocess.run(["git", "add", "-A"], cwd=where, check=True)


class Result:
    def __init__(self, where):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            self.returncode = check_deps.main(["--root", where])
        self.stderr = errors.getvalue()


def check(where):
    return Result(where)


class CheckDeps(unittest.TestCase):
    def test_each_way_round_the_table_fails(self):
        for name, files, expected in BREAKING:
            with self.subTest(name), tempfile.TemporaryDirectory() as where:
                make_tree(where, files)
                r = check(where)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(expected, r.stderr)

    def test_a_link_to_another_folder_is_judged_by_where_it_leads(self):
        with tempfile.TemporaryDirectory() as where:
            make_tree(where, {"calendar/a.cpp": '#include "calendar/alias.h"\n'})
            os.symlink("../store/record.h", Path(where) / "calendar" / "alias.h")
            subprocess.run(["git", "add", "-A"], cwd=where, check=True)
            r = check(where)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("calendar/alias.h (that is store/record.h)", r.stderr)

    def test_a_tree_within_the_table_passes(self):
        with tempfile.TemporaryDirectory() as where:
            make_tree(where, ALLOWED)
            r = check(where)
            self.assertEqual((r.returncode, r.stderr), (0, ""))

    def test_a_stale_readme_table_fails(self):
        with tempfile.TemporaryDirectory() as where:
            make_tree(where, {})
            (Path(where) / "README.md").write_text("<!-- layers begin -->\n"
                                                   "<!-- layers end -->\n", encoding="utf-8")
            r = check(where)
            self.assertEqual(r.returncode, 1)
            self.assertIn("README.md", r.stderr)


if __name__ == "__main__":
    unittest.main()
