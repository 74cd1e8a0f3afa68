"""The classic hunt, "Forest": ForestEnv01's player rig, ballistics and HUD (the HUD as the
classic hunt's own), the day and night sets, spawn and escape points, scenery kept off the
lines of sight, and the classic result panels. Used by make_classic.py."""

import copy
import math
import random

from classic_scene_kit import (THEME, Scene, button_ref, check_references, click, subtree)
from classic_screens import MORE_GAMES_URL, RATE_URL, TARGETS

LEVEL_TIMES = [60, 60, 60, 240, 120, 120, 120, 300, 150, 180, 360, 180,
               180, 180, 240, 420, 240, 480, 600, 600, 660, 660, 660, 720]
TARGET_COUNTS = [1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5]
# ----- Forest, the classic hunt -----

RIG_ROOTS = (2, 760)  # the player and the ballistics set-up of ForestEnv01
HUD_ID = 101
CLASSIC_PANEL_OFFSET = 1000
SPAWN_POINTS = [(-32.89, 11.97), (-51.31, 27.05), (-65.86, 47.15), (-75.56, 71.46), (-26.32, 32.73),
                (-33.48, 55.72), (-34.67, 80.88), (-29.48, 107.01), (-6.48, 48.57), (0.25, 72.0),
                (13.22, 94.08), (32.13, 113.54), (22.42, 51.32), (41.16, 67.43), (64.47, 79.04),
                (29.25, 27.28), (51.48, 36.32), (76.35, 39.58), (102.68, 36.56)]
PLAYER_START = (0, 0, -20)
FOREST_TREES = [(-70, -10, "tree_conifer"), (-60, 5, "tree_broadleaf"), (-95, 30, "tree_conifer"),
                (-100, 90, "tree_broadleaf"), (-60, 130, "tree_conifer"), (-10, 140, "tree_broadleaf"),
                (50, 140, "tree_conifer"), (90, 110, "tree_broadleaf"), (120, 70, "tree_conifer"),
                (125, 10, "tree_broadleaf"), (80, -5, "tree_conifer"), (45, -15, "tree_broadleaf"),
                (-40, -30, "tree_conifer"), (30, -40, "tree_conifer"), (-120, 60, "tree_conifer"),
                (140, 50, "tree_broadleaf"), (-85, 110, "tree_conifer"), (70, 125, "tree_conifer")]
LAMPS = [(-4, -14), (5, -12), (-18, 30), (16, 40), (-40, 70), (35, 80)]


def _distance_to_segment(px, pz, ax, az, bx, bz):
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


def _clear_of_sight_lines(x, z, margin):
    sx, _, sz = PLAYER_START
    return (all(_distance_to_segment(x, z, sx, sz, px, pz) > margin for px, pz in SPAWN_POINTS)
            and math.hypot(x - sx, z - sz) > 4)


def field_props():
    """Grass tufts, rocks and trees over the field, kept off the lines of sight from the
    start to every spawn point (so the hunter always sees the targets and a shot is never
    stopped on its way). Drawn from a fixed seed."""
    rng = random.Random(16)
    out = []
    while len(out) < 170:
        x, z = rng.uniform(-110, 120), rng.uniform(-35, 135)
        if not _clear_of_sight_lines(x, z, 5):
            continue
        rock = len(out) % 9 == 0
        out.append(("rock" if rock else "grass_tuft", round(x, 2), round(z, 2),
                    round(rng.uniform(0.8, 1.6), 2), rock))
    trees = 0
    while trees < 45:
        x, z = rng.uniform(-150, 160), rng.uniform(-45, 175)
        if not _clear_of_sight_lines(x, z, 9):
            continue
        trees += 1
        out.append((rng.choice(["tree_broadleaf", "tree_conifer"]), round(x, 2), round(z, 2),
                    round(rng.uniform(1.1, 1.7), 2), False))
    return out


def renumber_panels(panels):
    """The classic result panels get ids clear of the rig's and the HUD's."""
    def shift(v):
        if isinstance(v, dict):
            out = {}
            for k, x in v.items():
                if k in ("entity", "component", "transform") and isinstance(x, int) and x >= 110:
                    out[k] = x + CLASSIC_PANEL_OFFSET
                else:
                    out[k] = shift(x)
            return out
        if isinstance(v, list):
            return [shift(x) for x in v]
        return v
    out = []
    for e in panels:
        e = shift(copy.deepcopy(e))
        e["id"] += CLASSIC_PANEL_OFFSET
        if e.get("parent", 0) >= 110:
            e["parent"] += CLASSIC_PANEL_OFFSET
        out.append(e)
    return out


def classic_panels():
    """Pause, level completed, game over, rewarded video and coins, as the hunt's result
    screen switches them (ids from 1110 up)."""
    s = Scene(first_id=110)
    owner, pause = 1, 60
    g = lambda m: click(owner, "GameOverLevelCompleted", m)
    hud = lambda m: click(HUD_ID, "ClassicHud", m)

    def result(name, eid, heading, colour=None):
        p = s.add(name, 100, [s.rect(stretch=True), {"type": "Image", "colour": colour or [0, 0, 0, 0.7],
                                                       "raycastTarget": True}], id=eid, active=False)
        s.label("Title", p, heading, anchor=(0.5, 0.5), size=(900, 80), pos=(0, 170),
                font=THEME["title"], colour=THEME["accent"])
        s.next_id = max(s.next_id, eid + 1)
        return p

    p = result("PausePanel", 110, "PAUSED")
    s.button("ResumeButton", p, "RESUME", [g("Resume"), click(pause, "PauseResume", "resume"),
                                           hud("Resume")], pos=(0, 60))
    s.button("RestartButton", p, "RESTART", [g("Restart")], pos=(0, -30))
    s.button("MenuButton", p, "MENU", [g("Menu")], pos=(0, -120), colour=THEME["buttonAlt"])
    p = result("LevelCompletedPanel", 130, "LEVEL COMPLETED")
    s.label("GiftLabel", p, "", pos=(0, 100), size=(800, 50), font=THEME["heading"])
    s.button("NextButton", p, "NEXT LEVEL", [g("Next")], pos=(0, 10))
    s.button("RestartButton", p, "RESTART", [g("Restart")], pos=(-150, -80))
    s.button("MenuButton", p, "MENU", [g("Menu")], pos=(150, -80), colour=THEME["buttonAlt"])
    s.button("RateButton", p, "RATE US", [g("Rate")], pos=(0, -170), colour=THEME["buttonAlt"])
    p = result("GameOverPanel", 150, "GAME OVER")
    s.button("RestartButton", p, "TRY AGAIN", [g("Restart")], pos=(0, 40))
    s.button("MenuButton", p, "MENU", [g("Menu")], pos=(0, -50), colour=THEME["buttonAlt"])
    s.button("MoreGamesButton", p, "MORE GAMES", [g("MoreGames")], pos=(0, -140),
             colour=THEME["buttonAlt"])
    p = result("RewardedVideoPanel", 170, "TIME IS UP")
    s.label("Offer", p, "No video to watch for extra time in the classic hunt.", pos=(0, 100),
            size=(900, 50), colour=THEME["muted"])
    # Its handler does nothing here, so the button is shown switched off.
    reward = s.button("GetRewardButton", p, "WATCH VIDEO", [g("GetReward")], pos=(0, 10))
    next(c for c in s.entities if c["id"] == reward)["components"][2]["interactable"] = False
    s.button("SkipButton", p, "GIVE UP", [g("Skip")], pos=(0, -80), colour=THEME["danger"])
    coins = s.add("CoinsMenu", 100, [s.rect((1, 1), (260, 60), (-150, -40)),
                                     {"type": "Image", "colour": [0.6, 0.5, 0.1, 0.85]}], id=190,
                  active=False)
    s.label("Caption", coins, "COINS", size=(100, 60), pos=(-70, 0), font=THEME["small"])
    value = s.label("Value", coins, "0", size=(150, 60), pos=(50, 0), font=THEME["heading"])
    s.entities[-1]["components"].append({"type": "CoinsLabel"})
    del value
    return renumber_panels(s.entities)


def make_forest(env01):
    s = Scene()
    by_id = {e["id"]: e for e in env01}
    rig = copy.deepcopy(subtree(env01, RIG_ROOTS))
    hud = copy.deepcopy(subtree(env01, [HUD_ID]))
    for e in rig:
        if e["id"] == 2:
            e["position"] = list(PLAYER_START)
            e["rotation"] = [0, 0, 0]
        if e["id"] == 700:
            # The rig's camera carries the hunt's music, which the pause overlay mutes.
            e["components"].append({"type": "AudioSource", "clip": "music_forest", "loop": True,
                                    "playOnAwake": True, "volume": 0.7})
    panels = classic_panels()
    ids = lambda name: next(e["id"] for e in panels if e["name"] == name and e.get("parent") == 100)
    child = lambda parent, name: next(e["id"] for e in panels if e["name"] == name and e.get("parent") == parent)
    for e in hud:
        if e["id"] == HUD_ID:
            e["name"] = "GamePanel"
            e["components"] = [e["components"][0], {
                "type": "ClassicHud", "_gameMaster": {"component": 1, "type": "GameMaster"},
                "BeastsLabel": {"component": 103, "type": "Text"},
                "healthtext": {"component": 104, "type": "Text"},
                "painflashtexture": {"component": 105, "type": "Image"},
                "ammoText": {"component": 106, "type": "Text"},
                "grenadeText": {"component": 107, "type": "Text"},
                "AIM": {"entity": 108},
                "resultScreen": {"component": 1, "type": "GameOverLevelCompleted"}}]
        if e["name"] == "PauseButton":
            btn = next(c for c in e["components"] if c["type"] == "Button")
            btn["onClick"] = [click(HUD_ID, "ClassicHud", "Pause"),
                              click(1, "GameOverLevelCompleted", "Pause"),
                              click(60, "PauseResume", "pause")]
    missing = check_references(rig + hud, extra_ids={1, 60, 100})
    if missing:
        raise SystemExit("make_classic: the rig refers outside itself: %s" % sorted(missing))

    spawn_ids = list(range(10, 10 + len(SPAWN_POINTS)))
    day_ids, night_ids = [7], [8, 44, 45]
    s.entities = []
    s.add("GameMaster", id=1, components=[
        {"type": "ClassicLevel", "targetTemplates": TARGETS, "levelTimes": LEVEL_TIMES,
         "targetCounts": TARGET_COUNTS, "spawnPoints": [{"entity": i} for i in spawn_ids],
         "dayObjects": [{"entity": i} for i in day_ids], "nightObjects": [{"entity": i} for i in night_ids]},
        {"type": "GameMaster", "GameTimeArray": LEVEL_TIMES, "totalGameTime": 60,
         "playerPositionsAnim": [{"transform": 4}], "playerPositionsbirds": [{"transform": 4}],
         "player": {"transform": 2}, "hudmenuController": {"component": HUD_ID, "type": "ClassicHud"}},
        {"type": "GameOverLevelCompleted",
         "GamePanel": {"entity": HUD_ID}, "PausePanel": {"entity": ids("PausePanel")},
         "LevelCompletedPanel": {"entity": ids("LevelCompletedPanel")},
         "GameOverPanel": {"entity": ids("GameOverPanel")},
         "RewardedVideoPanel": {"entity": ids("RewardedVideoPanel")},
         "coinsMenu": {"entity": ids("CoinsMenu")}, "TimeLAbel": {"entity": 102},
         "LevelCompleteCoinsLabel": {"entity": child(ids("LevelCompletedPanel"), "GiftLabel")},
         "next": {"entity": child(ids("LevelCompletedPanel"), "NextButton")},
         "rateurl": RATE_URL, "moregamesurl": MORE_GAMES_URL}])
    s.add("PlayerStart", id=4, position=list(PLAYER_START))
    s.add("Terrain", id=6, position=[-200, 0, -200], components=[
        {"type": "TerrainCollider", "size": [400, 0, 400], "resolution": 65, "generator": "Flat"},
        {"type": "MeshRenderer", "mesh": "terrain", "variant": "grass", "terrainSize": 400,
         "terrainHeight": 0, "terrainResolution": 65}])
    s.add("Sun", id=7, rotation=[50, 30, 0], components=[
        {"type": "Light", "lightType": "Directional", "colour": [1, 0.96, 0.88, 1], "intensity": 1.1}])
    # Night: a low, cold moon, a dark sky with close fog, and lamps whose flames flicker.
    s.add("Moon", id=8, rotation=[35, 200, 0], active=False, components=[
        {"type": "Light", "lightType": "Directional", "colour": [0.55, 0.65, 0.95, 1], "intensity": 0.28}])
    s.add("NightSky", id=44, active=False, components=[
        {"type": "Atmosphere", "skyZenith": [0.01, 0.015, 0.04, 1], "skyHorizon": [0.05, 0.07, 0.12, 1],
         "skyGround": [0.02, 0.025, 0.03, 1], "skyAmbient": [0.07, 0.09, 0.16, 1],
         "groundAmbient": [0.03, 0.03, 0.04, 1], "fogColour": [0.04, 0.05, 0.08, 1],
         "fogStart": 15, "fogDensity": 0.012, "shadows": True}])
    s.add("Lamps", id=45, active=False)
    for i, (x, z) in enumerate(LAMPS):
        post = s.add("LampPost%d" % i, 45, [{"type": "MeshRenderer", "mesh": "cylinder",
                                             "colour": [0.2, 0.17, 0.12, 1]}],
                     id=80 + 2 * i, position=[x, 1.1, z], scale=[0.12, 1.1, 0.12])
        del post
        s.add("Flame", 45, [{"type": "MeshRenderer", "mesh": "sphere", "colour": [1, 0.75, 0.35, 1]},
                            {"type": "Light", "lightType": "Point", "colour": [1, 0.7, 0.4, 1],
                             "intensity": 1.5, "range": 16},
                            {"type": "Lightflicker", "minFlickerIntensity": 0.9, "maxFlickerIntensity": 1.7}],
              id=81 + 2 * i, position=[x, 2.35, z], scale=[0.25, 0.25, 0.25])
    s.add("AnimalSpawnPoints", id=9)
    for i, (x, z) in enumerate(SPAWN_POINTS):
        # Every target first faces the hunter's side of the field.
        s.add("AnimalPoint%d" % i, 9, id=10 + i, position=[x, 0, z], rotation=[0, 200 + 17 * i % 120, 0])
    s.add("EscapePoints", id=40, components=[{"type": "AnimalDes", "destination": [
        {"entity": 41}, {"entity": 42}, {"entity": 43}]}])
    for i, pos in enumerate([(-120, 0, 160), (140, 0, 150), (-150, 0, -60)]):
        s.add("Escape%d" % i, 40, id=41 + i, tag="reach", position=list(pos), components=[
            {"type": "BoxCollider", "size": [8, 4, 8], "center": [0, 2, 0], "isTrigger": True}])
    trees = s.add("Trees", id=50)
    for i, (x, z, mesh) in enumerate(FOREST_TREES):
        s.add("Tree%d" % i, trees, [{"type": "MeshRenderer", "mesh": mesh, "seed": 40 + i},
                                    {"type": "CapsuleCollider", "radius": 0.5, "height": 8,
                                     "center": [0, 4, 0]}],
              id=200 + i, position=[x, 0, z], scale=[1.4, 1.4, 1.4])
    props = s.add("Props", id=300)
    for i, (mesh, x, z, scale, solid) in enumerate(field_props()):
        comps = [{"type": "MeshRenderer", "mesh": mesh, "seed": 70 + i}]
        if solid:
            comps.append({"type": "SphereCollider", "radius": 0.8, "center": [0, 0.4, 0]})
        if mesh.startswith("tree"):
            comps.append({"type": "CapsuleCollider", "radius": 0.4, "height": 8, "center": [0, 4, 0]})
        s.add("%s%d" % (mesh.split("_")[0].capitalize(), i), props, comps, id=301 + i, position=[x, 0, z],
              rotation=[0, (i * 53) % 360, 0], scale=[scale, scale, scale])
    s.add("PauseOverlay", id=60, components=[{"type": "PauseResume", "mainCamera": {"entity": 700},
                                              "pausePanel": {"entity": ids("PausePanel")},
                                              "mainPanel": {"entity": HUD_ID}}])
    resume = child(ids("PausePanel"), "ResumeButton")
    skip = child(ids("RewardedVideoPanel"), "SkipButton")
    s.add("BackKey", id=61, components=[{"type": "KeyButton", "key": "Escape",
                                         "buttons": [button_ref(resume), button_ref(skip)]}])
    s.entities += rig
    s.entities.append({"id": 100, "name": "Canvas", "components": [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5}]})
    s.entities += hud + panels
    del by_id
    return s
