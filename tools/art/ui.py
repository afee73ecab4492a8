"""Interface art: round icon buttons, frames, markers, panels, Tobrik, the logo.

Interface pictures use 100 px per unit and are drawn at twice the size they
appear on a phone (an icon is 192 px, 96 points). Every picture's pivot is its
centre. Icons say what they do without words: a white glyph on a bright disc.
"""

import math

from draw import OUTLINE, DETAIL, Picture, rounded_path, rect_points, arch_points, circle_points, mix, shade, \
    darker, lighter
from output import Sprite

PPU = 100
WHITE = '#ffffff'
G = 0.15  # glyph line weight


def sprite(name, pic, w, h):
    return Sprite('UI', name, pic, (-w / 2, -h / 2, w / 2, h / 2), ppu=PPU)


# ---------------------------------------------------------------- glyphs (white, about ±0.5)

def L(p, pts_, w=G, col=WHITE):
    p.line(pts_, stroke=col, sw=w)


def g_hammer(p, c):
    p.begin(transform='rotate(-40)')
    p.rect(-0.08, -0.55, 0.08, 0.25, r=0.07, fill=WHITE)
    p.rect(-0.38, 0.2, 0.3, 0.48, r=0.1, fill=WHITE)
    p.rect(0.28, 0.26, 0.42, 0.42, r=0.05, fill=WHITE)
    p.end()


def g_brush(p, c):
    p.begin(transform='rotate(-35)')
    p.rect(-0.07, -0.6, 0.07, 0.02, r=0.07, fill=WHITE)
    p.rect(-0.15, 0.0, 0.15, 0.14, r=0.03, fill=lighter(c, 0.6))
    p.path('M-0.17 0.14 L0.17 0.14 Q0.2 0.45 0 0.62 Q-0.2 0.45 -0.17 0.14 Z', fill=WHITE)
    p.end()
    for x, y, col in ((0.35, -0.38, '#ffd35c'), (0.5, -0.1, '#7fd7ff'), (0.22, -0.52, '#ff8fb4')):
        p.circle(x, y, 0.09, fill=col, stroke=WHITE, sw=0.04)


def g_house(p, c, dashed=False):
    st = dict(stroke=WHITE, sw=0.12)
    if dashed:
        st['dash'] = (0.12, 0.1)
        p.rect(-0.55, -0.5, 0.55, -0.36, r=0.05, fill=WHITE)
        p.path(rounded_path([(-0.38, -0.36), (0.38, -0.36), (0.38, 0.12), (0, 0.45), (-0.38, 0.12)], 0.05), **st)
        return
    p.path(rounded_path([(-0.36, -0.45), (0.36, -0.45), (0.36, 0.1), (-0.36, 0.1)], 0.04), fill=WHITE)
    p.path(rounded_path([(-0.55, 0.05), (0, 0.52), (0.55, 0.05)], 0.06), fill=WHITE)
    p.rect(-0.1, -0.45, 0.1, -0.12, r=0.04, fill=c)


def g_base(p, c):
    g_house(p, c, dashed=True)


def g_background(p, c):
    p.rect(-0.52, -0.42, 0.52, 0.42, r=0.1, fill=WHITE)
    p.circle(0.22, 0.15, 0.11, fill='#ffd35c')
    p.path('M-0.44 -0.34 L-0.12 0.05 L0.1 -0.15 L0.24 -0.04 L0.44 -0.28 L0.44 -0.34 Z', fill=lighter(c, 0.1))
    p.path('M-0.44 -0.34 L-0.44 -0.2 Q0 -0.05 0.44 -0.22 L0.44 -0.34 Z', fill='#8fd66b')


def g_foundation(p, c):
    # the house drawn thin and faint, standing on a big white block of stones: the part under the house
    p.path(rounded_path([(-0.4, -0.1), (0.4, -0.1), (0.4, 0.22), (0, 0.55), (-0.4, 0.22)], 0.05),
           stroke=lighter(c, 0.55), sw=0.07)
    p.rect(-0.6, -0.56, 0.6, -0.12, r=0.1, fill=WHITE)
    for x0, x1, y0, y1 in ((-0.5, -0.14, -0.26, -0.18), (-0.06, 0.26, -0.26, -0.18), (0.34, 0.5, -0.26, -0.18),
                           (-0.5, -0.32, -0.48, -0.38), (-0.24, 0.1, -0.48, -0.38), (0.18, 0.5, -0.48, -0.38)):
        p.rect(x0, y0 - 0.02, x1, y1 + 0.06, r=0.05, fill=lighter(c, 0.45))


def g_wall(p, c):
    # a brick wall going up row by row, its top rows still being laid
    rows = [(-0.5, 0.52), (-0.5, 0.52), (-0.5, 0.3), (-0.5, 0.02)]
    bh, bw = 0.24, 0.34
    for i, (x0, x1) in enumerate(rows):
        y = -0.5 + i * (bh + 0.04)
        x = x0 - (bw / 2 if i % 2 else 0)
        while x < x1 - 0.05:
            a, b = max(x, x0), min(x + bw, x1)
            if b - a > 0.1:
                p.rect(a + 0.02, y, b - 0.02, y + bh, r=0.05, fill=WHITE)
            x += bw
    # the next brick, on its way
    p.rect(0.2, 0.42, 0.52, 0.64, r=0.05, fill=WHITE)


def g_roof(p, c):
    p.path(rounded_path([(-0.6, -0.22), (0, 0.42), (0.6, -0.22), (0.42, -0.3), (0, 0.14), (-0.42, -0.3)], 0.06),
           fill=WHITE)
    p.rect(0.22, 0.0, 0.38, 0.38, r=0.04, fill=WHITE)
    p.rect(-0.3, -0.5, 0.3, -0.3, r=0.04, fill=lighter(c, 0.55))


def g_door(p, c):
    p.path(rounded_path(arch_points(-0.3, -0.52, 0.3, 0.52, 10), 0.04), fill=WHITE)
    p.circle(0.15, -0.05, 0.06, fill=c)
    p.rect(-0.45, -0.58, 0.45, -0.46, r=0.05, fill=WHITE)


def g_window(p, c):
    p.rect(-0.46, -0.46, 0.46, 0.46, r=0.1, fill=WHITE)
    for x0, y0 in ((-0.34, 0.04), (0.04, 0.04), (-0.34, -0.34), (0.04, -0.34)):
        p.rect(x0, y0, x0 + 0.3, y0 + 0.3, r=0.05, fill=lighter(c, 0.55))


def g_garden(p, c):
    L(p, [(0, -0.55), (0, 0.05)], 0.1)
    p.path('M0 -0.3 q-0.35 0.02 -0.4 0.25 q0.3 0.02 0.4 -0.25 Z', fill=WHITE)
    p.path('M0 -0.4 q0.35 0.02 0.4 0.22 q-0.3 0.02 -0.4 -0.22 Z', fill=WHITE)
    for k in range(6):
        a = k * math.pi / 3
        p.circle(0.2 * math.cos(a), 0.25 + 0.2 * math.sin(a), 0.14, fill=WHITE)
    p.circle(0, 0.25, 0.1, fill='#ffd35c')


def g_erase(p, c):
    p.begin(transform='rotate(35)')
    p.rect(-0.22, -0.42, 0.22, 0.42, r=0.1, fill=WHITE)
    p.rect(-0.22, -0.42, 0.22, -0.1, r=0.1, fill='#ffb3c4')
    p.rect(-0.22, -0.18, 0.22, -0.1, fill='#ffb3c4')
    p.end()
    for x, y in ((-0.5, -0.45), (-0.32, -0.55)):
        L(p, [(x, y), (x + 0.12, y)], 0.08)


def g_hide(p, c):
    p.path('M-0.55 0 Q0 0.5 0.55 0 Q0 -0.5 -0.55 0 Z', fill=WHITE)
    p.circle(0, 0, 0.17, fill=c)
    p.circle(0.05, 0.05, 0.05, fill=WHITE)
    L(p, [(-0.45, -0.45), (0.45, 0.45)], 0.2, c)
    L(p, [(-0.45, -0.45), (0.45, 0.45)], 0.1)


def g_save(p, c):
    p.path(rounded_path([(-0.5, -0.1), (-0.5, -0.5), (0.5, -0.5), (0.5, -0.1)], 0.08), stroke=WHITE, sw=0.13)
    L(p, [(0, 0.52), (0, -0.2)], 0.14)
    L(p, [(-0.22, 0.02), (0, -0.22), (0.22, 0.02)], 0.14)


def g_back(p, c):
    L(p, [(0.42, 0), (-0.35, 0)], 0.17)
    L(p, [(-0.05, 0.32), (-0.4, 0), (-0.05, -0.32)], 0.17)


def g_play(p, c):
    p.path(rounded_path([(-0.25, -0.42), (0.45, 0), (-0.25, 0.42)], 0.1), fill=WHITE)


def g_share(p, c):
    # a paper plane
    p.path(rounded_path([(-0.55, 0.05), (0.55, 0.45), (0.1, -0.5)], 0.04), fill=WHITE)
    p.path('M0.55 0.45 L-0.12 -0.05 L0.1 -0.5 Z', fill=lighter(c, 0.55))
    L(p, [(-0.12, -0.05), (-0.12, -0.35)], 0.08)


def g_zoom(p, c, plus):
    p.circle(-0.1, 0.1, 0.34, stroke=WHITE, sw=0.13)
    L(p, [(0.15, -0.15), (0.46, -0.46)], 0.2)
    L(p, [(-0.26, 0.1), (0.06, 0.1)], 0.1)
    if plus:
        L(p, [(-0.1, -0.06), (-0.1, 0.26)], 0.1)


def g_scale(p, c, grow):
    if grow:
        p.rect(-0.17, -0.17, 0.17, 0.17, r=0.05, fill=WHITE)
    else:
        p.rect(-0.52, -0.52, 0.52, 0.52, r=0.12, stroke=WHITE, sw=0.06, dash=(0.1, 0.08))
        p.rect(-0.13, -0.13, 0.13, 0.13, r=0.04, fill=WHITE)
    for sx in (-1, 1):
        for sy in (-1, 1):
            a = (sx * 0.25, sy * 0.25)
            b = (sx * 0.52, sy * 0.52)
            if not grow:
                a, b = (sx * 0.5, sy * 0.5), (sx * 0.22, sy * 0.22)
            L(p, [a, b], 0.1)
            hx, hy = b
            k = 0.2 if grow else -0.17
            L(p, [(hx - sx * k, hy), (hx, hy), (hx, hy - sy * k)], 0.1)


def g_turn(p, c, left):
    s = -1 if left else 1
    p.path('M%s -0.05 A0.38 0.38 0 1 %s %s -0.05' % (-0.38 * s, 1 if left else 0, 0.38 * s), stroke=WHITE, sw=0.14)
    # arrow head at the end
    x = 0.38 * s
    p.path(rounded_path([(x - 0.2, -0.02), (x + 0.2, -0.02), (x, -0.32)], 0.03), fill=WHITE)


def g_layer(p, c, forward):
    back = (-0.12, -0.12) if forward else (0.12, 0.12)
    front = (0.12, 0.12) if forward else (-0.12, -0.12)
    p.rect(back[0] - 0.28, back[1] - 0.28, back[0] + 0.28, back[1] + 0.28, r=0.08, fill=lighter(c, 0.45),
           stroke=WHITE, sw=0.06)
    p.rect(front[0] - 0.28, front[1] - 0.28, front[0] + 0.28, front[1] + 0.28, r=0.08, fill=WHITE)
    if forward:
        L(p, [(-0.46, -0.05), (-0.46, 0.45)], 0.09)
        L(p, [(-0.58, 0.32), (-0.46, 0.46), (-0.34, 0.32)], 0.09)
    else:
        L(p, [(0.46, 0.05), (0.46, -0.45)], 0.09)
        L(p, [(0.34, -0.32), (0.46, -0.46), (0.58, -0.32)], 0.09)


def g_gear(p, c):
    n = 8
    pts_ = []
    for i in range(n * 2):
        a = math.pi * i / n
        r = 0.5 if i % 2 == 0 else 0.38
        for da in (-0.12, 0.12):
            pts_.append((r * math.cos(a + da), r * math.sin(a + da)))
    p.path(rounded_path(pts_, 0.03), fill=WHITE)
    p.circle(0, 0, 0.16, fill=c)


def g_music(p, c):
    L(p, [(-0.18, -0.35), (-0.18, 0.42), (0.38, 0.5), (0.38, -0.25)], 0.1)
    L(p, [(-0.18, 0.28), (0.38, 0.36)], 0.1)
    p.ellipse(-0.3, -0.38, 0.17, 0.13, fill=WHITE)
    p.ellipse(0.26, -0.28, 0.17, 0.13, fill=WHITE)


def g_speaker(p, c):
    p.path(rounded_path([(-0.5, -0.16), (-0.3, -0.16), (0.02, -0.42), (0.02, 0.42), (-0.3, 0.16), (-0.5, 0.16)],
                        0.05), fill=WHITE)


def g_effects(p, c):
    g_speaker(p, c)
    for r in (0.22, 0.4):
        p.path('M%s %s A%s %s 0 0 1 %s %s' % (0.1 + r * 0.6, -r * 0.8, r, r, 0.1 + r * 0.6, r * 0.8), stroke=WHITE,
               sw=0.09)
    # a sparkle: these are the little sounds
    x, y = 0.45, 0.42
    p.path('M%s %s l0.04 0.1 l0.1 0.04 l-0.1 0.04 l-0.04 0.1 l-0.04 -0.1 l-0.1 -0.04 l0.1 -0.04 Z' % (x, y - 0.14),
           fill='#ffe08c')


def g_mute(p, c):
    g_speaker(p, c)
    L(p, [(0.18, -0.2), (0.52, 0.2)], 0.1)
    L(p, [(0.18, 0.2), (0.52, -0.2)], 0.1)


def g_close(p, c):
    L(p, [(-0.32, -0.32), (0.32, 0.32)], 0.18)
    L(p, [(-0.32, 0.32), (0.32, -0.32)], 0.18)


def g_ok(p, c):
    L(p, [(-0.38, 0.0), (-0.1, -0.3), (0.42, 0.3)], 0.18)


def g_help(p, c):
    # a question mark: "what is this?", never a shape that says "go"
    p.path('M-0.26 0.2 Q-0.26 0.52 0.02 0.52 Q0.3 0.52 0.3 0.26 Q0.3 0.06 0.1 -0.04 Q0.02 -0.08 0.02 -0.2',
           stroke=WHITE, sw=0.17)
    p.circle(0.02, -0.44, 0.1, fill=WHITE)


def g_home(p, c):
    g_house(p, c)


ICONS = [
    ('IconBuild', '#ff9f43', g_hammer),
    ('IconColour', '#ff6fa8', g_brush),
    ('IconBase', '#7aa7e6', g_base),
    ('IconBackground', '#5cc4e8', g_background),
    ('IconFoundation', '#b48a6b', g_foundation),
    ('IconWall', '#f08a6c', g_wall),
    ('IconRoof', '#e86f7d', g_roof),
    ('IconDoor', '#c8955e', g_door),
    ('IconWindow', '#58b4e8', g_window),
    ('IconGarden', '#5cc46a', g_garden),
    ('IconErase', '#a88ae0', g_erase),
    ('IconHide', '#7c88b8', g_hide),
    ('IconSave', '#4cbf8f', g_save),
    ('IconBack', '#f2a93b', g_back),
    ('IconShare', '#4aa8f0', g_share),
    ('IconZoomIn', '#52b7c9', lambda p, c: g_zoom(p, c, True)),
    ('IconZoomOut', '#52b7c9', lambda p, c: g_zoom(p, c, False)),
    ('IconGrow', '#6fc36a', lambda p, c: g_scale(p, c, True)),
    ('IconShrink', '#6fc36a', lambda p, c: g_scale(p, c, False)),
    ('IconTurnLeft', '#f59f4c', lambda p, c: g_turn(p, c, True)),
    ('IconTurnRight', '#f59f4c', lambda p, c: g_turn(p, c, False)),
    ('IconBringForward', '#9b8be6', lambda p, c: g_layer(p, c, True)),
    ('IconSendBack', '#9b8be6', lambda p, c: g_layer(p, c, False)),
    ('IconSettings', '#8d95b5', g_gear),
    ('IconMusic', '#ee7bb8', g_music),
    ('IconEffects', '#f0a23c', g_effects),
    ('IconMute', '#a7a3b8', g_mute),
    ('IconClose', '#f07070', g_close),
    ('IconOk', '#4cbf6f', g_ok),
    ('IconPlay', '#4cbf6f', g_play),
    ('IconHome', '#f2a93b', g_home),
    ('IconHelp', '#5aa7e0', g_help),
]


def icon(name, col, glyph):
    p = Picture()
    p.circle(0, -0.06, 0.88, fill=darker(col, 0.3))
    p.circle(0, 0.0, 0.88, fill=col)
    p.path('M-0.6 0.38 A0.74 0.74 0 0 1 -0.12 0.72', stroke=lighter(col, 0.4), sw=0.09, opacity=0.8)
    p.circle(0, 0.0, 0.88, stroke=shade(col, 0.45), sw=0.06)
    glyph(p, col)
    return sprite(name, p, 1.92, 1.92)


# ---------------------------------------------------------------- frames and markers

CREAM = '#fffaf2'
PLUM = '#6e5470'
FRAME = '#f3c873'


def panel(name, w, h, header=None, badge=None):
    """A big rounded card; the optional badge sits in a tab at the top."""
    p = Picture()
    hw, hh = w / 2 - 0.1, h / 2 - 0.1
    top = hh - (0.45 if badge else 0)
    p.rect(-hw, -hh - 0.0, hw, top - 0.1, r=0.5, fill=darker(FRAME, 0.25))
    p.rect(-hw, -hh + 0.1, hw, top, r=0.5, fill=FRAME)
    p.rect(-hw + 0.22, -hh + 0.3, hw - 0.22, top - 0.22, r=0.34, fill=CREAM)
    # stitched edge
    p.rect(-hw + 0.11, -hh + 0.2, hw - 0.11, top - 0.11, r=0.42, stroke=lighter(FRAME, 0.5), sw=0.04,
           dash=(0.14, 0.1))
    if header:
        p.rect(-hw + 0.22, top - 1.1, hw - 0.22, top - 0.22, r=0.34, fill=lighter(header, 0.55))
        p.rect(-hw + 0.22, top - 1.1, hw - 0.22, top - 0.9, fill=lighter(header, 0.55))
    if badge:
        col, glyph = badge
        s = 1.0
        p.begin(transform='translate(0 %s) scale(%s)' % (hh - 1.0, s))
        p.circle(0, -0.06, 0.95, fill=darker(col, 0.3))
        p.circle(0, 0, 0.95, fill=col, stroke=WHITE, sw=0.14)
        glyph(p, col)
        p.end()
    return sprite(name, p, w, h)


def picture_button():
    p = Picture()
    p.rect(-1.2, -1.24, 1.2, 1.14, r=0.34, fill=darker(FRAME, 0.25))
    p.rect(-1.2, -1.14, 1.2, 1.24, r=0.34, fill=WHITE, stroke=FRAME, sw=0.12)
    p.rect(-1.02, -0.96, 1.02, 1.06, r=0.22, fill='#f5f1fb')
    return sprite('PictureButtonFrame', p, 2.56, 2.56)


def swatch_frame():
    # pure white so the swatch shows exactly its tint; a light edge shows on white tints
    p = Picture()
    p.rect(-0.72, -0.72, 0.72, 0.72, r=0.26, fill=WHITE, stroke='#dcd6e4', sw=0.06)
    p.path('M-0.5 0.48 Q-0.2 0.6 0.1 0.56', stroke='#f4f4f4', sw=0.08)
    return sprite('SwatchFrame', p, 1.6, 1.6)


def selection_marker(name, ring, check_bg):
    p = Picture()
    p.rect(-1.18, -1.18, 1.18, 1.18, r=0.36, stroke=ring, sw=0.14)
    cx, cy = 0.82, 0.82
    p.circle(cx, cy - 0.04, 0.36, fill=darker(check_bg, 0.3))
    p.circle(cx, cy, 0.36, fill=check_bg, stroke=WHITE, sw=0.07)
    p.line([(cx - 0.17, cy), (cx - 0.04, cy - 0.14), (cx + 0.18, cy + 0.14)], stroke=WHITE, sw=0.1)
    return sprite(name, p, 2.56, 2.56)


def swatch_marker(name, ring, badge, tick):
    p = Picture()
    p.rect(-0.76, -0.76, 0.76, 0.76, r=0.3, stroke=ring, sw=0.1)
    p.circle(0, 0, 0.26, fill=badge, stroke=ring, sw=0.05)
    p.line([(-0.12, 0.0), (-0.03, -0.1), (0.13, 0.1)], stroke=tick, sw=0.08)
    return sprite(name, p, 1.64, 1.64)


def tobrik(name='Tobrik', eyes='open', mouth='smile'):
    """Tobrik's face; the blink and talk frames differ only in eyes and mouth."""
    p = Picture()
    skin = '#ffd2ad'
    p.circle(0, 0, 2.45, fill='#bfe6ff')
    p.circle(0, 0, 2.45, stroke=WHITE, sw=0.12)
    p.begin(clip=p.clip_path(rounded_path(circle_points(0, 0, 2.4, 40), 0)))
    # shoulders in an orange safety vest
    p.path('M-2.2 -2.6 Q-2.0 -1.2 0 -1.15 Q2.0 -1.2 2.2 -2.6 Z', fill='#ff9f43', stroke=shade('#ff9f43', 0.4),
           sw=OUTLINE * 0.6)
    p.rect(-1.6, -2.4, -1.3, -1.3, fill='#fff1a8')
    p.rect(1.3, -2.4, 1.6, -1.3, fill='#fff1a8')
    p.path('M-0.45 -1.15 L0 -1.6 L0.45 -1.15 Z', fill='#6fc3ff')
    p.end()
    # ears and face
    for x in (-1.22, 1.22):
        p.circle(x, -0.05, 0.28, fill=skin, stroke=shade(skin, 0.4), sw=OUTLINE * 0.6)
    p.ellipse(0, -0.05, 1.25, 1.18, fill=skin, stroke=shade(skin, 0.4), sw=OUTLINE * 0.6)
    for x in (-0.45, 0.45):
        if eyes == 'open':
            p.ellipse(x, 0.05, 0.13, 0.17, fill='#4a344f')
            p.circle(x + 0.04, 0.11, 0.05, fill=WHITE)
        else:  # closed: a happy little arc
            p.path('M%.2f 0.06 Q%.2f -0.08 %.2f 0.06' % (x - 0.15, x, x + 0.15), stroke='#4a344f', sw=0.07)
        p.ellipse(x * 1.55, -0.35, 0.22, 0.14, fill='#ff9aa8', opacity=0.7)
    p.ellipse(0, -0.22, 0.16, 0.12, fill=darker(skin, 0.15))
    if mouth == 'smile':
        p.path('M-0.42 -0.5 Q0 -0.95 0.42 -0.5 Q0 -0.62 -0.42 -0.5 Z', fill='#c9566a', stroke='#a8465a', sw=0.04)
    else:  # open, as in the middle of a word
        p.ellipse(0, -0.62, 0.3, 0.24, fill='#a8465a', stroke='#8f3a4d', sw=0.04)
        p.ellipse(0, -0.72, 0.17, 0.09, fill='#ff8e9e')
    # hard hat
    hat = '#ffcf3c'
    p.path('M-1.1 0.55 Q-1.1 1.65 0 1.7 Q1.1 1.65 1.1 0.55 Z', fill=hat, stroke=shade(hat, 0.4), sw=OUTLINE * 0.6)
    p.rect(-1.42, 0.42, 1.42, 0.68, r=0.13, fill=hat, stroke=shade(hat, 0.4), sw=OUTLINE * 0.6)
    p.rect(-0.18, 0.68, 0.18, 1.68, r=0.08, fill=lighter(hat, 0.35))
    p.path('M-0.75 0.85 Q-0.7 1.3 -0.35 1.5', stroke=lighter(hat, 0.55), sw=0.1)
    return sprite(name, p, 5.12, 5.12)


def pointer_hand():
    """The pointing hand of the tutorial: a round white glove, index finger up.
    The fingertip is at the top centre of the picture (x 0, y +1.0)."""
    p = Picture()
    glove, edge = WHITE, '#7a5a8c'
    sw = OUTLINE * 0.7
    # palm and curled fingers
    p.path('M-0.62 -0.95 Q-0.78 -0.3 -0.62 0.05 L0.55 0.05 Q0.82 -0.1 0.8 -0.45 Q0.78 -0.95 0.35 -1.05 '
           'L-0.35 -1.05 Q-0.58 -1.05 -0.62 -0.95 Z', fill=glove, stroke=edge, sw=sw)
    for x in (0.05, 0.4):
        p.rect(x - 0.17, -0.25, x + 0.17, 0.22, r=0.17, fill=glove, stroke=edge, sw=sw)
    # the index finger, pointing
    p.rect(-0.5, -0.2, -0.12, 0.98, r=0.19, fill=glove, stroke=edge, sw=sw)
    # thumb across the palm
    p.path('M-0.62 -0.35 Q-0.95 -0.2 -0.9 0.05 Q-0.8 0.2 -0.6 0.05', fill=glove, stroke=edge, sw=sw)
    # a cuff in Tobrik's orange
    p.rect(-0.58, -1.3, 0.72, -0.95, r=0.12, fill='#ff9f43', stroke=shade('#ff9f43', 0.4), sw=sw)
    return Sprite('UI', 'PointerHand', p, (-1.1, -1.35, 1.1, 1.05), ppu=2 * PPU)


LOGO_COLOURS = ['#ff6b6b', '#ff9f43', '#ffc83c', '#5cc46a', '#4cc3d9', '#5b9cf0', '#a07be8', '#ff6fa8']


def logo(name='Logo', w=16.0, h=4.4, alpha=None):
    p = Picture()
    size = 2.5
    tsp = ''.join('<tspan fill="%s">%s</tspan>' % (LOGO_COLOURS[i], ch) for i, ch in enumerate('Zorvanta'))
    x, y = 1.3, -0.9
    for stroke, sw in ((PLUM, 0.5), (WHITE, 0.3)):
        p.add('<text transform="translate(%s %s) scale(1 -1)" font-family="Comfortaa" font-weight="bold" '
              'font-size="%s" text-anchor="middle" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">'
              'Zorvanta</text>' % (x, y, size, stroke, stroke, sw))
    p.add('<text transform="translate(%s %s) scale(1 -1)" font-family="Comfortaa" font-weight="bold" '
          'font-size="%s" text-anchor="middle">%s</text>' % (x, y, size, tsp))
    # a little house with a smile of a door, left of the word
    hx, hy = -6.3, -0.2
    p.path(rounded_path([(hx - 0.95, hy - 1.05), (hx + 0.95, hy - 1.05), (hx + 0.95, hy + 0.25), (hx - 0.95, hy + 0.25)],
                        0.12), fill='#fff1a8', stroke=PLUM, sw=0.12)
    p.path(rounded_path([(hx - 1.3, hy + 0.15), (hx, hy + 1.3), (hx + 1.3, hy + 0.15)], 0.18), fill='#ff6b6b',
           stroke=PLUM, sw=0.12)
    p.path(rounded_path(arch_points(hx - 0.28, hy - 1.05, hx + 0.28, hy - 0.2, 8), 0.04), fill='#5b9cf0',
           stroke=PLUM, sw=0.08)
    p.circle(hx + 0.55, hy - 0.35, 0.2, fill='#bfe6ff', stroke=PLUM, sw=0.08)
    k = w / 16.0
    if alpha is not None or k != 1:
        p.items = ['<g opacity="%s" transform="scale(%s)">' % (alpha if alpha is not None else 1, k)] + p.items + ['</g>']
    return sprite(name, p, w, h)


def loading_frame():
    p = Picture()
    p.rect(-4.1, -0.5, 4.1, 0.44, r=0.47, fill=darker(FRAME, 0.25))
    p.rect(-4.1, -0.44, 4.1, 0.5, r=0.47, fill=FRAME)
    p.rect(-3.92, -0.28, 3.92, 0.32, r=0.3, fill='#fff3dc')
    return sprite('LoadingBarFrame', p, 8.4, 1.1)


def loading_fill():
    p = Picture()
    d = rounded_path(rect_points(-3.9, -0.3, 3.9, 0.3), 0.29)
    p.path(d, fill='#6fd07a')
    p.begin(clip=p.clip_path(d))
    x = -4.5
    while x < 4.5:
        p.path('M%s -0.4 l0.3 0 l0.5 0.8 l-0.3 0 Z' % x, fill='#8fe09a')
        x += 0.6
    p.rect(-3.9, 0.08, 3.9, 0.2, r=0.06, fill=WHITE, opacity=0.4)
    p.end()
    return sprite('LoadingBarFill', p, 8.0, 0.7)


def slot(name, filled):
    p = Picture()
    p.rect(-1.82, -1.4, 1.82, 1.3, r=0.34, fill=darker(FRAME, 0.25))
    p.rect(-1.82, -1.3, 1.82, 1.4, r=0.34, fill=WHITE, stroke=FRAME, sw=0.12)
    if filled:
        # clear middle for the house picture
        p.rect(-1.6, -1.08, 1.6, 1.18, r=0.2, stroke='#e8e0f0', sw=0.06)
    else:
        p.rect(-1.6, -1.08, 1.6, 1.18, r=0.2, fill='#f5f1fb', stroke='#d9cfe6', sw=0.06, dash=(0.16, 0.12))
        p.circle(0, 0.05, 0.5, fill='#6fd07a')
        p.line([(-0.25, 0.05), (0.25, 0.05)], stroke=WHITE, sw=0.13)
        p.line([(0, -0.2), (0, 0.3)], stroke=WHITE, sw=0.13)
    return sprite(name, p, 3.84, 2.88)


def slot_damaged():
    """A slot whose file cannot be read: its little house lies in two pieces."""
    p = Picture()
    p.rect(-1.82, -1.4, 1.82, 1.3, r=0.34, fill=darker(FRAME, 0.25))
    p.rect(-1.82, -1.3, 1.82, 1.4, r=0.34, fill=WHITE, stroke=FRAME, sw=0.12)
    p.rect(-1.6, -1.08, 1.6, 1.18, r=0.2, fill='#f3eef8', stroke='#d9cfe6', sw=0.06)
    # The crack runs from the roof's tip to the ground; each half leans away from it.
    crack = [(0, 0.86), (-0.13, 0.52), (0.1, 0.2), (-0.1, -0.16), (0.08, -0.44), (-0.02, -0.72)]
    left = [(-0.02, -0.72), (-0.66, -0.72), (-0.66, 0.12), (-0.9, 0.12), (0, 0.86)] + crack[1:-1]
    right = [(-0.02, -0.72)] + crack[-2:0:-1] + [(0, 0.86), (0.9, 0.12), (0.66, 0.12), (0.66, -0.72)]
    body = '#cfc3e2'
    edge = shade(body, 0.45)
    p.ellipse(0, -0.78, 1.05, 0.09, fill='#e2d9ee')
    p.begin(transform='translate(-0.14 0) rotate(7 -0.66 -0.72)')
    p.poly(left, r=0.04, fill=body, stroke=edge, sw=0.07)
    p.rect(-0.48, -0.24, -0.22, 0.02, r=0.05, fill='#f6f2fb', stroke=edge, sw=0.045)
    p.end()
    p.begin(transform='translate(0.14 0) rotate(-7 0.66 -0.72)')
    p.poly(right, r=0.04, fill=body, stroke=edge, sw=0.07)
    p.rect(0.22, -0.72, 0.46, -0.28, r=0.07, fill='#b6a8cf', stroke=edge, sw=0.045)
    p.end()
    # Crumbs fallen out of the crack.
    for x, y, r in ((-0.04, -0.62, 0.05), (0.09, -0.68, 0.035), (-0.13, -0.7, 0.03)):
        p.circle(x, y, r, fill=body, stroke=edge, sw=0.03)
    return sprite('SlotDamaged', p, 3.84, 2.88)


def star(name, full):
    p = Picture()
    pts_ = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = 0.72 if i % 2 == 0 else 0.34
        pts_.append((r * math.cos(a), r * math.sin(a) - 0.04))
    col = '#ffc83c' if full else '#ece6f2'
    p.path(rounded_path(pts_, 0.08), fill=col, stroke=shade(col, 0.4), sw=0.07)
    if full:
        p.path('M-0.2 0.22 Q-0.05 0.4 0 0.5', stroke=WHITE, sw=0.07)
    return sprite(name, p, 1.6, 1.6)


def lock_glyph(p, c):
    p.path('M-0.26 0.05 L-0.26 0.26 A0.26 0.26 0 0 0 0.26 0.26 L0.26 0.05', stroke=WHITE, sw=0.13)
    p.rect(-0.45, -0.5, 0.45, 0.08, r=0.12, fill=WHITE)
    p.circle(0, -0.16, 0.09, fill=c)
    p.rect(-0.03, -0.36, 0.03, -0.16, fill=c)


def star_glyph(p, c):
    pts_ = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = 0.5 if i % 2 == 0 else 0.22
        pts_.append((r * math.cos(a), r * math.sin(a)))
    p.path(rounded_path(pts_, 0.05), fill=WHITE)


# ---------------------------------------------------------------- message pictures
# The save panel and the viewing screen say what happened with a picture; the words
# beside it are for grown-ups.

def mini_house(p, x, y, s, body='#ffd27a', roof='#ff7b7b', faded=False):
    """A small friendly house, bottom centre at (x, y), about 2*s wide."""
    if faded:
        body, roof = mix(body, '#ffffff', 0.55), mix(roof, '#ffffff', 0.55)
    p.rect(x - 0.8 * s, y, x + 0.8 * s, y + 1.1 * s, r=0.08 * s, fill=body, stroke=shade(body, 0.45), sw=0.06)
    p.poly([(x - 1.0 * s, y + 1.0 * s), (x + 1.0 * s, y + 1.0 * s), (x, y + 1.85 * s)], r=0.1 * s, fill=roof,
           stroke=shade(roof, 0.45), sw=0.06)
    door = mix('#8fd3f5', '#ffffff', 0.5) if faded else '#8fd3f5'
    p.rect(x - 0.55 * s, y, x - 0.15 * s, y + 0.7 * s, r=0.12 * s, fill=door, stroke=shade(door, 0.45), sw=0.04)
    win = '#bfe6ff'
    p.rect(x + 0.12 * s, y + 0.42 * s, x + 0.58 * s, y + 0.82 * s, r=0.06 * s, fill=win, stroke=shade(win, 0.45),
           sw=0.04)


def mini_slot(p, x, y, w, h):
    """A save slot's frame centred at (x, y)."""
    p.rect(x - w / 2, y - h / 2 - 0.08, x + w / 2, y + h / 2 - 0.08, r=0.22, fill=darker(FRAME, 0.25))
    p.rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, r=0.22, fill=WHITE, stroke=FRAME, sw=0.1)


def badge(p, x, y, r, col, glyph):
    p.circle(x, y - 0.05, r, fill=darker(col, 0.3))
    p.circle(x, y, r, fill=col, stroke=WHITE, sw=0.08)
    glyph(p, x, y, r)


def cross(p, x, y, r):
    k = r * 0.42
    p.line([(x - k, y - k), (x + k, y + k)], stroke=WHITE, sw=r * 0.32)
    p.line([(x - k, y + k), (x + k, y - k)], stroke=WHITE, sw=r * 0.32)


def meadow_card(p, w, h):
    d = rounded_path(rect_points(-w / 2, -h / 2, w / 2, h / 2), 0.3)
    p.path(d, fill='#d9f1ff')
    p.begin(clip=p.clip_path(d))
    p.path('M%s %s Q%s %s 0 %s Q%s %s %s %s L%s %s L%s %s Z' % (
        -w / 2 - 0.2, -h / 2 + 1.0, -w / 4, -h / 2 + 1.35, -h / 2 + 1.1, w / 4, -h / 2 + 0.85, w / 2 + 0.2,
        -h / 2 + 1.05, w / 2 + 0.2, -h / 2 - 0.2, -w / 2 - 0.2, -h / 2 - 0.2), fill='#9be07a')
    p.circle(w / 2 - 0.6, h / 2 - 0.55, 0.3, fill='#ffd35c')
    p.end()
    p.path(d, stroke='#c9e3f2', sw=0.06)


def message_empty():
    """"The canvas is empty.": a meadow where only the dashed outline of a house stands, and a hammer."""
    p = Picture()
    meadow_card(p, 4.6, 3.4)
    p.path(rounded_path([(-1.0, -0.55), (1.0, -0.55), (1.0, 0.65), (0, 1.35), (-1.0, 0.65)], 0.08),
           fill='#ffffff', fo=0.6, stroke='#8db5dc', sw=0.09, dash=(0.22, 0.16))
    p.text(0, 0.05, '?', 1.0, '#8db5dc')
    badge(p, 1.45, -0.85, 0.5, '#ff9f43', lambda q, x, y, r: g_hammer_at(q, x, y, r))
    return sprite('MessageEmptyCanvas', p, 4.8, 3.6)


def g_hammer_at(p, x, y, r):
    p.begin(transform='translate(%s %s) scale(%s)' % (x, y, r * 1.1))
    g_hammer(p, None)
    p.end()


def message_overwrite():
    """"Do you wish to overwrite?": the new house going into a slot that holds another one."""
    p = Picture()
    mini_slot(p, 1.1, 0.1, 2.3, 1.9)
    mini_house(p, 1.1, -0.55, 0.55, body='#cfe0ee', roof='#9aa7c9', faded=True)
    mini_house(p, -1.45, -1.1, 0.6, body='#ffd27a', roof='#ff7b7b')
    # the arrow from the new house into the slot
    p.path('M-1.45 1.05 Q-0.9 1.75 0.0 1.25', stroke=darker('#4cbf6f', 0.2), sw=0.24)
    p.path('M-1.45 1.05 Q-0.9 1.75 0.0 1.25', stroke='#4cbf6f', sw=0.16)
    p.poly([(-0.2, 1.55), (0.3, 1.12), (-0.28, 0.98)], r=0.05, fill='#4cbf6f', stroke=darker('#4cbf6f', 0.2),
           sw=0.05)
    return sprite('MessageOverwrite', p, 4.8, 3.6)


def message_save_failed():
    """The house could not be kept: the slot stays empty and a red cross says so."""
    p = Picture()
    mini_slot(p, 0.55, 0.1, 2.6, 2.1)
    p.rect(-0.55, -0.75, 1.65, 0.95, r=0.16, fill='#f5f1fb', stroke='#d9cfe6', sw=0.05, dash=(0.16, 0.12))
    mini_house(p, -1.5, -1.35, 0.55)
    badge(p, 1.5, -0.85, 0.5, '#f07070', cross)
    return sprite('MessageSaveFailed', p, 4.8, 3.6)


def build():
    out = [icon(n, c, g) for n, c, g in ICONS]
    out += [
        panel('PanelFrame', 4.8, 10.0),
        panel('ParentalGatePanel', 12.0, 8.0, header='#9b8be6', badge=('#9b8be6', lock_glyph)),
        panel('ParentalGatePanelUpright', 8.0, 10.93, header='#9b8be6', badge=('#9b8be6', lock_glyph)),
        panel('RatingPanel', 12.0, 8.0, header='#ffc83c', badge=('#ffb13c', star_glyph)),
        panel('SettingsPanel', 12.0, 8.0, header='#8d95b5', badge=('#8d95b5', g_gear)),
        picture_button(),
        swatch_frame(),
        selection_marker('SelectionMarker', '#5cc46a', '#5cc46a'),
        swatch_marker('SwatchMarker', WHITE, WHITE, PLUM),
        swatch_marker('WhiteSwatchMarker', PLUM, PLUM, WHITE),
        tobrik(),
        tobrik('TobrikBlink', eyes='closed'),
        tobrik('TobrikTalk', mouth='open'),
        pointer_hand(),
        logo(),
        logo('Watermark', 6.4, 1.76, alpha=0.55),
        loading_frame(),
        loading_fill(),
        slot('SlotButton', True),
        slot('SlotButtonEmpty', False),
        slot_damaged(),
        star('StarFull', True),
        star('StarEmpty', False),
        message_empty(),
        message_overwrite(),
        message_save_failed(),
    ]
    return out
