"""Doors, windows, garden pieces and background scenes.

Doors and windows have their pivot in the middle so they turn and drag about
their centre; garden pieces stand on their pivot (bottom centre) so they sit on
the lawn where they are dropped.
"""

import math
import random

from draw import (OUTLINE, DETAIL, Picture, rounded_path, rect_points, arch_points, circle_points, ellipse_points,
                  mix, shade, darker, lighter, luminance, planks)
from output import Sprite, node, renderer, write_template

O2 = OUTLINE / 2
WHITE = '#ffffff'
GLASS = '#bfe6ff'
GOLD = '#ffcf4d'


def glass(p, d, x0, y0, x1, y1):
    """A pane of glass with a soft diagonal shine."""
    with p.detail():
        _glass(p, d, x0, y0, x1, y1)


def _glass(p, d, x0, y0, x1, y1):
    p.path(d, fill=GLASS)
    cid = p.clip_path(d)
    p.begin(clip=cid)
    w = x1 - x0
    p.poly([(x0 + w * 0.15, y0), (x0 + w * 0.4, y0), (x0 + w * 0.05 + (y1 - y0) * 0.7, y1),
            (x0 - w * 0.2 + (y1 - y0) * 0.7, y1)], fill=WHITE, opacity=0.45)
    p.end()
    p.path(d, stroke=shade(GLASS, 0.45), sw=DETAIL)


def knob(p, x, y, r=0.07):
    with p.detail():
        p.circle(x, y, r, fill=GOLD, stroke=shade(GOLD, 0.45), sw=DETAIL)
        p.circle(x - r * 0.3, y + r * 0.3, r * 0.3, fill=WHITE, opacity=0.7)


def bbox_of(points, pad=O2):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


# ================================================================ doors

def door_rectangle_plain():
    p = Picture(paint=True)
    c = '#ffdca8'
    outline = rect_points(-0.5, -0.8, 0.5, 0.8)
    d = rounded_path(outline, 0.12)

    def t(q):
        for y0, y1 in ((-0.62, 0.02), (0.16, 0.62)):
            q.rect(-0.32, y0, 0.32, y1, r=0.08, fill=lighter(c, 0.3), stroke=darker(c, 0.3), sw=DETAIL)
        q.rect(-0.6, -0.8, 0.6, -0.7, fill=darker(c, 0.15))
    p.shape(d, c, t)
    knob(p, 0.36, -0.02)
    return p, outline


def door_rectangle_glass():
    p = Picture(paint=True)
    c = '#c8f0d8'
    outline = rect_points(-0.5, -0.8, 0.5, 0.8)
    d = rounded_path(outline, 0.12)

    def t(q):
        q.rect(-0.32, -0.62, 0.32, -0.12, r=0.08, fill=lighter(c, 0.35), stroke=darker(c, 0.3), sw=DETAIL)
    p.shape(d, c, t)
    gd = rounded_path(arch_points(-0.3, 0.02, 0.3, 0.64), 0.05)
    p.path(gd, fill=WHITE, stroke=shade(WHITE, 0.3), sw=0.12)
    glass(p, gd, -0.3, 0.02, 0.3, 0.64)
    p.line([(0, 0.02), (0, 0.64)], stroke=WHITE, sw=0.06)
    return p, outline


def door_knob():
    p = Picture()
    p.rect(-0.05, -0.14, 0.05, 0.14, r=0.05, fill='#e6d6f2', stroke=shade('#e6d6f2', 0.4), sw=DETAIL)
    knob(p, 0, 0.02, 0.09)
    return p, circle_points(0, 0, 0.12, 8)


def door_arched_wood():
    p = Picture(paint=True)
    c = '#f4c58e'
    outline = arch_points(-0.5, -0.85, 0.5, 0.85, 10)
    d = rounded_path(outline, 0.05)

    def t(q):
        planks(-0.6, -0.9, 0.6, 0.9, c, darker(c, 0.3), 0.25, knots=False)(q)
        for y in (-0.5, 0.35):
            q.rect(-0.55, y - 0.06, 0.05, y + 0.06, r=0.06, fill='#9c8aa8')
    p.shape(d, c, t)
    p.circle(0.3, -0.05, 0.1, stroke='#9c8aa8', sw=0.05)
    knob(p, 0.3, 0.04, 0.05)
    return p, outline


def door_round():
    p = Picture(paint=True)
    c = '#a9e09e'
    outline = arch_points(-0.6, -0.8, 0.6, 0.8, 12)
    d = rounded_path(outline, 0.05)

    def t(q):
        planks(-0.7, -0.9, 0.7, 0.9, c, darker(c, 0.3), 0.3, knots=False)(q)
    p.shape(d, c, t)
    # round porthole and a big middle knob, like a storybook door
    with p.detail():
        p.circle(0, 0.3, 0.22, fill=WHITE, stroke=shade(WHITE, 0.3), sw=DETAIL)
    glass(p, rounded_path(circle_points(0, 0.3, 0.16, 12), 0.02), -0.16, 0.14, 0.16, 0.46)
    knob(p, 0, -0.2, 0.1)
    return p, outline


def door_barn():
    p = Picture(paint=True)
    c = '#f7917f'
    outline = rect_points(-0.8, -0.9, 0.8, 0.9)
    d = rounded_path(outline, 0.08)

    def t(q):
        planks(-0.9, -1, 0.9, 1, c, darker(c, 0.3), 0.27, knots=False)(q)
        for sx in (-0.4, 0.4):
            x0, x1 = sx - 0.4, sx + 0.4
            q.line([(x0 + 0.1, -0.8), (x1 - 0.1, 0.8)], stroke=WHITE, sw=0.13, cap='butt')
            q.line([(x0 + 0.1, 0.8), (x1 - 0.1, -0.8)], stroke=WHITE, sw=0.13, cap='butt')
        q.path(rounded_path(rect_points(-0.72, -0.82, 0.72, 0.82), 0.04), stroke=WHITE, sw=0.16)
        q.line([(0, -0.9), (0, 0.9)], stroke=WHITE, sw=0.12)
    p.shape(d, c, t)
    for x in (-0.12, 0.12):
        p.rect(x - 0.04, -0.12, x + 0.04, 0.12, r=0.04, fill='#9c8aa8')
    return p, outline


def door_shoji():
    p = Picture(paint=True)
    wood = '#d39a6f'
    paper = '#fffaf0'
    outline = rect_points(-0.6, -0.9, 0.6, 0.9)
    d = rounded_path(outline, 0.06)

    def t(q):
        q.rect(-0.6, -0.9, 0.6, 0.9, fill=wood)
        for x0 in (-0.5, 0.04):
            with q.detail():
                q.rect(x0, -0.6, x0 + 0.46, 0.8, fill=paper)
            for i in range(1, 3):
                x = x0 + 0.46 * i / 3
                q.line([(x, -0.6), (x, 0.8)], stroke=wood, sw=0.04)
            for i in range(1, 5):
                y = -0.6 + 1.4 * i / 5
                q.line([(x0, y), (x0 + 0.46, y)], stroke=wood, sw=0.04)
            q.rect(x0, -0.8, x0 + 0.46, -0.66, fill=lighter(wood, 0.35))
        q.line([(0, -0.9), (0, 0.9)], stroke=darker(wood, 0.3), sw=DETAIL)
    p.shape(d, wood, t)
    for x in (-0.1, 0.1):
        p.ellipse(x, 0.05, 0.04, 0.1, fill=darker(wood, 0.35))
    return p, outline


def door_candy():
    p = Picture(paint=True)
    c = '#d69a67'
    outline = arch_points(-0.5, -0.8, 0.5, 0.8, 10)
    d = rounded_path(outline, 0.04)

    def t(q):
        planks(-0.6, -0.9, 0.6, 0.9, c, darker(c, 0.3), 0.25, knots=False)(q)
    p.shape(d, c, t)
    # a heart window and a gumdrop knob
    hx, hy, s = 0, 0.28, 0.22
    heart = ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z'
             % (hx, hy - s, hx - 1.6 * s, hy + 0.2 * s, hx - 0.6 * s, hy + 1.3 * s, hx, hy + 0.5 * s,
                hx + 0.6 * s, hy + 1.3 * s, hx + 1.6 * s, hy + 0.2 * s, hx, hy - s))
    with p.detail():
        p.path(heart, fill='#ffb3c4', stroke=WHITE, sw=0.08)
        p.circle(0.3, -0.1, 0.09, fill='#6fd39b', stroke=shade('#6fd39b', 0.4), sw=DETAIL)
    return p, outline


def door_candy_frame():
    """Candy-cane arch around the candy door (takes the door's colour too)."""
    p = Picture()
    outer = arch_points(-0.66, -0.82, 0.66, 0.96, 12)
    inner = arch_points(-0.5, -0.82, 0.5, 0.8, 12)
    ring = rounded_path(outer, 0.04) + ' ' + rounded_path(list(reversed(inner)), 0.02)
    p.path(ring, fill=WHITE)
    cid = p.clip_path(ring)
    p.begin(clip=cid)
    with p.paint():   # the stripes take the colour, the white between them stays
        for i in range(-12, 12):
            x = i * 0.22
            p.poly([(x, -1), (x + 0.11, -1), (x + 0.11 + 2, 1.2), (x + 2, 1.2)], fill='#ff6b7f')
    p.end()
    with p.paint():
        p.path(ring, stroke=shade('#ff6b7f', 0.45), sw=DETAIL)
    return p, outer


def door_shop():
    p = Picture(paint=True)
    c = '#a3e4d2'
    outline = rect_points(-0.5, -0.85, 0.5, 0.85)
    d = rounded_path(outline, 0.1)

    def t(q):
        q.rect(-0.6, -0.9, 0.6, -0.6, fill=darker(c, 0.1))
    p.shape(d, c, t)
    gd = rounded_path(rect_points(-0.34, -0.5, 0.34, 0.7), 0.1)
    glass(p, gd, -0.34, -0.5, 0.34, 0.7)
    # little hanging sign with a cupcake
    from houses import cupcake
    with p.detail():
        p.line([(-0.14, 0.5), (0, 0.62), (0.14, 0.5)], stroke='#9c8aa8', sw=0.03)
        p.rect(-0.2, 0.22, 0.2, 0.5, r=0.08, fill='#fffaf0', stroke=shade(c, 0.45), sw=DETAIL)
        cupcake(p, 0, 0.26, 0.2)
        p.rect(0.24, -0.2, 0.3, 0.14, r=0.03, fill=GOLD, stroke=shade(GOLD, 0.45), sw=DETAIL * 0.7)
    return p, outline


# ================================================================ windows

def framed(p, outline_pts, frame, r=0.1, bars=(), sill=None):
    """Frame (tinted), glass inset, glazing bars, optional sill."""
    d = rounded_path(outline_pts, r)
    p.path(d, fill=frame, stroke=shade(frame, 0.35), sw=OUTLINE)
    return d


def window_square():
    p = Picture(paint=True)
    outline = rect_points(-0.5, -0.5, 0.5, 0.5)
    p.path(rounded_path(outline, 0.12), fill=WHITE, stroke=shade(WHITE, 0.35), sw=OUTLINE)
    gd = rounded_path(rect_points(-0.38, -0.34, 0.38, 0.38), 0.06)
    glass(p, gd, -0.38, -0.34, 0.38, 0.38)
    p.line([(0, -0.34), (0, 0.38)], stroke=WHITE, sw=0.07)
    p.line([(-0.38, 0.02), (0.38, 0.02)], stroke=WHITE, sw=0.07)
    p.rect(-0.58, -0.56, 0.58, -0.42, r=0.05, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL)
    return p, rect_points(-0.58, -0.56, 0.58, 0.5)


def window_round():
    p = Picture(paint=True)
    outline = circle_points(0, 0, 0.45, 16)
    p.circle(0, 0, 0.45, fill='#ffe08c', stroke=shade('#ffe08c', 0.45), sw=OUTLINE)
    gd = rounded_path(circle_points(0, 0, 0.32, 20), 0.02)
    glass(p, gd, -0.32, -0.32, 0.32, 0.32)
    p.line([(0, -0.32), (0, 0.32)], stroke='#ffe08c', sw=0.06)
    p.line([(-0.32, 0), (0.32, 0)], stroke='#ffe08c', sw=0.06)
    for i in range(8):
        a = i * math.pi / 4 + math.pi / 8
        p.circle(0.39 * math.cos(a), 0.39 * math.sin(a), 0.03, fill=shade('#ffe08c', 0.3))
    return p, outline


def window_arched():
    p = Picture(paint=True)
    outline = arch_points(-0.45, -0.65, 0.45, 0.65, 10)
    p.path(rounded_path(outline, 0.05), fill=WHITE, stroke=shade(WHITE, 0.35), sw=OUTLINE)
    inner = arch_points(-0.33, -0.52, 0.33, 0.53, 10)
    gd = rounded_path(inner, 0.04)
    glass(p, gd, -0.33, -0.52, 0.33, 0.53)
    p.line([(0, -0.52), (0, 0.53)], stroke=WHITE, sw=0.06)
    p.line([(-0.33, -0.05), (0.33, -0.05)], stroke=WHITE, sw=0.06)
    p.line([(-0.33, 0.2), (0, 0.53), (0.33, 0.2)], stroke=WHITE, sw=0.05)
    p.rect(-0.55, -0.72, 0.55, -0.58, r=0.05, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL)
    return p, arch_points(-0.55, -0.72, 0.55, 0.65, 8)


def window_shutters_root():
    p = Picture(paint=True)
    outline = rect_points(-0.42, -0.5, 0.42, 0.5)
    p.path(rounded_path(outline, 0.1), fill=WHITE, stroke=shade(WHITE, 0.35), sw=OUTLINE)
    gd = rounded_path(rect_points(-0.3, -0.38, 0.3, 0.38), 0.05)
    glass(p, gd, -0.3, -0.38, 0.3, 0.38)
    p.line([(0, -0.38), (0, 0.38)], stroke=WHITE, sw=0.06)
    p.line([(-0.3, 0), (0.3, 0)], stroke=WHITE, sw=0.06)
    p.rect(-0.5, -0.58, 0.5, -0.45, r=0.05, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL)
    return p, rect_points(-0.5, -0.58, 0.5, 0.5)


def window_shutters():
    p = Picture(paint=True)
    c = '#9edb9a'
    shapes = []
    for sx in (-1, 1):
        x0, x1 = sx * 0.46, sx * 0.86
        pts_ = rect_points(min(x0, x1), -0.52, max(x0, x1), 0.52)
        shapes.append(pts_)

        def slats(q, a=min(x0, x1), b=max(x0, x1)):
            y = -0.4
            while y < 0.45:
                q.line([(a + 0.06, y), (b - 0.06, y)], stroke=darker(c, 0.3), sw=DETAIL)
                y += 0.12
        p.shape(rounded_path(pts_, 0.06), c, slats)
        p.circle(sx * 0.66, 0, 0.035, fill=shade(c, 0.4))
    return p, shapes


def window_tall():
    p = Picture(paint=True)
    outline = rect_points(-0.4, -0.65, 0.4, 0.65)
    p.path(rounded_path(outline, 0.1), fill=WHITE, stroke=shade(WHITE, 0.35), sw=OUTLINE)
    for y0, y1 in ((-0.52, -0.04), (0.04, 0.52)):
        gd = rounded_path(rect_points(-0.28, y0, 0.28, y1), 0.05)
        glass(p, gd, -0.28, y0, 0.28, y1)
        p.line([(0, y0), (0, y1)], stroke=WHITE, sw=0.05)
    p.rect(-0.5, -0.72, 0.5, -0.58, r=0.05, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL)
    p.rect(-0.48, 0.56, 0.48, 0.7, r=0.05, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL)
    return p, rect_points(-0.5, -0.72, 0.5, 0.7)


def window_wide():
    p = Picture(paint=True)
    outline = rect_points(-0.8, -0.45, 0.8, 0.45)
    p.path(rounded_path(outline, 0.12), fill=WHITE, stroke=shade(WHITE, 0.35), sw=OUTLINE)
    for i in range(3):
        x0 = -0.68 + i * 0.46
        gd = rounded_path(rect_points(x0, -0.32, x0 + 0.4, 0.33), 0.05)
        glass(p, gd, x0, -0.32, x0 + 0.4, 0.33)
    p.rect(-0.9, -0.52, 0.9, -0.38, r=0.05, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL)
    return p, rect_points(-0.9, -0.52, 0.9, 0.45)


def window_flowerbox_root():
    p = Picture(paint=True)
    outline = rect_points(-0.45, -0.45, 0.45, 0.5)
    p.path(rounded_path(outline, 0.12), fill='#ffe6f0', stroke=shade('#ffe6f0', 0.4), sw=OUTLINE)
    gd = rounded_path(rect_points(-0.33, -0.33, 0.33, 0.38), 0.05)
    glass(p, gd, -0.33, -0.33, 0.33, 0.38)
    p.line([(0, -0.33), (0, 0.38)], stroke='#ffe6f0', sw=0.06)
    p.line([(-0.33, 0.02), (0.33, 0.02)], stroke='#ffe6f0', sw=0.06)
    return p, outline


def window_flowerbox():
    """Box of flowers under the window; keeps its own colours."""
    p = Picture()
    box = '#d8a06e'
    for i, (x, col) in enumerate([(-0.36, '#ff6b7f'), (-0.12, '#ffd35c'), (0.12, '#ff9ad1'), (0.36, '#7fb6ff')]):
        p.ellipse(x - 0.06, 0.02, 0.1, 0.06, fill='#7fcf6a', stroke=shade('#7fcf6a', 0.4), sw=DETAIL * 0.7)
        for k in range(5):
            a = k * 2 * math.pi / 5
            p.circle(x + 0.07 * math.cos(a), 0.1 + 0.07 * math.sin(a), 0.055, fill=col,
                     stroke=shade(col, 0.4), sw=DETAIL * 0.6)
        p.circle(x, 0.1, 0.04, fill='#fff1a8')
    d = rounded_path([(-0.56, 0.0), (0.56, 0.0), (0.5, -0.22), (-0.5, -0.22)], 0.05)
    p.shape(d, box, lambda q: q.line([(-0.5, -0.1), (0.5, -0.1)], stroke=darker(box, 0.3), sw=DETAIL))
    return p, [(-0.56, 0.2), (-0.56, 0.0), (-0.5, -0.22), (0.5, -0.22), (0.56, 0.0), (0.56, 0.2)]


def window_shoji():
    p = Picture(paint=True)
    wood = '#d39a6f'
    outline = rect_points(-0.5, -0.5, 0.5, 0.5)
    p.path(rounded_path(outline, 0.08), fill=wood, stroke=shade(wood, 0.45), sw=OUTLINE)
    with p.detail():
        p.rect(-0.38, -0.38, 0.38, 0.38, fill='#fffaf0')
    for i in range(1, 4):
        v = -0.38 + 0.76 * i / 4
        p.line([(v, -0.38), (v, 0.38)], stroke=wood, sw=0.04)
        p.line([(-0.38, v), (0.38, v)], stroke=wood, sw=0.04)
    return p, outline


def window_candy():
    p = Picture(paint=True)
    outline = arch_points(-0.5, -0.5, 0.5, 0.55, 10)
    p.path(rounded_path(outline, 0.05), fill=WHITE, stroke=shade(WHITE, 0.3), sw=OUTLINE)
    inner = arch_points(-0.34, -0.36, 0.34, 0.4, 10)
    gd = rounded_path(inner, 0.04)
    glass(p, gd, -0.34, -0.36, 0.34, 0.4)
    p.line([(0, -0.36), (0, 0.4)], stroke='#ff6b7f', sw=0.07)
    p.line([(-0.34, 0), (0.34, 0)], stroke='#ff6b7f', sw=0.07)
    with p.detail():
        for i, col in enumerate(['#ff6b7f', '#6fd39b', '#ffd35c', '#7fb6ff', '#ff9ad1']):
            a = math.pi * (i + 0.5) / 5
            p.circle(0.46 * math.cos(a), 0.05 + 0.46 * math.sin(a), 0.07, fill=col, stroke=shade(col, 0.4),
                     sw=DETAIL * 0.8)
    return p, outline


def window_shop():
    p = Picture(paint=True)
    frame = '#a3e4d2'
    outline = rect_points(-0.9, -0.55, 0.9, 0.55)
    p.path(rounded_path(outline, 0.12), fill=frame, stroke=shade(frame, 0.45), sw=OUTLINE)
    gd = rounded_path(rect_points(-0.78, -0.43, 0.78, 0.43), 0.07)
    glass(p, gd, -0.78, -0.43, 0.78, 0.43)
    # a shelf of treats in the window
    from houses import cupcake
    with p.detail():
        p.rect(-0.78, -0.22, 0.78, -0.16, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL * 0.7)
        for x in (-0.5, 0.5):
            cupcake(p, x, -0.16, 0.3)
        # a layered cake in the middle
        p.rect(-0.22, -0.16, 0.22, 0.0, r=0.04, fill='#fff1ae', stroke=shade('#fff1ae', 0.45), sw=DETAIL * 0.8)
        p.rect(-0.16, 0.0, 0.16, 0.14, r=0.04, fill='#ffb8d1', stroke=shade('#ffb8d1', 0.45), sw=DETAIL * 0.8)
        p.circle(0, 0.19, 0.05, fill='#ff5a6e')
    return p, outline


def window_diamond():
    p = Picture(paint=True)
    outline = [(0, -0.5), (0.5, 0), (0, 0.5), (-0.5, 0)]
    p.path(rounded_path(outline, 0.1), fill=WHITE, stroke=shade(WHITE, 0.35), sw=OUTLINE)
    inner = [(0, -0.36), (0.36, 0), (0, 0.36), (-0.36, 0)]
    glass(p, rounded_path(inner, 0.05), -0.36, -0.36, 0.36, 0.36)
    p.line([(-0.18, -0.18), (0.18, 0.18)], stroke=WHITE, sw=0.05)
    p.line([(-0.18, 0.18), (0.18, -0.18)], stroke=WHITE, sw=0.05)
    return p, outline


# (name, type, root drawing, child: (name, tag, drawing, position) or None)
DOORS = [
    ('Door_Rectangle_Plain_1', 'Default', door_rectangle_plain, None),
    ('Door_Rectangle_Glass_1', 'Default', door_rectangle_glass, ('Knob', 'Untagged', door_knob, (0.3, -0.08))),
    ('Door_Arched_Wood_1', 'Default', door_arched_wood, None),
    ('Door_Round_1', 'Default', door_round, None),
    ('Door_Barn_1', 'Barn', door_barn, None),
    ('Door_Candy_1', 'Gingerbread', door_candy, ('Frame', 'Colored', door_candy_frame, (0, 0))),
    ('Door_Shoji_1', 'Japanese', door_shoji, None),
    ('Door_Shop_1', 'Patisserie', door_shop, None),
]

WINDOWS = [
    ('Window_Square_1', 'Default', window_square, None),
    ('Window_Shutters_1', 'Default', window_shutters_root, ('Shutters', 'Colored', window_shutters, (0, 0))),
    ('Window_Round_1', 'Default', window_round, None),
    ('Window_Arched_1', 'Default', window_arched, None),
    ('Window_Tall_1', 'Default', window_tall, None),
    ('Window_Wide_1', 'Default', window_wide, None),
    ('Window_FlowerBox_1', 'Default', window_flowerbox_root, ('FlowerBox', 'Untagged', window_flowerbox, (0, -0.5))),
    ('Window_Diamond_1', 'Default', window_diamond, None),
    ('Window_Candy_1', 'Gingerbread', window_candy, None),
    ('Window_Shoji_1', 'Japanese', window_shoji, None),
    ('Window_Shop_1', 'Patisserie', window_shop, None),
]


def opening_sprites(folder, table):
    """A template per door or window. With a child part, the template's own sprite is `<name>_Body`,
    the child's is `<name>_<Child>`, and the picture called `<name>` (its button) shows both together."""
    sprites = []
    for name, _type, fn, child in table:
        pic, outline = fn()
        children = []
        if not child:
            spr = Sprite(folder, name, pic, bbox_of(outline, O2 + 0.02), shapes=[outline])
            sprites.append(spr)
        else:
            cname, tag, cfn, pos = child
            spr = Sprite(folder, name + '_Body', pic, bbox_of(outline, O2 + 0.02), shapes=[outline])
            cpic, cshape = cfn()
            shapes = cshape if isinstance(cshape[0][0], (list, tuple)) else [cshape]
            allp = [pt for s in shapes for pt in s]
            cspr = Sprite(folder, '%s_%s' % (name, cname), cpic, bbox_of(allp, O2 + 0.02), shapes=shapes)
            children.append(node(cname, [renderer(cspr.ref, 4)], tag=tag, position=(pos[0], pos[1], 0)))
            # the button picture: both parts as they will look in the game
            both = Picture()
            both.overlay(pic)
            both.overlay(cpic, *pos)
            moved = [(x + pos[0], y + pos[1]) for x, y in allp]
            shown = Sprite(folder, name, both, bbox_of(outline + moved, O2 + 0.02), shapes=[outline], paint=False)
            sprites += [spr, cspr, shown]
        write_template(folder, name, node(name, [
            renderer(spr.ref, 3),
            {'$type': 'PolygonCollider2D'},
            {'$type': 'Draggable'},
        ], children, tag='Untagged'))
    return sprites


# ================================================================ garden

LEAF = '#8fd66b'
LEAF2 = '#6cc25a'
TRUNK = '#c99469'


def crown(p, cx, cy, r, col, seed=1, n=7):
    """A soft cloud of leaves: overlapping circles, one outline around them all."""
    rnd = random.Random(seed)
    blobs = [(cx, cy, r * 0.78)]
    for i in range(n):
        a = 2 * math.pi * i / n + rnd.uniform(-0.2, 0.2)
        blobs.append((cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.5, r * rnd.uniform(0.42, 0.52)))
    edge = shade(col, 0.45)
    with p.paint():
        for x, y, rr in blobs:
            p.circle(x, y, rr + OUTLINE / 2, fill=edge)
        for x, y, rr in blobs:
            p.circle(x, y, rr - OUTLINE / 2, fill=col)
        p.circle(cx - r * 0.3, cy + r * 0.3, r * 0.25, fill=lighter(col, 0.35), opacity=0.7)
    return blobs


def trunk(p, h, w=0.34):
    d = rounded_path([(-w * 0.65, O2), (w * 0.65, O2), (w / 2, h), (-w / 2, h)], 0.06)
    p.shape(d, TRUNK, lambda q: q.line([(0.05, 0.3), (0.05, h * 0.7)], stroke=darker(TRUNK, 0.3), sw=DETAIL))


def g_tree_round(col=LEAF, fruit=None, seed=3):
    p = Picture()
    trunk(p, 1.6)
    crown(p, 0, 2.2, 1.25, col, seed)
    if fruit:
        rnd = random.Random(seed + 1)
        for i in range(7):
            a = rnd.uniform(0, 2 * math.pi)
            rr = rnd.uniform(0.2, 0.85)
            x, y = math.cos(a) * rr, 2.2 + math.sin(a) * rr * 0.85
            if fruit == 'apple':
                p.circle(x, y, 0.15, fill='#ff5a5f', stroke=shade('#ff5a5f', 0.4), sw=DETAIL)
                p.circle(x - 0.05, y + 0.05, 0.04, fill=WHITE, opacity=0.8)
            else:
                for k in range(5):
                    b = k * 2 * math.pi / 5
                    p.circle(x + 0.09 * math.cos(b), y + 0.09 * math.sin(b), 0.07, fill=WHITE,
                             stroke=shade('#ffc1d9', 0.3), sw=DETAIL * 0.6)
                p.circle(x, y, 0.05, fill='#ffd35c')
    shapes = [circle_points(0, 2.2, 1.3, 14), rect_points(-0.22, 0, 0.22, 1.2)]
    return p, (-1.9, 0, 1.9, 3.7), shapes


def g_tree_pine():
    p = Picture()
    trunk(p, 0.9, 0.3)
    col = '#6fcf8e'
    tiers = [(0.6, 1.9, 1.0), (1.4, 1.55, 1.0), (2.2, 1.15, 1.0)]
    for y, w, h in tiers:
        pts_ = [(-w / 2 - 0.25, y), (w / 2 + 0.25, y), (0, y + h + 0.5)]
        with p.paint():
            p.shape(rounded_path(pts_, 0.18), col,
                    lambda q, y=y: q.path('M-2 %s l0.3 -0.16 l0.3 0.16 l0.3 -0.16 l0.3 0.16 l0.3 -0.16 l0.3 0.16'
                                          ' l0.3 -0.16 l0.3 0.16 l0.3 -0.16 l0.3 0.16 l0.3 -0.16 l0.3 0.16'
                                          ' l0.3 -0.16 l0.3 0.16' % (y + 0.28), stroke=lighter(col, 0.35),
                                          sw=DETAIL))
    shapes = [[(-1.25, 0.6), (1.25, 0.6), (0, 3.7)], rect_points(-0.2, 0, 0.2, 0.7)]
    return p, (-1.4, 0, 1.4, 3.8), shapes


def g_bush(flowers=False):
    p = Picture()
    col = LEAF2 if not flowers else '#7fd08a'
    rnd = random.Random(8 if flowers else 5)
    blobs = [(-0.45, 0.45, 0.42), (0.45, 0.45, 0.42), (0, 0.6, 0.5), (-0.2, 0.4, 0.4), (0.2, 0.4, 0.4)]
    edge = shade(col, 0.45)
    with p.paint():
        for x, y, r in blobs:
            p.circle(x, y, r + O2, fill=edge)
        p.rect(-0.85, O2, 0.85, 0.45, fill=edge)
        for x, y, r in blobs:
            p.circle(x, y, r - O2, fill=col)
        p.rect(-0.8, O2 * 2, 0.8, 0.45, fill=col)
        p.circle(-0.15, 0.8, 0.14, fill=lighter(col, 0.35), opacity=0.7)
    if flowers:
        for i in range(7):
            x, y = rnd.uniform(-0.7, 0.7), rnd.uniform(0.3, 0.9)
            c = ['#ff6b7f', '#ff9ad1', '#ffd35c'][i % 3]
            for k in range(5):
                a = k * 2 * math.pi / 5
                p.circle(x + 0.07 * math.cos(a), y + 0.07 * math.sin(a), 0.06, fill=c)
            p.circle(x, y, 0.04, fill=WHITE)
    shapes = [[(-0.9, 0), (0.9, 0), (0.9, 0.5), (0.5, 0.95), (0, 1.1), (-0.5, 0.95), (-0.9, 0.5)]]
    return p, (-0.95, 0, 0.95, 1.15), shapes


def flower(p, x, h, col, kind='daisy', lean=0.0):
    top = (x + lean, h)
    p.path('M%s %s Q%s %s %s %s' % (x, O2, x + lean * 0.2, h * 0.5, top[0], top[1]), stroke='#5fb85a', sw=0.07)
    p.ellipse(x + 0.12, h * 0.35, 0.13, 0.06, fill=LEAF, stroke=shade(LEAF, 0.4), sw=DETAIL * 0.7)
    tx, ty = top
    if kind == 'daisy':
        with p.paint():
            for k in range(8):
                a = k * math.pi / 4
                p.ellipse(tx + 0.12 * math.cos(a), ty + 0.12 * math.sin(a), 0.09, 0.09, fill=col,
                          stroke=shade(col, 0.3), sw=DETAIL * 0.7)
        p.circle(tx, ty, 0.08, fill='#ffc93c', stroke=shade('#ffc93c', 0.4), sw=DETAIL * 0.7)
    else:
        d = 'M%s %s Q%s %s %s %s L%s %s L%s %s L%s %s L%s %s Q%s %s %s %s Z' % (
            tx - 0.16, ty + 0.2, tx - 0.2, ty - 0.14, tx, ty - 0.14, tx + 0.0, ty - 0.14, tx + 0.16, ty - 0.12,
            tx + 0.16, ty + 0.2, tx + 0.08, ty + 0.08, tx + 0.0, ty + 0.22, tx - 0.08, ty + 0.08)
        d = ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s L%s %s L%s %s L%s %s L%s %s Z'
             % (tx - 0.17, ty + 0.2, tx - 0.2, ty - 0.05, tx - 0.12, ty - 0.16, tx, ty - 0.16,
                tx + 0.12, ty - 0.16, tx + 0.2, ty - 0.05, tx + 0.17, ty + 0.2,
                tx + 0.08, ty + 0.08, tx, ty + 0.22, tx - 0.08, ty + 0.08, tx - 0.17, ty + 0.2))
        # every tulip head takes the picked colour as strongly as the lightest (yellow) one
        with p.paint(scale=luminance('#ffd35c') / luminance(col)):
            p.path(d, fill=col, stroke=shade(col, 0.4), sw=DETAIL)


def g_daisies():
    p = Picture()
    for x, h, lean in ((-0.32, 0.6, -0.08), (0.3, 0.7, 0.06), (0, 0.85, 0)):
        flower(p, x, h, WHITE, 'daisy', lean)
    return p, (-0.6, 0, 0.6, 1.05), [[(-0.55, 0), (0.55, 0), (0.55, 0.9), (0, 1.05), (-0.55, 0.9)]]


def g_tulips():
    p = Picture()
    for x, h, col, lean in ((-0.34, 0.65, '#ff6b7f', -0.06), (0.0, 0.85, '#ffd35c', 0), (0.34, 0.7, '#ff9ad1', 0.06)):
        flower(p, x, h, col, 'tulip', lean)
    return p, (-0.6, 0, 0.6, 1.1), [[(-0.55, 0), (0.55, 0), (0.55, 0.95), (0, 1.1), (-0.55, 0.95)]]


def g_sunflower():
    p = Picture()
    p.line([(0, O2), (0, 1.7)], stroke='#5fb85a', sw=0.12)
    for sx, y in ((-1, 0.6), (1, 0.95)):
        p.path('M0 %s q%s 0.35 %s 0.05 q%s -0.25 %s -0.05 Z' % (y, sx * 0.2, sx * 0.5, sx * -0.15, sx * -0.5),
               fill=LEAF, stroke=shade(LEAF, 0.4), sw=DETAIL)
    cy = 1.8
    for k in range(14):
        a = k * 2 * math.pi / 14
        x, y = 0.4 * math.cos(a), cy + 0.4 * math.sin(a)
        with p.paint():
            p.add('<ellipse cx="%.3f" cy="%.3f" rx="0.2" ry="0.09" fill="#ffd35c" stroke="%s" stroke-width="%s" '
                  'transform="rotate(%.1f %.3f %.3f)"/>' % (x, y, shade('#ffd35c', 0.4), DETAIL * 0.7,
                                                             math.degrees(a), x, y))
    p.circle(0, cy, 0.27, fill='#b9794e', stroke=shade('#b9794e', 0.4), sw=DETAIL)
    for x, y in ((-0.1, 0.08), (0.1, 0.08)):
        p.circle(x, cy + y, 0.035, fill='#4a344f')
    p.path('M-0.1 %s q0.1 -0.1 0.2 0' % (cy - 0.06), stroke='#4a344f', sw=0.03)
    return p, (-0.7, 0, 0.7, 2.45), [circle_points(0, cy, 0.62, 12), rect_points(-0.12, 0, 0.12, 1.3)]


def g_fence():
    p = Picture(paint=True)
    col = WHITE
    edge = shade(col, 0.4)
    for y in (0.28, 0.62):
        p.rect(-1.3, y, 1.3, y + 0.12, r=0.04, fill=col, stroke=edge, sw=DETAIL)
    x = -1.2
    while x < 1.25:
        p.poly([(x - 0.12, O2), (x + 0.12, O2), (x + 0.12, 0.82), (x, 0.98), (x - 0.12, 0.82)], r=0.05, fill=col,
               stroke=edge, sw=DETAIL * 1.3)
        x += 0.4
    return p, (-1.4, 0, 1.4, 1.02), [rect_points(-1.35, 0, 1.35, 1.0)]


def g_mailbox():
    p = Picture()
    p.rect(-0.07, O2, 0.07, 0.85, r=0.03, fill=TRUNK, stroke=shade(TRUNK, 0.4), sw=DETAIL)
    red = '#ff6b6b'
    d = rounded_path(arch_points(-0.38, 0.8, 0.38, 1.3, 8), 0.05)
    with p.paint():
        p.shape(d, red, lambda q: q.rect(-0.3, 0.86, 0.3, 1.0, r=0.05, fill=lighter(red, 0.25)))
    p.rect(0.3, 1.0, 0.36, 1.42, fill=GOLD, stroke=shade(GOLD, 0.4), sw=DETAIL * 0.8)
    p.rect(0.3, 1.3, 0.55, 1.44, r=0.03, fill=GOLD, stroke=shade(GOLD, 0.4), sw=DETAIL * 0.8)
    p.circle(-0.08, 1.05, 0.08, fill=WHITE, stroke=shade(WHITE, 0.3), sw=DETAIL * 0.7)
    return p, (-0.6, 0, 0.6, 1.5), [[(-0.1, 0), (0.1, 0), (0.1, 0.8), (0.4, 0.8), (0.4, 1.3), (-0.4, 1.3), (-0.4, 0.8),
                                      (-0.1, 0.8)]]


def g_bench():
    p = Picture()
    wood = '#f4b27a'
    metal = '#8f8aa8'
    for x in (-0.7, 0.7):
        p.rect(x - 0.06, O2, x + 0.06, 0.5, r=0.03, fill=metal, stroke=shade(metal, 0.4), sw=DETAIL)
        p.rect(x - 0.06, 0.5, x + 0.06, 1.0, r=0.03, fill=metal, stroke=shade(metal, 0.4), sw=DETAIL)
    with p.paint():
        for y in (0.66, 0.86):
            p.rect(-0.9, y, 0.9, y + 0.14, r=0.06, fill=wood, stroke=shade(wood, 0.45), sw=DETAIL)
        p.rect(-0.95, 0.42, 0.95, 0.56, r=0.06, fill=wood, stroke=shade(wood, 0.45), sw=DETAIL)
    return p, (-1.0, 0, 1.0, 1.05), [rect_points(-0.95, 0, 0.95, 1.0)]


def g_doghouse():
    p = Picture()
    c = '#ffb38a'
    body = [(-0.65, O2), (0.65, O2), (0.65, 0.85), (0, 1.35), (-0.65, 0.85)]
    with p.paint():
        p.shape(rounded_path(body, 0.08), c, planks(-0.7, 0, 0.7, 1.4, c, darker(c, 0.3), 0.26, vertical=False,
                                                     knots=False))
    roof_ = [(-0.85, 0.75), (0, 1.48), (0.85, 0.75), (0.72, 0.65), (0, 1.3), (-0.72, 0.65)]
    p.poly(roof_, r=0.06, fill='#ff6b7f', stroke=shade('#ff6b7f', 0.45), sw=OUTLINE)
    door = arch_points(-0.3, O2, 0.3, 0.72, 8)
    p.poly(door, r=0.04, fill='#6e5470', stroke=shade('#6e5470', 0.3), sw=DETAIL)
    # bone sign
    p.rect(-0.18, 0.93, 0.18, 1.01, r=0.04, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL * 0.7)
    for x in (-0.18, 0.18):
        for y in (0.93, 1.01):
            p.circle(x, y, 0.045, fill=WHITE, stroke=shade(WHITE, 0.35), sw=DETAIL * 0.7)
    p.rect(-0.17, 0.92, 0.17, 1.02, fill=WHITE)
    return p, (-0.95, 0, 0.95, 1.55), [[(-0.7, 0), (0.7, 0), (0.85, 0.75), (0, 1.48), (-0.85, 0.75)]]


def g_swing():
    p = Picture()
    wood = '#e0a06e'
    edge = shade(wood, 0.45)
    with p.paint():
        for sx in (-1, 1):
            p.line([(sx * 1.05, O2 + 0.03), (sx * 0.75, 2.2)], stroke=edge, sw=0.22)
            p.line([(sx * 1.05, O2 + 0.03), (sx * 0.75, 2.2)], stroke=wood, sw=0.15)
        p.rect(-1.0, 2.12, 1.0, 2.32, r=0.08, fill=wood, stroke=edge, sw=DETAIL)
    for x in (-0.35, 0.35):
        p.line([(x, 2.12), (x, 0.62)], stroke='#9c8aa8', sw=0.04)
    p.rect(-0.45, 0.52, 0.45, 0.66, r=0.06, fill='#ff9ad1', stroke=shade('#ff9ad1', 0.45), sw=DETAIL)
    return p, (-1.2, 0, 1.2, 2.4), [[(-1.15, 0), (-0.9, 0), (0, 2.0), (0.9, 0), (1.15, 0), (1.0, 2.32), (-1.0, 2.32)]]


def g_birdbath():
    p = Picture()
    stone = '#d3cde3'
    edge = shade(stone, 0.45)
    with p.paint():
        p.poly([(-0.3, O2), (0.3, O2), (0.2, 0.12), (-0.2, 0.12)], r=0.03, fill=stone, stroke=edge, sw=DETAIL)
        p.poly([(-0.1, 0.12), (0.1, 0.12), (0.13, 0.62), (-0.13, 0.62)], r=0.03, fill=stone, stroke=edge,
               sw=DETAIL)
        p.path('M-0.5 0.72 Q-0.4 0.55 0 0.55 Q0.4 0.55 0.5 0.72 Z', fill=stone, stroke=edge, sw=DETAIL * 1.3)
    p.ellipse(0, 0.72, 0.5, 0.07, fill='#9fdcff', stroke=edge, sw=DETAIL)
    # a little bird
    b = '#7fb6ff'
    p.ellipse(0.22, 0.9, 0.16, 0.12, fill=b, stroke=shade(b, 0.45), sw=DETAIL)
    p.circle(0.33, 1.0, 0.09, fill=b, stroke=shade(b, 0.45), sw=DETAIL)
    p.poly([(0.41, 1.01), (0.5, 0.98), (0.41, 0.96)], fill=GOLD)
    p.circle(0.35, 1.02, 0.018, fill='#4a344f')
    p.poly([(0.08, 0.95), (-0.05, 1.02), (0.1, 0.88)], fill=darker(b, 0.2))
    return p, (-0.6, 0, 0.6, 1.12), [[(-0.3, 0), (0.3, 0), (0.15, 0.55), (0.5, 0.75), (-0.5, 0.75), (-0.15, 0.55)]]


def g_lamp():
    p = Picture()
    metal = '#8f8aa8'
    edge = shade(metal, 0.4)
    with p.paint():
        p.poly([(-0.22, O2), (0.22, O2), (0.12, 0.22), (-0.12, 0.22)], r=0.03, fill=metal, stroke=edge, sw=DETAIL)
        p.rect(-0.06, 0.2, 0.06, 2.05, r=0.03, fill=metal, stroke=edge, sw=DETAIL)
    p.circle(0, 2.3, 0.42, fill='#fff6c2', opacity=0.55)
    p.poly([(-0.18, 2.05), (0.18, 2.05), (0.24, 2.45), (-0.24, 2.45)], r=0.03, fill='#fff1a8',
           stroke=edge, sw=DETAIL)
    with p.paint():
        p.poly([(-0.32, 2.45), (0.32, 2.45), (0, 2.68)], r=0.04, fill=metal, stroke=edge, sw=DETAIL)
        p.circle(0, 2.7, 0.05, fill=metal)
    return p, (-0.45, 0, 0.45, 2.78), [rect_points(-0.22, 0, 0.22, 2.0), rect_points(-0.32, 2.0, 0.32, 2.7)]


def g_pond():
    p = Picture()
    water = '#8fd3f5'
    with p.paint():
        p.ellipse(0, 0.32, 1.2, 0.3, fill='#c9c1d9', stroke=shade('#c9c1d9', 0.4), sw=DETAIL)
    p.ellipse(0, 0.34, 1.08, 0.24, fill=water, stroke=shade(water, 0.4), sw=DETAIL)
    p.path('M-0.6 0.34 q0.15 0.06 0.3 0 M0.2 0.28 q0.15 0.06 0.3 0', stroke=WHITE, sw=DETAIL)
    p.ellipse(0.45, 0.4, 0.2, 0.08, fill=LEAF, stroke=shade(LEAF, 0.4), sw=DETAIL * 0.8)
    p.circle(0.5, 0.44, 0.05, fill='#ff9ad1')
    for x, h in ((-1.1, 0.9), (-0.98, 0.7), (-1.22, 0.6)):
        p.line([(x, 0.35), (x, h)], stroke='#5fb85a', sw=0.05)
        p.rect(x - 0.04, h - 0.2, x + 0.04, h, r=0.04, fill='#b9794e')
    return p, (-1.3, 0, 1.3, 0.95), [ellipse_points(0, 0.32, 1.2, 0.3, 14)]


def g_path():
    p = Picture()
    stone = '#ddd6ea'
    for x, w in ((-0.85, 0.42), (-0.3, 0.38), (0.22, 0.44), (0.78, 0.4)):
        with p.paint():
            p.ellipse(x, 0.16, w / 2 + 0.04, 0.13, fill=stone, stroke=shade(stone, 0.4), sw=DETAIL * 1.2)
        p.ellipse(x - 0.05, 0.19, w / 4, 0.04, fill=WHITE, opacity=0.6)
    return p, (-1.15, 0, 1.15, 0.33), [rect_points(-1.1, 0, 1.1, 0.3)]


def g_snowman():
    p = Picture()
    snow = '#ffffff'
    edge = shade('#dfe8ff', 0.45)
    p.circle(0, 0.45, 0.45, fill=snow, stroke=edge, sw=OUTLINE)
    p.circle(0, 1.12, 0.33, fill=snow, stroke=edge, sw=OUTLINE)
    for y in (0.35, 0.55):
        p.circle(0, y, 0.05, fill='#6e5470')
    for x in (-0.1, 0.1):
        p.circle(x, 1.2, 0.04, fill='#4a344f')
    p.poly([(0, 1.12), (0.28, 1.08), (0, 1.05)], r=0.01, fill='#ff9a4d')
    p.path('M-0.12 1.0 q0.12 -0.08 0.24 0', stroke='#4a344f', sw=0.03)
    with p.paint():
        p.rect(-0.34, 0.82, 0.34, 0.92, r=0.05, fill='#ff6b7f', stroke=shade('#ff6b7f', 0.4), sw=DETAIL)
        p.rect(0.12, 0.6, 0.24, 0.9, r=0.05, fill='#ff6b7f', stroke=shade('#ff6b7f', 0.4), sw=DETAIL)
    p.rect(-0.26, 1.38, 0.26, 1.46, r=0.03, fill='#6e5470')
    p.rect(-0.17, 1.44, 0.17, 1.72, r=0.04, fill='#6e5470')
    return p, (-0.5, 0, 0.5, 1.76), [circle_points(0, 0.45, 0.45, 10), circle_points(0, 1.12, 0.33, 8),
                                     rect_points(-0.26, 1.38, 0.26, 1.72)]


def g_pumpkin():
    p = Picture()
    c = '#ffa94d'
    with p.paint():
        for x, rx in ((-0.22, 0.26), (0.22, 0.26), (0, 0.28)):
            p.ellipse(x, 0.3, rx, 0.27, fill=c, stroke=shade(c, 0.45), sw=DETAIL * 1.3)
    p.rect(-0.04, 0.52, 0.06, 0.7, r=0.03, fill='#6cc25a')
    p.path('M0.05 0.64 q0.2 0.1 0.22 -0.06', stroke='#6cc25a', sw=0.04)
    return p, (-0.52, 0, 0.52, 0.72), [ellipse_points(0, 0.3, 0.5, 0.3, 12)]


GARDEN = [
    ('Flowers_Daisy', g_daisies),
    ('Flowers_Tulips', g_tulips),
    ('Sunflower', g_sunflower),
    ('Bush_Round', lambda: g_bush(False)),
    ('Bush_Flowering', lambda: g_bush(True)),
    ('Tree_Round', lambda: g_tree_round()),
    ('Tree_Apple', lambda: g_tree_round('#7fd068', 'apple', 4)),
    ('Tree_Blossom', lambda: g_tree_round('#ffc1d9', 'blossom', 6)),
    ('Tree_Pine', g_tree_pine),
    ('Fence_Picket', g_fence),
    ('Mailbox', g_mailbox),
    ('Bench', g_bench),
    ('DogHouse', g_doghouse),
    ('Swing', g_swing),
    ('BirdBath', g_birdbath),
    ('LampPost', g_lamp),
    ('Pond', g_pond),
    ('Path_Stones', g_path),
    ('Snowman', g_snowman),
    ('Pumpkin', g_pumpkin),
]


def garden_sprites():
    out = []
    for name, fn in GARDEN:
        pic, bbox, shapes = fn()
        out.append(Sprite('Garden', name, pic, bbox, shapes=shapes))
    return out


# ================================================================ backgrounds

BG_W, BG_H = 32, 14
GROUND = -3.0
BG_PPU = 100


def cloud(p, x, y, s, col='#ffffff'):
    for dx, dy, r in ((-0.8, 0, 0.55), (0, 0.3, 0.8), (0.8, 0.05, 0.6), (0.3, -0.1, 0.55), (-0.3, -0.1, 0.5)):
        p.circle(x + dx * s, y + dy * s, r * s, fill=col)
    p.rect(x - 1.3 * s, y - 0.55 * s, x + 1.35 * s, y - 0.05 * s, r=0.25 * s, fill=col)


def sun(p, x, y, r=1.0):
    p.circle(x, y, r * 1.6, fill='#fff3b0', opacity=0.5)
    for i in range(12):
        a = i * math.pi / 6
        p.line([(x + math.cos(a) * r * 1.2, y + math.sin(a) * r * 1.2),
                (x + math.cos(a) * r * 1.55, y + math.sin(a) * r * 1.55)], stroke='#ffd35c', sw=0.16)
    p.circle(x, y, r, fill='#ffd35c', stroke='#ffbf3c', sw=0.08)


def hills(p, y, col, bumps, seed=1, amp=1.0):
    rnd = random.Random(seed)
    d = 'M-17 %s L-17 %s' % (GROUND - 0.5, y)
    x = -17
    step = 34 / bumps
    for i in range(bumps):
        h = y + rnd.uniform(0.3, 1.0) * amp
        d += ' Q%s %s %s %s' % (x + step / 2, h + amp * 0.6, x + step, y)
        x += step
    d += ' L17 %s Z' % (GROUND - 0.5)
    p.path(d, fill=col)


def lawn(p, top, bottom, tufts=True, seed=2, flowers=True):
    p.rect(-17, -8, 17, GROUND, fill=bottom)
    p.rect(-17, GROUND - 0.35, 17, GROUND, fill=top)
    rnd = random.Random(seed)
    if tufts:
        for i in range(70):
            x = rnd.uniform(-16, 16)
            y = rnd.uniform(-6.8, GROUND - 0.6)
            if abs(x) < 4.8 and y > -4.4:
                continue  # keep the ground under the house calm
            p.path('M%s %s l0.08 0.22 l0.06 -0.16 l0.08 0.24 l0.06 -0.3' % (x - 0.14, y), stroke=top, sw=0.06)
        if flowers:
            for i in range(26):
                x = rnd.uniform(-16, 16)
                y = rnd.uniform(-6.8, GROUND - 0.7)
                if abs(x) < 4.8 and y > -4.4:
                    continue
                c = ['#ffffff', '#ffd35c', '#ff9ad1'][i % 3]
                for k in range(5):
                    a = k * 2 * math.pi / 5
                    p.circle(x + 0.07 * math.cos(a), y + 0.07 * math.sin(a), 0.055, fill=c)
                p.circle(x, y, 0.035, fill='#ffb13c')


SKY_TOPS = {}  # the colour at the top of each background's sky, by the drawing that made it


def sky(p, top, bottom):
    # gradient coordinates are in the picture's y-up space: offset 0 is the bottom; the
    # gradient reaches its top colour at the picture's top edge, where the sky above
    # (a flat band of that colour, see background_sprites) goes on
    g = p.gradient([(0, bottom), (1, top)], 0, 0, 0, 1)
    p.rect(-17, -8, 17, BG_H / 2, fill=g)
    SKY_TOPS[p] = top


def bg_meadow():
    p = Picture()
    sky(p, '#8fd3ff', '#e3f6ff')
    sun(p, 6.2, 4.9, 0.95)
    cloud(p, -11, 4.6, 1.1)
    cloud(p, 10.5, 5.0, 0.8)
    cloud(p, -4.5, 5.9, 0.6)
    hills(p, -1.6, '#c9efa2', 5, seed=3, amp=1.4)
    hills(p, -2.5, '#aee58a', 7, seed=4, amp=0.9)
    # little trees on the far hills
    for x in (-13.5, -9.2, 8.5, 13.8):
        p.rect(x - 0.08, -2.2, x + 0.08, -1.5, fill='#b9926b')
        p.circle(x, -1.2, 0.45, fill='#8fd66b')
    lawn(p, '#8fd66b', '#a6e07f')
    return p


def bg_seaside():
    p = Picture()
    sky(p, '#7fcdf7', '#e6f7ff')
    sun(p, 6.4, 5.0, 0.9)
    cloud(p, 11, 4.9, 0.9)
    cloud(p, -3, 5.8, 0.55)
    horizon = -0.6
    p.rect(-17, GROUND - 0.5, 17, horizon, fill='#5fc0ea')
    p.rect(-17, horizon - 0.5, 17, horizon, fill='#8fd6f5')
    rnd = random.Random(4)
    for i in range(30):
        x = rnd.uniform(-16, 16)
        y = rnd.uniform(GROUND + 0.2, horizon - 0.6)
        p.path('M%s %s q0.2 0.12 0.4 0 q0.2 0.12 0.4 0' % (x, y), stroke='#ffffff', sw=0.06, opacity=0.8)
    # a little sail boat and an island far away
    bx, by = -10, horizon - 0.9
    p.path('M%s %s l1.6 0 l-0.3 -0.4 l-1.0 0 Z' % (bx - 0.8, by), fill='#ff6b7f')
    p.poly([(bx, by + 0.1), (bx, by + 1.5), (bx + 0.9, by + 0.1)], fill='#ffffff')
    p.ellipse(12, horizon, 2.2, 0.5, fill='#a6e07f')
    p.rect(11.9, horizon, 12.05, horizon + 1.0, fill='#c99469')
    for a in (-40, 10, 60, 140, 190):
        r = math.radians(a)
        p.ellipse(12 + math.cos(r) * 0.45, horizon + 1.0 + math.sin(r) * 0.18, 0.5, 0.14, fill='#6cc25a')
    for x, y in ((-5.5, 4.2), (-4.3, 4.6)):
        p.path('M%s %s q0.2 0.2 0.4 0 q0.2 0.2 0.4 0' % (x, y), stroke='#6e5470', sw=0.07)
    # sandy beach in front
    p.rect(-17, -8, 17, GROUND, fill='#ffe6a8')
    d = 'M-17 %s' % GROUND
    x = -17
    while x < 17:
        d += ' q0.5 0.16 1 0'
        x += 1
    d += ' L17 %s L-17 %s Z' % (GROUND - 0.2, GROUND - 0.2)
    p.path(d, fill='#ffffff', opacity=0.7)
    for i in range(24):
        x, y = rnd.uniform(-16, 16), rnd.uniform(-6.8, -3.7)
        if abs(x) < 4.8 and y > -4.4:
            continue
        c = ['#ffb3c4', '#ffffff', '#ffcf8a'][i % 3]
        p.path('M%s %s a0.14 0.14 0 0 1 0.28 0 Z' % (x, y), fill=c, stroke=shade(c, 0.3), sw=0.03)
    return p


def bg_snow():
    p = Picture()
    sky(p, '#a9d8ff', '#eef8ff')
    for x, w, h in ((-12, 5, 4.2), (-6, 6, 3.2), (8, 6.5, 4.0), (13.5, 4.5, 3.0), (1, 6, 2.6)):
        p.poly([(x - w, -2.5), (x, -2.5 + h), (x + w, -2.5)], r=0.5, fill='#d9e4fb')
        p.poly([(x - w * 0.32, -2.5 + h * 0.68), (x, -2.5 + h), (x + w * 0.32, -2.5 + h * 0.68),
                (x + w * 0.12, -2.5 + h * 0.6), (x, -2.5 + h * 0.7), (x - w * 0.15, -2.5 + h * 0.58)], r=0.1,
               fill='#ffffff')
    for x in (-14.5, -13.2, -8.6, 9.5, 11.2, 14.6):
        p.poly([(x - 0.55, -2.9), (x, -1.0), (x + 0.55, -2.9)], r=0.1, fill='#a9d8c3')
    p.rect(-17, -8, 17, GROUND, fill='#f4f8ff')
    p.rect(-17, GROUND - 0.3, 17, GROUND, fill='#ffffff')
    rnd = random.Random(9)
    for i in range(140):
        x, y = rnd.uniform(-16, 16), rnd.uniform(-6.8, 6.8)
        if abs(x) < 4.8 and -4.4 < y < 5.5:
            continue
        p.circle(x, y, rnd.uniform(0.05, 0.12), fill='#ffffff', opacity=0.9)
    for i in range(20):
        x, y = rnd.uniform(-16, 16), rnd.uniform(-6.8, -3.6)
        if abs(x) < 4.8 and y > -4.4:
            continue
        p.ellipse(x, y, 0.4, 0.08, fill='#dfe8fb')
    return p


def bg_town():
    p = Picture()
    sky(p, '#9ad8ff', '#eaf7ff')
    sun(p, 6.3, 5.1, 0.8)
    cloud(p, -9, 5.2, 0.9)
    cloud(p, 4, 5.8, 0.6)
    rnd = random.Random(12)
    cols = ['#ffd9e4', '#d9ecff', '#fff0c4', '#e2f6d8', '#ebe2ff']
    x = -16.5
    i = 0
    while x < 16.5:
        w = rnd.uniform(1.6, 2.6)
        h = rnd.uniform(2.4, 5.0)
        c = mix(cols[i % len(cols)], '#ffffff', 0.15)
        p.rect(x, GROUND - 0.1, x + w - 0.1, GROUND + h, r=0.12, fill=c)
        p.poly([(x - 0.1, GROUND + h), (x + w, GROUND + h), (x + w / 2 - 0.05, GROUND + h + 0.8)], r=0.1,
               fill=mix(c, '#b5a8ef', 0.3))
        wy = GROUND + 0.8
        while wy < GROUND + h - 0.5:
            wx = x + 0.35
            while wx < x + w - 0.6:
                p.rect(wx, wy, wx + 0.35, wy + 0.45, r=0.06, fill='#ffffff', opacity=0.8)
                wx += 0.65
            wy += 0.9
        x += w
        i += 1
    # trees along the street
    for tx in (-13, -7.5, 7.5, 13):
        p.rect(tx - 0.1, GROUND - 0.1, tx + 0.1, GROUND + 1.2, fill='#c99469')
        p.circle(tx, GROUND + 1.6, 0.7, fill='#8fd66b')
    # pavement and a grass verge
    p.rect(-17, -8, 17, GROUND, fill='#e6dfee')
    p.rect(-17, GROUND - 0.3, 17, GROUND, fill='#a6e07f')
    p.rect(-17, -5.6, 17, -5.4, fill='#d3cbe0')
    x = -17
    while x < 17:
        p.line([(x, -5.4), (x, -3.3)], stroke='#d3cbe0', sw=0.05)
        x += 1.6
    p.rect(-17, -8, 17, -5.6, fill='#cfc8da')
    x = -16
    while x < 17:
        p.rect(x, -6.6, x + 1.2, -6.45, r=0.05, fill='#ffffff')
        x += 2.4
    return p


def bg_night():
    p = Picture()
    sky(p, '#2b3470', '#6a72c0')
    rnd = random.Random(5)
    for i in range(90):
        x, y = rnd.uniform(-16, 16), rnd.uniform(-1, 6.9)
        r = rnd.uniform(0.04, 0.1)
        if i % 9 == 0:
            p.path('M%s %s l0.06 0.16 l0.16 0.02 l-0.12 0.1 l0.04 0.16 l-0.14 -0.08 l-0.14 0.08 l0.04 -0.16 '
                   'l-0.12 -0.1 l0.16 -0.02 Z' % (x, y), fill='#fff3b0')
        else:
            p.circle(x, y, r, fill='#ffffff', opacity=0.85)
    # moon with a friendly face
    mx, my = 6.0, 4.8
    p.circle(mx, my, 1.6, fill='#fff3b0', opacity=0.1)
    p.circle(mx, my, 1.25, fill='#fff3b0', opacity=0.1)
    p.path('M%s %s A1 1 0 1 0 %s %s A0.8 0.8 0 1 1 %s %s Z' % (mx + 0.3, my + 0.95, mx + 0.3, my - 0.95,
                                                              mx + 0.3, my + 0.95), fill='#fff1a8')
    p.circle(mx - 0.35, my + 0.2, 0.06, fill='#6e5470')
    p.path('M%s %s q0.15 -0.15 0.3 0' % (mx - 0.5, my - 0.25), stroke='#6e5470', sw=0.05)
    cloud(p, -10, 4.4, 0.8, '#8a8fcf')
    hills(p, -1.8, '#3f5f8a', 5, seed=7, amp=1.3)
    hills(p, -2.6, '#3d7a6a', 7, seed=8, amp=0.8)
    p.rect(-17, -8, 17, GROUND, fill='#4f9a64')
    p.rect(-17, GROUND - 0.35, 17, GROUND, fill='#5fae70')
    for i in range(30):
        x, y = rnd.uniform(-16, 16), rnd.uniform(-6.5, 2.5)
        if abs(x) < 5:
            continue
        p.circle(x, y, 0.18, fill='#fff6a0', opacity=0.25)
        p.circle(x, y, 0.06, fill='#fff6a0')
    return p


def bg_farm():
    p = Picture()
    sky(p, '#8fd3ff', '#fff5dc')
    sun(p, 6.2, 4.9, 0.9)
    cloud(p, -7, 5.3, 0.9)
    hills(p, -1.4, '#ffe08c', 4, seed=11, amp=1.5)
    hills(p, -2.3, '#c9ea8f', 6, seed=12, amp=0.9)
    # round hay bales on the golden hill
    for x, y in ((-6.5, -1.55), (7.2, -1.4), (10.2, -1.2), (14.5, -1.5)):
        p.circle(x, y, 0.42, fill='#f5cf6e', stroke='#e3b450', sw=0.06)
        p.circle(x, y, 0.22, stroke='#e3b450', sw=0.05)
    # a silo and a far barn on the left
    sx = -12.5
    p.rect(sx - 0.6, -2.8, sx + 0.6, 0.8, r=0.1, fill='#e7e0f0')
    p.path('M%s 0.8 A0.6 0.6 0 0 0 %s 0.8 Z' % (sx - 0.6, sx + 0.6), fill='#ff8f85')
    bx = -9.6
    p.poly([(bx - 1.3, -2.8), (bx + 1.3, -2.8), (bx + 1.3, -1.4), (bx, -0.5), (bx - 1.3, -1.4)], r=0.06,
           fill='#ff9a8c')
    p.rect(bx - 0.4, -2.8, bx + 0.4, -1.8, fill='#ffffff')
    # fence along the field
    x = -16.5
    while x < 16.5:
        if abs(x) > 4.8:
            p.rect(x - 0.06, -3.1, x + 0.06, -2.3, fill='#ffffff')
        x += 0.7
    p.rect(-16.5, -2.65, -4.8, -2.55, fill='#ffffff')
    p.rect(4.8, -2.65, 16.5, -2.55, fill='#ffffff')
    for x in (9.5, 12.5, 14.5):
        p.line([(x, -3), (x, -1.7)], stroke='#6cc25a', sw=0.08)
        p.circle(x, -1.6, 0.25, fill='#ffd35c')
        p.circle(x, -1.6, 0.1, fill='#b9794e')
    lawn(p, '#8fd66b', '#b2e58a', seed=6)
    return p


BACKGROUNDS = [
    ('Meadow', bg_meadow),
    ('Seaside', bg_seaside),
    ('Snow', bg_snow),
    ('Town', bg_town),
    ('Night', bg_night),
    ('Farm', bg_farm),
]


# The sky goes on above a background's picture in its top colour, so a camera that
# sees higher than the picture (a tall screen, zoomed out) finds no pale band there:
# a small white picture, tinted and stretched.
SKY_ABOVE = 24


def blank():
    p = Picture()
    p.rect(-0.04, -0.04, 0.04, 0.04, fill='#ffffff')
    return Sprite('UI', 'Blank', p, (-0.04, -0.04, 0.04, 0.04), ppu=100)


def hex_colour(c):
    return tuple(int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)) + (1,)


def background_sprites():
    white = blank()
    out = [white]
    side = 0.08  # the blank picture's side in world units
    for name, fn in BACKGROUNDS:
        pic = fn()
        spr = Sprite('Background', name, pic, (-BG_W / 2, -BG_H / 2, BG_W / 2, BG_H / 2), ppu=BG_PPU)
        out.append(spr)
        above = node('Sky Above', [renderer(white.ref, -100, hex_colour(SKY_TOPS[pic]))],
                     position=(0, BG_H / 2 + SKY_ABOVE / 2 - 0.01, 0), scale=(BG_W / side, SKY_ABOVE / side, 1))
        write_template('Background', name, node(name, [renderer(spr.ref, -100)], [above], tag='Untagged'))
    return out


def build():
    return (opening_sprites('Door', DOORS) + opening_sprites('Window', WINDOWS) + garden_sprites()
            + background_sprites())
