#!/usr/bin/env python3
"""Draws the letter game's frames: content/TextGame/<letter><n>.svg for A-Z and 1QUESTION<n>.svg
for the question mark, two frames each (the letter plate, then the plate lit), as plain SVG
text that the game renders like its other drawings. Run from the repository root."""
import os

OUT = os.path.join("content", "TextGame")
PLATES = [("#2d3a8c", "#ffffff"), ("#f2b233", "#2d3a8c")]   # frame 1, frame 2: plate, glyph


# Each glyph as strokes on a 4 x 6 grid (x 0..4 left to right, y 0..6 top to bottom); the
# renderer draws stroked polylines, no fonts.
STROKES = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(1, 4), (3, 4)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2, 6), (4, 4), (4, 2), (2, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3), (2, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2, 4), (4, 6)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "?": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3), (2, 4)], [(2, 5.6), (2, 6)]],
}


def frame(glyph, plate, ink):
    lines = []
    for stroke in STROKES[glyph]:
        pts = " ".join(f"{18 + x * 11:g},{18 + y * 9.5:g}" for x, y in stroke)
        lines.append(f'  <polyline points="{pts}" fill="none" stroke="{ink}" stroke-width="8" '
                     'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="80" height="100" viewBox="0 0 80 100">\n'
        f'  <rect x="4" y="4" width="72" height="92" rx="14" fill="{plate}"/>\n'
        + "".join(lines)
        + f'  <rect x="10" y="84" width="60" height="5" rx="2.5" fill="{ink}" opacity="0.35"/>\n'
        "</svg>\n"
    )


def main():
    os.makedirs(OUT, exist_ok=True)
    names = [(chr(c), chr(c)) for c in range(ord("A"), ord("Z") + 1)] + [("1QUESTION", "?")]
    for name, glyph in names:
        for i, (plate, ink) in enumerate(PLATES, start=1):
            with open(os.path.join(OUT, f"{name}{i}.svg"), "w") as f:
                f.write(frame(glyph, plate, ink))


if __name__ == "__main__":
    main()
