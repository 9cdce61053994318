#!/usr/bin/env python3
"""Draws the eleven frames of the timing-click animation, image/0001.JPG .. 0011.JPG.

A gold star turns a little with every click while a ring of ten lamps fills up; frame 1
(the resting picture) has every lamp dark and frame 11 every lamp lit, so eleven clicks
bring the picture back to where it started.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

SIZE = 120          # pixels; the program stretches the picture to its box
SCALE = 4           # drawn larger, then reduced, for smooth edges
FRAMES = 11
LAMPS = 10

NIGHT = (16, 24, 64)
NIGHT_EDGE = (4, 8, 28)
GOLD = (255, 204, 48)
GOLD_EDGE = (200, 130, 0)
LAMP_ON = (255, 240, 150)
LAMP_OFF = (52, 64, 110)


def star_points(cx, cy, outer, inner, turn):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + turn + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def frame(index):
    s = SIZE * SCALE
    img = Image.new("RGB", (s, s), NIGHT_EDGE)
    d = ImageDraw.Draw(img)
    c = s / 2
    # a soft round sky
    for k in range(40, 0, -1):
        t = k / 40
        col = tuple(int(NIGHT[i] * (1 - t) + NIGHT_EDGE[i] * t) for i in range(3))
        r = c * 0.98 * t
        d.ellipse([c - r, c - r, c + r, c + r], fill=col)
    # lamps: the k-th frame lights k of them, clockwise from the top
    lit = index
    for i in range(LAMPS):
        a = math.radians(-90 + i * 360 / LAMPS)
        x, y = c + c * 0.78 * math.cos(a), c + c * 0.78 * math.sin(a)
        r = s * 0.055
        d.ellipse([x - r, y - r, x + r, y + r], fill=LAMP_ON if i < lit else LAMP_OFF)
    # the star: a fifth of a turn over the eleven frames
    turn = index * 72 / FRAMES
    d.polygon(star_points(c, c, s * 0.33, s * 0.14, turn), fill=GOLD, outline=GOLD_EDGE,
              width=SCALE * 2)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def main(folder):
    out = os.path.join(folder, "image")
    os.makedirs(out, exist_ok=True)
    for i in range(FRAMES):
        frame(i).save(os.path.join(out, "%04d.JPG" % (i + 1)), "JPEG", quality=85,
                      optimize=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
