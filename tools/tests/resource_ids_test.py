#!/usr/bin/env python3
"""Plants resource loads in a small tree and runs tools/check-resource-ids.py
on it against the built resource modules: every missing id is named,
whichever road the code takes to it, and ids that are there pass.

usage: resource_ids_test.py BIN_DIR"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-resource-ids.py")
BIN_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else ""

# Ids that exist: string 60009 and cursor 121 of the default module, cursor
# 114 of module 2.  Ids 9xxxx exist nowhere.
TREE = {
    "select/Ids.h": "#pragma once\nconstexpr int kSceneMenu = 91001;\nconstexpr int kDrawingMenu = 91002;\n"
                    "#define IDS_PRESENT 60009\n",
    "select/Drop.cpp": '#include <select/Ids.h>\n'
                       'void Ask(bool scene)\n{\n'
                       '    LoadMenuA(getResMgr()->getHInst(0), MAKEINTRESOURCEA(scene ? kSceneMenu : kDrawingMenu));\n'
                       '    getResMgr()->getString(IDS_PRESENT);\n}\n',
    "files/Strings.cpp": 'namespace {\nconstexpr int kModule = 2;\nconst char* FileText(int id)\n{\n'
                         '    return getResMgr()->getString(id, kModule);\n}\n}\n'
                         'void Use()\n{\n    FileText(92001);\n}\n',
    "modes/Cursors.cpp": 'const int kCursors[] = {121, 93001};\n'
                         'void Load(int i)\n{\n    getResMgr()->getCursor(kCursors[i]);\n'
                         '    HINSTANCE module = getResMgr()->getHInst(2);\n'
                         '    LoadCursorA(module, MAKEINTRESOURCEA(114));\n'
                         '    ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(94001), nullptr, nullptr, 0);\n'
                         '    LoadCursorA(nullptr, IDC_ARROW);\n}\n',
    "status/Own.cpp": 'std::string OwnWords(UINT id, const char* fallback)\n{\n    char text[64] = {};\n'
                      '    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);\n    return text;\n}\n'
                      'void Show()\n{\n    OwnWords(96001, "x");\n}\n',
    "modes/tests/IgnoredTest.cpp": 'void T()\n{\n    getResMgr()->getString(95001);\n}\n',
}


class PlantedLoads(unittest.TestCase):
    def test_missing_ids_are_named_by_file_kind_and_module(self):
        with tempfile.TemporaryDirectory() as root:
            for name, text in TREE.items():
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "w") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, SCRIPT, root, BIN_DIR], capture_output=True, text=True)
        self.assertEqual(1, run.returncode, run.stdout + run.stderr)
        missing = sorted(line.split(" (")[0] for line in run.stdout.splitlines() if "is not in" in line)
        self.assertEqual(["files/Strings.cpp:10: string 92001 is not in resource module 2",
                          "modes/Cursors.cpp:4: cursor 93001 is not in resource module 0",
                          "modes/Cursors.cpp:7: dialog 94001 is not in the program's own resources",
                          "select/Drop.cpp:4: menu 91001 is not in resource module 0",
                          "select/Drop.cpp:4: menu 91002 is not in resource module 0",
                          "status/Own.cpp:9: string 96001 is not in the program's own resources"], missing)


if __name__ == "__main__":
    unittest.main()
