#!/usr/bin/env python3
"""Plants uses of higher, sideways and forbidden folders, one at a time, in a
small tree that keeps the order, and runs tools/check-layers.py on it."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-layers.py")

# Uses every rule allows: downward, the own folder, platform/ and the bare
# modal header, test code using anything, test programs linking anything.
TREE = {
    "modal/ModalQuestion.h": "#include <windows.h>\n",
    "modal/CMakeLists.txt": "add_library(LumoModal SHARED ModalQuestion.cpp)\n",
    "platform/baskel/Str.h": "#include <ModalQuestion.h>\n",
    "platform/baskel/CMakeLists.txt": "add_library(Baskel SHARED Str.cpp)\n"
                                      "target_link_libraries(Baskel PRIVATE LumoModal)\n",
    "platform/orvane/Core.h": "#include <baskel/Str.h>\n#include <vector>\n",
    "platform/orvane/CMakeLists.txt": "add_library(Orvane SHARED Core.cpp)\n"
                                      "target_link_libraries(Orvane PUBLIC Baskel comctl32)\n",
    "services/S.h": "#include <orvane/Core.h>\n",
    "services/CMakeLists.txt": "lumo_library(services DEPS Orvane)\n",
    "scene/A.h": "",
    "scene/A.cpp": '#include "A.h"\n#include <services/S.h>\n',
    "scene/CMakeLists.txt": "lumo_library(scene\n    SOURCES A.cpp\n    DEPS services Orvane)\n"
                            "lumo_test(scene_tests SOURCES tests/T.cpp LIBS scene viewport)\n"
                            "target_link_libraries(scene_tests PRIVATE viewport)\n",
    "scene/tests/T.cpp": "#include <LumoTest.h>\n#include <viewport/V.h>\n",
    "viewport/V.h": "#include <scene/A.h>\n",
    "viewport/C.cpp": '#include "V.h"\n',
    "viewport/CMakeLists.txt": "lumo_library(viewport SOURCES C.cpp DEPS scene)\n",
    "modes/M.h": "#include <services/S.h>\n",
    "testsupport/LumoTest.h": "#include <modes/M.h>\n",
    "comm/Corvix.h": "#include <ModalQuestion.h>\n",
    "skinengine/Skin.cpp": "#include <baskel/Str.h>\n",
}

# (file, its planted text, the one line expected)
PLANTS = [
    ("scene/B.cpp", "// upward\n#include <viewport/V.h>\n",
     "scene/B.cpp:2: scene (2) uses viewport (3): #include <viewport/V.h>"),
    ("viewport/C.cpp", '#include "V.h"\n#include <modes/M.h>\n',
     "viewport/C.cpp:2: viewport (3) uses modes (3): #include <modes/M.h>"),
    ("scene/B.cpp", "#include <M.h>\n", "scene/B.cpp:1: scene (2) uses modes (3): #include <M.h>"),
    ("scene/B.cpp", '#include "../viewport/V.h"\n',
     'scene/B.cpp:1: scene (2) uses viewport (3): #include "../viewport/V.h"'),
    ("scene/B.cpp", "#include <LumoTest.h>\n",
     "scene/B.cpp:1: scene (2) uses testsupport (tests only): #include <LumoTest.h>"),
    ("scene/CMakeLists.txt", "lumo_library(scene SOURCES A.cpp DEPS viewport)\n",
     "scene/CMakeLists.txt:1: scene (2) uses viewport (3): viewport"),
    ("services/CMakeLists.txt", "lumo_library(services)\ntarget_link_libraries(services INTERFACE scene)\n",
     "services/CMakeLists.txt:2: services (1) uses scene (2): scene"),
    ("platform/baskel/Str.h", "#include <orvane/Core.h>\n",
     "platform/baskel/Str.h:1: platform/baskel (0.0) uses platform/orvane (0.2): #include <orvane/Core.h>"),
    ("modal/ModalQuestion.h", "#include <baskel/Str.h>\n",
     "modal/ModalQuestion.h:1: modal (0) uses platform/baskel (0.0): #include <baskel/Str.h>"),
    ("comm/Corvix.h", "#include <baskel/Str.h>\n",
     "comm/Corvix.h:1: comm (apart) uses platform/baskel (0.0): #include <baskel/Str.h>"),
    ("skinengine/Skin.cpp", "#include <orvane/Core.h>\n",
     "skinengine/Skin.cpp:1: skinengine (apart) uses platform/orvane (0.2): #include <orvane/Core.h>"),
]


def check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return run.returncode, run.stdout


class CheckLayersTest(unittest.TestCase):
    def test_each_planted_use_is_reported_at_its_line_and_the_tree_passes_without(self):
        for path, text, line in PLANTS:
            with self.subTest(plant=line):
                self.assertEqual(check({**TREE, path: text}), (1, line + "\n"))
        self.assertEqual(check(TREE), (0, ""))


if __name__ == "__main__":
    unittest.main()
