"""Zorvanta's small drawing vocabulary.

Every picture is drawn in world units with y pointing up and the sprite's
pivot at the origin, so the numbers here are the same numbers the game uses
for positions and physics shapes. `Picture.svg()` flips the drawing into SVG
space and sizes it at the requested pixels-per-unit.

The house style: flat bright fills, rounded corners, soft outlines that are a
darker shade of the fill (never black), one outline weight for shapes and one
for details.
"""

import itertools
import math
import random
import re
from contextlib import contextmanager

_ids = itertools.count(1)  # ids stay unique when pictures are combined

OUTLINE = 0.07   # main outline weight in world units (14 px at 200 px/unit)
DETAIL = 0.04    # inner detail lines
INK = (74, 52, 79)  # the plum we darken fills towards for outlines


# ---------------------------------------------------------------- colours

def rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return '#%02x%02x%02x' % tuple(max(0, min(255, round(v))) for v in c)


def mix(a, b, t):
    a = rgb(a) if isinstance(a, str) else a
    b = rgb(b) if isinstance(b, str) else b
    return hexc(tuple(x + (y - x) * t for x, y in zip(a, b)))


def shade(c, t=0.5):
    """Outline colour for a fill: the fill pulled towards plum ink."""
    return mix(c, INK, t)


def darker(c, t=0.18):
    return mix(c, INK, t)


def lighter(c, t=0.4):
    return mix(c, (255, 255, 255), t)


# ---------------------------------------------------------------- geometry

def f(v):
    s = ('%.4f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


def rounded_path(points, r, closed=True):
    """SVG path through `points` with every corner rounded by about r."""
    n = len(points)
    if n < 3 or r <= 0:
        return 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in points) + (' Z' if closed else '')

    def cut(p, q, d):
        dx, dy = q[0] - p[0], q[1] - p[1]
        ln = math.hypot(dx, dy) or 1
        d = min(d, ln / 2)
        return (p[0] + dx / ln * d, p[1] + dy / ln * d)

    parts = []
    for i in range(n):
        prev, cur, nxt = points[i - 1], points[i], points[(i + 1) % n]
        a = cut(cur, prev, r)
        b = cut(cur, nxt, r)
        parts.append((a, cur, b))
    d = 'M%s %s' % (f(parts[0][2][0]), f(parts[0][2][1]))
    for a, c, b in parts[1:] + parts[:1]:
        d += ' L%s %s Q%s %s %s %s' % (f(a[0]), f(a[1]), f(c[0]), f(c[1]), f(b[0]), f(b[1]))
    return d + ' Z'


def circle_points(cx, cy, r, n=16, start=0.0):
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cy + r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def ellipse_points(cx, cy, rx, ry, n=16):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def rect_points(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def arch_points(x0, y0, x1, y1, n=8):
    """A rectangle with a half-round top (doors, windows)."""
    w = x1 - x0
    r = w / 2
    cx, cy = x0 + r, y1 - r
    out = [(x0, y0), (x1, y0), (x1, cy)]
    for i in range(1, n):
        a = math.pi * i / n
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    out.append((x0, cy))
    return out


# ---------------------------------------------------------------- picture

def _style(fill=None, stroke=None, sw=None, opacity=None, dash=None, cap='round', join='round', fo=None):
    s = []
    s.append('fill="%s"' % (fill or 'none'))
    if fo is not None:
        s.append('fill-opacity="%s"' % f(fo))
    if stroke:
        s.append('stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="%s"'
                 % (stroke, f(sw if sw is not None else OUTLINE), cap, join))
        if dash:
            s.append('stroke-dasharray="%s"' % ' '.join(f(d) for d in dash))
    if opacity is not None:
        s.append('opacity="%s"' % f(opacity))
    return ' '.join(s)


_COLOUR_ATTR = re.compile(r'\b(fill|stroke|stop-color)="(?!none")[^"]*"')
_HEX_ATTR = re.compile(r'\b(?:fill|stroke)="(#[0-9a-fA-F]{6})"')


def luminance(c):
    """Rec. 709 luma of an sRGB colour, 0..1 (what the paint layer's grey filter computes)."""
    r, g, b = rgb(c) if isinstance(c, str) else c
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255


class Picture:
    """A drawing in world units (y up) with the pivot at the origin.

    Everything drawn inside `with p.paint():` is a paintable surface: it takes the
    colour the child picks. Everything else (and anything inside `with p.detail():`)
    keeps its own colours. Each item is kept twice: as drawn, and as its paint mask
    (white where paintable, black where not), so the paint layer can be cut out.
    """

    def __init__(self, name='', paint=False):
        self.name = name
        self.items = []
        self.mitems = []
        self.pitems = []   # what the paint layer is made from: the items, with colours evened out on request
        self.defs = []
        self.stack = []
        self.n = 0
        self.modes = [('paint', 1.0) if paint else ('detail', 1.0)]
        self.paint_lum = 0.0   # the lightest colour on a paintable surface

    # -- plumbing
    def uid(self, p='c'):
        return '%s%d' % (p, next(_ids))

    @contextmanager
    def paint(self, scale=1.0):
        """Paintable surfaces. `scale` multiplies their lightness in the paint layer: pieces drawn in
        different colours (three tulips) take the picked colour equally when each is scaled to one."""
        self.modes.append(('paint', scale))
        try:
            yield self
        finally:
            self.modes.pop()

    @contextmanager
    def detail(self):
        self.modes.append(('detail', 1.0))
        try:
            yield self
        finally:
            self.modes.pop()

    @property
    def has_paint(self):
        return self.paint_lum > 0

    def overlay(self, other, dx=0.0, dy=0.0):
        """Draws another picture on top of this one, moved by (dx, dy)."""
        self.defs += other.defs
        t = '<g transform="translate(%s %s)">\n%s\n</g>'
        self._put(t % (f(dx), f(dy), '\n'.join(other.items)), t % (f(dx), f(dy), '\n'.join(other.mitems)),
                  t % (f(dx), f(dy), '\n'.join(other.pitems)))
        self.paint_lum = max(self.paint_lum, other.paint_lum)

    def _put(self, s, m, g=None):
        g = s if g is None else g
        if self.stack:
            for lst, v in zip(self.stack[-1], (s, m, g)):
                lst.append(v)
        else:
            self.items.append(s)
            self.mitems.append(m)
            self.pitems.append(g)

    def add(self, s):
        mode, scale = self.modes[-1]
        painted = mode == 'paint'
        g = s
        if painted:
            for c in _HEX_ATTR.findall(s):
                self.paint_lum = max(self.paint_lum, min(1.0, luminance(c) * scale), 1e-3)
            if scale != 1.0:
                def grey(m):
                    v = round(255 * min(1.0, luminance(m.group(2)) * scale))
                    return '%s="#%02x%02x%02x"' % (m.group(1), v, v, v)
                g = re.sub(r'\b(fill|stroke)="(#[0-9a-fA-F]{6})"', grey, s)
        col = '#ffffff' if painted else '#000000'
        self._put(s, _COLOUR_ATTR.sub(lambda m: '%s="%s"' % (m.group(1), col), s), g)

    def begin(self, clip=None, opacity=None, transform=None):
        attrs = []
        if clip:
            attrs.append('clip-path="url(#%s)"' % clip)
        if opacity is not None:
            attrs.append('opacity="%s"' % f(opacity))
        if transform:
            attrs.append('transform="%s"' % transform)
        head = '<g %s>' % ' '.join(attrs)
        self.stack.append(([head], [head], [head]))

    def end(self):
        s, m, g = self.stack.pop()
        self._put('\n'.join(s) + '\n</g>', '\n'.join(m) + '\n</g>', '\n'.join(g) + '\n</g>')

    def clip_path(self, d):
        cid = self.uid('clip')
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return cid

    def gradient(self, stops, x1=0, y1=1, x2=0, y2=0):
        """Vertical gradient (top to bottom by default, in picture space)."""
        gid = self.uid('grad')
        s = ''.join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return 'url(#%s)' % gid

    # -- primitives (all coordinates y up)
    def path(self, d, **st):
        self.add('<path d="%s" %s/>' % (d, _style(**st)))

    def poly(self, points, r=0.0, **st):
        self.path(rounded_path(points, r), **st)

    def line(self, points, **st):
        st.setdefault('stroke', INK)
        self.add('<polyline points="%s" %s/>' % (pts(points), _style(**st)))

    def rect(self, x0, y0, x1, y1, r=0.0, **st):
        x0, x1 = min(x0, x1), max(x0, x1)
        y0, y1 = min(y0, y1), max(y0, y1)
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>'
                 % (f(x0), f(y0), f(x1 - x0), f(y1 - y0), f(min(r, (x1 - x0) / 2, (y1 - y0) / 2)), _style(**st)))

    def circle(self, cx, cy, r, **st):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), _style(**st)))

    def ellipse(self, cx, cy, rx, ry, **st):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), _style(**st)))

    def text(self, x, y, s, size, fill, family='Comfortaa', weight='bold', anchor='middle', stroke=None, sw=0):
        # text is written upright: undo the picture's y flip locally
        st = 'stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, f(sw)) if stroke else ''
        self.add('<text transform="translate(%s %s) scale(1 -1)" font-family="%s" font-weight="%s" '
                 'font-size="%s" text-anchor="%s" fill="%s" %s>%s</text>'
                 % (f(x), f(y), family, weight, f(size), anchor, fill, st, s))

    # -- shape with texture: fill, texture clipped inside, soft outline on top
    def shape(self, d, fill, texture=None, outline=None, sw=OUTLINE):
        self.path(d, fill=fill)
        if texture:
            cid = self.clip_path(d)
            self.begin(clip=cid)
            texture(self)
            self.end()
        self.path(d, stroke=outline or shade(fill), sw=sw)

    # -- output
    def svg(self, bbox, ppu):
        x0, y0, x1, y1 = bbox
        w, h = x1 - x0, y1 - y0
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">\n'
                '<defs>%s</defs>\n<g transform="scale(1 -1)">\n%s\n</g>\n</svg>\n'
                % (round(w * ppu), round(h * ppu), f(x0), f(-y1), f(w), f(h),
                   '\n'.join(self.defs), '\n'.join(self.items)))

    def paint_svg(self, bbox, ppu):
        """The paint layer: the paintable surfaces in grey, the lightest of their colours
        turned white, everything else cut out. The game multiplies it by the picked colour
        and lays it over the picture, so the colour shows as itself, with the picture's
        light and shade, while the details keep their own colours."""
        x0, y0, x1, y1 = bbox
        w, h = x1 - x0, y1 - y0
        k = 1.0 / self.paint_lum
        row = ' '.join(f(v * k) for v in (0.2126, 0.7152, 0.0722)) + ' 0 0'
        region = 'x="%s" y="%s" width="%s" height="%s"' % (f(x0 - 1), f(-y1 - 1), f(w + 2), f(h + 2))
        defs = self.defs + [
            '<mask id="paintmask" maskUnits="userSpaceOnUse" %s>\n%s\n</mask>'
            % ('x="-1000" y="-1000" width="2000" height="2000"', '\n'.join(self.mitems)),
            '<filter id="paintgrey" filterUnits="userSpaceOnUse" color-interpolation-filters="sRGB" %s>'
            '<feColorMatrix type="matrix" values="%s %s %s 0 0 0 1 0"/></filter>' % (region, row, row, row),
        ]
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">\n'
                '<defs>%s</defs>\n<g filter="url(#paintgrey)"><g transform="scale(1 -1)">'
                '<g mask="url(#paintmask)">\n%s\n</g></g></g>\n</svg>\n'
                % (round(w * ppu), round(h * ppu), f(x0), f(-y1), f(w), f(h),
                   '\n'.join(defs), '\n'.join(self.pitems)))


def snap_bbox(bbox, ppu, symmetric=True):
    """Grow a bbox to whole pixels; keep x symmetric so a centred pivot is exactly 0.5."""
    x0, y0, x1, y1 = bbox
    if symmetric:
        m = max(abs(x0), abs(x1))
        x0, x1 = -m, m
    g = lambda v, up: (math.ceil(v * ppu - 1e-6) if up else math.floor(v * ppu + 1e-6)) / ppu
    x0, x1 = g(x0, False), g(x1, True)
    y0, y1 = g(y0, False), g(y1, True)
    if symmetric:
        m = max(-x0, x1)
        x0, x1 = -m, m
    return (x0, y0, x1, y1)


# ---------------------------------------------------------------- textures
# Each texture is a function of the picture, drawn in a region; callers clip.

def bricks(x0, y0, x1, y1, brick, mortar, bh=0.26, bw=0.56, seed=1):
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=mortar)
        rnd = random.Random(seed)
        row = 0
        y = y0
        while y < y1:
            off = (bw / 2) if row % 2 else 0
            x = x0 - off
            while x < x1:
                c = mix(brick, '#ffffff', rnd.uniform(-0.06, 0.1)) if rnd.random() < 0.35 else brick
                p.rect(x + 0.025, y + 0.025, x + bw - 0.025, y + bh - 0.025, r=0.05, fill=c)
                x += bw
            y += bh
            row += 1
    return draw


def planks(x0, y0, x1, y1, wood, gap, pw=0.34, vertical=True, knots=True, seed=2):
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=wood)
        rnd = random.Random(seed)
        if vertical:
            x = x0 + pw
            while x < x1:
                p.line([(x, y0), (x, y1)], stroke=gap, sw=DETAIL)
                x += pw
            if knots:
                for _ in range(int((x1 - x0) * (y1 - y0) / 2.5)):
                    kx = x0 + pw * (rnd.randrange(int((x1 - x0) / pw) + 1) + 0.5)
                    ky = rnd.uniform(y0 + 0.3, y1 - 0.3)
                    p.ellipse(kx, ky, 0.05, 0.09, fill=gap, opacity=0.6)
        else:
            y = y0 + pw
            while y < y1:
                p.line([(x0, y), (x1, y)], stroke=gap, sw=DETAIL)
                y += pw
    return draw


def siding(x0, y0, x1, y1, board, line, bh=0.3):
    """Overlapping clapboards: a soft shadow under each board."""
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=board)
        y = y0 + bh
        while y < y1:
            p.rect(x0, y - 0.07, x1, y, fill=line, opacity=0.45)
            p.line([(x0, y), (x1, y)], stroke=line, sw=DETAIL * 0.8)
            y += bh
    return draw


def stripes(x0, y0, x1, y1, a, b, sw_=0.42, vertical=True):
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=a)
        if vertical:
            x = x0 + sw_
            while x < x1:
                p.rect(x, y0, x + sw_, y1, fill=b)
                x += 2 * sw_
        else:
            y = y0 + sw_
            while y < y1:
                p.rect(x0, y, x1, y + sw_, fill=b)
                y += 2 * sw_
    return draw


def stones(x0, y0, x1, y1, base, stone, seed=3, size=0.36):
    """Rounded cobbles laid in loose rows."""
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=base)
        rnd = random.Random(seed)
        rh = size * 0.8
        y = y0 + 0.02
        row = 0
        while y < y1:
            x = x0 - (size * 0.5 if row % 2 else 0)
            while x < x1:
                w = size * rnd.uniform(0.8, 1.35)
                c = mix(stone, '#ffffff', rnd.uniform(0, 0.3))
                p.rect(x + 0.03, y + 0.03, x + w - 0.03, y + rh - 0.03, r=rh * 0.45, fill=c,
                       stroke=shade(stone, 0.3), sw=DETAIL * 0.7)
                x += w
            y += rh
            row += 1
    return draw


def scallops(x0, y0, x1, y1, fill, edge, r=0.2, row=0.3, seed=4, vary=0.0):
    """Fish-scale shingles, upper rows first so lower rows overlap them."""
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=fill)
        rnd = random.Random(seed)
        rows = []
        y = y0 + r * 0.6
        i = 0
        while y < y1 + r:
            rows.append((y, i))
            y += row
            i += 1
        for y, i in reversed(rows):
            x = x0 - (r if i % 2 else 0)
            while x < x1 + r:
                c = mix(fill, '#ffffff', rnd.uniform(-vary, vary)) if vary else fill
                # a tongue: flat top, round bottom
                d = 'M%s %s L%s %s L%s %s A%s %s 0 0 0 %s %s Z' % (
                    f(x - r), f(y + row + 0.02), f(x + r), f(y + row + 0.02), f(x + r), f(y),
                    f(r), f(r), f(x - r), f(y))
                p.path(d, fill=c, stroke=edge, sw=DETAIL)
                x += 2 * r
    return draw


def tile_rows(x0, y0, x1, y1, fill, edge, tw=0.34, th=0.3):
    """Round clay tiles: columns of half-rounds and a line every row."""
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=fill)
        y = y0
        i = 0
        while y < y1:
            x = x0 - (tw / 2 if i % 2 else 0)
            while x < x1:
                p.rect(x + 0.03, y + 0.02, x + tw - 0.03, y + th + 0.06, r=tw * 0.45,
                       fill=lighter(fill, 0.18), stroke=edge, sw=DETAIL * 0.8)
                x += tw
            y += th
            i += 1
    return draw


def seams(x0, y0, x1, y1, fill, edge, step=0.42):
    """Standing-seam metal: a highlight and a seam line per panel."""
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=fill)
        x = x0 + step / 2
        while x < x1:
            p.rect(x - step * 0.32, y0, x - step * 0.18, y1, fill=lighter(fill, 0.55))
            p.line([(x, y0), (x, y1)], stroke=edge, sw=DETAIL)
            x += step
    return draw


def thatch(x0, y0, x1, y1, fill, edge, seed=5):
    def draw(p):
        p.rect(x0, y0, x1, y1, fill=fill)
        rnd = random.Random(seed)
        row = 0.42
        y = y1
        i = 0
        while y > y0 - row:
            # wavy lower edge of each straw layer
            d = 'M%s %s' % (f(x0 - 0.5), f(y))
            x = x0 - 0.5
            while x < x1 + 0.5:
                d += ' Q%s %s %s %s' % (f(x + 0.3), f(y - 0.12), f(x + 0.6), f(y))
                x += 0.6
            d += ' L%s %s L%s %s Z' % (f(x1 + 0.5), f(y + row), f(x0 - 0.5), f(y + row))
            p.path(d, fill=mix(fill, '#ffffff', 0.12 if i % 2 else 0.0), stroke=edge, sw=DETAIL)
            for _ in range(int((x1 - x0) * 2.2)):
                sx = rnd.uniform(x0, x1)
                p.line([(sx, y + 0.06), (sx + rnd.uniform(-0.04, 0.04), y + row * 0.75)],
                       stroke=mix(fill, edge, 0.5), sw=DETAIL * 0.6)
            y -= row
            i += 1
    return draw


def drips(x0, x1, y, depth, fill, edge, step=0.36, seed=6, sw=DETAIL):
    """Icing along a horizontal line hanging down by about `depth`."""
    rnd = random.Random(seed)
    d = 'M%s %s' % (f(x0), f(y + 0.06))
    d += ' L%s %s' % (f(x0), f(y - depth * 0.4))
    x = x0
    while x < x1 - 1e-6:
        nx = min(x + step, x1)
        dd = depth * rnd.uniform(0.55, 1.25)
        mid = (x + nx) / 2
        d += ' C%s %s %s %s %s %s' % (f(x + 0.02), f(y - depth * 0.4), f(mid - step * 0.35), f(y - dd), f(mid), f(y - dd))
        d += ' C%s %s %s %s %s %s' % (f(mid + step * 0.35), f(y - dd), f(nx - 0.02), f(y - depth * 0.4), f(nx), f(y - depth * 0.4))
        x = nx
    d += ' L%s %s Z' % (f(x1), f(y + 0.06))

    def draw(p):
        p.path(d, fill=fill, stroke=edge, sw=sw)
    return draw


def sprinkles(x0, y0, x1, y1, colours, n, seed=7, r=0.06):
    def draw(p):
        rnd = random.Random(seed)
        for i in range(n):
            x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
            a = rnd.uniform(0, 180)
            p.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" transform="rotate(%s %s %s)"/>'
                  % (f(x - r * 1.6), f(y - r * 0.5), f(r * 3.2), f(r), f(r * 0.5), colours[i % len(colours)],
                     f(a), f(x), f(y)))
    return draw
