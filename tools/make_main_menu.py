#!/usr/bin/env python3
"""Writes assets/scenes/MainMenu.json, the panel front end, from assets/config/theme.json.

    python3 tools/make_main_menu.py [--out FILE]

One entity subtree per panel under the menu canvas, in the order a player meets them:

    MenuManager    the menu manager and its loading panel (four loading screens); both
                   survive scene loads
    Showcase       the 3D backdrop: the menu camera gliding between the bird and the
                   animal showcase, built from the game's own models
    MenuCanvas     Main (environment carousel, counters, Settings / Shop / Daily Reward /
                   Classic Hunt / Quit), Settings, Mode (Birds / Animals), AnimalLevels
                   (the animal levels), Birds (one species carousel per environment),
                   Levels (one level carousel per bird and environment), and Shop and
                   DailyReward, placed from their templates by tools/make_menu_panels.py
    ExitPopUp      the quit confirmation, on a canvas of its own above the menu
    Music          the menu music, following the music setting

Ids are grouped by panel (see the *_ID constants) so a panel added later, such as the shop,
takes a free block. Everything a player reads is a caption of its button, so scripts click
by text ({"click": {"text": "Play"}}).
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ENVIRONMENTS = ["Grass Forest", "Desert", "Snow Forest"]
ENV_TERRAIN = ["grass", "sand", "snow"]
BIRDS = ["Crow", "Duck", "Eagle", "Pigeon", "Seagull", "Owl", "Sparrow"]
LEVELS = 10

MANAGER_ID = 1
LOADING_ID = 100
SHOWCASE_ID = 300
CANVAS_ID = 900
MAIN_ID = 1000
SETTINGS_ID = 2000
MODE_ID = 3000
ANIMAL_LEVELS_ID = 3500
BIRDS_ID = 4000
LEVELS_ID = 6000
POPUP_ID = 9000
MUSIC_ID = 9500


class Scene:
    def __init__(self, theme):
        self.entities = []
        self.theme = theme
        self.c = theme["colours"]
        self.f = theme["fonts"]
        self.s = theme["sizes"]

    def add(self, eid, name, parent=None, components=(), active=True, **extra):
        e = {"id": eid, "name": name}
        if parent is not None:
            e["parent"] = parent
        if not active:
            e["active"] = False
        e.update(extra)
        e["components"] = list(components)
        self.entities.append(e)
        return eid

    # ----- UI building blocks -----

    @staticmethod
    def rect(size, pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None):
        return {"type": "UiRect", "anchorMin": list(anchor),
                "anchorMax": list(anchor_max or anchor), "sizeDelta": list(size),
                "anchoredPosition": list(pos)}

    @staticmethod
    def stretch():
        return Scene.rect((0, 0), (0, 0), (0, 0), (1, 1))

    def text(self, text, size, colour="text", align="MiddleCenter"):
        return {"type": "Text", "text": text, "fontSize": size, "alignment": align,
                "colour": self.c[colour]}

    def image(self, colour, catches=False, **extra):
        img = {"type": "Image", "colour": self.c[colour] if isinstance(colour, str) else colour}
        if catches:
            img["raycastTarget"] = True
        img.update(extra)
        return img

    def label(self, eid, parent, text, size, rect, colour="text", align="MiddleCenter", name="Label"):
        return self.add(eid, name, parent, [rect, self.text(text, size, colour, align)])

    def button(self, eid, parent, name, caption, pos, on_click, colour="button", size=None,
               anchor=(0.5, 0.5), interactable=True, font=None, extra=()):
        size = size or self.s["button"]
        comps = [self.rect(size, pos, anchor), self.image(colour, True),
                 {"type": "Button", "onClick": on_click, "interactable": interactable}]
        comps.extend(extra)
        self.add(eid, name, parent, comps)
        self.label(eid + 1, eid, caption, font or self.f["button"], self.stretch())
        return eid

    def counters(self, eid, parent, with_level=False):
        """Coin, birds-hunted (and player-level) counters at the top right; returns the ids
        of their number labels."""
        self.add(eid, "Counters", parent, [self.rect((0, 72), (0, -36), (0, 1), (1, 1)),
                                            self.image("bar")])
        items = [("Coins", "accent"), ("Birds hunted", "text")] + ([("Level", "text")] if with_level else [])
        ids = []
        for i, (caption, colour) in enumerate(items):
            x = -90 - 230 * (len(items) - 1 - i)
            box = eid + 10 + i * 10
            self.add(box, caption.replace(" ", ""), eid, [self.rect((210, 60), (x, 0), (1, 0.5))])
            self.label(box + 1, box, caption, self.f["caption"],
                       self.rect((0, 24), (0, 14), (0, 0.5), (1, 0.5)), "textMuted", name="Caption")
            self.label(box + 2, box, "0", self.f["counter"],
                       self.rect((0, 34), (0, -12), (0, 0.5), (1, 0.5)), colour, name="Value")
            ids.append(box + 2)
        return ids

    def title(self, eid, parent, text, y=-120):
        return self.label(eid, parent, text, self.f["heading"],
                          self.rect((900, 60), (0, y), (0.5, 1)), name="Title")


def call(component, ctype, method, arg=None):
    b = {"target": {"component": component, "type": ctype}, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def switch(panel, ptype, to_path, to_type):
    return call(panel, ptype, "SwitchNextMenu", {"path": to_path, "type": to_type})


def back(panel, ptype):
    return call(panel, ptype, "SwitchPreviousMenu")


def comp(eid, ctype):
    return {"component": eid, "type": ctype}


# ---------------------------------------------------------------- the panels

def loading_panel(sc):
    titles = ["Loading", "Level complete", "Paused", "Level failed"]
    hints = ["Steady your aim: a still rifle shoots true.",
             "Every level won opens the next one.",
             "Take a breath. The birds will wait.",
             "Lead a flying bird a little, and try again."]
    screens, bars, labels = [], [], []
    for i, title in enumerate(titles):
        base = LOADING_ID + 10 + i * 10
        # A switch between panels only dims the screen for a moment; the words and the bar
        # show once the wait is long enough to read them (a scene load).
        content = base + 6
        sc.add(base, "Screen%d" % i, LOADING_ID, [sc.stretch(), sc.image("backdrop", True),
                                                   {"type": "RevealAfter", "target": {"entity": content},
                                                    "seconds": 0.35}], active=False)
        sc.add(content, "Content", base, [sc.stretch(), sc.image("panel")])
        sc.label(base + 1, content, title, sc.f["title"], sc.rect((900, 90), (0, 90)), name="Title")
        sc.label(base + 2, content, hints[i], sc.f["body"], sc.rect((900, 40), (0, 10)), "textMuted", name="Hint")
        sc.add(base + 3, "Track", content, [sc.rect((640, 22), (0, -80)), sc.image("track")])
        sc.add(base + 4, "Bar", base + 3, [sc.stretch(), sc.image("fill", imageType="Filled",
                                                                     fillMethod="Horizontal", fillAmount=0)])
        sc.label(base + 5, content, "", sc.f["body"], sc.rect((200, 40), (0, -120)), name="Percent")
        screens.append({"entity": base})
        bars.append(comp(base + 4, "Image"))
        labels.append(comp(base + 5, "Text"))
    sc.add(LOADING_ID, "Loading", MANAGER_ID, [
        {"type": "Canvas", "sortingOrder": 50, "scaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
        {"type": "LoadingScript", "LoadingPanels": screens, "slider": bars, "ProgressText": labels}],
        active=False)


def showcase(sc):
    s = SHOWCASE_ID
    sc.add(s, "Showcase")
    sc.add(s + 1, "Ground", s, [{"type": "MeshRenderer", "mesh": "terrain", "variant": "grass",
                                  "terrainSize": 160, "terrainHeight": 0, "terrainResolution": 33}],
           position=[-80, 0, -60])
    sc.add(s + 2, "Sun", s, [{"type": "Light", "lightType": "Directional",
                               "colour": [1, 0.94, 0.84, 1], "intensity": 1.15}], rotation=[40, 25, 0])
    sc.add(s + 3, "CameraStart", s, position=[0, 2.6, -9])
    sc.add(s + 4, "BirdView", s, position=[-11, 3.2, -7])
    sc.add(s + 5, "AnimalView", s, position=[11, 2.0, -7])
    sc.add(s + 6, "MenuCamera", s, [
        {"type": "Camera", "fieldOfView": 50, "backgroundColour": [0.55, 0.7, 0.86, 1]},
        {"type": "CameraController", "targetPosition": {"transform": s + 3}, "moveSpeed": 2.5,
         "target1": {"transform": s + 4}, "target2": {"transform": s + 5}}],
        tag="MainCamera", position=[0, 2.6, -9], rotation=[6, 0, 0])
    sc.add(s + 7, "CameraKeeper", s, [{"type": "camracontrol2", "camera": {"entity": s + 6}}])
    # Trees behind the showcase.
    for i, (x, z, kind) in enumerate([(-22, 18, "tree_conifer"), (-8, 24, "tree_broadleaf"),
                                      (6, 20, "tree_conifer"), (20, 26, "tree_broadleaf"),
                                      (-30, 30, "tree_broadleaf"), (30, 16, "tree_conifer"),
                                      (-2, 36, "tree_conifer"), (14, 40, "tree_broadleaf")]):
        sc.add(s + 20 + i, "Tree%d" % i, s, [{"type": "MeshRenderer", "mesh": kind, "seed": i % 2}],
               position=[x, 0, z])
    # The birds circle on a slowly turning perch, each flapping in place.
    sc.add(s + 40, "BirdShowcase", s, [{"type": "MenuCameraRotate"}], position=[-11, 3.4, 2])
    for i, bird in enumerate(BIRDS):
        a = i / len(BIRDS) * 2 * math.pi
        sc.add(s + 41 + i, bird, s + 40, [
            # High above the ground their shadows fall out of sight; not casting them keeps the
            # menu's frame cheap on a software renderer.
            {"type": "MeshRenderer", "mesh": "bird", "variant": bird.lower(), "poseCycle": 3.0 + i * 0.2,
             "poseAmplitude": 30, "castShadows": False},
            {"type": "Rotator1", "direction": [0, 1, 0], "speed": 0.4}],
            position=[round(math.cos(a) * 2.6, 2), round(0.5 * math.sin(a * 2), 2), round(math.sin(a) * 2.6, 2)],
            rotation=[0, round(-math.degrees(a)), 0])
    animals = [("Fox", "fox", [9.5, 0, 0.5], 210, "MainMenuFox", "animationName"),
               ("Deer", "deer", [12.5, 0, 3.5], 160, "TestAnimations", "animName"),
               ("Boar", "boar", [14.5, 0, 0.0], 235, "TestAnimations", "animName"),
               ("Bear", "bear", [8.0, 0, 5.5], 190, "TestAnimations", "animName")]
    for i, (name, variant, pos, yaw, script, field) in enumerate(animals):
        sc.add(s + 60 + i, name, s, [
            {"type": "MeshRenderer", "mesh": "animal", "variant": variant},
            {"type": "Animation", "clip": "idle", "clips": ["idle", "walk"]},
            {"type": script, field: "idle"}], position=pos, rotation=[0, yaw, 0])


def main_panel(sc):
    m = MAIN_ID
    MM = "MainMenuController"
    cash, score, level = sc.counters(m + 10, m, with_level=True)
    sc.label(m + 2, m, "WILDSCOPE", sc.f["title"], sc.rect((520, 72), (290, -36), (0, 1)), "accent",
             align="MiddleLeft", name="Title")
    sc.label(m + 3, m, "Pick a hunting ground", sc.f["body"], sc.rect((900, 40), (0, 168), (0.5, 0.5)),
             "textMuted", name="Hint")
    carousel = m + 100
    sc.add(carousel, "Environments", m, [sc.rect((1100, 300), (0, 10)),
                                         {"type": "HorizontalCarousel", "cellSpacing": 280,
                                          "sideScale": 0.75, "farSpacing": 0.85, "minScale": 0.5,
                                          "startCenterIndex": 0}])
    w, h = sc.s["environmentCard"]
    for i, env in enumerate(ENVIRONMENTS):
        card = carousel + 10 + i * 20
        handler = "Environment0%d" % (i + 1)
        sc.add(card, env.replace(" ", ""), carousel, [
            sc.rect((w, h)),
            {"type": "RawImage", "texture": "card_env%d" % (i + 1), "raycastTarget": True},
            {"type": "Button", "onClick": [call(m, MM, handler),
                                           switch(m, MM, "MenuCanvas/Mode", "ModeSelection")]},
            {"type": "MyUGUIEnhanceItemHorizontal", "isEnvironment": True, "buttonId": i},
            {"type": "EnvironmentLocking", "buttonID": i, "TaptoPlay": {"entity": card + 5},
             "Locked": {"entity": card + 6}, "Info": {"entity": card + 8}}])
        sc.add(card + 1, "Band", card, [sc.rect((0, 56), (0, 28), (0, 0), (1, 0)), sc.image("cardBand")])
        sc.label(card + 2, card + 1, env, sc.f["button"], sc.stretch(), name="Caption")
        sc.label(card + 5, card, "Tap to Play", sc.f["caption"], sc.rect((0, 30), (0, -22), (0, 1), (1, 1)),
                 "open", name="TaptoPlay")
        sc.add(card + 6, "Locked", card, [sc.rect((150, 44), (0, 20)), sc.image("lockBadge")], active=False)
        sc.label(card + 7, card + 6, "Locked", sc.f["button"], sc.stretch(), "locked")
        # The note takes the place of "Tap to Play" at the top while the card is locked.
        sc.add(card + 8, "Info", card, [sc.rect((-16, 28), (0, -20), (0, 1), (1, 1)),
                                        sc.text("Opens after level 10",
                                                sc.f["caption"] - 4, "textMuted")], active=False)
    # The action row.
    row = [("Settings", [switch(m, MM, "MenuCanvas/Settings", "SettingsMenuController")], "buttonQuiet", None),
           ("Shop", [call(m + 302, "OpenPanelButton", "Open")], "buttonGold",
            {"type": "OpenPanelButton", "from": comp(m, MM), "panelPath": "MenuCanvas/Shop",
             "panelType": "WeaponSelectionController"}),
           ("Daily Reward", [call(m + 304, "OpenPanelButton", "Open")], "buttonGold",
            {"type": "OpenPanelButton", "from": comp(m, MM), "panelPath": "MenuCanvas/DailyReward",
             "panelType": "DailyRewardScript"}),
           ("Classic Hunt", [call(m + 306, "OpenSceneButton", "Open")], "button",
            {"type": "OpenSceneButton", "sceneName": "Menu"}),
           ("Quit", [call(m, MM, "QuitGameButton")], "buttonDanger", None)]
    for i, (caption, on_click, colour, extra) in enumerate(row):
        eid = m + 300 + i * 2
        x = (i - (len(row) - 1) / 2) * 245
        sc.button(eid, m, caption.replace(" ", ""), caption, (x, 70), on_click, colour,
                  anchor=(0.5, 0), extra=[extra] if extra else [])
    # A free-coins offer: a rewarded video counted toward 2000 coins.
    offer = m + 400
    sc.add(offer, "FreeCoins", m, [sc.rect((230, 56), (-135, -110), (1, 1)), sc.image("buttonGold", True),
                                   {"type": "Button", "onClick": [call(offer, "FreeCash1", "WatchAdFor2000")]},
                                   {"type": "FreeCash1", "AdsText": comp(offer + 3, "Text"),
                                    "FreeCashPopup": {"entity": offer + 10},
                                    "FreeCashText": comp(offer + 12, "Text")}])
    sc.label(offer + 1, offer, "Free 2000 coins", sc.f["caption"], sc.rect((0, 28), (0, 10), (0, 0.5), (1, 0.5)))
    sc.label(offer + 3, offer, "0/3", sc.f["caption"] - 2, sc.rect((0, 22), (0, -14), (0, 0.5), (1, 0.5)),
             "textMuted", name="Count")
    sc.add(offer + 10, "FreeCashPopup", m, [sc.rect((420, 120), (0, 0)), sc.image("panel", True)], active=False)
    sc.label(offer + 11, offer + 10, "Coins received", sc.f["body"], sc.rect((400, 40), (0, 26)))
    sc.label(offer + 12, offer + 10, "", sc.f["heading"], sc.rect((400, 50), (0, -22)), "accent", name="Amount")
    sc.add(m, "Main", CANVAS_ID, [sc.stretch(), {
        "type": MM, "Environments": comp(carousel, "HorizontalCarousel"),
        "TotalCashText": comp(cash, "Text"), "TotalScoreText": comp(score, "Text"),
        "playerlvll": comp(level, "Text"), "ExitPopUp": {"entity": POPUP_ID},
        "LegalMenus": [comp(MODE_ID, "ModeSelection"), comp(SETTINGS_ID, "SettingsMenuController")]}])


def settings_panel(sc):
    p = SETTINGS_ID
    SM = "SettingsMenuController"
    DS = "DesktopSettingsPanel"
    sc.add(p + 1, "Backdrop", p, [sc.stretch(), sc.image("backdrop", True)])
    coins, score = sc.counters(p + 10, p)
    sc.title(p + 2, p, "Settings")
    rows = [("Music", "MusicSlider", call(p, SM, "MusicValueChanged"), None),
            ("Sound", "SoundSlider", call(p, SM, "SoundValueChanged"), None),
            ("Mouse sensitivity", "SensitivitySlider", call(p, DS, "SensitivityChanged"), "SensitivityValue"),
            ("Field of view", "FieldOfViewSlider", call(p, DS, "FieldOfViewChanged"), "FieldOfViewValue")]
    for i, (name, slider, handler, value) in enumerate(rows):
        row = p + 100 + i * 10
        y = 150 - i * 64
        sc.label(row, p, name, sc.f["body"], sc.rect((260, 40), (-330, y)), align="MiddleRight",
                 name=slider.replace("Slider", "Label"))
        sc.add(row + 1, slider, p, [sc.rect((440, 28), (40, y)), sc.image("track", True),
                                    {"type": "Scrollbar", "size": 0.08, "onValueChanged": [handler]}])
        if value:
            sc.label(row + 2, p, "", sc.f["body"], sc.rect((120, 40), (340, y)), "accent", align="MiddleLeft",
                     name=value)
    toggles = [("Invert Y", "ToggleInvertY", "InvertYValue"), ("Window", "ToggleWindowMode", "WindowModeValue"),
               ("Vsync", "ToggleVsync", "VsyncValue")]
    for i, (caption, handler, value) in enumerate(toggles):
        eid = p + 200 + i * 4
        sc.button(eid, p, caption.replace(" ", ""), caption, ((i - 1) * 250, -130), [call(p, DS, handler)],
                  "buttonQuiet", size=(230, 76), font=sc.f["body"])
        # The caption is the button's first text; the value follows below it.
        sc.label(eid + 2, eid, "", sc.f["caption"], sc.rect((0, 26), (0, 14), (0, 0), (1, 0)),
                                 "accent", name=value)
    for e in sc.entities:  # captions sit in the upper part of a toggle
        if e["id"] in (p + 201, p + 205, p + 209):
            e["components"][0] = sc.rect((0, 40), (0, -22), (0, 1), (1, 1))
    sc.button(p + 300, p, "Back", "Back", (-250, 70), [back(p, SM)], "buttonQuiet", anchor=(0.5, 0))
    sc.button(p + 302, p, "Controls", "Controls", (0, 70), [call(p, DS, "ShowControls")], "buttonQuiet",
              anchor=(0.5, 0))
    sc.button(p + 304, p, "MoreGames", "More Games", (250, 70), [call(p, SM, "MoreGames")], "buttonQuiet",
              anchor=(0.5, 0))
    page = p + 400
    sc.add(page, "ControlsPage", p, [sc.stretch(), sc.image("panel", True)], active=False)
    sc.label(page + 1, page, "Controls", sc.f["heading"], sc.rect((900, 60), (0, -60), (0.5, 1)), name="Title")
    sc.label(page + 2, page, "", sc.f["caption"], sc.rect((900, 460), (0, 10)), align="UpperLeft", name="List")
    sc.button(page + 4, page, "Close", "Close", (0, 60), [call(p, DS, "HideControls")], "buttonQuiet",
              anchor=(0.5, 0))
    sc.add(p, "Settings", CANVAS_ID, [sc.stretch(), {
        "type": SM, "TotalCoinsText": comp(coins, "Text"), "TotalScoreText": comp(score, "Text"),
        "musicScrollbar": comp(p + 101, "Scrollbar"), "soundScrollbar": comp(p + 111, "Scrollbar")}, {
        "type": DS, "sensitivitySlider": comp(p + 121, "Scrollbar"), "fieldOfViewSlider": comp(p + 131, "Scrollbar"),
        "sensitivityValue": comp(p + 122, "Text"), "fieldOfViewValue": comp(p + 132, "Text"),
        "invertYValue": comp(p + 202, "Text"), "windowModeValue": comp(p + 206, "Text"),
        "vsyncValue": comp(p + 210, "Text"), "controlsPage": {"entity": page},
        "controlsList": comp(page + 2, "Text")}], active=False)


def mode_panel(sc):
    p = MODE_ID
    MS = "ModeSelection"
    MM = "MainMenuController"
    sc.title(p + 2, p, "Choose your hunt")
    big = sc.s["bigButton"]
    sc.button(p + 10, p, "Birds", "Birds", (-200, 10),
              [call(MAIN_ID, MM, "target1"), switch(p, MS, "MenuCanvas/Birds", "BirdSelectionController")],
              size=big, font=sc.f["heading"])
    sc.label(p + 12, p + 10, "Seven species, ten levels each", sc.f["caption"],
             sc.rect((0, 30), (0, 24), (0, 0), (1, 0)), "textMuted", name="Hint")
    sc.button(p + 20, p, "Animals", "Animals", (200, 10),
              [call(MAIN_ID, MM, "target2"), switch(p, MS, "MenuCanvas/AnimalLevels", "ModeDetails")],
              size=big, font=sc.f["heading"])
    sc.label(p + 22, p + 20, "Deer, boar, fox and bear", sc.f["caption"],
             sc.rect((0, 30), (0, 24), (0, 0), (1, 0)), "textMuted", name="Hint")
    sc.button(p + 30, p, "Back", "Back", (0, 70), [back(p, MS)], "buttonQuiet", anchor=(0.5, 0))
    sc.add(p, "Mode", CANVAS_ID, [sc.stretch(), {
        "type": MS, "LegalMenus": [comp(BIRDS_ID, "BirdSelectionController"), comp(ANIMAL_LEVELS_ID, "ModeDetails")]}],
        active=False)


def animal_levels_panel(sc):
    p = ANIMAL_LEVELS_ID
    MD = "ModeDetails"
    sc.add(p + 1, "Backdrop", p, [sc.rect((1100, 360), (0, 0)), sc.image("backdrop")])
    sc.title(p + 2, p, "Animal hunt: choose a level")
    for i in range(LEVELS):
        col, row = i % 5, i // 5
        sc.button(p + 10 + i * 2, p, "Level%d" % (i + 1), "Level %d" % (i + 1),
                  ((col - 2) * 200, 55 - row * 110), [call(p, MD, "LoadLevelAnimals", i)], size=(180, 90))
    sc.button(p + 60, p, "Back", "Back", (0, 70), [back(p, MD)], "buttonQuiet", anchor=(0.5, 0))
    sc.add(p, "AnimalLevels", CANVAS_ID, [sc.stretch(), {"type": MD}], active=False)


def back_buttons(sc, eid, panel, ptype, on_back):
    sc.button(eid, panel, "BackButton", "Back", (0, 70), on_back, "buttonQuiet", anchor=(0.5, 0))
    sc.button(eid + 2, panel, "BackButtonDisabled", "Back", (0, 70), [], "buttonQuiet", anchor=(0.5, 0),
              interactable=False)
    return {"entity": eid}, {"entity": eid + 2}


def bird_panel(sc):
    p = BIRDS_ID
    BS = "BirdSelectionController"
    coins, score = sc.counters(p + 10, p)
    sc.title(p + 2, p, "Choose a bird")
    areas = []
    w, h = sc.s["birdCard"]
    for e in range(3):
        area = p + 100 + e * 200
        carousel = area + 1
        areas.append(area)
        sc.add(carousel, "Carousel", area, [sc.rect((1200, 300), (0, 0)),
                                            {"type": "HorizontalCarousel", "cellSpacing": 230, "sideScale": 0.8,
                                             "farSpacing": 0.22, "minScale": 0.45}])
        for b, bird in enumerate(BIRDS):
            card = area + 10 + b * 20
            sc.add(card, bird, carousel, [
                sc.rect((w, h)),
                {"type": "RawImage", "texture": "card_bird_%s" % bird.lower(), "raycastTarget": True},
                {"type": "Button", "onClick": [call(p, BS, "Env0%d_Bird0%d" % (e + 1, b + 1)),
                                               switch(p, BS, "MenuCanvas/Levels", "LevelSelectionController")]},
                {"type": "MyUGUIEnhanceItemHorizontal", "isBirds_Env0%d" % (e + 1): True, "buttonId": b},
                {"type": "BirdLocking", "buttonID": b, "TaptoPlay": {"entity": card + 5},
                 "Locked": {"entity": card + 6}, "Info": {"entity": card + 8}}])
            sc.add(card + 1, "Band", card, [sc.rect((0, 50), (0, 25), (0, 0), (1, 0)), sc.image("cardBand")])
            sc.label(card + 2, card + 1, bird, sc.f["button"], sc.stretch(), name="Caption")
            sc.label(card + 5, card, "Tap to Play", sc.f["caption"], sc.rect((0, 28), (0, -20), (0, 1), (1, 1)),
                     "open", name="TaptoPlay")
            sc.add(card + 6, "Locked", card, [sc.rect((140, 40), (0, 10)), sc.image("lockBadge")], active=False)
            sc.label(card + 7, card + 6, "Locked", sc.f["body"], sc.stretch(), "locked")
            sc.add(card + 8, "Info", card, [sc.rect((-16, 28), (0, -20), (0, 1), (1, 1)),
                                            sc.text("Not open yet", sc.f["caption"] - 4, "textMuted")], active=False)
    for e, area in enumerate(areas):
        sc.add(area, "BirdsEnv0%d" % (e + 1), p, [
            sc.stretch(),
            {"type": "SettingCurrentBird", "BirdsEnv01": comp(areas[0] + 1, "HorizontalCarousel"),
             "BirdsEnv02": comp(areas[1] + 1, "HorizontalCarousel"),
             "BirdsEnv03": comp(areas[2] + 1, "HorizontalCarousel")}], active=False)
    enabled, disabled = back_buttons(sc, p + 800, p, BS, [call(p, BS, "BackFromBirdSelection"), back(p, BS)])
    sc.add(p, "Birds", CANVAS_ID, [sc.stretch(), {
        "type": BS, "AllBirdsEnv01": {"entity": areas[0]}, "AllBirdsEnv02": {"entity": areas[1]},
        "AllBirdsEnv03": {"entity": areas[2]}, "backButtonEnabled": enabled, "backButtonDisbaled": disabled,
        "TotalCoinsText": comp(coins, "Text"), "TotalScoreText": comp(score, "Text"),
        "LegalMenus": [comp(LEVELS_ID, "LevelSelectionController")]}], active=False)


def level_panel(sc):
    p = LEVELS_ID
    LS = "LevelSelectionController"
    coins, score = sc.counters(p + 10, p)
    sc.title(p + 2, p, "Choose a level")
    w, h = sc.s["levelCard"]
    areas, carousels = [], [[], [], []]
    for e in range(3):
        area = p + 100 + e * 1000
        areas.append(area)
        for b, bird in enumerate(BIRDS):
            carousel = area + 10 + b * 120
            carousels[e].append(comp(carousel, "HorizontalCarousel"))
            sc.add(carousel, bird + "Levels", area, [
                sc.rect((1200, 260), (0, 0)),
                {"type": "HorizontalCarousel", "cellSpacing": 235, "sideScale": 0.82, "farSpacing": 0.6,
                 "minScale": 0.5}], active=False)
            for i in range(LEVELS):
                card = carousel + 1 + i * 10
                sc.add(card, "Level%d" % (i + 1), carousel, [
                    sc.rect((w, h)),
                    {"type": "RawImage", "texture": "card_bird_%s" % bird.lower(), "raycastTarget": True},
                    {"type": "Button", "onClick": [call(ANIMAL_LEVELS_ID, "ModeDetails", "LoadLevelBirds", i)]},
                    {"type": "MyUGUIEnhanceItemHorizontal", "isBird0%d_Env0%d" % (b + 1, e + 1): True,
                     "buttonId": i}])
                sc.add(card + 1, "Band", card, [sc.rect((0, 50), (0, 25), (0, 0), (1, 0)), sc.image("cardBand")])
                sc.label(card + 2, card + 1, "Level %d" % (i + 1), sc.f["button"], sc.stretch(), name="Caption")
                sc.add(card + 3, "Status", card, [sc.rect((0, 30), (0, -20), (0, 1), (1, 1)),
                                                  sc.text("", sc.f["caption"], "text"),
                                                  {"type": "TaptoPlayORLocked", "_mybutton":
                                                   comp(card, "MyUGUIEnhanceItemHorizontal")}])
        sc.add(area, "Levels0%d" % (e + 1), p, [sc.stretch(), {"type": "ChosenBirdLevels"}], active=False)
    enabled, disabled = back_buttons(sc, p + 5000, p, LS, [back(p, LS)])
    sc.add(p, "Levels", CANVAS_ID, [sc.stretch(), {
        "type": LS, "Levels01": {"entity": areas[0]}, "Levels02": {"entity": areas[1]},
        "Levels03": {"entity": areas[2]}, "levelEnv01": carousels[0], "levelEnv02": carousels[1],
        "levelEnv03": carousels[2], "TotalCoinsText": comp(coins, "Text"),
        "TotalScoreText": comp(score, "Text"), "backButtonEnabled": enabled,
        "backButtonDisbaled": disabled}], active=False)


def exit_popup(sc):
    p = POPUP_ID
    MM = "MainMenuController"
    sc.add(p, "ExitPopUp", None, [{"type": "Canvas", "sortingOrder": 20, "scaleMode": "ScaleWithScreenSize",
                                   "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                   "keyboardNavigation": True}])
    sc.add(p + 1, "Backdrop", p, [sc.stretch(), sc.image("backdrop", True)])
    sc.add(p + 2, "Box", p, [sc.rect((620, 280)), sc.image("panel", True)])
    sc.label(p + 3, p + 2, "Leave the hunt for today?", sc.f["heading"] - 4, sc.rect((580, 60), (0, 70)),
             name="Question")
    sc.button(p + 10, p + 2, "Yes", "Quit", (-140, -60), [call(MAIN_ID, MM, "YesButton")], "buttonDanger")
    sc.button(p + 12, p + 2, "No", "Cancel", (140, -60), [call(MAIN_ID, MM, "NoButton")], "buttonQuiet")


def build(theme):
    sc = Scene(theme)
    loading_panel(sc)
    sc.add(MANAGER_ID, "MenuManager", None, [{
        "type": "MenuManager", "LoadingScreen": comp(LOADING_ID, "LoadingScript"), "SwitchMenuDelay": 0.25,
        "MenuControllers": [comp(MAIN_ID, "MainMenuController"), comp(SETTINGS_ID, "SettingsMenuController"),
                            comp(MODE_ID, "ModeSelection"), comp(ANIMAL_LEVELS_ID, "ModeDetails"),
                            comp(BIRDS_ID, "BirdSelectionController"),
                            comp(LEVELS_ID, "LevelSelectionController")]}])
    showcase(sc)
    sc.add(CANVAS_ID, "MenuCanvas", None, [
        {"type": "Canvas", "sortingOrder": 0, "scaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "keyboardNavigation": True}])
    main_panel(sc)
    settings_panel(sc)
    mode_panel(sc)
    animal_levels_panel(sc)
    bird_panel(sc)
    level_panel(sc)
    exit_popup(sc)
    sc.add(MUSIC_ID, "Music", None, [{"type": "AudioSource", "clip": "music_menu", "loop": True,
                                      "playOnAwake": True}, {"type": "BGMUSICScript"},
                                     {"type": "AudioPlaying"}])
    sc.add(MUSIC_ID + 1, "UiSound", None, [{"type": "AudioSource", "clip": "ui_click"}, {"type": "SOUNDScript"}])
    # Parents before children keeps the file easy to read top-down.
    order = {e["id"]: i for i, e in enumerate(sc.entities)}
    by_id = {e["id"]: e for e in sc.entities}

    def depth_key(e):
        chain = []
        cur = e
        while cur is not None:
            chain.append(order[cur["id"]])
            cur = by_id.get(cur.get("parent"))
        return chain[::-1]
    return sorted(sc.entities, key=depth_key)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "scenes", "MainMenu.json"))
    args = ap.parse_args()
    with open(os.path.join(ROOT, "assets", "config", "theme.json")) as f:
        theme = json.load(f)
    entities = build(theme)
    ids = [e["id"] for e in entities]
    assert len(ids) == len(set(ids)), "duplicate entity ids"
    with open(args.out, "w") as f:
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(e) for e in entities))
        f.write("\n]\n")
    # The weapon shop and the daily reward are templates of their own tool; it places them
    # under the menu canvas as "Shop" and "DailyReward", where the buttons look for them.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_menu_panels
    make_menu_panels.place_in_main_menu(args.out)
    print("wrote %s (%d entities, with the shop and the daily reward)" % (args.out, len(entities)))


if __name__ == "__main__":
    main()
