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
sizes of the screens come from THEME below. Everything is fixed: running the tool twice
writes the same files. The scenes are added to index.json when missing.
"""

import argparse
import copy
import json
import math
import os
import random

THEME = {
    "backdrop": [0.05, 0.08, 0.06, 0.55],
    "panel": [0.06, 0.1, 0.07, 0.88],
    "button": [0.16, 0.36, 0.18, 0.95],
    "buttonAlt": [0.32, 0.26, 0.12, 0.95],
    "danger": [0.45, 0.14, 0.12, 0.95],
    "lock": [0.03, 0.03, 0.03, 0.92],
    "pipOn": [0.95, 0.75, 0.2, 1],
    "pipOff": [0.25, 0.25, 0.25, 0.9],
    "text": [1, 1, 1, 1],
    "muted": [0.8, 0.85, 0.8, 1],
    "accent": [1, 0.85, 0.35, 1],
    "title": 52,
    "heading": 34,
    "body": 26,
    "small": 20,
}

TARGETS = ["DeerStanding", "FoxStanding", "BearStanding", "WolfStanding"]
TARGET_VARIANTS = ["deer", "fox", "bear", "wolf"]
TARGET_NAMES = ["STAG", "FOX", "BEAR", "WOLF"]
LEVEL_TIMES = [60, 60, 60, 240, 120, 120, 120, 300, 150, 180, 360, 180,
               180, 180, 240, 420, 240, 480, 600, 600, 660, 660, 660, 720]
TARGET_COUNTS = [1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5]
GUNS = [("SNIPER RIFLE", "rifle_sniper", 0), ("ASSAULT RIFLE", "rifle_assault", 10000),
        ("SHOTGUN", "shotgun", 25000), ("PISTOL", "pistol", 40000)]
RATE_URL = "https://wildscope.example/rate"
MORE_GAMES_URL = "https://wildscope.example/games"


class Scene:
    """A list of entities with ids handed out in order."""

    def __init__(self, first_id=1):
        self.entities = []
        self.next_id = first_id

    def add(self, name, parent=None, components=None, **fields):
        eid = fields.pop("id", None) or self.next_id
        self.next_id = max(self.next_id, eid + 1)
        e = {"id": eid, "name": name}
        if parent is not None:
            e["parent"] = parent
        e.update(fields)
        e["components"] = components or []
        self.entities.append(e)
        return eid

    # ----- UI -----

    def rect(self, anchor=(0.5, 0.5), size=(200, 60), pos=(0, 0), stretch=False):
        if stretch:
            return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
        return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "sizeDelta": list(size), "anchoredPosition": list(pos)}

    def canvas(self, name="Canvas"):
        return self.add(name, components=[{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                                           "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 0.5}])

    def panel(self, name, parent, colour=None, anchor=(0.5, 0.5), size=None, pos=(0, 0),
              active=True, catch=True, extra=None):
        comps = [self.rect(anchor, size, pos) if size else self.rect(stretch=True)]
        if colour is not None:
            comps.append({"type": "Image", "colour": colour, "raycastTarget": catch})
        comps += extra or []
        kw = {} if active else {"active": False}
        return self.add(name, parent, comps, **kw)

    def label(self, name, parent, text, anchor=(0.5, 0.5), size=(400, 60), pos=(0, 0),
              font=None, colour=None, align="MiddleCenter", active=True):
        kw = {} if active else {"active": False}
        return self.add(name, parent, [self.rect(anchor, size, pos),
                                       {"type": "Text", "text": text,
                                        "fontSize": font or THEME["body"], "alignment": align,
                                        "colour": colour or THEME["text"]}], **kw)

    def button(self, name, parent, text, clicks, anchor=(0.5, 0.5), size=(260, 70), pos=(0, 0),
               colour=None, font=None, active=True):
        kw = {} if active else {"active": False}
        bid = self.add(name, parent, [self.rect(anchor, size, pos),
                                      {"type": "Image", "colour": colour or THEME["button"],
                                       "raycastTarget": True},
                                      {"type": "Button", "onClick": clicks}], **kw)
        self.label("Label", bid, text, anchor=(0.5, 0.5), size=size, font=font)
        # The label fills the button.
        self.entities[-1]["components"][0] = self.rect(stretch=True)
        return bid

    # ----- world -----

    def camera(self, name, position, rotation, music=None, extra=None, fov=60):
        comps = [{"type": "Camera", "fieldOfView": fov, "near": 0.1, "far": 600,
                  "backgroundColour": [0.45, 0.6, 0.75, 1]}]
        if music:
            comps.append({"type": "AudioSource", "clip": music, "loop": True, "playOnAwake": True})
        comps += extra or []
        return self.add(name, components=comps, tag="MainCamera", position=list(position),
                        rotation=list(rotation))

    def ground(self, trees=True):
        # Backdrop only: nothing walks or falls on a screen, so the ground has no collider.
        self.add("Terrain", components=[
            {"type": "MeshRenderer", "mesh": "terrain", "variant": "grass", "terrainSize": 400,
             "terrainHeight": 0, "terrainResolution": 65}], position=[-200, 0, -200])
        sun = self.add("Sun", components=[{"type": "Light", "lightType": "Directional",
                                           "colour": [1, 0.96, 0.88, 1], "intensity": 1.1}],
                       rotation=[50, 30, 0])
        if trees:
            forest = self.add("Trees")
            for i, (x, z, mesh) in enumerate(BACKDROP_TREES):
                self.add("Tree%d" % i, forest, [{"type": "MeshRenderer", "mesh": mesh, "seed": i + 3}],
                         position=[x, 0, z], scale=[1.3, 1.3, 1.3])
        return sun

    def write(self, directory, name):
        ids = [e["id"] for e in self.entities]
        if len(ids) != len(set(ids)):
            raise SystemExit("make_classic: %s has duplicate ids %s" % (
                name, sorted({i for i in ids if ids.count(i) > 1})))
        path = os.path.join(directory, name + ".json")
        with open(path, "w") as f:
            f.write(dump(self.entities))
        return path


BACKDROP_TREES = [(-14, 22, "tree_broadleaf"), (-8, 30, "tree_conifer"), (6, 34, "tree_broadleaf"),
                  (15, 26, "tree_conifer"), (24, 38, "tree_broadleaf"), (-24, 40, "tree_conifer"),
                  (34, 30, "tree_conifer"), (-32, 28, "tree_broadleaf"), (2, 48, "tree_conifer"),
                  (-18, 56, "tree_broadleaf"), (28, 56, "tree_conifer"), (44, 46, "tree_broadleaf")]


def dump(entities):
    """One entity per line: diffs stay readable and the file stays small."""
    return "[\n" + ",\n".join(json.dumps(e, separators=(", ", ": ")) for e in entities) + "\n]\n"


def click(component, ctype, method, arg=None):
    b = {"target": {"component": component, "type": ctype}, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button_ref(eid):
    return {"component": eid, "type": "Button"}


def back_key(scene, buttons):
    scene.add("BackKey", components=[{"type": "BackKey", "buttons": [button_ref(b) for b in buttons]}])


def scene_button(scene):
    return scene.add("SceneLinks", components=[{"type": "SceneButton"}])


def title(scene, parent, text, y=-60):
    scene.label("Title", parent, text, anchor=(0.5, 1), size=(1000, 80), pos=(0, y),
                font=THEME["title"], colour=THEME["accent"])


# ----- Menu -----

def make_menu():
    s = Scene()
    script_id = 1
    s.add("Menu", components=[{"type": "FunctionScript", "rateurl": RATE_URL,
                               "moregamesurl": MORE_GAMES_URL}], id=script_id)
    links = scene_button(s)
    cam = s.camera("MainCamera", (0, 2.2, 0), (4, 0, 0), music="music_menu")
    s.ground()
    s.add("Stag", components=[{"type": "MeshRenderer", "mesh": "animal", "variant": "deer"}],
          position=[2.5, 0, 12], rotation=[0, 235, 0], scale=[1.2, 1.2, 1.2])
    canvas = s.canvas()
    main = s.panel("MainMenuPanel", canvas)
    s.panel("Shade", main, THEME["backdrop"], catch=False)
    title(s, main, "CLASSIC HUNT")
    s.label("Subtitle", main, "Stag, fox, bear and wolf - by day and by night", anchor=(0.5, 1),
            size=(900, 40), pos=(0, -115), colour=THEME["muted"])
    fs = lambda m: [click(script_id, "FunctionScript", m)]
    play = s.button("PlayButton", main, "PLAY",
                    fs("Play") + [click(links, "SceneButton", "Load", "AnimalSelection")],
                    size=(320, 90), pos=(0, 70), font=THEME["heading"])
    sound = s.button("SoundButton", main, "SOUND: ON", fs("Sound"), pos=(-145, -40))
    sound_off = s.button("SoundOffButton", main, "SOUND: OFF", fs("SoundOff"), pos=(-145, -40),
                         colour=THEME["buttonAlt"], active=False)
    music = s.button("MusicButton", main, "MUSIC: ON", fs("Music"), pos=(145, -40))
    music_off = s.button("MusicOffButton", main, "MUSIC: OFF", fs("MusicOff"), pos=(145, -40),
                         colour=THEME["buttonAlt"], active=False)
    s.button("RateButton", main, "RATE US", fs("Rate"), pos=(-145, -125))
    s.button("MoreGamesButton", main, "MORE GAMES", fs("MoreGames"), pos=(145, -125))
    main_menu = s.button("MainMenuButton", main, "MAIN MENU",
                         [click(links, "SceneButton", "Load", "MainMenu")], anchor=(0, 0),
                         size=(220, 60), pos=(130, 50), colour=THEME["buttonAlt"])
    s.button("ExitButton", main, "EXIT", fs("Exit"), anchor=(1, 0), size=(180, 60),
             pos=(-110, 50), colour=THEME["danger"])
    exit_panel = s.panel("ExitMenuPanel", canvas, THEME["backdrop"], active=False)
    box = s.panel("Box", exit_panel, THEME["panel"], size=(560, 260))
    s.label("Question", box, "Leave the game?", pos=(0, 60), font=THEME["heading"])
    s.button("YesButton", box, "YES", fs("ExitYes"), size=(200, 70), pos=(-120, -50),
             colour=THEME["danger"])
    no = s.button("NoButton", box, "NO", fs("ExitNo"), size=(200, 70), pos=(120, -50))
    s.entities[0]["components"][0].update({
        "sound": {"entity": sound}, "soundOff": {"entity": sound_off},
        "music": {"entity": music}, "musicOff": {"entity": music_off},
        "mainCamera": {"entity": cam}, "MainMenuPanel": {"entity": main},
        "ExitMenuPanel": {"entity": exit_panel}})
    back_key(s, [no, main_menu])
    del play
    return s


# ----- AnimalSelection -----

SPOT_SPACING = 7.0


def make_animal_selection():
    s = Scene()
    links = None
    spots = []
    s.ground(trees=False)
    for i, variant in enumerate(TARGET_VARIANTS):
        x = i * SPOT_SPACING
        s.add(TARGET_NAMES[i].capitalize(), components=[
            {"type": "MeshRenderer", "mesh": "animal", "variant": variant}],
            position=[x, 0, 7], rotation=[0, 240, 0], scale=[1.3, 1.3, 1.3])
        spots.append(s.add(TARGET_NAMES[i].capitalize() + "Spot", position=[x, 1.6, 0],
                           rotation=[6, 0, 0]))
    for i, (x, z, mesh) in enumerate([(-6, 16, "tree_conifer"), (4, 18, "tree_broadleaf"),
                                      (11, 17, "tree_conifer"), (18, 19, "tree_broadleaf"),
                                      (26, 16, "tree_conifer"), (-3, 26, "tree_broadleaf"),
                                      (14, 28, "tree_conifer"), (30, 26, "tree_broadleaf")]):
        s.add("Tree%d" % i, components=[{"type": "MeshRenderer", "mesh": mesh, "seed": i + 11}],
              position=[x, 0, z], scale=[1.3, 1.3, 1.3])
    chooser = s.camera("MainCamera", (0, 1.6, 0), (6, 0, 0), music="music_menu", extra=[
        {"type": "SelectAnimal", "stag": {"entity": spots[0]}, "fox": {"entity": spots[1]},
         "bear": {"entity": spots[2]}, "wolf": {"entity": spots[3]}}])
    canvas = s.canvas()
    ui = s.panel("Chooser", canvas)
    title(s, ui, "CHOOSE YOUR TARGET")
    name = s.label("TargetName", ui, TARGET_NAMES[0], anchor=(0.5, 0), size=(500, 70), pos=(0, 170),
                   font=THEME["title"], colour=THEME["text"])
    s.add("TargetNames", components=[{"type": "TargetNameLabel",
                                      "chooser": {"component": chooser, "type": "SelectAnimal"},
                                      "label": {"component": name, "type": "Text"},
                                      "names": TARGET_NAMES}])
    sa = lambda m: [click(chooser, "SelectAnimal", m)]
    s.button("LeftButton", ui, "<", sa("Left"), anchor=(0, 0.5), size=(100, 100), pos=(90, 0),
             font=THEME["title"])
    s.button("RightButton", ui, ">", sa("Right"), anchor=(1, 0.5), size=(100, 100), pos=(-90, 0),
             font=THEME["title"])
    s.button("NextButton", ui, "CHOOSE", sa("next"), anchor=(0.5, 0), size=(300, 80), pos=(0, 70),
             font=THEME["heading"])
    back = s.button("BackButton", ui, "BACK", sa("Back"), anchor=(0, 0), size=(180, 60),
                    pos=(110, 50), colour=THEME["buttonAlt"])
    back_key(s, [back])
    del links
    return s


# ----- LevelSelection and its variants -----

def level_grid(s, panel, count, owner, owner_type, prefix, columns=6):
    """Level buttons 1..count in a grid, each bound to owner's handler prefix + number;
    returns the lock overlays of levels 2..count."""
    locks = []
    for n in range(1, count + 1):
        row, col = divmod(n - 1, columns)
        x = (col - (columns - 1) / 2) * 150
        y = 120 - row * 110
        b = s.button("Level%d" % n, panel, str(n), [click(owner, owner_type, "%s%d" % (prefix, n))],
                     size=(120, 90), pos=(x, y), font=THEME["heading"])
        if n > 1:
            # Drawn over its button (a later sibling, not a child, which would count as part
            # of the button) so it catches the pointer while the level is locked.
            lock = s.panel("Lock%d" % n, panel, THEME["lock"], size=(120, 90), pos=(x, y))
            s.label("Label", lock, "LOCKED", size=(120, 30), pos=(0, -28), font=THEME["small"],
                    colour=THEME["muted"])
            locks.append(lock)
        del b
    return locks


def make_level_selection(open_on="environment"):
    s = Scene()
    owner = 1
    s.add("LevelScreen", id=owner)
    cam = s.camera("MainCamera", (0, 2.4, -6), (8, 20, 0), music="music_menu")
    s.ground()
    canvas = s.canvas()
    env = s.panel("EnvironmentPanel", canvas, THEME["backdrop"], active=open_on == "environment")
    title(s, env, "DAY OR NIGHT?")
    es = lambda m: [click(owner, "EnvoirnmentSelection", m)]
    s.button("DayButton", env, "DAY", es("Day"), size=(300, 160), pos=(-180, 0), font=THEME["title"])
    s.button("NightButton", env, "NIGHT", es("Night"), size=(300, 160), pos=(180, 0),
             colour=[0.12, 0.16, 0.35, 0.95], font=THEME["title"])
    env_back = s.button("BackButton", env, "BACK", es("Back"), anchor=(0, 0), size=(180, 60),
                        pos=(110, 50), colour=THEME["buttonAlt"])
    ls = lambda m: [click(owner, "LevelSelection", m)]
    panels, locks, backs = {}, {}, []
    for kind, heading in (("Day", "DAY LEVELS"), ("Night", "NIGHT LEVELS")):
        p = s.panel(kind + "LevelsPanel", canvas, THEME["backdrop"], active=open_on == kind.lower())
        title(s, p, heading)
        locks[kind] = level_grid(s, p, 24, owner, "LevelSelection", kind)
        backs.append(s.button("BackButton", p, "BACK", ls("Back"), anchor=(0, 0), size=(180, 60),
                              pos=(110, 50), colour=THEME["buttonAlt"]))
        panels[kind] = p
    s.entities[0]["components"] = [
        {"type": "EnvoirnmentSelection", "mainCamera": {"entity": cam}},
        {"type": "LevelSelection", "daylevelsPanel": {"entity": panels["Day"]},
         "nightLevelsPanel": {"entity": panels["Night"]}, "environmentPanel": {"entity": env},
         "mainCamera": {"entity": cam},
         "dayLocks": [{"entity": e} for e in locks["Day"]],
         "nightLocks": [{"entity": e} for e in locks["Night"]]}]
    back_key(s, backs + [env_back])
    return s


def make_night_level_selection():
    s = Scene()
    owner = 1
    s.add("NightLevelScreen", id=owner)
    cam = s.camera("MainCamera", (0, 2.4, -6), (8, 20, 0), music="music_menu")
    s.ground()
    canvas = s.canvas()
    p = s.panel("NightLevelsPanel", canvas, THEME["backdrop"])
    title(s, p, "NIGHT HUNTS")
    uppers = level_grid(s, p, 6, owner, "NightLevelSelection", "Night", columns=3)
    back = s.button("BackButton", p, "BACK", [click(owner, "NightLevelSelection", "Back")],
                    anchor=(0, 0), size=(180, 60), pos=(110, 50), colour=THEME["buttonAlt"])
    comp = {"type": "NightLevelSelection", "mainCamera": {"entity": cam}}
    for n, lock in zip(range(2, 7), uppers):
        comp["Upper%d" % n] = {"entity": lock}
    s.entities[0]["components"] = [comp]
    back_key(s, [back])
    return s


# ----- WeaponSelection -----

MENU_MANAGER_ID = 50      # ForestEnv01's menu manager, with its loading panels under it
MENU_MANAGER_OFFSET = 5000


def offset_ids(entities, offset):
    """Copies entities with every id and every reference among them moved by offset."""
    own = {e["id"] for e in entities}

    def move(v):
        if isinstance(v, dict):
            return {k: (x + offset if k in ("entity", "component", "transform") and x in own else move(x))
                    for k, x in v.items()}
        if isinstance(v, list):
            return [move(x) for x in v]
        return v
    out = []
    for e in copy.deepcopy(entities):
        e = move(e)
        e["id"] += offset
        if e.get("parent") in own:
            e["parent"] += offset
        out.append(e)
    return out


def make_weapon_selection(env01):
    s = Scene()
    links = scene_button(s)
    # The free-cash panel opens through the menu manager, which shows its loading panel.
    s.entities += offset_ids(subtree(env01, [MENU_MANAGER_ID]), MENU_MANAGER_OFFSET)
    s.camera("MainCamera", (0, 1.25, -2.8), (4, 0, 0), music="music_menu", fov=40)
    s.ground()
    stand = s.add("Stand", components=[{"type": "MeshRenderer", "mesh": "cylinder",
                                        "colour": [0.3, 0.22, 0.14, 1]}],
                  position=[0, 0.4, 0], scale=[0.3, 0.4, 0.3])
    del stand
    models = []
    for i, (name, mesh, _) in enumerate(GUNS):
        models.append(s.add("Gun%dModel" % (i + 1), components=[
            {"type": "MeshRenderer", "mesh": mesh},
            {"type": "Rotator1", "direction": [0, 1, 0], "speed": 0.6}],
            position=[0, 1.05, 0], rotation=[0, 90, 0], scale=[1.1, 1.1, 1.1], active=i == 0))
    canvas = s.canvas()
    shop = s.panel("Shop", canvas)
    shop_id = shop
    ws = lambda m: [click(shop_id, "WeaponSelection", m)]
    title(s, shop, "GUN SHOP", y=-50)
    coins_box = s.panel("Coins", shop, THEME["panel"], anchor=(1, 1), size=(300, 56), pos=(-170, -40))
    s.label("Caption", coins_box, "COINS", size=(110, 56), pos=(-85, 0), colour=THEME["muted"],
            font=THEME["small"])
    coins = s.label("Value", coins_box, "0", size=(180, 56), pos=(55, 0), colour=THEME["accent"])
    score_box = s.panel("Kills", shop, THEME["panel"], anchor=(0, 1), size=(260, 56), pos=(150, -40))
    s.label("Caption", score_box, "KILLS", size=(110, 56), pos=(-70, 0), colour=THEME["muted"],
            font=THEME["small"])
    score = s.label("Value", score_box, "0", size=(140, 56), pos=(60, 0), colour=THEME["accent"])
    windows, bullet_buttons, damage_buttons = [], [], []
    for i, (name, _, price) in enumerate(GUNS):
        w = s.panel("Gun%dWindow" % (i + 1), shop, active=i == 0, catch=False)
        s.label("Name", w, name, anchor=(0.5, 1), size=(600, 50), pos=(0, -115), font=THEME["heading"])
        s.label("Price", w, "OWNED FROM THE START" if price == 0 else "PRICE %d COINS" % price,
                anchor=(0.5, 1), size=(600, 36), pos=(0, -152), colour=THEME["muted"],
                font=THEME["small"])
        bullet_buttons.append(s.button("MagazineUpgrade", w, "MAGAZINE +1  (490)",
                                       ws("Gun%dBulletUpgrade" % (i + 1)), anchor=(1, 0),
                                       size=(260, 56), pos=(-140, 150), font=THEME["small"]))
        damage_buttons.append(s.button("DamageUpgrade", w, "DAMAGE +1  (490)",
                                       ws("Gun%dDamageUpgrade" % (i + 1)), anchor=(1, 0),
                                       size=(260, 56), pos=(-140, 84), font=THEME["small"]))
        windows.append(w)
    pips = {}
    for row, (kind, y) in enumerate((("Magazine", 178), ("Damage", 112))):
        s.label(kind + "Caption", shop, kind.upper(), anchor=(0, 0), size=(160, 40), pos=(120, y),
                colour=THEME["muted"], font=THEME["small"], align="MiddleLeft")
        for k in range(6):
            s.panel(kind + "Slot%d" % k, shop, THEME["pipOff"], anchor=(0, 0), size=(34, 24),
                    pos=(230 + 42 * k, y), catch=False)
        pips[kind] = [s.panel(kind + "Pip%d" % k, shop, THEME["pipOn"], anchor=(0, 0), size=(34, 24),
                              pos=(230 + 42 * k, y), active=False, catch=False) for k in range(6)]
    locked = s.panel("Locked", shop, None, anchor=(0.5, 0.5), size=(420, 80), pos=(0, 120),
                     active=False)
    s.label("Label", locked, "LOCKED", size=(420, 80), font=THEME["title"], colour=THEME["accent"])
    buys = [s.button("Buy%d" % (n + 1), shop, "BUY FOR %d" % GUNS[n][2], ws("BuyGun%d" % (n + 1)),
                     anchor=(0.5, 0), size=(320, 80), pos=(0, 60), colour=THEME["buttonAlt"],
                     font=THEME["heading"], active=False) for n in (1, 2, 3)]
    play = s.button("PlayButton", shop, "HUNT!",
                    ws("Play") + [click(links, "SceneButton", "Load", "Forest")], anchor=(0.5, 0),
                    size=(320, 80), pos=(0, 60), font=THEME["heading"])
    s.button("PreviousButton", shop, "<", ws("PrivousWeapon"), anchor=(0, 0.5), size=(100, 100),
             pos=(90, 40), font=THEME["title"])
    s.button("NextButton", shop, ">", ws("NextWeapon"), anchor=(1, 0.5), size=(100, 100),
             pos=(-90, 40), font=THEME["title"])
    back = s.button("BackButton", shop, "BACK", ws("WeaponBackBtn") + ws("Back"), anchor=(0, 0),
                    size=(180, 60), pos=(110, 50), colour=THEME["buttonAlt"])
    # Short of coins for a gun.
    popup = s.panel("PopUp", canvas, THEME["backdrop"], active=False,
                    extra=[{"type": "IMenuController"}])
    box = s.panel("Box", popup, THEME["panel"], size=(620, 300))
    s.label("Message", box, "Not enough coins for this gun.", pos=(0, 80), size=(600, 50),
            font=THEME["heading"])
    s.button("FreeCoinsButton", box, "GET FREE COINS", ws("OkayForPopupClose"), size=(300, 70),
             pos=(-150, -60))
    popup_close = s.button("CloseButton", box, "CLOSE", [click(popup, "IMenuController", "Deactivate")],
                           size=(220, 70), pos=(170, -60), colour=THEME["buttonAlt"])
    free_cash, free_cash_close = make_free_cash_panel(s, canvas)
    s.entities[[e["id"] for e in s.entities].index(shop)]["components"].append({
        "type": "WeaponSelection",
        "LegalMenus": [{"component": free_cash, "type": "FreeCashScript"}],
        "gunWindows": [{"entity": w} for w in windows],
        "PurchasedBullets": [{"entity": e} for e in pips["Magazine"]],
        "PurchasedDamage": [{"entity": e} for e in pips["Damage"]],
        **{"Gun%dBulletUpgradeButton" % (i + 1): {"entity": b} for i, b in enumerate(bullet_buttons)},
        **{"Gun%dDamageUpgradeButton" % (i + 1): {"entity": b} for i, b in enumerate(damage_buttons)},
        "gunLockedControl": {"entity": locked},
        "buy2": {"entity": buys[0]}, "buy3": {"entity": buys[1]}, "buy4": {"entity": buys[2]},
        "playButton": {"entity": play},
        "TotalCoinsText": {"component": coins, "type": "Text"},
        "TotalScoreText": {"component": score, "type": "Text"},
        "popUp": {"entity": popup},
        "freecashPanelAds": {"component": free_cash, "type": "FreeCashScript"}})
    # The 3D gun on the stand follows its window.
    s.add("GunModels", components=[{"type": "MatchActive",
                                    "leaders": [{"entity": w} for w in windows],
                                    "followers": [{"entity": m} for m in models]}])
    back_key(s, [free_cash_close, popup_close, back])
    return s


def make_free_cash_panel(s, canvas):
    panel = s.panel("FreeCash", canvas, THEME["backdrop"], active=False)
    title(s, panel, "FREE COINS")
    box = s.panel("Coins", panel, THEME["panel"], anchor=(1, 1), size=(300, 56), pos=(-170, -40))
    s.label("Caption", box, "COINS", size=(110, 56), pos=(-85, 0), colour=THEME["muted"],
            font=THEME["small"])
    coins = s.label("Value", box, "0", size=(180, 56), pos=(55, 0), colour=THEME["accent"])
    score = s.label("Kills", panel, "0", anchor=(0, 1), size=(200, 56), pos=(150, -40),
                    colour=THEME["accent"])
    popup = s.panel("FreeCashPopup", panel, THEME["panel"], size=(560, 220), active=False)
    popup_text = s.label("Amount", popup, "", pos=(0, 40), size=(540, 60), font=THEME["heading"])
    s.button("OkButton", popup, "OK", [click(panel, "FreeCashScript", "CloseFreeCashPopup")],
             size=(200, 64), pos=(0, -60))
    offers = []
    for i, (cls, method, amount, videos) in enumerate((
            ("FreeCash1", "WatchAdFor2000", 2000, 3), ("FreeCash2", "WatchAdFor5000", 5000, 5),
            ("FreeCash3", "WatchAdFor15000", 15000, 10), ("FreeCash4", "WatchAdFor50000", 50000, 20))):
        x = (i - 1.5) * 280
        card = s.panel("Offer%d" % (i + 1), panel, THEME["panel"], size=(250, 300), pos=(x, 0))
        s.label("Amount", card, "%d COINS" % amount, pos=(0, 100), size=(240, 50), font=THEME["heading"],
                colour=THEME["accent"])
        s.label("Rule", card, "watch %d videos" % videos, pos=(0, 55), size=(240, 36),
                font=THEME["small"], colour=THEME["muted"])
        counter = s.label("Counter", card, "0/%d" % videos, pos=(0, 0), size=(240, 50))
        s.button("WatchButton", card, "WATCH VIDEO", [click(card, cls, method)], size=(210, 64),
                 pos=(0, -90), font=THEME["small"])
        s.entities[[e["id"] for e in s.entities].index(card)]["components"].append({
            "type": cls, "AdsText": {"component": counter, "type": "Text"},
            "FreeCashPopup": {"entity": popup}, "FreeCashText": {"component": popup_text, "type": "Text"}})
        offers.append(card)
    close = s.button("BackButton", panel, "BACK", [click(panel, "FreeCashScript", "SwitchPreviousMenu")],
                     anchor=(0, 0), size=(180, 60), pos=(110, 50), colour=THEME["buttonAlt"])
    s.entities[[e["id"] for e in s.entities].index(panel)]["components"].append({
        "type": "FreeCashScript", "FreeCashPopup": {"entity": popup},
        "TotalCoinsText": {"component": coins, "type": "Text"},
        "TotalScoreText": {"component": score, "type": "Text"}})
    return panel, close


# ----- GameOver -----

def make_game_over():
    s = Scene()
    owner = s.add("GameOver", components=[{"type": "GameOverScript", "rateurl": RATE_URL}])
    s.camera("MainCamera", (0, 2.2, 0), (4, 0, 0), music="music_menu")
    s.ground()
    canvas = s.canvas()
    p = s.panel("GameOverPanel", canvas, THEME["backdrop"])
    title(s, p, "GAME OVER")
    go = lambda m: [click(owner, "GameOverScript", m)]
    menu = s.button("MenuButton", p, "MENU", go("Menu"), pos=(-300, -20))
    s.button("RestartButton", p, "RESTART", go("Restart"), pos=(0, -20))
    nxt = s.button("NextButton", p, "NEXT", go("Next"), pos=(300, -20))
    s.entities[[e["id"] for e in s.entities].index(nxt)]["tag"] = "Next"
    s.button("RateButton", p, "RATE US", go("Rate"), pos=(0, -120), colour=THEME["buttonAlt"])
    back_key(s, [menu])
    return s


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


def subtree(entities, roots):
    keep = set(roots)
    grew = True
    while grew:
        grew = False
        for e in entities:
            if e.get("parent") in keep and e["id"] not in keep:
                keep.add(e["id"])
                grew = True
    return [e for e in entities if e["id"] in keep]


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
    s.label("Offer", p, "The game has no video to offer here.", pos=(0, 100), size=(900, 50),
            colour=THEME["muted"])
    s.button("GetRewardButton", p, "WATCH VIDEO", [g("GetReward")], pos=(0, 10))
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
    hud_captions = [
        {"id": 190, "name": "TimeCaption", "parent": HUD_ID, "components": [
            s.rect((0.5, 1), (220, 30), (0, -78)),
            {"type": "Text", "text": "SECONDS LEFT", "fontSize": THEME["small"], "alignment": "MiddleCenter",
             "colour": THEME["muted"]}]},
        {"id": 191, "name": "TargetsCaption", "parent": HUD_ID, "components": [
            s.rect((1, 1), (220, 30), (-130, -78)),
            {"type": "Text", "text": "TARGETS LEFT", "fontSize": THEME["small"], "alignment": "MiddleCenter",
             "colour": THEME["muted"]}]}]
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
    s.add("BackKey", id=61, components=[{"type": "BackKey", "buttons": [button_ref(resume), button_ref(skip)]}])
    s.entities += rig
    s.entities.append({"id": 100, "name": "Canvas", "components": [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5}]})
    s.entities += hud + hud_captions + panels
    del by_id
    return s


def check_references(entities, extra_ids):
    have = {e["id"] for e in entities} | set(extra_ids)
    missing = set()

    def walk(v):
        if isinstance(v, dict):
            for k, x in v.items():
                if k in ("entity", "component", "transform") and isinstance(x, int) and x not in have:
                    missing.add(x)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    for e in entities:
        walk(e.get("components", []))
    return missing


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
