"""House parts: bases (slab + blueprint), walls, roofs and foundations for the nine styles.

All sizes are world units. A base stands with its pivot at the bottom centre of
its slab. The wall's pivot is the bottom centre of the facade and snaps onto the
base's WallAnchor (top of the slab); the roof's pivot is the middle of its eave
line and snaps onto the RoofAnchor, a little below the top of the wall so the
roof's fascia overlaps the wall.
"""

import math

from draw import (OUTLINE, DETAIL, Picture, rounded_path, rect_points, mix, shade, darker, lighter,
                  bricks, planks, siding, stripes, stones, scallops, tile_rows, seams, thatch, drips,
                  sprinkles)
from output import Sprite, node, renderer, write_template

SLAB = 0.4          # slab thickness: the wall stands on top of it
SLAB_MARGIN = 0.4   # slab sticks out this far on each side of the wall
ROOF_OVERLAP = 0.12  # roof eave sits this far below the top of the wall
FOUNDATION_DEPTH = 1.0
O2 = OUTLINE / 2

WHITE = '#ffffff'
TRIM = '#fffaf2'


class Style:
    def __init__(self, name, width, height, roof, roof_height, overhang, house_type, colours, walls, roofs,
                 foundations, openings, door, window, background):
        self.name, self.w, self.h = name, width, height
        self.roof, self.rh, self.overhang = roof, roof_height, overhang
        self.type = house_type
        self.c = colours
        self.walls, self.roofs, self.foundations = walls, roofs, foundations
        # openings: ('door'|'window', x, y) centres relative to the wall pivot
        self.openings = openings
        self.door, self.window, self.background = door, window, background

    @property
    def slab_w(self):
        return self.w + 2 * SLAB_MARGIN

    @property
    def roof_w(self):
        return self.w + 2 * self.overhang

    @property
    def wall_anchor(self):
        return (0.0, SLAB, -0.5)

    @property
    def roof_anchor(self):
        return (0.0, round(SLAB + self.h - ROOF_OVERLAP, 4), -1.0)


CLASSIC_FOUNDATIONS = ['Cobblestone', 'Log', 'Tudor', 'Wood', 'Brick']

STYLES = [
    Style('Bungalow', 6.4, 2.6, 'hip', 1.7, 0.4, 'Default',
          dict(plain='#ffe6a3', trim=TRIM, brick='#f7ad92', stripe=('#fff7da', '#ffe08c'), siding='#d6edff',
               shingles='#ff9e85', tiles='#f7a463', metal='#d3e4f4'),
          ['Plain', 'Brick', 'Striped', 'Siding'], ['Metal', 'Shingles', 'Tiles'], CLASSIC_FOUNDATIONS,
          [('door', -2.0, 0.85), ('window', 0.0, 1.45), ('window', 2.05, 1.45)],
          'Door_Rectangle_Plain_1', 'Window_Shutters_1', 'Meadow'),
    Style('Cottage', 5.0, 2.8, 'thatch', 2.6, 0.45, 'Default',
          dict(plain='#fff0d4', trim='#c99469', brick='#f3b49c', stripe=('#fff4e0', '#ffd6c4'), stone='#d8d2e6',
               shingles='#9fc4ef', tiles='#f29e6a', metal='#cfe0ee', thatch='#f5cf6e'),
          ['Plain', 'Brick', 'Striped', 'Stone'], ['Thatch', 'Metal', 'Shingles', 'Tiles'], CLASSIC_FOUNDATIONS,
          [('door', 0.0, 0.85), ('window', -1.55, 1.5), ('window', 1.55, 1.5)],
          'Door_Round_1', 'Window_FlowerBox_1', 'Meadow'),
    Style('Duplex', 7.2, 3.2, 'double', 2.0, 0.35, 'Default',
          dict(plain=('#cde9ff', '#d7f4c9'), trim=TRIM, brick=('#f5ab90', '#eec1a0'),
               stripe=(('#e4f3ff', '#bfe2ff'), ('#e8f9de', '#c5ecb2')), siding=('#fff0c4', '#ffe0dc'),
               shingles='#8fc1ea', tiles='#f7a463', metal='#d3e4f4'),
          ['Plain', 'Brick', 'Striped', 'Siding'], ['Metal', 'Shingles', 'Tiles'], CLASSIC_FOUNDATIONS,
          [('door', -0.95, 0.85), ('door', 0.95, 0.85), ('window', -2.55, 1.7), ('window', 2.55, 1.7)],
          'Door_Rectangle_Glass_1', 'Window_Square_1', 'Town'),
    Style('Townhouse', 3.8, 5.4, 'steep', 2.2, 0.3, 'Default',
          dict(plain='#ffd2da', trim=TRIM, brick='#f4a58c', stripe=('#ffe6eb', '#ffc3ce'), siding='#d9f3e1',
               shingles='#b5a8ef', tiles='#f29a66', metal='#d3e4f4'),
          ['Plain', 'Brick', 'Striped', 'Siding'], ['Metal', 'Shingles', 'Tiles'], CLASSIC_FOUNDATIONS,
          [('door', -0.8, 0.85), ('window', 0.85, 1.05), ('window', -0.8, 2.75), ('window', 0.85, 2.75),
           ('window', -0.8, 4.5), ('window', 0.85, 4.5)],
          'Door_Arched_Wood_1', 'Window_Tall_1', 'Town'),
    Style('TwoStory', 5.4, 4.6, 'gable', 2.3, 0.45, 'Default',
          dict(plain='#ffdcc0', trim=TRIM, brick='#f2a78e', stripe=('#ffeedd', '#ffcfa8'), siding='#ece6ff',
               shingles='#7fc7b4', tiles='#f5a05f', metal='#d3e4f4'),
          ['Plain', 'Brick', 'Striped', 'Siding'], ['Metal', 'Shingles', 'Tiles'], CLASSIC_FOUNDATIONS,
          [('door', 0.0, 0.85), ('window', -1.65, 1.2), ('window', 1.65, 1.2), ('window', -1.65, 3.45),
           ('window', 0.0, 3.45), ('window', 1.65, 3.45)],
          'Door_Rectangle_Plain_1', 'Window_Square_1', 'Meadow'),
    Style('Barn', 5.6, 3.0, 'gambrel', 2.9, 0.3, 'Barn',
          dict(plain='#f58474', trim=TRIM, brick='#ec8a76', stripe=('#f58474', '#ffa898'), planks='#f7b26a',
               shingles='#9aa7c9', tiles='#e98f62', metal='#d3e4f4'),
          ['Plain', 'Brick', 'Striped', 'Planks'], ['Metal', 'Shingles', 'Tiles'], ['Wood', 'Log', 'Cobblestone'],
          [('door', 0.0, 0.95), ('window', -1.95, 1.75), ('window', 1.95, 1.75)],
          'Door_Barn_1', 'Window_Square_1', 'Farm'),
    Style('Gingerbread', 4.8, 3.0, 'steep', 2.6, 0.45, 'Gingerbread',
          dict(plain='#e5ae72', trim=WHITE, brick='#cf9462', stripe=('#fff6ee', '#ffb3bd'), cookie='#eab77e',
               shingles='#ff9fb8', tiles='#f6a06a', metal='#d3e4f4', frosting='#b77b50'),
          ['Plain', 'Brick', 'Striped', 'Frosted'], ['Frosting', 'Metal', 'Shingles', 'Tiles'],
          ['Brick', 'Wood', 'Cobblestone'],
          [('door', 0.0, 0.85), ('window', -1.5, 1.6), ('window', 1.5, 1.6)],
          'Door_Candy_1', 'Window_Candy_1', 'Snow'),
    Style('Japanese', 6.0, 2.8, 'curved', 2.1, 0.8, 'Japanese',
          dict(plain='#fbf3e2', trim='#ad7553', brick='#e9d3b6', stripe=('#fbf3e2', '#efe0c4'), cedar='#ecc99c',
               bamboo='#dfe8a8', shingles='#8fa3c6', tiles='#9fb0cf', metal='#d3e4f4', copper='#9edcc3'),
          ['Plain', 'Cedar', 'Bamboo', 'Striped'], ['Tiles', 'Metal', 'Shingles', 'Copper'],
          ['Wood', 'Cobblestone', 'Log'],
          [('door', 0.0, 0.95), ('window', -2.0, 1.45), ('window', 2.0, 1.45)],
          'Door_Shoji_1', 'Window_Shoji_1', 'Seaside'),
    Style('Patisserie', 5.0, 3.8, 'mansard', 1.7, 0.25, 'Patisserie',
          dict(plain='#ffd8e7', trim='#a3e4d2', brick='#f6b39f', stripe=('#e3f9f1', '#b7ecdb'), lemon='#fff1ae',
               shingles='#c5b4f3', tiles='#f3a373', metal='#d3e4f4', cream='#ffb8d1', awning='#ff8fb4'),
          ['Plain', 'Brick', 'Striped', 'Lemon'], ['Metal', 'Shingles', 'Tiles', 'Cream'],
          ['Brick', 'Cobblestone', 'Tudor'],
          [('door', -1.45, 0.85), ('window', 0.95, 1.15)],
          'Door_Shop_1', 'Window_Shop_1', 'Town'),
]

STYLE_BY_NAME = {s.name: s for s in STYLES}


def wall_name(style, material):
    return '%s_%s_Zorvanta_20221003' % (style.name, material)


def roof_name(style, material):
    return '%s_Roof_%s' % (style.name, material)


def foundation_name(style, material):
    return '%s_Sidings_%s' % (style.name, material)


# ================================================================ walls

def _pair(v, i):
    return v[i] if isinstance(v, tuple) and len(v) == 2 and not isinstance(v, str) else v


def wall_material(style, mat, x0, x1, y0, y1, half=0):
    """Returns (main colour, texture) for one stretch of facade."""
    c = style.c
    if mat == 'Plain':
        base = _pair(c['plain'], half)
        if style.name == 'Barn':
            return base, planks(x0, y0, x1, y1, base, darker(base, 0.22), 0.4, knots=False)
        return base, None
    if mat == 'Brick':
        b = _pair(c['brick'], half)
        mortar = '#fff6ee' if style.name == 'Gingerbread' else lighter(b, 0.62)
        return b, bricks(x0, y0, x1, y1, b, mortar, seed=sum(map(ord, style.name)) + half)
    if mat == 'Striped':
        a, b = c['stripe'][half] if style.name == 'Duplex' else c['stripe']
        vertical = style.name not in ('Japanese',)
        return a, stripes(x0, y0, x1, y1, a, b, 0.4 if vertical else 0.34, vertical)
    if mat == 'Siding':
        b = _pair(c['siding'], half)
        return b, siding(x0, y0, x1, y1, b, darker(b, 0.28))
    if mat == 'Stone':
        return c['stone'], stones(x0, y0, x1, y1, mix(c['stone'], '#ffffff', 0.4), c['stone'], seed=11, size=0.46)
    if mat == 'Planks':
        return c['planks'], planks(x0, y0, x1, y1, c['planks'], darker(c['planks'], 0.35), 0.36)
    if mat == 'Cedar':
        return c['cedar'], planks(x0, y0, x1, y1, c['cedar'], darker(c['cedar'], 0.3), 0.3, vertical=False)
    if mat == 'Bamboo':
        def bamboo(p, b=c['bamboo']):
            p.rect(x0, y0, x1, y1, fill=b)
            x = x0
            while x < x1:
                p.rect(x + 0.03, y0 - 0.1, x + 0.27, y1 + 0.1, r=0.1, fill=lighter(b, 0.25),
                       stroke=darker(b, 0.35), sw=DETAIL * 0.8)
                y = y0 + 0.45 + (0.3 if int((x - x0) / 0.3) % 2 else 0)
                while y < y1:
                    p.line([(x + 0.04, y), (x + 0.26, y)], stroke=darker(b, 0.35), sw=DETAIL)
                    y += 0.7
                x += 0.3
        return c['bamboo'], bamboo
    if mat == 'Frosted':
        def frosted(p, b=c['cookie']):
            p.rect(x0, y0, x1, y1, fill=b)
            # piped icing swirls in a loose grid
            y, row = y0 + 0.6, 0
            while y < y1 - 0.3:
                x = x0 + (0.45 if row % 2 else 0.9)
                while x < x1:
                    d = 'M%s %s q0.15 0.22 0.3 0 q0.15 -0.22 0.3 0' % (x - 0.3, y)
                    with p.detail():
                        p.path(d, stroke='#ffffff', sw=0.07)
                    x += 0.9
                y += 0.55
                row += 1
        return c['cookie'], frosted
    if mat == 'Lemon':
        b = c['lemon']
        return b, stripes(x0, y0, x1, y1, b, lighter(b, 0.5), 0.16, vertical=False)
    raise ValueError(mat)


def wall_trims(p, style, mat):
    """The features that make each style recognisable, drawn over the material inside the facade."""
    W, H = style.w, style.h
    L, R = -W / 2, W / 2
    c = style.c
    trim = c['trim']
    edge = shade(trim, 0.35)

    def board(x0, y0, x1, y1, col=trim, r=0.04):
        p.rect(x0, y0, x1, y1, r=r, fill=col, stroke=shade(col, 0.35), sw=DETAIL)

    def skirting(h=0.26, col=None):
        col = col or darker(_pair(c['plain'], 0), 0.12) if mat == 'Plain' else (col or trim)
        board(L - 0.1, -0.1, R + 0.1, h, col, r=0)

    n = style.name
    if n == 'Bungalow':
        skirting()
        board(L - 0.1, -0.1, L + 0.2, H + 0.1)
        board(R - 0.2, -0.1, R + 0.1, H + 0.1)
        board(L - 0.1, H - 0.22, R + 0.1, H + 0.1)
    elif n == 'Cottage':
        stones(L, 0, R, 0.5, mix(c['stone'], '#ffffff', 0.3), c['stone'], seed=7, size=0.34)(p)
        p.line([(L, 0.5), (R, 0.5)], stroke=shade(c['stone'], 0.3), sw=DETAIL)
        board(L - 0.1, 0.5, L + 0.22, H + 0.1, trim)
        board(R - 0.22, 0.5, R + 0.1, H + 0.1, trim)
        board(L - 0.1, H - 0.22, R + 0.1, H + 0.1, trim)
    elif n == 'Duplex':
        skirting()
        board(L - 0.1, -0.1, L + 0.2, H + 0.1)
        board(R - 0.2, -0.1, R + 0.1, H + 0.1)
        board(-0.16, -0.1, 0.16, H + 0.1)
        board(L - 0.1, H - 0.22, R + 0.1, H + 0.1)
    elif n == 'Townhouse':
        skirting(0.3, trim)
        for k in (1, 2):
            y = H * k / 3 - 0.05
            p.rect(L, y - 0.06, R, y, fill=darker(_pair(c['plain'], 0), 0.25), opacity=0.35)
            board(L - 0.1, y, R + 0.1, y + 0.14, trim, r=0)
        # quoins up both corners
        y, i = 0.3, 0
        while y < H - 0.4:
            w = 0.34 if i % 2 else 0.22
            board(L - 0.1, y + 0.02, L + w, y + 0.3, trim)
            board(R - w, y + 0.02, R + 0.1, y + 0.3, trim)
            y += 0.32
            i += 1
        # cornice with dentils
        board(L - 0.1, H - 0.34, R + 0.1, H + 0.1, trim, r=0)
        x = L + 0.12
        while x < R - 0.12:
            p.rect(x, H - 0.34, x + 0.12, H - 0.22, fill=shade(trim, 0.15))
            x += 0.24
    elif n == 'TwoStory':
        skirting()
        board(L - 0.1, -0.1, L + 0.2, H + 0.1)
        board(R - 0.2, -0.1, R + 0.1, H + 0.1)
        p.rect(L, H / 2 - 0.13, R, H / 2 - 0.07, fill=darker(_pair(c['plain'], 0), 0.25), opacity=0.35)
        board(L - 0.1, H / 2 - 0.07, R + 0.1, H / 2 + 0.1, r=0)
        board(L - 0.1, H - 0.22, R + 0.1, H + 0.1)
    elif n == 'Barn':
        board(L - 0.1, -0.1, L + 0.24, H + 0.1)
        board(R - 0.24, -0.1, R + 0.1, H + 0.1)
        board(L - 0.1, H - 0.26, R + 0.1, H + 0.1)
        board(L - 0.1, -0.1, R + 0.1, 0.22)
        # the loft beam with a hay hook
        board(-0.5, H - 0.5, 0.5, H - 0.26)
    elif n == 'Gingerbread':
        # icing hanging from the top, wavy icing at the bottom, gumdrops on the corners
        drips(L - 0.1, R + 0.1, H - 0.04, 0.34, WHITE, shade(WHITE, 0.25), seed=21)(p)
        d = 'M%s -0.1 L%s 0.24' % (L - 0.1, L - 0.1)
        x = L - 0.1
        while x < R:
            d += ' q0.15 0.14 0.3 0'
            x += 0.3
        d += ' L%s -0.1 Z' % (R + 0.2)
        p.path(d, fill=WHITE, stroke=shade(WHITE, 0.25), sw=DETAIL)
        for i, col in enumerate(['#ff6b7f', '#6fd39b', '#ffd35c', '#7fb6ff', '#ff9ad1']):
            y = 0.55 + i * 0.48
            if y > H - 0.6:
                break
            for x in (L + 0.24, R - 0.24):
                p.circle(x, y, 0.15, fill=col, stroke=shade(col, 0.4), sw=DETAIL)
                p.circle(x - 0.05, y + 0.05, 0.04, fill='#ffffff', opacity=0.8)
    elif n == 'Japanese':
        stone = '#cfc8da'
        p.rect(L - 0.1, -0.1, R + 0.1, 0.34, fill=stone, stroke=shade(stone, 0.35), sw=DETAIL)
        x = L + 0.5
        while x < R - 0.3:
            p.line([(x, 0), (x, 0.34)], stroke=shade(stone, 0.35), sw=DETAIL)
            x += 0.8
        wood = trim
        for x in (L + 0.13, -W / 6, W / 6, R - 0.13):
            p.rect(x - 0.13, 0.34, x + 0.13, H + 0.1, fill=wood, stroke=shade(wood, 0.35), sw=DETAIL)
        for y0, y1 in ((H * 0.72, H * 0.72 + 0.2), (H - 0.24, H + 0.1)):
            p.rect(L - 0.1, y0, R + 0.1, y1, fill=wood, stroke=shade(wood, 0.35), sw=DETAIL)
    elif n == 'Patisserie':
        mint = trim
        # panelled shop base
        board(L - 0.1, -0.1, R + 0.1, 0.5, mint, r=0)
        x = L + 0.25
        while x < R - 0.5:
            p.rect(x, 0.1, x + 0.6, 0.4, r=0.06, stroke=shade(mint, 0.35), sw=DETAIL)
            x += 0.8
        # cornice
        board(L - 0.1, H - 0.26, R + 0.1, H + 0.1, mint, r=0)
        x = L + 0.1
        while x < R:
            p.circle(x + 0.1, H - 0.26, 0.08, fill=mint, stroke=shade(mint, 0.35), sw=DETAIL)
            x += 0.3
        # sign board with a cupcake
        sy = 3.28
        p.rect(-1.2, sy - 0.26, 1.2, sy + 0.26, r=0.18, fill='#fffaf0', stroke=shade(mint, 0.45), sw=DETAIL * 1.3)
        cupcake(p, 0, sy - 0.2, 0.4)
        for sx in (-0.75, 0.75):
            p.circle(sx, sy, 0.09, fill='#ffb8d1', stroke=shade('#ffb8d1', 0.4), sw=DETAIL)


def cupcake(p, x, y, s):
    """A tiny cupcake, bottom centre at (x, y), height about s."""
    p.poly([(x - 0.3 * s, y), (x + 0.3 * s, y), (x + 0.42 * s, y + 0.45 * s), (x - 0.42 * s, y + 0.45 * s)], r=0.04 * s,
           fill='#ffd07a', stroke=shade('#ffd07a', 0.45), sw=DETAIL * 0.8)
    p.path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (x - 0.48 * s, y + 0.45 * s, x - 0.45 * s, y + 1.0 * s, x, y + 1.0 * s,
                                                   x + 0.45 * s, y + 1.0 * s, x + 0.48 * s, y + 0.45 * s),
           fill='#ff9ec4', stroke=shade('#ff9ec4', 0.45), sw=DETAIL * 0.8)
    p.circle(x, y + 1.05 * s, 0.1 * s, fill='#ff5a6e')


def awning(p, style):
    """Striped shop awning across the top of the ground floor, a little wider than the facade."""
    A = style.w / 2 + 0.15
    top, bot = 2.98, 2.5
    col = style.c['awning']
    n = 10
    step = 2 * A / n
    d = 'M%s %s L%s %s L%s %s' % (-A, top, A, top, A, bot)
    x = A
    for i in range(n):
        d += ' Q%s %s %s %s' % (x - step / 2, bot - step * 0.75, x - step, bot)
        x -= step
    d += ' Z'

    def tex(q):
        q.rect(-A, bot - 1, A, top, fill=WHITE)
        for i in range(0, n, 2):
            q.rect(-A + i * step, bot - 1, -A + (i + 1) * step, top, fill=col)
        q.rect(-A, top - 0.14, A, top, fill=darker(col, 0.2))
    p.shape(d, WHITE, tex, outline=shade(col, 0.4))


def wall(style, mat):
    p = Picture()
    W, H = style.w, style.h
    L, R = -W / 2, W / 2
    body = rounded_path(rect_points(L, O2, R, H), 0.06)
    if style.name == 'Duplex':
        base0, tex0 = wall_material(style, mat, L, 0, 0, H, 0)
        base1, tex1 = wall_material(style, mat, 0, R, 0, H, 1)

        def tex(q):
            q.rect(L, 0, 0, H, fill=base0)
            if tex0:
                tex0(q)
            q.begin(clip=q.clip_path(rounded_path(rect_points(0, 0, R + 1, H + 1), 0)))
            q.rect(0, 0, R, H, fill=base1)
            if tex1:
                tex1(q)
            q.end()
            with q.detail():
                wall_trims(q, style, mat)
        base = base0
    else:
        base, mtex = wall_material(style, mat, L, R, 0, H)

        def tex(q):
            if mtex:
                mtex(q)
            with q.detail():
                wall_trims(q, style, mat)
    with p.paint():
        p.shape(body, base, tex, outline=shade(base, 0.5))
    bbox = [L - O2, 0, R + O2, H + O2]
    shapes = [rect_points(L, 0, R, H)]
    if style.name == 'Patisserie':
        awning(p, style)
        A = W / 2 + 0.15 + O2
        bbox[0], bbox[2] = -A, A
    return Sprite('Walls', wall_name(style, mat), p, bbox, shapes=shapes)


# ================================================================ roofs

def roof_outline(style):
    """The roof's silhouette as (points, corner radius), eave line at y = 0."""
    h = style.roof_w / 2
    Hr = style.rh
    e = O2
    k = style.roof
    if k == 'hip':
        return [(-h, e), (h, e), (h * 0.42, Hr), (-h * 0.42, Hr)], 0.2
    if k == 'thatch':
        return [(-h, e), (h, e), (h * 0.62, Hr * 0.62), (h * 0.24, Hr), (-h * 0.24, Hr), (-h * 0.62, Hr * 0.62)], 0.55
    if k == 'double':
        return [(-h, e), (h, e), (h / 2, Hr), (0, Hr * 0.52), (-h / 2, Hr)], 0.16
    if k in ('steep', 'gable'):
        return [(-h, e), (h, e), (0, Hr)], 0.18
    if k == 'gambrel':
        return [(-h, e), (h, e), (h * 0.8, Hr * 0.58), (0, Hr), (-h * 0.8, Hr * 0.58)], 0.16
    if k == 'mansard':
        return [(-h, e), (h, e), (h - 0.6, Hr), (-h + 0.6, Hr)], 0.14
    if k == 'curved':
        # upturned eaves and a concave sweep up to a short ridge
        out = []
        n = 6
        for i in range(n + 1):          # eave, right to left, lifting at the tips
            x = h - 2 * h * i / n
            out.append((x, e + 0.42 * (abs(x) / h) ** 4))
        out.reverse()                   # left to right along the eave
        out = out[:]
        ridge = h * 0.3
        up = []
        for i in range(1, 6):           # right sweep, tip to ridge
            t = i / 5
            up.append((h - (h - ridge) * t, 0.5 + (Hr * 0.82 - 0.5) * t ** 2.2))
        top = [(ridge + 0.12, Hr), (-ridge - 0.12, Hr)]
        left = [(-x, y) for x, y in reversed(up)]
        return out + [(h + 0.05, 0.62)] + up + top + left + [(-h - 0.05, 0.62)], 0.1
    raise ValueError(k)


def roof_surface(style, x):
    """Height of the roof's upper outline at x (for chimneys)."""
    points, _ = roof_outline(style)
    best = 0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if min(x0, x1) <= x <= max(x0, x1) and x0 != x1:
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
            best = max(best, y)
    return best


def roof_material(style, mat, x0, y0, x1, y1):
    c = style.c
    if mat == 'Metal':
        b = c['metal']
        return b, seams(x0, y0, x1, y1, b, darker(b, 0.3))
    if mat == 'Shingles':
        b = c['shingles']
        return b, scallops(x0, y0, x1, y1, b, darker(b, 0.35), vary=0.05, seed=len(style.name))
    if mat == 'Tiles':
        b = c['tiles']
        if style.name == 'Japanese':
            return b, kawara(x0, y0, x1, y1, b, darker(b, 0.35))
        return b, tile_rows(x0, y0, x1, y1, b, darker(b, 0.35))
    if mat == 'Thatch':
        b = c['thatch']
        return b, thatch(x0, y0, x1, y1, b, darker(b, 0.35))
    if mat == 'Copper':
        b = c['copper']
        return b, seams(x0, y0, x1, y1, b, darker(b, 0.3), step=0.34)
    if mat == 'Frosting':
        b = c['frosting']

        def choc(p):
            p.rect(x0, y0, x1, y1, fill=b)
            y = y0 + 0.35
            while y < y1:
                d = 'M%s %s' % (x0, y)
                x = x0
                while x < x1:
                    d += ' l0.2 0.18 l0.2 -0.18'
                    x += 0.4
                with p.detail():
                    p.path(d, stroke='#ffffff', sw=0.08)
                y += 0.5
            with p.detail():
                sprinkles(x0, y0, x1, y1, ['#ff6b7f', '#6fd39b', '#ffd35c', '#7fb6ff'],
                          int((x1 - x0) * (y1 - y0) * 1.2), seed=9)(p)
        return b, choc
    if mat == 'Cream':
        b = c['cream']
        return b, scallops(x0, y0, x1, y1, b, '#ffffff', r=0.24, row=0.34)
    raise ValueError(mat)


def kawara(x0, y0, x1, y1, fill, edge, step=0.36):
    """Japanese roof tiles: rounded ribs running down the roof, a rim line at each course."""
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=darker(fill, 0.12))
        x = x0
        while x < x1:
            p.rect(x + 0.06, y0 - 0.2, x + step - 0.06, y1 + 0.2, r=0.11, fill=lighter(fill, 0.22), stroke=edge,
                   sw=DETAIL * 0.8)
            x += step
        y = y0 + 0.42
        while y < y1:
            p.line([(x0, y), (x1, y)], stroke=edge, sw=DETAIL * 0.8)
            y += 0.42
    return draw


def chimney(p, style, x, brick):
    base_y = roof_surface(style, x) - 0.5
    top = roof_surface(style, x) + 0.75
    d = rounded_path(rect_points(x - 0.3, base_y, x + 0.3, top), 0.05)
    p.shape(d, brick, bricks(x - 0.3, base_y, x + 0.3, top, brick, lighter(brick, 0.6), 0.2, 0.3, seed=3))
    p.rect(x - 0.4, top - 0.05, x + 0.4, top + 0.18, r=0.06, fill='#e9e4f2', stroke=shade('#e9e4f2', 0.4),
           sw=DETAIL * 1.2)
    return top + 0.18 + O2


def roof(style, mat):
    p = Picture()
    points, r = roof_outline(style)
    h = style.roof_w / 2
    Hr = style.rh
    d = rounded_path(points, r)
    top = Hr + O2
    n = style.name

    # things behind the roof: chimneys, the eave beam of the curved roof
    if n in ('Cottage', 'TwoStory', 'Bungalow'):
        cx = {'Cottage': h * 0.42, 'TwoStory': -h * 0.45, 'Bungalow': h * 0.52}[n]
        top = max(top, chimney(p, style, cx, '#e79a82' if n != 'Cottage' else '#c9c1d9'))
    if n == 'Japanese':
        wood = style.c['trim']
        W = style.w
        p.rect(-W / 2 - 0.2, -0.02, W / 2 + 0.2, 0.5, r=0.05, fill=darker(wood, 0.1), stroke=shade(wood, 0.4),
               sw=DETAIL)
        x = -W / 2
        while x <= W / 2 + 0.01:
            p.rect(x - 0.06, 0.08, x + 0.06, 0.4, r=0.03, fill=lighter(wood, 0.25))
            x += 0.5

    base, tex = roof_material(style, mat, -h - 0.5, 0, h + 0.5, Hr + 0.5)
    trim = style.c['trim'] if n not in ('Japanese', 'Gingerbread', 'Cottage') else WHITE

    def full(q):
        tex(q)
        if n == 'Cottage' and mat == 'Thatch':
            pass
        elif n == 'Japanese':
            # ridge tiles
            q.rect(-h * 0.3 - 0.2, Hr - 0.22, h * 0.3 + 0.2, Hr + 0.2, fill=darker(base, 0.25))
        else:
            # fascia board along the eave
            with q.detail():
                q.rect(-h - 1, -0.1, h + 1, 0.2, fill=trim)
                q.line([(-h - 1, 0.2), (h + 1, 0.2)], stroke=shade(trim, 0.35), sw=DETAIL)
        with q.detail():
            roof_windows(q)

    def roof_windows(q):
        if n in ('TwoStory', 'Townhouse', 'Barn'):
            # little round attic window in the gable
            wy = Hr * (0.4 if n != 'Barn' else 0.52)
            rr = 0.3 if n != 'Townhouse' else 0.26
            q.circle(0, wy, rr + 0.08, fill=trim, stroke=shade(trim, 0.35), sw=DETAIL)
            q.circle(0, wy, rr - 0.04, fill='#bfe6ff', stroke=shade('#bfe6ff', 0.4), sw=DETAIL)
            q.line([(-rr + 0.04, wy), (rr - 0.04, wy)], stroke=trim, sw=0.06)
            q.line([(0, wy - rr + 0.04), (0, wy + rr - 0.04)], stroke=trim, sw=0.06)
        if n == 'Patisserie':
            for x in (-h * 0.45, h * 0.45):
                q.rect(x - 0.3, 0.45, x + 0.3, 1.25, r=0.3, fill=WHITE, stroke=shade(WHITE, 0.3), sw=DETAIL)
                q.rect(x - 0.2, 0.55, x + 0.2, 1.15, r=0.2, fill='#bfe6ff', stroke=shade('#bfe6ff', 0.4), sw=DETAIL)

    with p.paint():
        p.shape(d, base, full, outline=shade(base, 0.5))

    if n == 'Gingerbread':
        # icing piped along both slopes and hanging from the eave
        p.line([(-h + 0.1, O2 + 0.12), (0, Hr - 0.04), (h - 0.1, O2 + 0.12)], stroke=shade(WHITE, 0.25), sw=0.26)
        p.line([(-h + 0.1, O2 + 0.12), (0, Hr - 0.04), (h - 0.1, O2 + 0.12)], stroke=WHITE, sw=0.18)
        drips(-h + 0.05, h - 0.05, 0.2, 0.3, WHITE, shade(WHITE, 0.25), seed=33)(p)
        for i, col in enumerate(['#ff6b7f', '#6fd39b', '#ffd35c', '#7fb6ff', '#ff9ad1', '#6fd39b']):
            t = (i + 1) / 7
            for sgn in (-1, 1):
                x = sgn * h * (1 - t) * 0.95
                y = O2 + 0.12 + (Hr - 0.2) * t
                if abs(x) > 0.25:
                    p.circle(x, y, 0.1, fill=col, stroke=shade(col, 0.4), sw=DETAIL * 0.8)
        p.circle(0, Hr + 0.05, 0.2, fill='#ff6b7f', stroke=shade('#ff6b7f', 0.4), sw=DETAIL)
        top = max(top, Hr + 0.25 + O2)
    if n == 'Japanese':
        # ridge-end tiles, curling up
        for sgn in (-1, 1):
            x = sgn * (h * 0.3 + 0.12)
            fin = [(x - sgn * 0.28, Hr - 0.12), (x + sgn * 0.05, Hr - 0.12), (x + sgn * 0.22, Hr + 0.3),
                   (x - sgn * 0.02, Hr + 0.26), (x - sgn * 0.28, Hr + 0.2)]
            with p.paint():
                p.poly(fin, r=0.06, fill=darker(base, 0.25), stroke=shade(base, 0.5), sw=DETAIL)
        top = max(top, Hr + 0.34 + O2)
    if n == 'Patisserie':
        # cresting along the flat top and a finial
        x = -h + 0.7
        while x < h - 0.6:
            p.circle(x, Hr + 0.08, 0.07, fill=style.c['trim'], stroke=shade(style.c['trim'], 0.4), sw=DETAIL * 0.8)
            x += 0.3
        top = max(top, Hr + 0.2)
    bottom = -0.22 if n == 'Gingerbread' else 0
    bbox = (-h - O2 - 0.1, bottom, h + O2 + 0.1, top)
    return Sprite('Roof', roof_name(style, mat), p, bbox, shapes=[points])


# ================================================================ foundations

FOUNDATION_COLOURS = {
    'Cobblestone': ('#d3cde3', '#bdb5d3'),
    'Log': ('#e2a871', '#f6d3a4'),
    'Tudor': ('#fff3dc', '#b07a56'),
    'Wood': ('#efbf86', '#c88f5a'),
    'Brick': ('#ef9f84', '#fbdccc'),
}


def foundation(style, mat):
    p = Picture()
    w = style.slab_w / 2
    D = FOUNDATION_DEPTH
    a, b = FOUNDATION_COLOURS[mat]
    if style.name == 'Gingerbread' and mat == 'Brick':
        a, b = '#cf9462', '#fff6ee'
    d = rounded_path([(-w, -D), (w, -D), (w, -O2), (-w, -O2)], 0.14)
    x0, x1, y0, y1 = -w, w, -D, 0

    if mat == 'Cobblestone':
        tex = stones(x0, y0, x1, y1, b, a, seed=len(style.name), size=0.42)
        base = a
    elif mat == 'Log':
        def tex(q):
            q.rect(x0, y0, x1, y1, fill=a)
            n = 3
            lh = D / n
            for i in range(n):
                ly = y0 + i * lh
                q.rect(x0 - 0.2, ly + 0.02, x1 + 0.2, ly + lh - 0.02, r=lh / 2, fill=a, stroke=darker(a, 0.35),
                       sw=DETAIL)
                q.line([(x0 + 0.8, ly + lh * 0.55), (x1 - 0.8, ly + lh * 0.55)], stroke=darker(a, 0.2),
                       sw=DETAIL * 0.7)
                for ex in (x0 + lh / 2 + 0.02, x1 - lh / 2 - 0.02):
                    q.circle(ex, ly + lh / 2, lh / 2 - 0.03, fill=b, stroke=darker(a, 0.35), sw=DETAIL)
                    q.circle(ex, ly + lh / 2, lh / 4, stroke=darker(b, 0.3), sw=DETAIL * 0.7)
        base = a
    elif mat == 'Tudor':
        def tex(q):
            q.rect(x0, y0, x1, y1, fill=a)
            def beam(pts_):
                # the timbers keep their brown; the plaster between them takes the paint
                with q.detail():
                    q.line(pts_, stroke=b, sw=0.14, cap='butt')
            beam([(x0, y1 - 0.1), (x1, y1 - 0.1)])
            beam([(x0, y0 + 0.1), (x1, y0 + 0.1)])
            n = max(2, round((x1 - x0) / 1.1))
            step = (x1 - x0) / n
            for i in range(n + 1):
                x = x0 + i * step
                beam([(x, y0), (x, y1)])
                if i < n:
                    if i % 2:
                        beam([(x, y0 + 0.1), (x + step, y1 - 0.1)])
                    else:
                        beam([(x, y1 - 0.1), (x + step, y0 + 0.1)])
        base = a
    elif mat == 'Wood':
        tex = planks(x0, y0, x1, y1, a, b, 0.32, seed=len(style.name))
        base = a
    elif mat == 'Brick':
        tex = bricks(x0, y0, x1, y1, a, b, 0.25, 0.52, seed=len(style.name) + 5)
        base = a
    else:
        raise ValueError(mat)

    def full(q):
        tex(q)
        # soft shadow under the slab
        q.rect(x0, -0.16, x1, 0, fill='#4a344f', opacity=0.18)
    # logs take the colour fully; their lighter cut ends only keep their rings
    from draw import luminance
    with p.paint(scale=1 / luminance(a) if mat == 'Log' else 1.0):
        p.shape(d, base, full, outline=shade(base, 0.5))
    bbox = (-w - O2, -D - O2, w + O2, 0)
    return Sprite('Foundation', foundation_name(style, mat), p, bbox, shapes=[rect_points(-w, -D, w, 0)])


# ================================================================ bases

BLUEPRINT = '#eef6ff'
BLUE_LINE = '#8db5dc'
SLAB_COLOUR = '#dccdb9'


def opening_size(kind, style):
    if kind == 'door':
        return (1.6, 1.8) if style.name == 'Barn' else ((1.2, 1.8) if style.name == 'Japanese' else (1.0, 1.6))
    if style.name == 'Patisserie':
        return (1.8, 1.1)
    if style.name == 'Townhouse':
        return (0.8, 1.3)
    return (1.0, 1.0)


def base(style, guides=True):
    """The slab with the blueprint of the house on it; without `guides`, the slab alone (the
    viewing screen shows a house as built, no dashed outline where it has no roof)."""
    p = Picture()
    W, H = style.w, style.h
    sw = style.slab_w / 2
    ax, ay, _ = style.wall_anchor
    rx, ry, _ = style.roof_anchor
    dash = (0.24, 0.18)

    points, r = roof_outline(style)
    if guides:
        blueprint(p, style, points, r, dash)
    # the slab
    slab = rounded_path(rect_points(-sw + O2, O2, sw - O2, SLAB), 0.12)

    def slab_tex(q):
        q.rect(-sw, SLAB - 0.1, sw, SLAB, fill=lighter(SLAB_COLOUR, 0.45))
        x = -sw + 0.9
        while x < sw - 0.5:
            q.line([(x, 0.05), (x, SLAB - 0.1)], stroke=darker(SLAB_COLOUR, 0.2), sw=DETAIL * 0.8)
            x += 1.2
    p.shape(slab, SLAB_COLOUR, slab_tex)

    top = ry + style.rh + O2 + (0.4 if style.roof == 'curved' else 0)
    half = max(sw, style.roof_w / 2 + 0.1) + O2
    bbox = (-half, 0, half, top)
    shapes = [[(-sw, 0), (sw, 0), (sw, SLAB), (W / 2, SLAB), (W / 2, SLAB + H), (-W / 2, SLAB + H), (-W / 2, SLAB),
               (-sw, SLAB)]]
    return Sprite('Base', style.name + (' Base' if guides else ' Base Slab'), p, bbox, shapes=shapes)


def blueprint(p, style, points, r, dash):
    """The dashed outlines on a bare base: where the roof, the wall, the door and the windows go."""
    W, H = style.w, style.h
    ax, ay, _ = style.wall_anchor
    rx, ry, _ = style.roof_anchor
    # roof placeholder
    rp = [(x + rx, y + ry) for x, y in points]
    p.path(rounded_path(rp, r), fill='#f6faff', fo=0.92, stroke=BLUE_LINE, sw=0.06, dash=dash)
    # body placeholder
    body = rect_points(-W / 2, ay, W / 2, ay + H)
    p.path(rounded_path(body, 0.08), fill=BLUEPRINT, fo=0.95, stroke=BLUE_LINE, sw=0.06, dash=dash)
    # dashed door and window spots
    for kind, x, y in style.openings:
        w, h = opening_size(kind, style)
        cy = ay + y
        p.rect(x - w / 2, cy - h / 2, x + w / 2, cy + h / 2, r=0.14, fill='#ffffff', fo=0.75, stroke=BLUE_LINE,
               sw=0.05, dash=(0.16, 0.13))
    # a friendly "build here" hammer-less cue: a small plus in the middle of the wall
    cx, cy = 0, ay + H * 0.5
    def clear(kind, x, y):
        w, h = opening_size(kind, style)
        return abs(x) > w / 2 + 0.5 or abs(ay + y - cy) > h / 2 + 0.5
    if all(clear(*o) for o in style.openings):
        p.line([(cx - 0.3, cy), (cx + 0.3, cy)], stroke=BLUE_LINE, sw=0.12)
        p.line([(cx, cy - 0.3), (cx, cy + 0.3)], stroke=BLUE_LINE, sw=0.12)


def base_template(style, sprite):
    return node(sprite.name, [
        renderer(sprite.ref, -1),
        {'$type': 'PolygonCollider2D'},
        {'$type': 'HouseEnum', 'type': style.name},
        # away from the build screen the base is drawn without its blueprint
        {'$type': 'BuildGuides', 'plain': 'Base/%s Base Slab' % style.name},
    ], [
        node('WallAnchor', tag='WallBase', position=style.wall_anchor),
        node('RoofAnchor', tag='RoofBase', position=style.roof_anchor),
    ], tag='Untagged')


def build():
    sprites = []
    for s in STYLES:
        b = base(s)
        sprites += [b, base(s, guides=False)]
        write_template('Base', b.name, base_template(s, b))
        sprites += [wall(s, m) for m in s.walls]
        sprites += [roof(s, m) for m in s.roofs]
        sprites += [foundation(s, m) for m in s.foundations]
    return sprites
