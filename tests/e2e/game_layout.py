"""The game's screen geometry, board size and cell legend, read from its own headers
(src/gfx/layout.h, src/gfx/controls_card.h, src/core/board.h, src/core/cell_legend.h), so that the whole-game
tests never restate a number the game already holds."""

import pathlib
import re
from collections import namedtuple

SOURCE = pathlib.Path(__file__).resolve().parents[2] / "src"
Region = namedtuple("Region", "x y w h")

_NUMBER = re.compile(r"constexpr\s+(?:int|unsigned|uint32_t|size_t)\s+(\w+)\s*=\s*([^;]+);")
_REGION = re.compile(r"constexpr\s+(?:Region|SDL_Rect)\s+(\w+)\s*\{([^}]*)\};")
_ENUMERATOR = re.compile(r"^\s*(\w+)\s*=\s*(\d+),\s*$")  # the cell codes and directions
_SAFE_EXPRESSION = re.compile(r"^[\w\s+\-*/().,]+$")


def _read_constants(paths):
    """Every integer constant, enumerator and Region of the headers, each expression worked out in order."""
    names = {}
    for path in paths:
        for line in path.read_text().splitlines():
            line = line.split("//")[0]
            enumerator = _ENUMERATOR.match(line)
            if enumerator:
                names[enumerator.group(1)] = int(enumerator.group(2))
            for pattern, make in ((_NUMBER, lambda v: v), (_REGION, lambda v: Region(*v))):
                match = pattern.search(line)
                if not match:
                    continue
                expression = match.group(2) if pattern is _NUMBER else "(" + match.group(2) + ")"
                if not _SAFE_EXPRESSION.match(expression):
                    raise ValueError(f"{path}: cannot read '{line.strip()}'")
                names[match.group(1)] = make(eval(expression, {"__builtins__": {}}, dict(names)))
    return names


_constants = _read_constants([SOURCE / "core" / "board.h", SOURCE / "gfx" / "layout.h",
                              SOURCE / "gfx" / "controls_card.h"])
globals().update(_constants)

_legend = re.search(r'CellLegend\[\d+\]\s*=\s*"([^"]+)"', (SOURCE / "core" / "cell_legend.h").read_text())
CELL_LEGEND = _legend.group(1)
