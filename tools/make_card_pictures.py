#!/usr/bin/env python3
"""Photographs the menu's card pictures with the game's own renderer and models.

    python3 tools/make_card_pictures.py [--binary build/src/app/wildscope]

Writes assets/scenes/CardStudio.json (one small set per card: a patch of each hunting
ground, each bird species against the sky) and then runs the game off-screen with a script
that puts the camera on each set in turn and saves assets/textures/card_env1..3.png and
card_bird_<species>.png. Run it again after a model or a terrain changes.
"""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIRDS = ["crow", "duck", "eagle", "pigeon", "seagull", "owl", "sparrow"]
# Metres from the camera to each bird, so every species fills its card alike.
BIRD_DISTANCE = {"crow": 1.05, "duck": 1.1, "eagle": 1.6, "pigeon": 0.8, "seagull": 1.5, "owl": 1.0,
                 "sparrow": 0.5}
# Ground variant, props (mesh, count) and the sky, per hunting ground.
GROUNDS = [
    ("grass", [("tree_broadleaf", 14), ("tree_conifer", 8), ("grass_tuft", 40), ("rock", 6)],
     [0.55, 0.72, 0.9, 1]),
    ("desert", [("cactus", 14), ("shrub_dry", 18), ("rock", 12)], [0.78, 0.76, 0.7, 1]),
    ("snow", [("tree_conifer_snow", 22), ("rock", 8)], [0.74, 0.8, 0.88, 1]),
]
ENV_SIZE = (360, 250)   # pixels: the card at 1280x720
BIRD_SIZE = (230, 230)


def studio():
    entities = [{"id": 1, "name": "Studio", "components": []},
                {"id": 2, "name": "Camera", "tag": "MainCamera", "position": [0, 3, -10],
                 "components": [{"type": "Camera", "fieldOfView": 45}]},
                {"id": 3, "name": "Sun", "rotation": [42, 30, 0],
                 "components": [{"type": "Light", "lightType": "Directional",
                                 "colour": [1, 0.95, 0.86, 1], "intensity": 1.2}]}]
    views = []
    next_id = 100
    for g, (variant, props, _) in enumerate(GROUNDS):
        x0 = g * 400.0
        entities.append({"id": next_id, "name": "Ground%d" % g, "position": [x0 - 60, 0, -20],
                         "components": [{"type": "MeshRenderer", "mesh": "terrain", "variant": variant,
                                         "seed": 11 + g, "terrainSize": 120, "terrainHeight": 3,
                                         "terrainResolution": 33}]})
        next_id += 1
        k = 0
        for mesh, count in props:
            for i in range(count):
                a = (k * 2.399963) % (2 * math.pi)
                r = 8 + (k * 7.3) % 30
                pos = [x0 + math.cos(a) * r, 0, 22 + math.sin(a) * r]
                entities.append({"id": next_id, "name": "%s%d" % (mesh, i), "position": pos,
                                 "rotation": [0, (k * 47) % 360, 0],
                                 "components": [{"type": "MeshRenderer", "mesh": mesh, "seed": k}]})
                next_id += 1
                k += 1
        view = next_id
        entities.append({"id": view, "name": "View%d" % g, "position": [x0, 4.5, -6],
                         "rotation": [8, 0, 0]})
        views.append({"transform": view})
        next_id += 1
    for b, bird in enumerate(BIRDS):
        x0 = 2000.0 + b * 50
        entities.append({"id": next_id, "name": bird, "position": [x0, 40, 0], "rotation": [0, 210, 0],
                         "components": [{"type": "MeshRenderer", "mesh": "bird", "variant": bird}]})
        view = next_id + 1
        entities.append({"id": view, "name": "View" + bird, "position": [x0, 40 - 0.19 * BIRD_DISTANCE[bird],
                                                                     -BIRD_DISTANCE[bird]],
                         "rotation": [-14, 0, 0]})
        views.append({"transform": view})
        next_id += 2
    entities[0]["components"].append({"type": "CardStudio", "views": views})
    return entities


def script(first, names, size_label):
    steps = [{"frames": 5}]
    for i, name in enumerate(names):
        steps += [{"set": {"component": "CardStudio", "field": "subject", "value": first + i}},
                  {"frames": 3},
                  {"screenshot": os.path.join(ROOT, "assets", "textures", name + ".png")}]
    return steps


def run(binary, steps, size, data):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(steps, f)
        path = f.name
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [binary, "--data-dir", data, "--scene", "CardStudio", "--window", "%dx%d" % size,
           "--script", path]
    result = subprocess.run(cmd, env=env)
    os.unlink(path)
    if result.returncode != 0:
        sys.exit("%s failed with %d" % (" ".join(cmd), result.returncode))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "src", "app", "wildscope"))
    args = ap.parse_args()
    with open(os.path.join(ROOT, "assets", "scenes", "CardStudio.json"), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in studio()) + "\n]\n")
    with tempfile.TemporaryDirectory() as data:
        run(args.binary, script(0, ["card_env%d" % (i + 1) for i in range(3)], "env"), ENV_SIZE, data)
        run(args.binary, script(3, ["card_bird_" + b for b in BIRDS], "bird"), BIRD_SIZE, data)


if __name__ == "__main__":
    main()
