"""The game's facts as the build writes them (game_facts.json in the build folder), for the tools."""

import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DEFAULT_FACTS = os.path.join(ROOT, "build", "debug", "game_facts.json")


def read_facts(tool, path):
    """The facts at `path`; a missing file ends `tool` with a hint on how to get one."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError:
        sys.exit("%s: no game facts at %s: build the game first "
                 "(cmake --preset debug && cmake --build --preset debug) or pass --facts PATH"
                 % (tool, path))
