#!/usr/bin/env python3
"""Writes the menu panels that are templates, and the small scene that shows them.

    python3 tools/make_menu_panels.py [--assets DIR] [--place-in SCENE.json]

    templates/WeaponShopPanel.json   the weapon shop: tabs, stand with the turning models,
                                     buy / equip / play, pop-ups, the coin window
    templates/DailyRewardPanel.json  the daily reward: countdown, claim, pop-up, coin window
    scenes/ShopTest.json             a home panel with Shop and Daily Reward buttons over
                                     both templates, for tests and for trying them out

A scene places a panel as {"name": "WeaponShop", "template": "WeaponShopPanel",
"parent": <canvas id>, "active": false} and may override the root component's fields
(LegalMenus, onPlay) with its own ids. --place-in does that for a main menu scene (the
canvas holding the MainMenuController panel): "Shop" and "DailyReward" under that canvas,
both legal from the main menu, and the shop's play leading on to the mode selection. It
changes nothing in a scene that already has them. The coin window (the four free-cash offers) is
written into both panels. Colours and sizes come from THEME below, one place for all.
"""
import argparse
import json
import os

THEME = {
    "backdrop": [0.03, 0.05, 0.04, 0.82],   # full-screen shade behind pop-ups
    "bar": [0.06, 0.09, 0.07, 0.92],        # top and bottom bars
    "card": [0.10, 0.14, 0.11, 0.96],       # pop-up and offer cards
    "button": [0.16, 0.38, 0.17, 0.95],     # ordinary buttons
    "buy": [0.78, 0.56, 0.12, 0.97],        # spending coins
    "play": [0.12, 0.52, 0.86, 0.97],
    "muted": [0.28, 0.30, 0.29, 0.85],      # greyed out
    "tabOpen": [0.22, 0.55, 0.24, 0.97],
    "tabOther": [0.12, 0.17, 0.14, 0.92],
    "lock": [0.55, 0.10, 0.08, 0.92],
    "text": [1, 1, 1, 1],
    "caption": [0.75, 0.82, 0.76, 1],
    "gold": [1.0, 0.84, 0.30, 1],
}


class Tree:
    """Entities of one template or scene, with ids handed out in order."""

    def __init__(self, first_id=1):
        self.entities = []
        self.next_id = first_id

    def add(self, name, parent=None, components=(), active=True, **keys):
        eid = keys.pop("id", None) or self.next_id
        self.next_id = max(self.next_id, eid) + 1
        e = {"id": eid, "name": name}
        if parent is not None:
            e["parent"] = parent
        if not active:
            e["active"] = False
        e.update(keys)
        if components:
            e["components"] = list(components)
        self.entities.append(e)
        return eid


def rect(anchor_min=(0.5, 0.5), anchor_max=None, size=(100, 40), pos=(0, 0), pivot=None):
    r = {"type": "UiRect", "anchorMin": list(anchor_min),
         "anchorMax": list(anchor_max or anchor_min), "sizeDelta": list(size),
         "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def fill():
    return rect((0, 0), (1, 1), (0, 0))


def image(colour, catches=True):
    return {"type": "Image", "colour": colour, "raycastTarget": catches}


def text(value, size=26, colour=None, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align,
            "colour": colour or THEME["text"]}


def comp(cid, type_name):
    return {"component": cid, "type": type_name}


def call(target, method, arg=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(t, name, parent, label, calls, colour="button", size=(200, 64), pos=(0, 0),
           anchor=(0.5, 0.5), active=True, font=26, **keys):
    bid = t.add(name, parent, [rect(anchor, None, size, pos), image(THEME[colour]),
                               {"type": "Button", "onClick": calls}], active=active, **keys)
    t.add("Label", bid, [fill(), text(label, font)])
    return bid


def label(t, name, parent, value, size=(300, 40), pos=(0, 0), anchor=(0.5, 0.5), font=26,
          colour=None, align="MiddleCenter", active=True, **keys):
    return t.add(name, parent, [rect(anchor, None, size, pos), text(value, font, colour, align)],
                 active=active, **keys)


def popup(t, name, parent, message, buttons, height=300):
    """A full-screen shade that catches clicks, with a card, a message and buttons."""
    pid = t.add(name, parent, [fill(), image(THEME["backdrop"])], active=False)
    card = t.add("Card", pid, [rect(size=(620, height)), image(THEME["card"])])
    label(t, "Message", card, message, size=(560, 110), pos=(0, height / 2 - 90), font=30)
    count = len(buttons)
    for i, (bname, blabel, calls, colour) in enumerate(buttons):
        x = (i - (count - 1) / 2) * 230
        button(t, bname, card, blabel, calls, colour, pos=(x, -height / 2 + 60))
    return pid, card


# The four offers of the coin window: component, handler, payout, videos needed.
OFFERS = [("FreeCash1", "WatchAdFor2000", 2000, 3), ("FreeCash2", "WatchAdFor5000", 5000, 5),
          ("FreeCash3", "WatchAdFor15000", 15000, 10), ("FreeCash4", "WatchAdFor50000", 50000, 20)]


def coin_window(t, parent, close_calls):
    """The free-cash window: four offers, their shared pop-up, and a close button. Returns
    the window's id (inactive until opened)."""
    wid = t.add("CoinWindow", parent, [fill(), image(THEME["backdrop"])], active=False)
    card = t.add("Card", wid, [rect(size=(1000, 520)), image(THEME["card"])])
    label(t, "Title", card, "FREE COINS", size=(600, 60), pos=(0, 215), font=40,
          colour=THEME["gold"])
    label(t, "Hint", card, "Watch videos to earn coins. Every video counts toward its offer.",
          size=(900, 40), pos=(0, 165), font=22, colour=THEME["caption"])
    pop = t.add("FreeCashPopup", wid, [fill(), image(THEME["backdrop"])], active=False)
    pop_card = t.add("Card", pop, [rect(size=(520, 280)), image(THEME["card"])])
    label(t, "Caption", pop_card, "YOU RECEIVED", size=(480, 50), pos=(0, 85), font=28,
          colour=THEME["caption"])
    amount = label(t, "Amount", pop_card, "", size=(480, 70), pos=(0, 25), font=52,
                   colour=THEME["gold"])
    label(t, "Unit", pop_card, "COINS", size=(480, 40), pos=(0, -25), font=24,
          colour=THEME["caption"])
    for i, (kind, handler, pay, needed) in enumerate(OFFERS):
        x = (i - 1.5) * 235
        oid = t.next_id
        counter = oid + 1
        t.add(f"Offer{pay}", card, [rect(size=(215, 300), pos=(x, -20)), image(THEME["bar"]),
                                    {"type": kind, "AdsText": comp(counter, "Text"),
                                     "FreeCashPopup": {"entity": pop},
                                     "FreeCashText": comp(amount, "Text")}], id=oid)
        label(t, "Count", oid, "0", size=(90, 50), pos=(-35, 30), font=40, id=counter)
        label(t, "Needed", oid, f"/ {needed}", size=(90, 50), pos=(45, 30), font=30,
              colour=THEME["caption"])
        label(t, "Amount", oid, f"{pay}", size=(200, 50), pos=(0, 105), font=36,
              colour=THEME["gold"])
        label(t, "Caption", oid, "videos watched", size=(200, 30), pos=(0, -10), font=18,
              colour=THEME["caption"])
        button(t, "Watch", oid, "WATCH", [call(comp(oid, kind), handler)], size=(170, 60),
               pos=(0, -95))
    # The window's own panel script keeps its coin total fresh and closes the pop-up.
    total = label(t, "Coins", card, "", size=(300, 40), pos=(330, 215), font=28,
                  colour=THEME["gold"])
    label(t, "CoinsCaption", card, "COINS", size=(120, 30), pos=(330, 185), font=18,
          colour=THEME["caption"])
    t.entities[[e["id"] for e in t.entities].index(wid)]["components"].append(
        {"type": "FreeCashScript", "FreeCashPopup": {"entity": pop},
         "TotalCoinsText": comp(total, "Text")})
    button(t, "Collect", pop_card, "COLLECT", [call(comp(wid, "FreeCashScript"),
                                                    "CloseFreeCashPopup")], pos=(0, -95))
    button(t, "Close", card, "CLOSE", close_calls, "muted", size=(180, 56), pos=(0, -225))
    return wid


def counter(t, parent, name, caption, x, colour="gold"):
    """A number with its caption above it, on the right of a bar. Returns the number's id."""
    holder = t.add(name, parent, [rect((1, 0.5), None, (180, 80), (x, 0))])
    label(t, "Caption", holder, caption, size=(180, 24), pos=(0, 22), font=16,
          colour=THEME["caption"])
    return label(t, "Value", holder, "0", size=(180, 44), pos=(0, -10), font=30,
                 colour=THEME[colour])


def top_bar(t, root, title, back_calls):
    bar = t.add("TopBar", root, [rect((0, 1), (1, 1), (0, 96), (0, -48)), image(THEME["bar"])])
    button(t, "Back", bar, "BACK", back_calls, "muted", size=(150, 60), pos=(100, 0),
           anchor=(0, 0.5))
    label(t, "Title", bar, title, size=(500, 60), pos=(0, 0), font=40)
    return bar


# ---------------------------------------------------------------------------- the shop

PRIMARY = [("SMG", "SMG_Gun", "smg", "SMG"), ("AK47", "AK47_Gun", "rifle_ak47", "AK-47"),
           ("M4", "M4_Gun", "rifle_m4", "M4"), ("Sniper", "Sniper_Gun", "rifle_sniper", "SNIPER")]
SECONDARY = [("Pistol", "pistol", "pistol", "PISTOL"), ("Shotgun", "Shot_Gun", "shotgun", "SHOTGUN")]
GRENADES = [("Grenade1", "Grenade_Packof5", "grenade_pack5", "PACK OF 5"),
            ("Grenade2", "Grenade_Packof10", "grenade_pack10", "PACK OF 10")]
PRIMARY_PRICES = [2000, 10000, 25000, 50000]
SECONDARY_PRICES = [0, 30000]
GRENADE_PRICES = [5000, 10000]
EQUIP = {"SMG": ("Equip_SMG", "UnEquip_SMG"), "AK47": ("Equip_AK47", "UnEquip_AK47"),
         "M4": ("Equip_M4", "UnEquip_M4"), "Sniper": ("Equip_Sniper", "UnEquip_Sniper"),
         "Pistol": ("Equip_Pistol", "Unequip_Pistol"),
         "Shotgun": ("Equip_Shotgun", "Unequip_Shotgun")}


def weapon_shop():
    t = Tree()
    root = t.add("WeaponShop", None, [fill()])
    shop = comp(root, "WeaponSelectionController")
    f = {"type": "WeaponSelectionController"}

    # The stand: a camera of its own far below the world, so the models draw over any
    # menu backdrop (after a depth clear) and nothing else sees them.
    cam = t.add("StandCamera", root, [{"type": "Camera", "fieldOfView": 30, "depth": 2,
                                       "near": 0.05, "far": 20}],
                position=[0, -500, -2.6], rotation=[9, 0, 0])
    # The turntable leans its top toward the camera, so the stand reads as a disc.
    table = t.add("Turntable", cam, [], position=[0, -0.13, 2.9], rotation=[-14, 0, 0])
    t.add("Stand", table, [{"type": "MeshRenderer", "mesh": "weapon_stand"}],
          position=[0, -0.2, 0], scale=[0.8, 0.8, 0.8])
    models = {}
    for handler, field, mesh, _ in PRIMARY + SECONDARY + GRENADES:
        small = mesh in ("pistol", "grenade_pack5", "grenade_pack10")
        turn = t.add(field, table, [{"type": "Rotator1", "direction": [0, 1, 0], "speed": 0.6}],
                     active=False, position=[0, 0.08, 0])
        t.add("Model", turn, [{"type": "MeshRenderer", "mesh": mesh}],
              position=[0, 0, -0.05 if small else -0.2], rotation=[0, 90, 0],
              scale=[1.6, 1.6, 1.6] if small else [0.9, 0.9, 0.9])
        models[handler] = turn
        f[field] = {"entity": turn}

    top = top_bar(t, root, "WEAPON SHOP", [call(shop, "SwitchPreviousMenu")])
    coins = counter(t, top, "Coins", "COINS", -270)
    button(t, "GetCoins", top, "+ FREE COINS", [call(shop, "BuyCoins")], "buy", size=(170, 54),
           pos=(-100, 0), anchor=(1, 0.5), font=20)
    f["totalCoins"] = {"entity": coins}

    grenades = t.add("GrenadeCounter", root, [rect((1, 1), None, (260, 56), (-150, -215)),
                                              image(THEME["bar"])], active=False)
    label(t, "Caption", grenades, "GRENADES", size=(150, 40), pos=(-45, 0), font=20,
          colour=THEME["caption"])
    count = label(t, "Count", grenades, "0", size=(80, 40), pos=(80, 0), font=30)
    f["TotalGrenadesObject"] = {"entity": grenades}
    f["totalGrenadeText"] = comp(count, "Text")

    # Tabs: the open one wears its "unpressed" look, the others their "pressed" one.
    tabs = t.add("Tabs", root, [rect((0.5, 1), None, (720, 64), (0, -140))])
    for i, (key, caption, handler) in enumerate([("primary", "PRIMARY", "PrimarySelection"),
                                                 ("secondary", "SECONDARY", "SecondarySelection"),
                                                 ("grenade", "GRENADES", "GrenadeSelection")]):
        x = (i - 1) * 240
        f[key + "Pressed"] = {"entity": button(t, key.capitalize() + "Tab", tabs, caption,
                                               [call(shop, handler)], "tabOther",
                                               size=(225, 60), pos=(x, 0))}
        f[key + "Unpressed"] = {"entity": button(t, key.capitalize() + "TabOpen", tabs, caption,
                                                 [call(shop, handler)], "tabOpen",
                                                 size=(225, 60), pos=(x, 0), active=False)}

    # Tab areas: one browse button per weapon along the bottom bar.
    bottom = t.add("BottomBar", root, [rect((0, 0), (1, 0), (0, 190), (0, 95)), image(THEME["bar"])])
    for key, weapons in [("primary", PRIMARY), ("secondary", SECONDARY), ("grenade", GRENADES)]:
        area = t.add(key.capitalize() + "Weapons", bottom,
                     [rect((0, 1), None, (720, 64), (380, -44))], active=key == "secondary")
        f[key + "Panel"] = {"entity": area}
        for i, (handler, _, _, name) in enumerate(weapons):
            button(t, handler, area, name, [call(shop, handler)], "tabOther", size=(165, 56),
                   pos=(-270 + i * 175, 0), font=22)

    # Over the stand: the name, the lock badge, the price.
    names = label(t, "WeaponName", root, "", size=(600, 60), pos=(0, -210), anchor=(0.5, 1),
                  font=44)
    t.entities[-1]["components"].append(
        {"type": "ShownWeaponLabel", "shop": shop, "label": comp(names, "Text"),
         "primaryNames": [w[3] for w in PRIMARY], "secondaryNames": [w[3] for w in SECONDARY],
         "grenadeNames": [w[3] for w in GRENADES]})
    lock = t.add("Lock", root, [rect((0.5, 1), None, (180, 46), (0, -255)), image(THEME["lock"], False)],
                 active=False)
    label(t, "Label", lock, "LOCKED", size=(180, 46), font=24)
    f["_lock"] = {"entity": lock}
    price_panel = t.add("Price", root, [rect((0, 0), None, (300, 80), (170, 245)), image(THEME["bar"])],
                        active=False)
    label(t, "Caption", price_panel, "PRICE", size=(120, 30), pos=(-80, 0), font=20,
          colour=THEME["caption"])
    price = label(t, "Amount", price_panel, "", size=(170, 50), pos=(50, 0), font=32,
                  colour=THEME["gold"])
    f["WeaponPriceObject"] = {"entity": price_panel}
    f["priceLabel"] = {"entity": price}

    # Buy, equip and play at the bottom right; at most one buy button shows at a time.
    actions = t.add("Actions", bottom, [rect((1, 0), None, (560, 120), (-300, 95))])
    for field, method, prices, art in [("buyPrimaryButtons", "BuyPrimaryGun", PRIMARY_PRICES, False),
                                       ("buySecondaryButtons", "BuySecondaryGun", SECONDARY_PRICES, False),
                                       ("buyGrenadeButtons", "BuyGrenadeWeapon", GRENADE_PRICES, True)]:
        f[field] = []
        for i, p in enumerate(prices):
            # Grenade packs show their price on the button, beside play (never hidden).
            caption = f"BUY  {p}" if art else "BUY"
            f[field].append({"entity": button(t, f"{method}{i}", actions, caption,
                                              [call(shop, method, i)], "buy", size=(240, 72),
                                              pos=(-130 if art else 140, 0), active=False)})
    f["playButton"] = {"entity": button(t, "Play", actions, "PLAY", [call(shop, "PlayButtonFunction")],
                                        "play", size=(240, 72), pos=(140, 0), active=False,
                                        font=32)}
    tab_of = {w[0]: (1, i) for i, w in enumerate(PRIMARY)}
    tab_of.update({w[0]: (2, i) for i, w in enumerate(SECONDARY)})
    for handler, (equip, unequip) in EQUIP.items():
        tab, index = tab_of[handler]
        holder = t.next_id
        equip_id = holder + 1
        t.add(f"Loadout{handler}", actions, [rect(size=(200, 72), pos=(-110, 0))], id=holder)
        button(t, "Equip", holder, "EQUIP", [call(shop, equip)], size=(200, 72), active=False,
               id=equip_id)
        unequip_id = button(t, "Unequip", holder, "UNEQUIP", [call(shop, unequip)], "muted",
                            size=(200, 72), active=False)
        label(t, "Equipped", unequip_id, "EQUIPPED", size=(200, 30), pos=(0, 52), font=18,
              colour=THEME["gold"])
        t.entities[[e["id"] for e in t.entities].index(holder)]["components"].append(
            {"type": "LoadoutToggle", "shop": shop, "tab": tab, "index": index,
             "equipButton": {"entity": equip_id}, "unequipButton": {"entity": unequip_id}})

    for field, tab, word in [("BuyPopUp_PrimaryWeapons", "Primary", "weapon"),
                             ("BuyPopUp_SecondaryWeapons", "Secondary", "weapon"),
                             ("BuyPopUp_GrenadeWeapon", "Grenade", "grenade pack")]:
        pid, _ = popup(t, f"Buy{tab}Popup", root, f"Buy this {word}?",
                       [("Yes", "BUY", [call(shop, f"Yes{tab}Weapon")], "buy"),
                        ("No", "CANCEL", [call(shop, f"No{tab}Weapon")], "muted")])
        f[field] = {"entity": pid}
    pid, _ = popup(t, "NotEnoughCoins", root, "Not enough coins.\nWatch videos for free coins!",
                   [("FreeCoins", "FREE COINS", [call(shop, "OkayDontHaveEnoughCoins"),
                                                 call(shop, "BuyCoins")], "buy"),
                    ("Okay", "OK", [call(shop, "OkayDontHaveEnoughCoins")], "muted")])
    f["notEnoughCoinspopup"] = {"entity": pid}
    f["BuyCoinsWindow"] = {"entity": coin_window(t, root, [call(shop, "CloseBuyCoins")])}

    t.entities[0]["components"].append(f)
    return t.entities


# -------------------------------------------------------------------- the daily reward

def daily_reward():
    t = Tree()
    root = t.add("DailyReward", None, [fill(), image(THEME["backdrop"])])
    panel = comp(root, "DailyRewardScript")
    f = {"type": "DailyRewardScript"}
    top = top_bar(t, root, "DAILY REWARD", [call(panel, "SwitchPreviousMenu")])
    score = counter(t, top, "Score", "HUNTED", -290, "text")
    coins = counter(t, top, "Coins", "COINS", -110)
    f["TotalCoinsText"] = comp(coins, "Text")
    f["TotalScoreText"] = comp(score, "Text")

    card = t.add("Card", root, [rect(size=(760, 440), pos=(0, -20)), image(THEME["card"])])
    label(t, "Hint", card, "A new reward of 200 to 2000 coins every 24 hours.", size=(700, 40),
          pos=(0, 180), font=22, colour=THEME["caption"])
    label(t, "NextIn", card, "NEXT REWARD IN", size=(400, 40), pos=(0, 120), font=24,
          colour=THEME["caption"])
    for i, (field, unit) in enumerate([("RewardHoursText", "HOURS"), ("RewardMintsText", "MINUTES"),
                                       ("RewardSecondText", "SECONDS")]):
        box = t.add(unit.capitalize(), card, [rect(size=(170, 130), pos=((i - 1) * 200, 20)),
                                              image(THEME["bar"], False)])
        value = label(t, "Value", box, "00", size=(170, 80), pos=(0, 15), font=56)
        label(t, "Unit", box, unit, size=(170, 30), pos=(0, -45), font=18, colour=THEME["caption"])
        f[field] = comp(value, "Text")
    f["GetRewardText"] = {"entity": label(t, "Ready", card, "Your reward is ready!", size=(600, 40),
                                          pos=(0, -80), font=28, colour=THEME["gold"],
                                          active=False)}
    f["RewardEnabled"] = {"entity": button(t, "Claim", card, "CLAIM", [call(panel, "GetDailyReward")],
                                           "buy", size=(260, 72), pos=(0, -160), active=False,
                                           font=32)}
    waiting = t.add("ClaimWaiting", card, [rect(size=(260, 72), pos=(0, -160)), image(THEME["muted"], False)],
                    active=False)
    label(t, "Label", waiting, "CLAIM", size=(260, 72), font=32, colour=THEME["caption"])
    f["RewardDisabled"] = {"entity": waiting}

    pop = t.add("RewardPopup", root, [fill(), image(THEME["backdrop"])], active=False)
    pop_card = t.add("Card", pop, [rect(size=(540, 300)), image(THEME["card"])])
    label(t, "Caption", pop_card, "YOU WON", size=(480, 50), pos=(0, 95), font=30,
          colour=THEME["caption"])
    f["RewardText"] = comp(label(t, "Amount", pop_card, "", size=(480, 90), pos=(0, 25), font=64,
                                 colour=THEME["gold"]), "Text")
    button(t, "Collect", pop_card, "COLLECT", [call(panel, "RewardPopUpClose")], pos=(0, -100))
    f["RewardPopup"] = {"entity": pop}

    window_id = t.next_id
    window = coin_window(t, root, [call({"entity": window_id}, "SetActive", False)])
    assert window == window_id
    button(t, "FreeCoins", card, "FREE COINS", [call({"entity": window}, "SetActive", True)],
           "button", size=(200, 56), pos=(260, -160), font=22)
    t.entities[0]["components"].append(f)
    return t.entities


# ------------------------------------------------------------------- the trial scene

def shop_test():
    t = Tree()
    t.add("MainCamera", None, [{"type": "Camera", "fieldOfView": 60,
                                "backgroundColour": [0.09, 0.13, 0.11, 1]}],
          tag="MainCamera", position=[0, 1.6, -6])
    t.add("Sun", None, [{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                         "colour": [1, 0.96, 0.9, 1]}], rotation=[50, 30, 0])
    manager = t.add("MenuManager", None, [], id=3)
    loading = t.add("Loading", manager, [{"type": "Canvas", "sortingOrder": 10,
                                          "scaleMode": "ScaleWithScreenSize",
                                          "referenceResolution": [1280, 720],
                                          "matchWidthOrHeight": 0.5},
                                         {"type": "IMenuController"}], active=False, id=4)
    shade = t.add("Shade", loading, [fill(), image([0, 0, 0, 0.6])])
    label(t, "Label", shade, "Loading...", size=(400, 60), font=32)
    canvas = t.add("Canvas", None, [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                                     "referenceResolution": [1280, 720],
                                     "matchWidthOrHeight": 0.5}], id=10)
    home = t.add("Home", canvas, [fill()], id=11)
    shop, daily = 20, 30
    t.entities[-1]["components"].append(
        {"type": "IMenuController",
         "LegalMenus": [comp(shop, "WeaponSelectionController"), comp(daily, "DailyRewardScript")]})
    label(t, "Title", home, "WILDSCOPE", size=(800, 100), pos=(0, 180), font=72)
    label(t, "Hint", home, "Shop and daily reward", size=(800, 40), pos=(0, 110), font=24,
          colour=THEME["caption"])
    button(t, "Shop", home, "SHOP", [call(comp(home, "IMenuController"), "SwitchNextMenu",
                                          by_path("Canvas/WeaponShop", "WeaponSelectionController"))],
           size=(300, 80), pos=(0, 0), font=32)
    button(t, "DailyReward", home, "DAILY REWARD",
           [call(comp(home, "IMenuController"), "SwitchNextMenu",
                 by_path("Canvas/DailyReward", "DailyRewardScript"))], size=(300, 80), pos=(0, -100),
           font=32)
    t.add("WeaponShop", canvas, [{"type": "WeaponSelectionController",
                                  "onPlay": [call(comp(manager, "MenuManager"), "LoadScene",
                                                  "ForestEnv01")]}],
          template="WeaponShopPanel", active=False, id=shop)
    t.add("DailyReward", canvas, [], template="DailyRewardPanel", active=False, id=daily)
    t.entities[[e["id"] for e in t.entities].index(manager)]["components"] = [
        {"type": "MenuManager", "SwitchMenuDelay": 0.25,
         "LoadingScreen": comp(loading, "IMenuController"),
         "TopStack": comp(home, "IMenuController")}]
    return t.entities


def by_path(path, type_name):
    """A panel as a binding's argument: found by its path when the click happens."""
    return {"path": path, "type": type_name}


def place_in_main_menu(path):
    with open(path) as f:
        scene = json.load(f)
    by_id = {e["id"]: e for e in scene}

    def named(component_type):
        for e in scene:
            for c in e.get("components", []):
                if c.get("type") == component_type:
                    return e, c
        raise SystemExit(f"{path}: no {component_type}")

    main, main_panel = named("MainMenuController")
    mode, _ = named("ModeSelection")
    canvas = by_id[main["parent"]]

    def path_of(e):
        return "/".join(reversed(list(_chain(e, by_id))))

    if any(e.get("template") in ("WeaponShopPanel", "DailyRewardPanel") for e in scene):
        return False
    shop_id = max(by_id) + 1
    daily_id = shop_id + 1
    scene.append({"id": shop_id, "name": "Shop", "parent": canvas["id"], "active": False,
                  "template": "WeaponShopPanel", "components": [
                      {"type": "WeaponSelectionController",
                       "LegalMenus": [comp(mode["id"], "ModeSelection")],
                       "onPlay": [call(comp(shop_id, "WeaponSelectionController"), "SwitchNextMenu",
                                       by_path(path_of(mode), "ModeSelection"))]}]})
    scene.append({"id": daily_id, "name": "DailyReward", "parent": canvas["id"], "active": False,
                  "template": "DailyRewardPanel"})
    legal = main_panel.setdefault("LegalMenus", [])
    legal += [comp(shop_id, "WeaponSelectionController"), comp(daily_id, "DailyRewardScript")]
    write(path, scene)
    return True


def _chain(e, by_id):
    while e is not None:
        yield e["name"]
        e = by_id.get(e.get("parent")) if "parent" in e else None


def write(path, entities):
    with open(path, "w") as out:
        out.write("[\n")
        out.write(",\n".join("  " + json.dumps(e, separators=(", ", ": ")) for e in entities))
        out.write("\n]\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    parser.add_argument("--place-in", help="a main menu scene to place both panels in")
    args = parser.parse_args()
    if args.place_in:
        placed = place_in_main_menu(args.place_in)
        print(f"{args.place_in}: {'panels placed' if placed else 'already has the panels'}")
    write(os.path.join(args.assets, "templates", "WeaponShopPanel.json"), weapon_shop())
    write(os.path.join(args.assets, "templates", "DailyRewardPanel.json"), daily_reward())
    write(os.path.join(args.assets, "scenes", "ShopTest.json"), shop_test())


if __name__ == "__main__":
    main()
