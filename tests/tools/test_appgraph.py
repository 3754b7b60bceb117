"""tools/appgraph.py on small app/ trees written for each case.

usage: python3 test_appgraph.py [unittest options]
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "tools" / "appgraph.py"

# A tree that keeps the direction: every folder includes only folders below it, with a
# generated form header, an outside header and a relative include that stays allowed.
CLEAN = {
    "app/core/settings.h": "#pragma once\n",
    "app/core/settings.cpp": '#include "settings.h"\n#include "ovkclient.h"\n',
    "app/shell/box.h": '#pragma once\n#include "settings.h"\n',
    "app/shell/box.cpp": '#include "box.h"\n#include "ui_box.h"\n',
    "app/liveview/grid.h": '#pragma once\n#include "../shell/box.h"\n',
    "app/playback/player.h": "#pragma once\n",
    "app/playback/player.cpp": '#include "player.h"\n#include "grid.h"\n#include "settings.h"\n',
    "app/devices/manager.cpp": '#include "box.h"\n',
    "app/remotecfg/framework/host.h": '#pragma once\n#include "grid.h"\n',
    "app/remotecfg/encode/encode.h": "#pragma once\n",
    "app/remotecfg/encode/encode.cpp": '#include "encode.h"\n#include "host.h"\n',
    "app/remotecfg/system/tools.h": '#pragma once\n#include "host.h"\n',
    "app/main/life.cpp": '#include "tools.h"\n#include "encode.h"\n#include "player.h"\n',
    "app/main/life.h": "#pragma once\n",
    "app/main/main.cpp": '#include "life.h"\n',
}

# name, files changed or added over CLEAN, whether --check passes, lines it must print
CASES = [
    ("clean tree", {}, True, []),
    (
        "core includes a shell header",
        {"app/core/settings.cpp": '#include "settings.h"\n\n#include "box.h"\n'},
        False,
        ["app/core/settings.cpp:3: core includes box.h of shell"],
    ),
    (
        "core includes a shell header by a relative path",
        {"app/core/settings.h": '#pragma once\n#include "../shell/box.h"\n'},
        False,
        ["app/core/settings.h:2: core includes ../shell/box.h of shell"],
    ),
    (
        "a pages folder includes another pages folder",
        {"app/remotecfg/encode/encode.cpp": '#include "host.h"\n#include "tools.h"\n'},
        False,
        [
            "app/remotecfg/encode/encode.cpp:2: "
            "remotecfg/encode includes tools.h of remotecfg/system"
        ],
    ),
    (
        "a cycle between two folders",
        {"app/liveview/grid.cpp": '#include "player.h"\n'},
        False,
        [
            "app/liveview/grid.cpp:1: liveview includes player.h of playback",
            "cycle: liveview -> playback -> liveview",
        ],
    ),
    (
        "one header name in two folders",
        {"app/liveview/settings.h": "#pragma once\n"},
        False,
        ["settings.h: a header of this name is in several folders: "
         "app/core/settings.h, app/liveview/settings.h"],
    ),
    (
        "a folder the table does not know",
        {"app/extras/extra.cpp": '#include "box.h"\n'},
        False,
        ["app/extras: folder extras is not in the direction table of tools/appgraph.py"],
    ),
    (
        "a later folder that keeps the direction",
        {"app/logs/logpage.cpp": '#include "grid.h"\n#include "box.h"\n'},
        True,
        [],
    ),
]


def write_tree(root, files):
    for name, text in files.items():
        path = Path(root) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(root, *options):
    return subprocess.run(
        [sys.executable, str(SCRIPT), "--root", str(root), *options],
        capture_output=True,
        text=True,
        check=False,
    )


class CheckTest(unittest.TestCase):
    def test_cases(self):
        for name, changes, passes, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **changes})
                result = run(root, "--check")
                lines = result.stdout.splitlines()
                self.assertEqual(result.returncode == 0, passes, result.stdout + result.stderr)
                if passes:
                    self.assertEqual(lines, [])
                for line in expected:
                    self.assertTrue(
                        any(printed.strip() == line for printed in lines),
                        f"missing {line!r} in:\n{result.stdout}",
                    )

    def test_graph_lists_each_folder_with_the_folders_it_includes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            result = run(root, "--counts")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(
                result.stdout.splitlines(),
                [
                    "core ->",
                    "shell -> core (1)",
                    "liveview -> shell (1)",
                    "playback -> liveview (1), core (1)",
                    "devices -> shell (1)",
                    "remotecfg/framework -> liveview (1)",
                    "remotecfg/encode -> remotecfg/framework (1)",
                    "remotecfg/system -> remotecfg/framework (1)",
                    "main -> remotecfg/system (1), remotecfg/encode (1), playback (1)",
                ],
            )


if __name__ == "__main__":
    unittest.main()
