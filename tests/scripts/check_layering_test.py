#!/usr/bin/env python3
"""The layering check fails on each kind of wrong-way include and passes a sound tree."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layering"

SOUND = {
    "platform/Memo.h": "#include <QString>",
    "ftp/engine/Client.h": '#include "platform/Memo.h"',
    "editor/control/Editor.h": '#include <Qsci/qsciscintilla.h>\n#include "platform/Memo.h"',
    "editor/control/Editor.cpp": '#include "Editor.h"\n#include <Qsci/qscilexerhtml.h>',
    "editor/core/Tags.h": '#include "platform/Memo.h"\n#include "editor/control/Editor.h"',
    "editor/core/Tags.cpp": '#include "Tags.h"\n#include "./Tags.h"',
    "editor/dialogs/Table.h": '#include "editor/core/Tags.h"\n#include "../core/Tags.h"',
    "editor/workspace/Slots.h": '#include <editor/dialogs/Table.h>\n#include "editor/core/Tags.h"',
    "editor/custom/Buttons.h": '#include "editor/dialogs/Table.h"',
    "editor/window/Form.h": '#include "editor/dialogs/Table.h"\n#include "platform/Memo.h"\n#include "editor/workspace/Slots.h"',
    "editor/main.cpp": '#include "editor/window/Form.h"',
    "ftp/window/Window.h": '#include "ftp/engine/Client.h"',
    "ftp/main.cpp": '#include "ftp/window/Window.h"',
    "editor/window/PreviewEngine.h": '#include "editor/integration/PageView.h"',
    "editor/window/Preview.cpp": '#include "editor/window/PreviewEngine.h"',
    "editor/preview/Engine.cpp": '#include "editor/window/PreviewEngine.h"\n#include "editor/integration/PageView.h"',
}

# (what is added to the sound tree, a word the complaint names)
FAULTS = [
    ({"platform/Bad.cpp": '#include "editor/core/Tags.h"'}, "platform may not use editor_core"),
    ({"platform/Bad.cpp": '#include "ftp/window/Window.h"'}, "platform may not use pelftp_window"),
    ({"platform/Bad.cpp": '#include "ftp/engine/Client.h"'}, "platform may not use ftp_engine"),
    ({"ftp/engine/Bad.cpp": '#include "ftp/window/Window.h"'}, "ftp_engine may not use pelftp_window"),
    ({"editor/dialogs/Bad.cpp": '#include "editor/window/Form.h"'}, "editor_dialogs may not use editor_window"),
    ({"editor/window/Bad.cpp": '#include "ftp/window/Window.h"'}, "editor_window may not use pelftp_window"),
    ({"ftp/window/Bad.cpp": '#include "editor/core/Tags.h"'}, "pelftp_window may not use editor_core"),
    ({"ftp/window/Bad.cpp": '#include "editor/control/Editor.h"'}, "pelftp_window may not use editor_control"),
    # The preview engine's library: the window reaches it only through its interface header,
    # and the library sees nothing of the window beyond that header.
    ({"editor/window/Bad.cpp": '#include "editor/preview/WebPageView.h"'}, "editor_window may not use editor_preview"),
    ({"editor/preview/Bad.cpp": '#include "editor/window/Form.h"'}, "editor_preview may not use editor_window"),
    ({"editor/preview/Bad.cpp": '#include "platform/Memo.h"'}, "editor_preview may not use platform"),
    # Every spelling of a path is judged by the file it names: angle brackets, "./" and
    # "../" do not get round the check.
    ({"platform/Bad.cpp": "#include <editor/window/Form.h>"}, "platform may not use editor_window"),
    ({"platform/Bad.cpp": '#include "../editor/window/Form.h"'}, "platform may not use editor_window"),
    ({"platform/Bad.cpp": '#include "./editor/window/Form.h"'}, "platform may not use editor_window"),
    ({"platform/sub/Bad.cpp": '#include "../../editor/core/Tags.h"'}, "platform may not use editor_core"),
    ({"editor/core/Bad.cpp": '#include "editor/core/../window/Form.h"'}, "editor_core may not use editor_window"),
    ({"platform/Bad.cpp": "#  include  <ftp/engine/Client.h>"}, "platform may not use ftp_engine"),
    # QScintilla belongs to the editor control alone.
    ({"platform/Bad.cpp": "#include <Qsci/qsciscintilla.h>"}, "only editor_control may use QScintilla"),
    ({"editor/window/Bad.cpp": "#include <Qsci/qscilexerhtml.h>"}, "only editor_control may use QScintilla"),
    ({"editor/core/Bad.cpp": '#include "Qsci/qsciscintilla.h"'}, "only editor_control may use QScintilla"),
    ({"ftp/window/Bad.cpp": "#include <Qsci/qsciprinter.h>"}, "only editor_control may use QScintilla"),
    ({"editor/control/Bad.cpp": '#include "editor/core/Tags.h"'}, "editor_control may not use editor_core"),
    # Inside the model: core below dialogs below custom, integration and workspace.
    ({"editor/core/Bad.cpp": '#include "editor/dialogs/Table.h"'}, "editor_core may not use editor_dialogs"),
    ({"editor/core/Bad.cpp": '#include "editor/workspace/Slots.h"'}, "editor_core may not use editor_workspace"),
    ({"editor/dialogs/Bad.cpp": '#include "editor/custom/Buttons.h"'}, "editor_dialogs may not use editor_custom"),
    ({"editor/dialogs/Bad.cpp": '#include "../workspace/Slots.h"'}, "editor_dialogs may not use editor_workspace"),
    ({"editor/core/Bad.cpp": "#include <editor/custom/Buttons.h>"}, "editor_core may not use editor_custom"),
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
