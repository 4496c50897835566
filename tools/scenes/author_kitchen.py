#!/usr/bin/env python3
"""Authors the kitchen half of the five level scenes: the board with its produce and the
slicing knife, the plate with its zones and their plate produce, the flying coin, the level
script with its scene references, the action list in the order of the level's steps, the
board and plate camera poses, and the decoration queue and bar of the level interface.

The peel half of each scene (fruit, knife rig, bin, interface) is left as it is; everything this
script made before (ids starting with "k_") is replaced, so it can run again after a change of
the baked produce. Produce is copied from the baked templates under content/templates/kitchen/
(their parts become objects of the scene, so the scene can put its components on them).

    tools/scenes/author_kitchen.py [CONTENT_DIR]
    build/<dir>/tools/ppbake --out content      # then: lays the files out and runs the grid step
"""

import copy
import json
import math
import os
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")

# -- The board ----------------------------------------------------------------------------------
BOARD_AT = [-8.0, -1.05, 0.0]  # world; far from the peel set and the plate (which comes to the origin)
BOARD_TOP = 0.12               # the board's top face above its origin
KNIFE_X = 0.55                 # the blade's plane, board frame
KNIFE_REST_Y = 1.15            # the edge above the board at rest (clears the tomato)
KNIFE_STROKE_Y = BOARD_TOP + 0.015
PRODUCE_ENTRY = 3.6            # produce waits this far left of its cutting place, out of view

# Per produce: the height its axis rests at above the board top, its plate icon, and how many
# pieces it is cut into (the long ones keep a longer end piece, so that a step stays short).
PRODUCE = {
    "carrot": {"radius": 0.21, "icon": "carrot", "pieces": 7},
    "tomato": {"radius": 0.34, "icon": "tomato", "pieces": 6},
    "tomato_flower": {"radius": 0.34, "icon": "tomato", "pieces": 6},
    "cucumber": {"radius": 0.23, "icon": "cucumber", "pieces": 8},
    "kiwi": {"radius": 0.31, "icon": "kiwi", "pieces": 6},
    "strawberry": {"radius": 0.30, "icon": "strawberry", "pieces": 5},
}

# Touch seconds per stroke and the pause between strokes: a produce of n parts takes about
# (n - 1) * (STROKE + SHIFT) of steady holding.
STROKE = 0.3
SHIFT = 0.15
SPLIT_SECONDS = 1.6
DECORATION_SECONDS = 2.4

# -- The plate ----------------------------------------------------------------------------------
PLATE_START = [7.0, -1.05, 0.0]  # world; brought to (0, y, 0)
PLATE_TOP = 0.06
PLATE_SPEED = 90.0               # degrees per second
HANG = 4.0                       # the plate produce hangs this far above the plate, out of view
PLATE_SCALE = 0.62               # plate slices are smaller than the board's produce
DROP_INTERVAL = 0.1

# Zones per level: (plate produce, layout, radius, slice room, fan segments, slots per segment,
# fan step in degrees).
ZONES = {
    1: [("carrot", "ring", 1.0, 0.17), ("cucumber", "ring", 0.62, 0.2), ("tomato", "fan", 0.2, 0, 3, 1, 0)],
    2: [("cucumber", "ring", 1.0, 0.19), ("carrot", "fan", 0.62, 0, 4, 3, 13), ("tomato", "ring", 0.22, 0.3)],
    3: [("kiwi", "ring", 0.98, 0.25), ("carrot", "ring", 0.6, 0.17), ("cucumber", "fan", 0.22, 0, 3, 1, 0)],
    4: [("strawberry", "ring", 1.0, 0.17), ("kiwi", "fan", 0.58, 0, 5, 2, 16), ("carrot", "ring", 0.24, 0.2)],
    5: [("cucumber", "ring", 1.0, 0.19), ("tomato", "ring", 0.6, 0.3), ("carrot", "fan", 0.24, 0, 3, 2, 22),
        ("strawberry", "ring", 0.0, 0.3)],
}
RING_MESHES = [30, 45, 60, 75, 90, 105]  # the baked zone outlines, radius * 100

# -- The cameras (world poses, looking along +Z) ---------------------------------------------------
BOARD_VIEW = ([BOARD_AT[0] - 1.05, 1.55, -3.75], [27, 18, 0])
PLATE_VIEW = ([0.0, 3.7, -4.9], [43, 0, 0])

# -- The action lists ----------------------------------------------------------------------------
# (operation, board produce field it brings in or None)
STEPS = {
    1: ["CutCarrotFull", "CutTomatoFull", "CutCucumberHalf", "CutCumberOneHalf", "BringPlate", "DecoratePlate"],
    2: ["CutCucumberHalf", "CutCumberOneHalf", "CutTomatoFull", "CutCarrotFull", "BringPlate", "DecoratePlate"],
    3: ["ChoppingBoardFocus", "CutKiwiFull", "CutCucumberHalf", "CutCumberOneHalf", "CutCarrotFull", "BringPlate",
        "DecoratePlate"],
    4: ["CutCarrotFull", "CutStrawberryFull", "CutKiwiFull", "BringPlate", "DecoratePlate"],
    5: ["CutCucumberFull", "CutTomatoFlower", "DecorateTomateFlower", "CutCucumberHalf", "CutCumberOneHalf",
        "CutCarrotFull", "CutCucumberFlower", "BringPlate", "DecoratePlate"],
}
# The script's produce fields: field -> template.
FIELDS = {
    1: [("carrot_Full", "carrot"), ("tomato_Full", "tomato"), ("cucumber_Half", "cucumber_half")],
    2: [("cucumber_Half", "cucumber_half"), ("tomato_Full", "tomato"), ("carrot_Full", "carrot")],
    3: [("kiwi_Full", "kiwi"), ("cucumber_Half", "cucumber_half"), ("carrot_Full", "carrot")],
    4: [("carrot_Full", "carrot"), ("strawberry_Full", "strawberry"), ("kiwi_Full", "kiwi")],
    5: [("cucumber_Full", "cucumber"), ("tomato_Flower", "tomato_flower"), ("tomato_Flower_Roll", "tomato_flower_roll"),
        ("cucumber_Half", "cucumber_half"), ("carrot_Full", "carrot"), ("cucumber_Flower", "cucumber_flower")],
}

# The peel interface that gives way to the kitchen's.
PEEL_HUD = ["bar", "timer", "best"]


def load(path):
    with open(os.path.join(CONTENT, path)) as f:
        return json.load(f)


def linear_curve():
    return [[0, 0, 1, 1], [1, 1, 1, 1]]


def ease_out_curve():
    return [[0, 0, 2, 2], [1, 1, 0, 0]]


def smooth_curve():
    return [[0, 0, 0, 0], [1, 1, 0, 0]]


class Scene:
    def __init__(self, level):
        self.level = level
        self.path = f"scenes/level{level}.json"
        self.doc = load(self.path)
        self.doc["objects"] = [o for o in self.doc["objects"] if not o["id"].startswith("k_")]
        self.added = []

    def add(self, obj):
        self.added.append(obj)
        return obj

    def find(self, oid):
        for o in self.doc["objects"]:
            if o["id"] == oid:
                return o
        raise KeyError(oid)

    def component(self, oid, ctype):
        for c in self.find(oid).get("components", []):
            if c["type"] == ctype:
                return c
        raise KeyError(f"{oid}: {ctype}")

    def inline(self, template, prefix, parent, position, rotation=None, scale=None, active=True):
        """Copies a template's objects into the scene under new ids; returns {child name path: id}."""
        objects = load(f"templates/kitchen/{template}.json")["objects"]
        ids = {}
        names = {}
        for o in objects:
            new = copy.deepcopy(o)
            new["id"] = prefix if "parent" not in o else f"{prefix}_{o['id']}"
            ids[o["id"]] = new["id"]
            if "parent" in o:
                new["parent"] = ids[o["parent"]]
                names[new["id"]] = names[ids[o["parent"]]] + "/" + o.get("name", o["id"])
            else:
                names[new["id"]] = ""
                if parent:
                    new["parent"] = parent
                new["position"] = position
                if rotation:
                    new["rotation"] = rotation
                if scale:
                    new["scale"] = scale
                if not active:
                    new["active"] = False
            self.add(new)
        return {names[i]: i for i in names}

    def save(self):
        self.doc["objects"].extend(self.added)
        with open(os.path.join(CONTENT, self.path), "w") as f:
            json.dump(self.doc, f, indent=2)
            f.write("\n")


def parts_of(names, under=""):
    """The ids of "Part 0", "Part 1", ... below the path `under`, in order."""
    parts = []
    while f"{under}/Part {len(parts)}" in names:
        parts.append(names[f"{under}/Part {len(parts)}"])
    return parts


def part_positions(template, under=None):
    objects = load(f"templates/kitchen/{template}.json")["objects"]
    by_id = {o["id"]: o for o in objects}
    out = {}
    for o in objects:
        if not o.get("name", "").startswith("Part "):
            continue
        if under is not None and by_id.get(o.get("parent"), {}).get("name") != under:
            continue
        out[int(o["name"].split()[1])] = o["position"]
    return [out[i] for i in sorted(out)]


def first_cut(template, under=None):
    """The produce-frame x of the boundary between parts 0 and 1, and the slice thickness."""
    p = part_positions(template, under)
    t = p[1][0] - p[2][0]
    return p[1][0] + t * 0.5, t


def sliceable_fields(parts, thickness, start, extra=None, pieces=None):
    fields = {
        "parts": parts,
        "sliceThickness": round(thickness, 4),
        "sliceThroughTime": STROKE,
        "shiftingInterval": SHIFT,
        "slidingDirectionLocal": [1, 0, 0],
        "cuttingStartPos": start,
        "slicesToUseForCutting": min(pieces or len(parts), len(parts)),
        "sliceCurve": ease_out_curve(),
    }
    fields.update(extra or {})
    return fields


def board_produce(scene, field, template, board):
    """One produce of the board, inactive to the left of its cutting place. Returns its id."""
    pid = f"k_{field}"
    if template == "cucumber_half":
        return cucumber_half(scene, pid, board)
    if template == "cucumber_flower":
        return cucumber_flower(scene, pid, board)
    if template == "tomato_flower_roll":
        return tomato_roll(scene, pid, board)
    cut, t = first_cut(template)
    r = PRODUCE[template]["radius"]
    start = [round(KNIFE_X - cut, 4), BOARD_TOP + r, 0]
    names = scene.inline(template, pid, board, [start[0] - PRODUCE_ENTRY, start[1], 0], active=False)
    root = scene.find(pid) if False else None
    for o in scene.added:
        if o["id"] == pid:
            root = o
    root.setdefault("components", []).append({"type": "Sliceable", "fields": sliceable_fields(parts_of(names), t, start, pieces=PRODUCE[template]["pieces"])})
    return pid


def cucumber_half(scene, pid, board):
    cut, t = first_cut("cucumber_half", "Half 0")
    r = PRODUCE["cucumber"]["radius"]
    centre = [-0.35, BOARD_TOP + r, 0]
    names = scene.inline("cucumber_half", pid, board, [centre[0] - PRODUCE_ENTRY, centre[1], 0], active=False)
    halves = []
    for i, side in enumerate([1, -1]):
        hid = names[f"/Half {i}"]
        half = next(o for o in scene.added if o["id"] == hid)
        # Laid on its flat face, skin up, with its first cut under the blade (world frame: the
        # sub-produce is a root object once handed over).
        start = [round(BOARD_AT[0] + KNIFE_X - cut, 4), BOARD_AT[1] + BOARD_TOP + r * 0.5, 0.0]
        half.setdefault("components", []).append({"type": "Sliceable", "fields": sliceable_fields(
            parts_of(names, f"/Half {i}"), t, start,
            {"upDirectionLocal": [0, 0, side], "slidingDirectionLocal": [1, 0, 0]}, pieces=PRODUCE["cucumber"]["pieces"])})
        halves.append(hid)
    group = next(o for o in scene.added if o["id"] == pid)
    group.setdefault("components", []).append({"type": "SliceableGroup", "fields": {
        "cuttingStartPos": centre,
        "totalSplittingTime": SPLIT_SECONDS,
        "pieceProperties": [
            {"piece": halves[0], "normalizedSplittingTime": 0.86, "moveDirectionLocal": [0, 0, 1],
             "displacementLocal": 0.3, "displacementTime": 0.35},
            {"piece": halves[1], "normalizedSplittingTime": 0.88, "moveDirectionLocal": [0, 0, -1],
             "displacementLocal": 0.3, "displacementTime": 0.35},
        ],
        "sliceables": halves,
    }})
    return pid


def cucumber_flower(scene, pid, board):
    r = PRODUCE["cucumber"]["radius"]
    centre = [KNIFE_X - 0.05, BOARD_TOP + r, 0]
    objects = load("templates/kitchen/cucumber_flower.json")["objects"]
    names = scene.inline("cucumber_flower", pid, board, [centre[0] - PRODUCE_ENTRY, centre[1], 0], active=False)
    pieces = []
    for i in range(6):
        key = f"/Piece {i}"
        if key not in names:
            break
        src = next(o for o in objects if o.get("name") == f"Piece {i}")
        y, z = src["position"][1], src["position"][2]
        n = math.hypot(y, z) or 1.0
        pieces.append({"piece": names[key], "normalizedSplittingTime": round(0.3 + 0.11 * i, 3),
                       "moveDirectionLocal": [0, round(y / n, 4), round(z / n, 4)],
                       "displacementLocal": 0.16, "displacementTime": 0.3})
    group = next(o for o in scene.added if o["id"] == pid)
    group.setdefault("components", []).append({"type": "SliceableGroup", "fields": {
        "cuttingStartPos": centre, "totalSplittingTime": SPLIT_SECONDS, "pieceProperties": pieces, "sliceables": []}})
    return pid


def tomato_roll(scene, pid, board):
    start = [-0.2, BOARD_TOP + 0.02, 0]
    scene.inline("tomato_flower_roll", pid, board, [start[0] - PRODUCE_ENTRY, start[1], 0], active=False)
    root = next(o for o in scene.added if o["id"] == pid)
    world_end = [BOARD_AT[0] + start[0] + 0.25, BOARD_AT[1] + start[1] + 0.05, 0.0]
    root.setdefault("components", []).extend([
        {"type": "Animator", "fields": {"controller": "anims/tomato_roll.controller.json"}},
        {"type": "Sliceable", "fields": {
            "parts": [], "cuttingStartPos": start, "slidingDirectionLocal": [1, 0, 0], "animator": pid,
            "decorationDuration": DECORATION_SECONDS, "decorationCurve": smooth_curve(),
            "decorationEndPos": world_end}},
    ])
    return pid


def knife(scene, board):
    kid = "k_knife"
    rest = [KNIFE_X, KNIFE_REST_Y, 0]
    scene.inline("chef_knife", kid, board, rest, rotation=[0, 0, 0])
    root = next(o for o in scene.added if o["id"] == kid)
    root["components"] = [
        {"type": "Animator", "enabled": False, "fields": {"controller": "anims/slicer.controller.json"}},
        {"type": "Slicer", "fields": {
            "preSlicePos": rest, "preSliceAngle": [0, 0, 0], "cuttingAngle": 14,
            "postSlicePos": [KNIFE_X, KNIFE_STROKE_Y, 0], "animator": kid, "progressParam": "PROGRESS"}},
    ]
    return kid


def ring_mesh(radius):
    best = min(RING_MESHES, key=lambda r: abs(r / 100.0 - radius))
    return f"meshes/kitchen/zones.glb#ring_{best}"


def plate(scene, level):
    pid = "k_plate"
    names = scene.inline("plate", pid, None, PLATE_START)
    collider = names["/Collider"]
    next(o for o in scene.added if o["id"] == collider).setdefault("components", []).append(
        {"type": "MeshCollider", "fields": {"sharedMesh": "meshes/kitchen/plate.glb#collider"}})
    zones = []
    for i, z in enumerate(ZONES[level]):
        produce, layout, radius = z[0], z[1], z[2]
        zid = f"k_zone{i}"
        scene.add({"id": zid, "name": f"Zone {i}", "parent": pid, "position": [0, PLATE_TOP, 0], "components": [
            {"type": "MeshFilter", "fields": {"mesh": ring_mesh(max(radius, 0.3))}},
            {"type": "MeshRenderer", "fields": {"materials": ["materials/kitchen/zone_idle.json"], "shadowCastingMode": 0}},
        ]})
        stack = f"k_zone{i}_stack"
        names_s = scene.inline(f"{produce}_plate", stack, zid, [0, HANG, 0], rotation=[0, 0, 90],
                               scale=[PLATE_SCALE] * 3)
        for o in scene.added:
            if o["id"].startswith(stack + "_"):
                for c in o.get("components", []):
                    if c["type"] == "MeshRenderer":
                        c["fields"]["shadowCastingMode"] = 0
        positions = part_positions(f"{produce}_plate")
        t = (positions[0][0] - positions[1][0]) * PLATE_SCALE
        slice_room = z[3] if layout == "ring" else 0.2
        next(o for o in scene.added if o["id"] == stack).setdefault("components", []).append(
            {"type": "Sliceable", "fields": {
                "parts": parts_of(names_s), "sliceThickness": round(t, 4), "sliceRadius": slice_room,
                "dropInterval": DROP_INTERVAL, "g": 9.8, "plateLayer": 1, "platePointLocalEulers": [0, 0, 90],
                "inclineSliceAfterLand": True}})
        fields = {"fruit_Sprite": {"texture": f"textures/icons/{PRODUCE[produce]['icon']}.png"},
                  "meshRenderer": zid, "zoneRadius": radius, "sliceable": stack, "levelHeight": 0.0}
        if layout == "fan":
            fields.update({"partialFill": True, "segments": z[4], "slicesEachSegment": z[5], "segmentAngle": z[6]})
        scene.find if False else None
        zone = next(o for o in scene.added if o["id"] == zid)
        zone["components"].append({"type": "PlateZone", "fields": fields})
        zones.append(zid)
    root = next(o for o in scene.added if o["id"] == pid)
    root["components"].append({"type": "Plate", "fields": {
        "angularSpeed": PLATE_SPEED, "plateZones": zones, "zoneGlow_Mat": "materials/kitchen/zone_glow.json",
        "coin_Prefab": {"asset": "templates/kitchen/flying_coin.json"}}})
    return pid


def decoration_ui(scene):
    """The decoration bar (hidden until the plate's decoration sets it up) and the queue icon."""
    scene.add({"id": "k_decoBar", "name": "Decoration Bar", "parent": "canvas", "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                             "anchoredPosition": [60, -390], "sizeDelta": [640, 36]}},
        {"type": "Image", "fields": {"color": "#00000033", "cornerRadius": 18, "raycastTarget": False}}]})
    scene.add({"id": "k_decoFill", "name": "Decoration Fill", "parent": "k_decoBar", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                             "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": "#7ED957", "cornerRadius": 18, "imageType": 3, "fillMethod": 0,
                                     "fillOrigin": 0, "fillAmount": 0, "raycastTarget": False}}]})
    scene.add({"id": "k_queue", "name": "Decoration Queue", "parent": "canvas", "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                             "anchoredPosition": [-260, -520], "sizeDelta": [120, 120]}},
        {"type": "Image", "fields": {"color": "#FFFFFF", "raycastTarget": False}}]})
    ui = scene.component("canvas", "UIManager")["fields"]
    ui.update({"fruitToDecorate": "k_queue", "fruitImageGap": 130, "decorationProgressBar_Img": "k_decoFill",
               "fruitPointer_Prefab": {"asset": "templates/kitchen/fruit_pointer.json"}})


def view(scene, vid, name, pose, parent=None, components=None, active=True):
    obj = {"id": vid, "name": name, "position": pose[0], "rotation": pose[1]}
    if parent:
        obj["parent"] = parent
    if not active:
        obj["active"] = False
    if components:
        obj["components"] = components
    return scene.add(obj)


def author(level):
    scene = Scene(level)
    kitchen_root = None
    if level == 3:
        kitchen_root = "k_level3"
        peel_root = "k_peelSet"
        # The peel set: every object of the peel at the root, but the level's own objects.
        keep_at_root = {"light", "lighting", "levelManager", "canvas", "confetti", "counter", "backdrop", "settings"}
        for o in scene.doc["objects"]:
            if o["id"] in keep_at_root:
                if o.get("parent") == peel_root:
                    del o["parent"]
            elif "parent" not in o:
                o["parent"] = peel_root
        scene.doc["objects"].insert(0, {"id": peel_root, "name": "Peel It Good"})
        scene.add({"id": kitchen_root, "name": "Level 3 Kitchen", "position": [70, 0, 0], "active": False})
    board_at = BOARD_AT
    scene.add({"id": "k_board", "name": "Chopping Board", "position": board_at, "parent": kitchen_root} if kitchen_root
              else {"id": "k_board", "name": "Chopping Board", "position": board_at})
    scene.inline("board", "k_boardModel", "k_board", [0, 0, 0])
    counter = {"id": "k_counter", "name": "Kitchen Countertop", "position": [BOARD_AT[0], -1.05, 0], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/kitchen.glb#countertop"}},
        {"type": "MeshRenderer", "fields": {"materials": ["materials/countertop.json"]}}]}
    # Beside the peel set's wall, not over it: two walls in one place flicker.
    wall = {"id": "k_backdrop", "name": "Kitchen Wall", "position": [BOARD_AT[0] - 8.0, -1.05, 3.5], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/kitchen.glb#backdrop"}},
        {"type": "MeshRenderer", "fields": {"materials": ["materials/backdrop.json"], "shadowCastingMode": 0}}]}
    for o in (counter, wall):
        if kitchen_root:
            o["parent"] = kitchen_root
        scene.add(o)
    scene.add({"id": "k_boardBody", "name": "Board Body", "parent": "k_board", "position": [0, BOARD_TOP / 2, 0],
               "components": [{"type": "BoxCollider", "fields": {"size": [3.2, BOARD_TOP, 1.6]}}]})
    knife_id = knife(scene, "k_board")
    fields = {}
    for field, template in FIELDS[level]:
        fields[field] = board_produce(scene, field, template, "k_board")
    plate_id = plate(scene, level)
    if kitchen_root:
        for oid in (plate_id,):
            next(o for o in scene.added if o["id"] == oid)["parent"] = kitchen_root
    view(scene, "k_plateView", "Plate View", PLATE_VIEW, parent=kitchen_root)
    fields["plateFocusCam_T"] = "k_plateView"
    entries = []
    if level == 3:
        view(scene, "k_boardView", "Board View", BOARD_VIEW, parent=kitchen_root)
        fields.update({"peel_It_Good": "k_peelSet", "level_3_OG": kitchen_root, "boardFocusCam_T": "k_boardView",
                       "confettiPS_Cam": "k_confettiCam"})
        scene.add({"id": "k_confettiCam", "name": "Confetti Camera", "parent": "camera", "active": False,
                   "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.1,
                                                                "farClipPlane": 40, "clearFlags": 3, "depth": 1,
                                                                "cullingMask": 2}}]})
        scene.add({"id": "k_hudAway", "name": "Peel Interface Away", "active": False, "components": [
            {"type": "StageView", "fields": {"moveCamera": False, "hide": PEEL_HUD}}]})
        entries.append({"calls": [{"target": "k_script", "method": "PeelKiwi"}]})
        entries.append({"activate": ["k_hudAway"], "calls": [{"target": "k_script", "method": "ChoppingBoardFocus"}]})
        steps = STEPS[level][1:]
    else:
        view(scene, "k_boardView", "Board View", BOARD_VIEW, active=False, components=[
            {"type": "StageView", "fields": {"duration": 1.0, "hide": PEEL_HUD, "hideOnArrival": ["stand", "bin", "shadow"]}}])
        entries.append({})
        entries.append({"activate": ["k_boardView"], "calls": [{"target": "k_script", "method": STEPS[level][0]}]})
        steps = STEPS[level][1:]
    for op in steps:
        entries.append({"calls": [{"target": "k_script", "method": op}]})
    scene.add({"id": "k_script", "name": "Level Script", "components": [
        {"type": f"Level{level}Actions", "fields": dict(knife=knife_id, plate=plate_id, cuttingBoard="k_board", **fields)}]})
    scene.component("levelManager", "ActionManager")["fields"]["actionList"] = entries
    # The card has settled, its stars in, 1.2 s after the panel shows; the bot taps on at 1.5 s:
    # the picture comes between.
    scene.component("levelManager", "ScreenshotMoments")["fields"]["completionDelay"] = 1.3
    decoration_ui(scene)
    scene.save()


if __name__ == "__main__":
    for level in range(1, 6):
        author(level)
