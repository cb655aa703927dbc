#!/usr/bin/env python3
"""Draws the stage figures and writes their animator controllers and templates.

Writes, under content/:
  Figures/<Name>/<pose>.svg (+ .sprite.json: pivot at the feet)
  Animators/<Name>.json     controller: "Idle" (one beat at 120 bpm), "IdleSpeed",
                            "Sing0".."3", "SingLongStart0".."3", "SingLongEnd0".."3",
                            "MissNote0".."3"
  chars/<id>.json           a figure template (the alternatives the player may choose)
Run from the repository root: python3 scripts/make_figures.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
NIGHT = "#0A0F14"
PAPER = "#E8F0F8"
WARN = "#FF5F5F"

# name, body colour, accent, hat shape, template id (None: drawn into the default stage only)
FIGURES = [
    ("Hero", "#FF9F1C", "#FFFFFF", "cap", None),
    ("Companion", "#FBEF73", "#FF9F1C", "bow", None),
    ("Rival", "#C24BFF", "#E8F0F8", "horns", None),
    ("HeroBlue", "#27C6F5", "#FFFFFF", "cap", "hero-blue"),
    ("CompanionGreen", "#3EE07A", "#FBEF73", "bow", "pal-green"),
    ("RivalRed", "#FF4D6A", "#E8F0F8", "horns", "rival-red"),
]

# Arm ends per pose (left arm, right arm), relative to the shoulders, in SVG units.
ARMS = {
    "idle_a": ((-46, 40), (46, 40)),
    "idle_b": ((-44, 30), (44, 30)),
    "sing_0": ((-78, -6), (40, 44)),    # left
    "sing_1": ((-30, 66), (30, 66)),    # down
    "sing_2": ((-34, -70), (34, -70)),  # up
    "sing_3": ((-40, 44), (78, -6)),    # right
    "miss": ((-20, 56), (20, 56)),
}
BODY_Y = {"idle_a": 0, "idle_b": 6, "sing_0": 0, "sing_1": 14, "sing_2": -10, "sing_3": 0, "miss": 10}


def hat(kind, accent, cy):
    if kind == "cap":
        return (f'<path d="M58 {cy - 44} Q100 {cy - 92} 142 {cy - 44} Z" fill="{accent}" '
                f'stroke="{NIGHT}" stroke-width="3"/>'
                f'<rect x="120" y="{cy - 50}" width="40" height="10" rx="5" fill="{accent}" '
                f'stroke="{NIGHT}" stroke-width="3"/>')
    if kind == "bow":
        return (f'<polygon points="100,{cy - 60} 76,{cy - 74} 76,{cy - 46}" fill="{accent}" '
                f'stroke="{NIGHT}" stroke-width="3" stroke-linejoin="round"/>'
                f'<polygon points="100,{cy - 60} 124,{cy - 74} 124,{cy - 46}" fill="{accent}" '
                f'stroke="{NIGHT}" stroke-width="3" stroke-linejoin="round"/>')
    return (f'<polygon points="66,{cy - 48} 58,{cy - 84} 84,{cy - 58}" fill="{accent}" '
            f'stroke="{NIGHT}" stroke-width="3" stroke-linejoin="round"/>'
            f'<polygon points="134,{cy - 48} 142,{cy - 84} 116,{cy - 58}" fill="{accent}" '
            f'stroke="{NIGHT}" stroke-width="3" stroke-linejoin="round"/>')


def face(pose, cy):
    if pose == "miss":
        eyes = (f'<path d="M78 {cy - 14} l10 10 M88 {cy - 14} l-10 10 M112 {cy - 14} l10 10 M122 {cy - 14} l-10 10" '
                f'stroke="{NIGHT}" stroke-width="4" stroke-linecap="round"/>')
        mouth = f'<path d="M86 {cy + 22} Q100 {cy + 10} 114 {cy + 22}" fill="none" stroke="{NIGHT}" stroke-width="4" stroke-linecap="round"/>'
        return eyes + mouth
    eyes = (f'<circle cx="84" cy="{cy - 8}" r="7" fill="{NIGHT}"/>'
            f'<circle cx="116" cy="{cy - 8}" r="7" fill="{NIGHT}"/>')
    if pose.startswith("sing"):
        mouth = f'<ellipse cx="100" cy="{cy + 18}" rx="11" ry="13" fill="{NIGHT}"/>'
    else:
        mouth = f'<path d="M86 {cy + 14} Q100 {cy + 26} 114 {cy + 14}" fill="none" stroke="{NIGHT}" stroke-width="4" stroke-linecap="round"/>'
    return eyes + mouth


def figure_svg(body, accent, hat_kind, pose):
    dy = BODY_Y[pose]
    cy = 96 + dy
    (lx, ly), (rx, ry) = ARMS[pose]
    shoulder_y = cy + 24
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="220" viewBox="0 0 200 220">']
    # legs
    parts.append(f'<path d="M84 {cy + 60} L78 210 M116 {cy + 60} L122 210" stroke="{NIGHT}" stroke-width="12" stroke-linecap="round"/>')
    parts.append(f'<path d="M84 {cy + 60} L78 210 M116 {cy + 60} L122 210" stroke="{body}" stroke-width="6" stroke-linecap="round"/>')
    # arms
    for sx, ex, ey in ((62, 62 + lx, shoulder_y + ly), (138, 138 + rx, shoulder_y + ry)):
        parts.append(f'<path d="M{sx} {shoulder_y} L{ex} {ey}" stroke="{NIGHT}" stroke-width="14" stroke-linecap="round"/>')
        parts.append(f'<path d="M{sx} {shoulder_y} L{ex} {ey}" stroke="{body}" stroke-width="8" stroke-linecap="round"/>')
        parts.append(f'<circle cx="{ex}" cy="{ey}" r="8" fill="{accent}" stroke="{NIGHT}" stroke-width="3"/>')
    # body
    fill = WARN if pose == "miss" else body
    parts.append(f'<circle cx="100" cy="{cy}" r="58" fill="{fill}" stroke="{NIGHT}" stroke-width="3"/>')
    parts.append(f'<ellipse cx="100" cy="{cy + 30}" rx="30" ry="16" fill="{PAPER}" opacity="0.35"/>')
    parts.append(hat(hat_kind, accent, cy))
    parts.append(face(pose, cy))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def clip(name, length, loop, keys):
    return {"name": name, "length": length, "loop": loop,
            "sprites": [{"t": t, "sprite": s} for t, s in keys]}


def controller(name):
    base = f"Figures/{name}/"
    params = [{"name": "Idle", "type": "trigger"}, {"name": "IdleSpeed", "type": "float", "default": 1.0}]
    clips = [clip("Idle", 0.5, True, [(0.0, base + "idle_a"), (0.25, base + "idle_b")])]
    states = [{"name": "Idle", "speedParameter": "IdleSpeed"}]
    transitions = [{"from": "*", "to": "Idle", "trigger": "Idle"}]
    for d in range(4):
        for trig, sprite, length in ((f"Sing{d}", f"sing_{d}", 0.35),
                                     (f"SingLongStart{d}", f"sing_{d}", 10.0),
                                     (f"SingLongEnd{d}", "idle_a", 0.2),
                                     (f"MissNote{d}", "miss", 0.4)):
            params.append({"name": trig, "type": "trigger"})
            loop = trig.startswith("SingLongStart")
            clips.append(clip(trig, length, loop, [(0.0, base + sprite)]))
            states.append({"name": trig})
            transitions.append({"from": "*", "to": trig, "trigger": trig})
    return {"name": name, "parameters": params, "clips": clips, "states": states,
            "transitions": transitions, "defaultState": "Idle"}


def figure_components(name, tag):
    return [
        {"type": "SpriteRenderer", "sprite": f"Figures/{name}/idle_a", "sortingOrder": 5},
        {"type": "Animator", "controller": f"Animators/{name}"},
        {"type": "Character", "idleClip": "Idle", "icon": f"Figures/{name}/idle_a",
         "iconDie": f"Figures/{name}/miss", "tag": tag},
    ]


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for name, body, accent, hat_kind, template in FIGURES:
        for pose in ARMS:
            write(f"Figures/{name}/{pose}.svg", figure_svg(body, accent, hat_kind, pose))
            write(f"Figures/{name}/{pose}.sprite.json", json.dumps({"pivot": [0.5, 0.0], "pixelsPerUnit": 100}) + "\n")
        write(f"Animators/{name}.json", json.dumps(controller(name), indent=1) + "\n")
        if template:
            write(f"chars/{template}.json",
                  json.dumps({"name": name, "components": figure_components(name, template)}, indent=2) + "\n")


if __name__ == "__main__":
    main()
