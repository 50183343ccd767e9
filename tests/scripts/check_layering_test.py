#!/usr/bin/env python3
"""The layering check fails on each kind of wrong-way include and passes a sound tree."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layering"

SOUND = {
    "platform/Memo.h": "",
    "ftp/engine/Client.h": '#include "platform/Memo.h"',
    "editor/core/Tags.h": '#include "platform/Memo.h"',
    "editor/dialogs/Table.h": '#include "editor/core/Tags.h"',
    "editor/window/Form.h": '#include "editor/dialogs/Table.h"\n#include "platform/Memo.h"',
    "editor/main.cpp": '#include "editor/window/Form.h"',
    "ftp/window/Window.h": '#include "ftp/engine/Client.h"',
    "ftp/main.cpp": '#include "ftp/window/Window.h"',
    "editor/window/PreviewEngine.h": '#include "editor/integration/PageView.h"',
    "editor/window/Preview.cpp": '#include "editor/window/PreviewEngine.h"',
    "editor/preview/Engine.cpp": '#include "editor/window/PreviewEngine.h"\n#include "editor/integration/PageView.h"',
}

# (what is added to the sound tree, a word the complaint names)
FAULTS = [
    ({"platform/Bad.cpp": '#include "editor/core/Tags.h"'}, "platform may not use editor_model"),
    ({"platform/Bad.cpp": '#include "ftp/window/Window.h"'}, "platform may not use pelftp_window"),
    ({"platform/Bad.cpp": '#include "ftp/engine/Client.h"'}, "platform may not use ftp_engine"),
    ({"ftp/engine/Bad.cpp": '#include "ftp/window/Window.h"'}, "ftp_engine may not use pelftp_window"),
    ({"editor/dialogs/Bad.cpp": '#include "editor/window/Form.h"'}, "editor_model may not use editor_window"),
    ({"editor/window/Bad.cpp": '#include "ftp/window/Window.h"'}, "editor_window may not use pelftp_window"),
    ({"ftp/window/Bad.cpp": '#include "editor/core/Tags.h"'}, "pelftp_window may not use editor_model"),
    # The preview engine's library: the window reaches it only through its interface header,
    # and the library sees nothing of the window beyond that header.
    ({"editor/window/Bad.cpp": '#include "editor/preview/WebPageView.h"'}, "editor_window may not use editor_preview"),
    ({"editor/preview/Bad.cpp": '#include "editor/window/Form.h"'}, "editor_preview may not use editor_window"),
    ({"editor/preview/Bad.cpp": '#include "platform/Memo.h"'}, "editor_preview may not use platform"),
    ({"editor/core/Loop.h": '#include "editor/dialogs/Table.h"'}, "include each other in a loop: editor/dialogs -> editor/core -> editor/dialogs"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text + "\n")
        done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckLayeringTest(unittest.TestCase):
    def test_sound_tree_passes(self):
        code, complaint = run_check(SOUND)
        self.assertEqual(code, 0, complaint)

    def test_each_wrong_way_include_fails(self):
        for extra, expected in FAULTS:
            with self.subTest(extra=extra):
                code, complaint = run_check({**SOUND, **extra})
                self.assertEqual(code, 1)
                self.assertIn(expected, complaint)


if __name__ == "__main__":
    unittest.main()
