#!/usr/bin/env python3
"""Writes the scenes of the classic front end and its hunt.

    python3 tools/make_classic.py [--scenes DIR]

Screens (one scene each; every choice travels through the runtime preference store):

    Menu                 main screen: play, music and sound, rate, more games, exit, main menu
    AnimalSelection      the view glides between the stag, fox, bear and wolf
    LevelSelection       day or night, then 24 levels with their locks
    EnvoirnmentSelection the same screen, the name the six-level night screen goes back to
    DayLevelSelection    the same screen opened on its day levels (the game-over screen's next)
    NightLevelSelection  the older six-level night screen
    WeaponSelection      the gun shop, with the free-cash panel
    GameOver             the separate game-over screen
    Forest               the classic hunt: the full player rig and HUD of ForestEnv01.json,
                         day and night sets, spawn and escape points, the result panels

The player rig (Player and everything under it), the ballistics set-up and the HUD are
copied from ForestEnv01.json, so rerun this tool after changing them there. Colours and
sizes of the screens come from THEME in classic_scene_kit.py. Everything is fixed: running the tool twice
writes the same files. The scenes are added to index.json when missing.
"""

import argparse
import json
import os

from classic_forest import make_forest
from classic_screens import (make_animal_selection, make_game_over, make_level_selection, make_menu,
                             make_night_level_selection, make_weapon_selection)

SCENES = ["Menu", "AnimalSelection", "LevelSelection", "EnvoirnmentSelection", "DayLevelSelection",
          "NightLevelSelection", "WeaponSelection", "GameOver", "Forest"]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenes", default=os.path.join(here, "..", "assets", "scenes"))
    args = parser.parse_args()
    with open(os.path.join(args.scenes, "ForestEnv01.json")) as f:
        env01 = json.load(f)
    made = {
        "Menu": make_menu(),
        "AnimalSelection": make_animal_selection(),
        "LevelSelection": make_level_selection(),
        "EnvoirnmentSelection": make_level_selection(),
        "DayLevelSelection": make_level_selection(open_on="day"),
        "NightLevelSelection": make_night_level_selection(),
        "WeaponSelection": make_weapon_selection(env01),
        "GameOver": make_game_over(),
        "Forest": make_forest(env01),
    }
    for name in SCENES:
        print(made[name].write(args.scenes, name))
    index_path = os.path.join(args.scenes, "index.json")
    with open(index_path) as f:
        index = json.load(f)
    names = {s["name"] for s in index["scenes"]}
    top = max(s["index"] for s in index["scenes"])
    for name in SCENES:
        if name not in names:
            top += 1
            index["scenes"].append({"name": name, "index": top})
    with open(index_path, "w") as f:
        f.write('{\n  "scenes": [\n' + ",\n".join(
            '    {"name": "%s", "index": %d}' % (s["name"], s["index"]) for s in index["scenes"]) + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
