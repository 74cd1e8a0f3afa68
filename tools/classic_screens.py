"""The classic screens: main screen, target chooser, level screens, the six-level night
screen, the gun shop with its free-cash panel, and the game-over screen. Used by
make_classic.py."""

from classic_scene_kit import (THEME, Scene, back_key, click, key_buttons, offset_ids,
                               scene_button, subtree, title)

TARGETS = ["DeerStanding", "FoxStanding", "BearStanding", "WolfStanding"]
TARGET_VARIANTS = ["deer", "fox", "bear", "wolf"]
TARGET_NAMES = ["STAG", "FOX", "BEAR", "WOLF"]
GUNS = [("SNIPER RIFLE", "rifle_sniper", 0), ("ASSAULT RIFLE", "rifle_assault", 10000),
        ("SHOTGUN", "shotgun", 25000), ("PISTOL", "pistol", 40000)]
RATE_URL = "https://wildscope.example/rate"
MORE_GAMES_URL = "https://wildscope.example/games"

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
    key_buttons(s, "Return", [play])
    return s


# ----- AnimalSelection -----

SPOT_SPACING = 7.0


def make_animal_selection():
    s = Scene()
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
    left = s.button("LeftButton", ui, "<", sa("Left"), anchor=(0, 0.5), size=(100, 100), pos=(90, 0),
                    font=THEME["title"])
    right = s.button("RightButton", ui, ">", sa("Right"), anchor=(1, 0.5), size=(100, 100),
                     pos=(-90, 0), font=THEME["title"])
    choose = s.button("NextButton", ui, "CHOOSE", sa("next"), anchor=(0.5, 0), size=(300, 80),
                      pos=(0, 70), font=THEME["heading"])
    key_buttons(s, "Left", [left])
    key_buttons(s, "Right", [right])
    key_buttons(s, "Return", [choose])
    back = s.button("BackButton", ui, "BACK", sa("Back"), anchor=(0, 0), size=(180, 60),
                    pos=(110, 50), colour=THEME["buttonAlt"])
    back_key(s, [back])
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
    previous = s.button("PreviousButton", shop, "<", ws("PrivousWeapon"), anchor=(0, 0.5),
                        size=(100, 100), pos=(90, 40), font=THEME["title"])
    nxt = s.button("NextButton", shop, ">", ws("NextWeapon"), anchor=(1, 0.5), size=(100, 100),
                   pos=(-90, 40), font=THEME["title"])
    key_buttons(s, "Left", [previous])
    key_buttons(s, "Right", [nxt])
    key_buttons(s, "Return", [play])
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
