"""The pieces the classic scenes are made of: the screens' theme, a scene being written
(entities with ids handed out in order, UI panels, labels, buttons, a camera, a backdrop),
button bindings, and copying entity trees between scenes. Used by make_classic.py."""

import copy
import json
import os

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
    key_buttons(scene, "Escape", buttons, name="BackKey")


def key_buttons(scene, key, buttons, name=None):
    """The key presses the first of the buttons shown (see KeyButton)."""
    scene.add(name or key + "Key", components=[{"type": "KeyButton", "key": key,
                                                 "buttons": [button_ref(b) for b in buttons]}])


def scene_button(scene):
    return scene.add("SceneLinks", components=[{"type": "SceneButton"}])


def title(scene, parent, text, y=-60):
    scene.label("Title", parent, text, anchor=(0.5, 1), size=(1000, 80), pos=(0, y),
                font=THEME["title"], colour=THEME["accent"])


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
