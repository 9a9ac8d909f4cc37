"""Runs the floors check on small trees made for each case."""

import io
import pathlib
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_floors  # noqa: E402

EXISTING = ["engine/base/log.h", "game/core/entity.h", "client/ui/panel.h", "app/arguments.h", "title/ui/menu.h"]


def run(files):
    """files: path under src/ -> text. Returns (exit code, printed lines)."""
    with tempfile.TemporaryDirectory() as root:
        src = pathlib.Path(root) / "src"
        for path in EXISTING:
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text("#pragma once\n")
        for path, text in files.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text(text)
        out = io.StringIO()
        with redirect_stdout(out):
            code = check_floors.main(["--root", root])
        return code, [line for line in out.getvalue().splitlines() if not line.startswith("check_floors:")]


class FloorsTest(unittest.TestCase):
    def test_includes_point_down_or_sideways(self):
        cases = [
            # (file, include line, breach expected)
            ("engine/scene/a.cpp", '#include "engine/base/log.h"', False),
            ("game/world/a.cpp", '#include "engine/base/log.h"', False),
            ("game/world/a.cpp", '#include "game/core/entity.h"', False),
            ("app/main.cpp", '#include "title/ui/menu.h"', False),
            ("engine/scene/a.cpp", '#include "game/core/entity.h"', True),
            ("engine/scene/a.h", '  #  include <game/core/entity.h>', True),
            ("game/world/a.cpp", '#include "client/ui/panel.h"', True),
            ("services/rest/a.cpp", '#include "client/ui/panel.h"', True),
            ("client/ui/a.cpp", '#include "app/arguments.h"', True),
            ("engine/scene/a.cpp", '#include "game/core/not_yet.h"', True),
            ("engine/base/deep/a.cpp", '#include "../../../game/core/entity.h"', True),
            ("game/world/a.cpp", '#include "../core/entity.h"', False),
        ]
        for file, include, expected in cases:
            with self.subTest(file=file, include=include):
                code, lines = run({file: f"// comment\n{include}\n"})
                self.assertEqual(code, 1 if expected else 0, lines)
                self.assertEqual(len(lines), 1 if expected else 0, lines)
                if expected:
                    self.assertTrue(lines[0].startswith(f"src/{file}:2:"), lines)

    def test_headers_see_only_cheap_libraries(self):
        cases = [
            ("#include <glm/glm.hpp>", False),
            ("#include <glm/gtc/quaternion.hpp>", False),
            ("#include <fmt/core.h>", False),
            ("#include <tsl/ordered_map.h>", False),
            ("#include <vector>", False),
            ("#include <cstdint>", False),
            ('#include "sibling.h"', False),
            ("#include <fmt/format.h>", True),
            ("#include <spdlog/spdlog.h>", True),
            ("#include <nlohmann/json.hpp>", True),
            ('#include "stb_image.h"', True),
            ("#include <SDL2/SDL.h>", True),
            ("#include <unistd.h>", True),
        ]
        for include, expected in cases:
            with self.subTest(include=include):
                code, lines = run({"engine/base/sibling.h": "", "engine/base/a.h": include + "\n"})
                self.assertEqual(code, 1 if expected else 0, lines)
                self.assertEqual(len(lines), 1 if expected else 0, lines)
                # The same include from a source is fine.
                self.assertEqual(run({"engine/base/sibling.h": "", "engine/base/a.cpp": include + "\n"})[0], 0)

    def test_private_headers_may_see_libraries_but_only_sources_see_them(self):
        library = "#include <btBulletDynamicsCommon.h>\n"
        self.assertEqual(run({"engine/physics/world_impl.h": library})[0], 0)
        self.assertEqual(run({"engine/physics/world_impl.h": "", "engine/physics/world.cpp": '#include "engine/physics/world_impl.h"\n'})[0], 0)
        code, lines = run({"engine/physics/world_impl.h": "", "engine/physics/world.h": '#include "engine/physics/world_impl.h"\n'})
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 1, lines)

    def test_one_line_per_breach(self):
        code, lines = run(
            {
                "engine/base/a.h": "#include <spdlog/spdlog.h>\n#include \"game/core/entity.h\"\n",
                "game/core/b.cpp": "#include \"client/ui/panel.h\"\n#include \"title/ui/menu.h\"\n",
            }
        )
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 4, lines)


if __name__ == "__main__":
    unittest.main()
