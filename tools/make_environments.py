#!/usr/bin/env python3
"""Writes the three hunting scenes from the hunting set-up of ForestEnv01.json.

    python3 tools/make_environments.py [--scenes DIR] [--dry-run]

The set-up (director, HUD, menus, player rig, spawn, start and escape points, "Pos",
the "Desert" bounds, ...) is everything in ForestEnv01.json that is not terrain, sun or
vegetation. Each output scene gets that set-up unchanged except for heights: an entity
placed in the world keeps its height above the ground it had in the source scene, now
measured over the new terrain. Then come the environment's own terrain, sun and
vegetation:

    ForestEnv01  grass forest: green rolling hills, broadleaf trees, grass tufts, rocks
    ForestEnv02  desert: low dunes, cacti, dry shrubs, rocks
    ForestEnv03  snow forest: high snowy hills, snowy conifers, rocks, bare shrubs

The terrain's heights are those the renderer generates for its "terrain" model
(render::meshes::generateHeights), written out in full into the TerrainCollider so that
physics, navigation and the drawn ground agree. The terrain seed is the first candidate
that keeps the player's start flat, the birds' flight paths and the player's lines of
sight clear of hills, and the most animal spawn points in view. Vegetation avoids the
player's start, the lines of sight to the bird spawn points and to "Pos", the birds'
flight corridors and the spawn points; trunks, cacti and rocks carry static colliders, so
bullets stop on them and the navigation mesh routes around them. Vegetation ids start at
VEGETATION_ID so they never meet the set-up's.

A merge snippet at parts/ForestEnv01_animals.json (a list of entities, or an object
with "entities" and optional "GameMaster" fields for the director) is folded into the
set-up first when it exists. Its entities are authored on flat ground at height 0; one
whose id the scene already holds was merged before, and the scene's copy wins.

Everything is drawn from fixed seeds: running the tool twice writes the same files.
"""

import argparse
import copy
import json
import math
import os
import random
import sys

VEGETATION_ID = 100000  # first id of the generated environment entities
TERRAIN_ID = 6          # the source scene's terrain and sun keep their ids
SUN_ID = 7
TERRAIN_ORIGIN = (-200.0, -200.0)  # world x, z of the terrain's corner sample
TERRAIN_SIZE = 400.0
TERRAIN_RESOLUTION = 129
EYE_HEIGHT = 1.7
ENVIRONMENT_ROOT_NAMES = {"Terrain", "Sun", "Trees", "Vegetation"}

M32 = 0xFFFFFFFF


# ----- the renderer's terrain heights (render/meshes_terrain.cpp) -----

def _lattice(seed, x, z):
    h = (seed * 374761393 + (x & M32) * 668265263 + (z & M32) * 2246822519) & M32
    h = ((h ^ (h >> 13)) * 1274126177) & M32
    h ^= h >> 16
    return (h & 0xFFFFFF) / 16777216.0


def _mix(a, b, t):
    return a * (1.0 - t) + b * t


def _value_noise(seed, x, z):
    x0, z0 = math.floor(x), math.floor(z)
    fx, fz = x - x0, z - z0
    fx = fx * fx * (3.0 - 2.0 * fx)
    fz = fz * fz * (3.0 - 2.0 * fz)
    a, b = _lattice(seed, x0, z0), _lattice(seed, x0 + 1, z0)
    c, d = _lattice(seed, x0, z0 + 1), _lattice(seed, x0 + 1, z0 + 1)
    return _mix(_mix(a, b, fx), _mix(c, d, fx), fz)


def _height_sample(xi, zi, step, seed, amplitude):
    wx, wz = xi * step, zi * step
    n = (_value_noise(seed, wx / 60.0, wz / 60.0) * 0.62 +
         _value_noise((seed + 1) & M32, wx / 20.0, wz / 20.0) * 0.28 +
         _value_noise((seed + 2) & M32, wx / 7.0, wz / 7.0) * 0.1)
    return n * amplitude


class GeneratedHeights:
    """The renderer's generated hills, row by row along +z (metres), each sample made on
    first use: choosing a seed reads only the samples along the hunt's sight lines."""

    def __init__(self, resolution, size, seed, amplitude):
        self.n, self.step = resolution, size / (resolution - 1)
        self.seed, self.amplitude = seed & M32, amplitude
        self.cache = [None] * (resolution * resolution)

    def __len__(self):
        return len(self.cache)

    def __getitem__(self, i):
        h = self.cache[i]
        if h is None:
            h = self.cache[i] = _height_sample(i % self.n, i // self.n, self.step, self.seed,
                                               self.amplitude)
        return h

    def __iter__(self):
        return (self[i] for i in range(len(self.cache)))


class Terrain:
    """A height field in world space, read on the same triangles as the physics collider."""

    def __init__(self, heights, resolution, size, origin=TERRAIN_ORIGIN, base=0.0):
        self.heights = heights
        self.n = resolution
        self.size = size
        self.origin = origin
        self.base = base

    @staticmethod
    def flat(height=0.0):
        return Terrain([height] * 4, 2, TERRAIN_SIZE)

    def height(self, x, z):
        n, last = self.n, self.n - 1
        u = min(max((x - self.origin[0]) / self.size * last, 0.0), last)
        v = min(max((z - self.origin[1]) / self.size * last, 0.0), last)
        ix, iz = min(int(u), n - 2), min(int(v), n - 2)
        fx, fz = u - ix, v - iz
        h = self.heights

        def at(a, b):
            return h[b * n + a]

        # The diagonal runs from (x + 1, z) to (x, z + 1), as in the collider's triangles.
        if fx + fz <= 1:
            y = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * fx + (at(ix, iz + 1) - at(ix, iz)) * fz
        else:
            h11 = at(ix + 1, iz + 1)
            y = h11 + (at(ix, iz + 1) - h11) * (1 - fx) + (at(ix + 1, iz) - h11) * (1 - fz)
        return self.base + y


def terrain_of_scene(entities):
    """The ground of a scene as its TerrainCollider describes it (flat at 0 without one)."""
    for e in entities:
        for c in e.get("components", []):
            if c.get("type") != "TerrainCollider":
                continue
            pos = e.get("position", [0, 0, 0])
            size = c.get("size", [100, 0, 100])
            res = int(c.get("resolution", 65))
            heights = c.get("heights") or []
            generator = c.get("generator", "Flat")
            if heights and len(heights) == res * res:
                return Terrain(heights, res, float(size[0]), (pos[0], pos[2]), pos[1])
            if generator in ("Flat", 0) or not c.get("amplitude"):
                return Terrain.flat(pos[1] + c.get("baseHeight", 0.0))
            raise SystemExit("ForestEnv01: the terrain uses the collider's own generator; "
                             "this tool reads only flat or explicit heights")
    return Terrain.flat(0.0)


# ----- the environments -----

ENVIRONMENTS = [
    {
        "scene": "ForestEnv01", "palette": "grass", "amplitude": 11.0, "seeds": range(11, 71),
        "sun": {"rotation": [45, 35, 0], "colour": [1.0, 0.95, 0.85, 1], "intensity": 1.1},
        "trees": [("tree_broadleaf", 540, (1.5, 2.4)), ("tree_conifer", 110, (1.0, 1.5))],
        "rocks": (120, (0.7, 1.8), [0.92, 0.9, 0.86, 1]),
        "cover": [("grass_tuft", 1400, (0.9, 1.6))],
        "tree_spacing": 5.0, "vegetation_seed": 101, "ground_impact": None,
    },
    {
        "scene": "ForestEnv02", "palette": "desert", "amplitude": 9.0, "seeds": range(211, 271),
        "sun": {"rotation": [36, -40, 0], "colour": [1.0, 0.93, 0.78, 1], "intensity": 1.25},
        "trees": [("cactus", 180, (1.1, 1.9))],
        "rocks": (260, (0.8, 2.4), [0.98, 0.78, 0.62, 1]),
        "cover": [("shrub_dry", 260, (0.8, 1.5))],
        "tree_spacing": 7.0, "vegetation_seed": 202, "ground_impact": "ImpactSand",
    },
    {
        "scene": "ForestEnv03", "palette": "snow", "amplitude": 16.0, "seeds": range(311, 371),
        "sun": {"rotation": [24, 60, 0], "colour": [0.93, 0.95, 1.0, 1], "intensity": 1.0},
        "trees": [("tree_conifer_snow", 640, (1.1, 1.8))],
        "rocks": (170, (0.7, 1.9), [0.86, 0.88, 0.94, 1]),
        "cover": [("shrub_dry", 160, (0.7, 1.2))],
        "tree_spacing": 4.6, "vegetation_seed": 303, "ground_impact": "ImpactSnow",
    },
]

# Trunk colliders in the model's own metres (the entity's scale applies on top), and how
# far each kind reaches up and out, for keeping sight lines and flight paths clear.
TREE_SHAPES = {
    "tree_broadleaf": {"radius": 0.28, "height": 3.0, "top": 6.2, "crown": 2.6},
    "tree_conifer": {"radius": 0.3, "height": 5.0, "top": 7.5, "crown": 2.1},
    "tree_conifer_snow": {"radius": 0.3, "height": 5.0, "top": 7.5, "crown": 2.1},
    "cactus": {"radius": 0.26, "height": 2.7, "top": 3.3, "crown": 0.8},
}
ROCK_BOX = {"size": [1.5, 1.0, 1.3], "center": [0, 0.4, 0]}


# ----- reading the set-up -----

def by_id(entities):
    return {e["id"]: e for e in entities}


def root_of(e, ids):
    while e.get("parent") is not None and e["parent"] in ids:
        e = ids[e["parent"]]
    return e


def is_environment_root(e):
    if e["id"] >= VEGETATION_ID:
        return True
    if e.get("parent") is not None:
        return False
    types = {c.get("type") for c in e.get("components", [])}
    return e.get("name") in ENVIRONMENT_ROOT_NAMES and (
        "TerrainCollider" in types or "Light" in types or not types)


def split_setup(entities):
    ids = by_id(entities)
    setup, env = [], []
    for e in entities:
        (env if is_environment_root(root_of(e, ids)) else setup).append(e)
    env_ids = {e["id"] for e in env}
    kept = {TERRAIN_ID, SUN_ID}
    text = json.dumps(setup)
    for i in env_ids - kept:
        for pattern in ('{"entity": %d}' % i, '{"transform": %d}' % i, '{"component": %d,' % i):
            if pattern in text:
                raise SystemExit("the set-up refers to environment entity %d; give it a set-up id" % i)
    return setup, env


def merge_snippet(setup, path):
    """Folds the animals developer's snippet into the set-up; returns the ids it added."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        snippet = json.load(f)
    entities = snippet if isinstance(snippet, list) else snippet.get("entities", [])
    ids = by_id(setup)
    added = set()
    for e in entities:
        if e["id"] not in ids:
            setup.append(copy.deepcopy(e))
            added.add(e["id"])
    fields = {} if isinstance(snippet, list) else snippet.get("GameMaster", {})
    for e in setup:
        for c in e.get("components", []):
            if c.get("type") == "GameMaster":
                c.update(copy.deepcopy(fields))
    return added


def world_position(e, ids):
    """World position of an entity whose ancestors are unrotated and unscaled, else None."""
    p = list(e.get("position", [0, 0, 0]))
    parent = ids.get(e.get("parent"))
    while parent is not None:
        if any(v for v in parent.get("rotation", [0, 0, 0])) or \
                any(v != 1 for v in parent.get("scale", [1, 1, 1])):
            return None
        q = parent.get("position", [0, 0, 0])
        p = [p[0] + q[0], p[1] + q[1], p[2] + q[2]]
        parent = ids.get(parent.get("parent"))
    return p


def placed_in_world(e, ids):
    """True for entities standing in the world on their own (not UI, not under a placed parent)."""
    if "position" not in e or e.get("tag") == "Desert":
        return False
    types = {c.get("type") for c in e.get("components", [])}
    if "UiRect" in types or "Canvas" in types:
        return False
    parent = ids.get(e.get("parent"))
    while parent is not None:
        if "position" in parent:
            return False  # it moves with its parent, which is adjusted instead
        parent = ids.get(parent.get("parent"))
    return True


# Sounds of the ground underfoot and of the air, by environment (index 1 is the source's).
ENVIRONMENT_SOUNDS = {
    2: {"ambience_forest": "ambience_desert", "footsteps_walk": "footsteps_sand_walk",
        "footsteps_run": "footsteps_sand_run", "footsteps_crouch": "footsteps_sand_crouch"},
    3: {"ambience_forest": "ambience_snow", "footsteps_walk": "footsteps_snow_walk",
        "footsteps_run": "footsteps_snow_run", "footsteps_crouch": "footsteps_snow_crouch"},
}
SOUND_FIELDS = ("clip", "walkloop", "runloop", "crouchloop")


def reindex_for(setup, index):
    """The set-up for environment `index`: the bird group switch names its own environment,
    and the ambience and footsteps are those of its ground."""
    out = copy.deepcopy(setup)
    sounds = ENVIRONMENT_SOUNDS.get(index, {})
    for e in out:
        for c in e.get("components", []):
            t = c.get("type", "")
            if t in ("Env01_Birds", "Env02_Birds", "Env03_Birds"):
                c["type"] = "Env%02d_Birds" % index
            for field in SOUND_FIELDS:
                if c.get(field) in sounds:
                    c[field] = sounds[c[field]]
    return out


# ----- choosing the ground -----

class Layout:
    """Where the hunt happens, in world coordinates with heights above the source ground."""

    def __init__(self, setup, old_ground, flat_ids):
        ids = by_id(setup)
        flat = Terrain.flat(0.0)

        def ground_of(e):
            return flat if root_of(e, ids)["id"] in flat_ids else old_ground

        self.offsets = {}
        for e in setup:
            if placed_in_world(e, ids):
                p = world_position(e, ids)
                if p is not None:
                    self.offsets[e["id"]] = p[1] - ground_of(e).height(p[0], p[2])

        def lifted(entities):
            out = []
            for e in entities:
                p = world_position(e, ids)
                if p is not None:
                    out.append((p[0], p[1] - ground_of(e).height(p[0], p[2]), p[2]))
            return out

        def named(prefix):
            return [e for e in setup if e.get("name", "").startswith(prefix)]

        def tagged(tag):
            return [e for e in setup if e.get("tag") == tag]

        self.starts = lifted(named("PlayerStart"))
        self.birds = lifted(named("BirdPoint"))
        self.animals = lifted(named("AnimalPoint"))
        self.escapes = lifted(tagged("reach"))
        self.pos = lifted(tagged("Pos"))
        starts_birds = lifted(named("PlayerStartBirds"))
        starts_animals = lifted(named("PlayerStartAnimals"))
        self.bird_start = starts_birds[0] if starts_birds else None
        self.animal_start = starts_animals[0] if starts_animals else None
        self.walls = [e for e in setup if e.get("tag") == "Desert"]


def lerp3(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def on_ground(p, ground):
    return (p[0], ground.height(p[0], p[2]) + p[1], p[2])


def sight_lines(layout, ground):
    """Segments (world, above the new ground) that must stay free: eye to birds and "Pos",
    and each bird's flight to "Pos"."""
    lines = []
    if layout.bird_start:
        eye = on_ground((layout.bird_start[0], layout.bird_start[1] + EYE_HEIGHT, layout.bird_start[2]), ground)
        for b in layout.birds + layout.pos:
            lines.append((eye, on_ground(b, ground), "sight"))
    for b in layout.birds:
        for p in layout.pos:
            lines.append((on_ground(b, ground), on_ground(p, ground), "flight"))
    return lines


def clearance(a, b, ground, samples=48):
    """Least height of the segment a-b above the ground."""
    low = float("inf")
    for i in range(samples + 1):
        p = lerp3(a, b, i / samples)
        low = min(low, p[1] - ground.height(p[0], p[2]))
    return low


def score_ground(layout, ground):
    """None when the ground breaks the hunt; else the number of animal points in view."""
    for s in layout.starts:
        hs = [ground.height(s[0] + dx, s[2] + dz) for dx in (-10, 0, 10) for dz in (-10, 0, 10)]
        if max(hs) - min(hs) > 2.5:
            return None
    for a, b, kind in sight_lines(layout, ground):
        need = 6.0 if kind == "flight" else 1.0
        # The first metres of a sight line start at the eye, right above the ground.
        if kind == "sight":
            a = lerp3(a, b, 0.08)
        if clearance(a, b, ground) < need:
            return None
    seen = 0
    if layout.animal_start:
        eye = on_ground((layout.animal_start[0], layout.animal_start[1] + EYE_HEIGHT, layout.animal_start[2]), ground)
        for p in layout.animals:
            target = on_ground((p[0], p[1] + 0.8, p[2]), ground)
            if clearance(lerp3(eye, target, 0.05), lerp3(eye, target, 0.97), ground) > 0.3:
                seen += 1
    return seen


def choose_ground(env, layout):
    best = None
    for seed in env["seeds"]:
        heights = GeneratedHeights(TERRAIN_RESOLUTION, TERRAIN_SIZE, seed, env["amplitude"])
        ground = Terrain(heights, TERRAIN_RESOLUTION, TERRAIN_SIZE)
        s = score_ground(layout, ground)
        if s is not None and (best is None or s > best[0]):
            best = (s, seed, ground)
            if s == len(layout.animals):
                break
    if best is None:
        raise SystemExit("%s: no terrain seed keeps the start flat and the sight lines clear" % env["scene"])
    return best


# ----- vegetation -----

def point_segment_xz(p, a, b):
    """Parameter of the closest point of a-b to p in the ground plane, and its distance."""
    dx, dz = b[0] - a[0], b[2] - a[2]
    L = dx * dx + dz * dz
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / L))
    cx, cz = a[0] + dx * t, a[2] + dz * t
    return t, math.hypot(p[0] - cx, p[2] - cz)


def blocks(base, top, reach, lines, margin):
    """True when something standing at `base` up to height `top` with `reach` radius comes
    within `margin` of any line."""
    for a, b, kind in lines:
        t, d = point_segment_xz(base, a, b)
        if d > reach + margin + 1.0:
            continue
        # Lowest height of the line where it passes within reach.
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz) or 1.0
        span = (reach + margin) / length
        low = min(lerp3(a, b, max(0.0, min(1.0, t + k * span)))[1] for k in (-1, 0, 1))
        if low < top + margin:
            return True
    return False


class Placer:
    def __init__(self, env, layout, ground):
        self.env, self.layout, self.ground = env, layout, ground
        self.rng = random.Random(env["vegetation_seed"])
        self.lines = sight_lines(layout, ground)
        self.solid = []  # (x, z, radius) of placed trees and rocks
        self.cell = 8.0
        self.grid = {}

    def density(self, x, z):
        # Groves and clearings: the tool's own value noise, independent of the terrain.
        n = _value_noise(7919 + self.env["vegetation_seed"], (x + 500) / 45.0, (z + 500) / 45.0)
        return max(0.0, min(1.0, (n - 0.28) * 2.2))

    def near_solid(self, x, z, r):
        cx, cz = int(math.floor(x / self.cell)), int(math.floor(z / self.cell))
        for gx in range(cx - 2, cx + 3):
            for gz in range(cz - 2, cz + 3):
                for (sx, sz, sr) in self.grid.get((gx, gz), ()):
                    if math.hypot(x - sx, z - sz) < r + sr:
                        return True
        return False

    def add_solid(self, x, z, r):
        key = (int(math.floor(x / self.cell)), int(math.floor(z / self.cell)))
        self.grid.setdefault(key, []).append((x, z, r))

    def keep_out(self, x, z, start_radius, point_radius):
        for s in self.layout.starts:
            if math.hypot(x - s[0], z - s[2]) < start_radius:
                return True
        for p in self.layout.animals + self.layout.escapes:
            if math.hypot(x - p[0], z - p[2]) < point_radius:
                return True
        return abs(x) > 192 or abs(z) > 192

    def spot(self, grouped):
        for _ in range(60):
            x = self.rng.uniform(-192, 192)
            z = self.rng.uniform(-192, 192)
            if not grouped or self.rng.random() < self.density(x, z):
                return x, z
        return x, z

    def trees(self):
        out = []
        for mesh, count, (smin, smax) in self.env["trees"]:
            shape = TREE_SHAPES[mesh]
            placed, tries = 0, 0
            while placed < count and tries < count * 40:
                tries += 1
                x, z = self.spot(grouped=True)
                s = self.rng.uniform(smin, smax)
                reach = shape["crown"] * s
                if self.keep_out(x, z, 16.0 + reach, 5.0 + reach):
                    continue
                if self.near_solid(x, z, self.env["tree_spacing"] * 0.5 * (0.6 + 0.4 * s)):
                    continue
                ground = self.ground.height(x, z)
                top = ground + shape["top"] * s
                if blocks((x, ground, z), top, reach, self.lines, 2.0):
                    continue
                self.add_solid(x, z, self.env["tree_spacing"] * 0.5 * (0.6 + 0.4 * s))
                out.append((mesh, x, z, s, self.rng.uniform(0, 360), self.rng.randrange(8)))
                placed += 1
        return out

    def rocks(self):
        count, (smin, smax), colour = self.env["rocks"]
        out, tries = [], 0
        while len(out) < count and tries < count * 40:
            tries += 1
            x, z = self.spot(grouped=self.rng.random() < 0.5)
            s = self.rng.uniform(smin, smax) if self.rng.random() < 0.8 else self.rng.uniform(smax, smax * 1.6)
            r = 0.9 * s
            if self.keep_out(x, z, 13.0 + r, 3.5 + r) or self.near_solid(x, z, r + 1.0):
                continue
            ground = self.ground.height(x, z)
            if blocks((x, ground, z), ground + 1.2 * s, r, self.lines, 1.0):
                continue
            self.add_solid(x, z, r)
            out.append(("rock", x, z, s, self.rng.uniform(0, 360), self.rng.randrange(6)))
        return out

    def cover(self):
        out = []
        for mesh, count, (smin, smax) in self.env["cover"]:
            placed, tries = 0, 0
            while placed < count and tries < count * 20:
                tries += 1
                # Most ground cover near the player, where it can be seen.
                if self.rng.random() < 0.7:
                    ang = self.rng.uniform(0, 2 * math.pi)
                    rad = 3.0 + abs(self.rng.gauss(0, 45))
                    cx, cz = self.layout.starts[0][0], self.layout.starts[0][2] + 25
                    x, z = cx + math.cos(ang) * rad, cz + math.sin(ang) * rad
                else:
                    x, z = self.spot(grouped=False)
                if self.keep_out(x, z, 2.5, 1.5) or self.near_solid(x, z, 0.4):
                    continue
                out.append((mesh, x, z, self.rng.uniform(smin, smax), self.rng.uniform(0, 360),
                            self.rng.randrange(6)))
                placed += 1
        return out


def r3(v):
    return round(v, 3) + 0.0  # no "-0.0" in the files


def vegetation_entities(env, layout, ground):
    placer = Placer(env, layout, ground)
    trees, rocks, cover = placer.trees(), placer.rocks(), placer.cover()
    group = VEGETATION_ID
    groups = [
        {"id": group, "name": "Vegetation"},
        {"id": group + 1, "name": "Trees", "parent": group},
        {"id": group + 2, "name": "Rocks", "parent": group},
        {"id": group + 3, "name": "GroundCover", "parent": group},
    ]
    out = list(groups)
    next_id = group + 10
    rock_colour = env["rocks"][2]

    def item(name, parent, mesh, x, z, s, yaw, seed, sink, components):
        nonlocal next_id
        y = ground.height(x, z) - sink
        e = {"id": next_id, "name": name, "parent": parent,
             "position": [r3(x), r3(y), r3(z)], "rotation": [0, r3(yaw), 0],
             "scale": [r3(s), r3(s), r3(s)], "components": components}
        next_id += 1
        return e

    for i, (mesh, x, z, s, yaw, seed) in enumerate(trees):
        shape = TREE_SHAPES[mesh]
        comps = [{"type": "MeshRenderer", "mesh": mesh, "seed": seed},
                 {"type": "CapsuleCollider", "radius": shape["radius"], "height": shape["height"],
                  "center": [0, shape["height"] * 0.5, 0]}]
        tree = item("Tree%d" % i, group + 1, mesh, x, z, s, yaw, seed, 0.15, comps)
        if mesh != "cactus":
            tree["tag"] = "Wood"  # a shot into a trunk throws splinters
        out.append(tree)
    for i, (mesh, x, z, s, yaw, seed) in enumerate(rocks):
        comps = [{"type": "MeshRenderer", "mesh": "rock", "seed": seed, "colour": rock_colour},
                 {"type": "BoxCollider", "size": ROCK_BOX["size"], "center": ROCK_BOX["center"]},
                 {"type": "ImpactSurface", "impact": "ImpactStone"}]
        out.append(item("Rock%d" % i, group + 2, "rock", x, z, s, yaw, seed, 0.08 * s, comps))
    for i, (mesh, x, z, s, yaw, seed) in enumerate(cover):
        comps = [{"type": "MeshRenderer", "mesh": mesh, "seed": seed, "castShadows": False}]
        out.append(item("Cover%d" % i, group + 3, mesh, x, z, s, yaw, seed, 0.02, comps))
    return out, (len(trees), len(rocks), len(cover))


def terrain_entity(env, seed, ground):
    heights = [r3(h) for h in ground.heights]  # every sample, for the collider
    terrain = {"id": TERRAIN_ID, "name": "Terrain",
               "position": [TERRAIN_ORIGIN[0], 0, TERRAIN_ORIGIN[1]],
               "components": [
                   {"type": "TerrainCollider", "size": [TERRAIN_SIZE, 0, TERRAIN_SIZE],
                    "resolution": TERRAIN_RESOLUTION, "heights": heights},
                   {"type": "MeshRenderer", "mesh": "terrain", "variant": env["palette"], "seed": seed,
                    "terrainSize": TERRAIN_SIZE, "terrainHeight": env["amplitude"],
                    "terrainResolution": TERRAIN_RESOLUTION}]}
    if env["ground_impact"]:  # other ground throws up the firer's default dust
        terrain["components"].append({"type": "ImpactSurface", "impact": env["ground_impact"]})
    return terrain


def sun_entity(env):
    s = env["sun"]
    return {"id": SUN_ID, "name": "Sun", "rotation": s["rotation"],
            "components": [{"type": "Light", "lightType": "Directional", "colour": s["colour"],
                            "intensity": s["intensity"]}]}


def placed_setup(setup, layout, ground):
    """The set-up with every world-placed entity at its old height above the new ground."""
    out = copy.deepcopy(setup)
    ids = by_id(out)
    for e in out:
        off = layout.offsets.get(e["id"])
        if off is None:
            continue
        p = world_position(e, ids)
        local = e["position"]
        e["position"] = [local[0], r3(local[1] + (ground.height(p[0], p[2]) + off) - p[1]), local[2]]
    return out


def check_walls(layout, ground, scene):
    """The "Desert" bounds must reach into the ground all round and stand well above it."""
    high = max(ground.heights)
    for w in layout.walls:
        box = next((c for c in w.get("components", []) if c.get("type") == "BoxCollider"), None)
        if not box:
            continue
        y, sy = w.get("position", [0, 0, 0])[1], box.get("size", [1, 1, 1])[1]
        if sy < 10:  # the sky lid
            if y < high + 40:
                print("%s: warning: %s at %.1f m is low over ground of %.1f m" % (scene, w["name"], y, high))
        elif y - sy / 2 > 0 or y + sy / 2 < high + 30:
            print("%s: warning: %s does not span the ground (%.1f..%.1f m)" % (scene, w["name"], 0, high))


def write_scene(path, entities):
    lines = ",\n".join("  " + json.dumps(e) for e in entities)
    text = "[\n" + lines + "\n]\n"
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--scenes", default=os.path.join(here, "..", "assets", "scenes"))
    parser.add_argument("--dry-run", action="store_true", help="report, write nothing")
    args = parser.parse_args()

    source = os.path.join(args.scenes, "ForestEnv01.json")
    with open(source) as f:
        source_text = f.read()
    entities = json.loads(source_text)
    old_ground = terrain_of_scene(entities)
    setup, env_entities = split_setup(entities)
    merged = merge_snippet(setup, os.path.join(args.scenes, "parts", "ForestEnv01_animals.json"))
    if any(e["id"] >= VEGETATION_ID for e in setup):
        raise SystemExit("set-up ids must stay below %d" % VEGETATION_ID)
    layout = Layout(setup, old_ground, merged or set())
    rig = any(c.get("type") == "PlayerController" or c.get("type", "").lower() == "playercontroller"
              for e in setup for c in e.get("components", []))
    print("set-up: %d entities (player rig %s, animals snippet %s)" %
          (len(setup), "present" if rig else "absent", "absent" if merged is None else "merged (%d new)" % len(merged)))

    outputs = []
    for index, env in enumerate(ENVIRONMENTS, start=1):
        seen, seed, ground = choose_ground(env, layout)
        scene_setup = placed_setup(reindex_for(setup, index), layout, ground)
        veg, counts = vegetation_entities(env, layout, ground)
        check_walls(layout, ground, env["scene"])
        out = scene_setup + [terrain_entity(env, seed, ground), sun_entity(env)] + veg
        print("%s: terrain seed %d (%.0f m hills), %d/%d animal points in view, "
              "%d trees, %d rocks, %d ground cover, %d entities" %
              (env["scene"], seed, env["amplitude"], seen, len(layout.animals), counts[0],
               counts[1], counts[2], len(out)))
        outputs.append((os.path.join(args.scenes, env["scene"] + ".json"), out))
    if args.dry_run:
        return 0
    # Others edit the source scene too: never write over a change made meanwhile.
    with open(source) as f:
        if f.read() != source_text:
            raise SystemExit("ForestEnv01.json changed while the scenes were made; run again")
    for path, out in outputs:
        write_scene(path, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
