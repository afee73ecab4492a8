#!/usr/bin/env python3
"""Tile pictures: a small `<Name>.thumb.png` beside every catalogue picture.

    python3 tools/art/thumbs.py

The build panels show these instead of the full pictures, so they are drawn to
read on a tile of about 15 mm, at most THUMB pixels on a side:

* bases: the finished house of the style, put together on the base's own anchors
  (wall, roof, door and windows, the foundation under the slab), not the blueprint
  a base is in the game before it is dressed;
* walls: the whole wall on its slab under the style's faded roof, so it reads as the
  walls of a house (a close-up of one corner read as a piece cut off);
* foundations: their left corner close up, under a faded slab and wall, so the
  tile says "the part under the house";
* roofs: the whole roof over the faded top of its wall;
* backgrounds: the middle of the scene, where the house stands;
* doors, windows and garden pieces: the picture itself.

Built only from the committed pictures, templates and catalogues.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from contact_sheet import (ASSETS, ROOT, SpriteInfo, catalogue, image, render_svg,  # noqa: E402
                           template_renderers)
from houses import (STYLE_BY_NAME, SLAB_MARGIN, FOUNDATION_DEPTH, wall_name,  # noqa: E402
                    roof_name, foundation_name)

THUMB = 224          # the longest side in pixels
FADED = 0.38         # opacity of the context drawn around the part a tile offers
CORNER = 0.16        # corner radius of a close-up, as a share of its side


class Scene:
    """Pictures placed in world units (y up), drawn in order of (sorting order, placing order)."""

    def __init__(self):
        self.items = []

    def sprite(self, ref, x, y, order, opacity=1.0):
        self.items.append((order, len(self.items), SpriteInfo(ref), x, y, opacity))

    def template(self, folder, name, x, y, opacity=1.0):
        """Every sprite renderer of a template, at its place; the template's json back."""
        t, found = template_renderers(folder, name, x, y)
        for ref, px, py, order in found:
            self.sprite(ref, px, py, order, opacity)
        return t

    def bounds(self, pad=0.0):
        rects = [sp.world_rect(x, y) for _, _, sp, x, y, _ in self.items]
        x0 = min(r[0] for r in rects) - pad
        y0 = min(r[1] for r in rects) - pad
        x1 = max(r[0] + r[2] for r in rects) + pad
        y1 = max(r[1] + r[3] for r in rects) + pad
        return x0, y0, x1, y1

    def render(self, out, view, rounded=False):
        x0, y0, x1, y1 = view
        w, h = x1 - x0, y1 - y0
        k = THUMB / max(w, h)
        body = []
        for _, _, sp, x, y, op in sorted(self.items, key=lambda i: (i[0], i[1])):
            l, b, iw, ih = sp.world_rect(x, y)
            extra = 'opacity="%.2f"' % op if op < 1 else ''
            body.append(image(os.path.relpath(sp.png, ROOT), l, -(b + ih), iw, ih, extra))
        content = '\n'.join(body)
        defs = ''
        if rounded:
            r = CORNER * min(w, h)
            defs = ('<defs><clipPath id="tile"><rect x="%.4f" y="%.4f" width="%.4f" height="%.4f" rx="%.4f"/>'
                    '</clipPath></defs>' % (x0, -y1, w, h, r))
            content = '<g clip-path="url(#tile)">%s</g>' % content
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%.4f %.4f %.4f %.4f">%s%s</svg>'
               % (round(w * k), round(h * k), x0, -y1, w, h, defs, content))
        render_svg(svg, out)


def thumb_path(ref):
    return os.path.join(ASSETS, ref + '.thumb.png')


def anchor(t, tag):
    for ch in t['children']:
        if ch.get('tag') == tag:
            return ch['position'][:2]
    raise KeyError(tag)


def dressed_house(scene, style, opacity=1.0, parts=('wall', 'roof', 'openings', 'foundation')):
    """The style's house on its base at the origin: the base, its first wall and roof on the anchors,
    its door and windows where the wall has room for them, its first foundation under the slab."""
    s = STYLE_BY_NAME[style]
    t = scene.template('Base', style + ' Base', 0, 0, opacity)
    (wx, wy), (rx, ry) = anchor(t, 'WallBase'), anchor(t, 'RoofBase')
    if 'wall' in parts:
        scene.sprite('Walls/' + wall_name(s, s.walls[0]), wx, wy, 0, opacity)
    if 'roof' in parts:
        scene.sprite('Roof/' + roof_name(s, s.roofs[0]), rx, ry, 2, opacity)
    if 'foundation' in parts:
        scene.sprite('Foundation/' + foundation_name(s, s.foundations[0]), 0, 0, 1, opacity)
    if 'openings' in parts:
        for kind, x, y in s.openings:
            folder = 'Door' if kind == 'door' else 'Window'
            scene.template(folder, s.door if kind == 'door' else s.window, wx + x, wy + y, opacity)
    return s


def square(x0, y0, side):
    return x0, y0, x0 + side, y0 + side


def base_thumb(ref):
    style = ref.split('/', 1)[1][:-len(' Base')]
    sc = Scene()
    dressed_house(sc, style)
    sc.render(thumb_path(ref), sc.bounds(0.1))


def style_of(name):
    return STYLE_BY_NAME[name.split('_', 1)[0]]


def wall_thumb(ref):
    s = style_of(ref.split('/', 1)[1])
    sc = Scene()
    t = sc.template('Base', s.name + ' Base', 0, 0)
    rx, ry = anchor(t, 'RoofBase')
    sc.sprite(ref, 0, 0.4, 0)
    # the whole wall on its slab under a faded roof: the walls of a house (a close-up of
    # one corner read as a piece cut off)
    sc.sprite('Roof/' + roof_name(s, s.roofs[0]), rx, ry, 2, FADED)
    # the tile stays nearly square: room above and below a wide house, beside a tall one
    x0, y0, x1, y1 = sc.bounds(0.1)
    tall = max(0.0, 0.8 * (x1 - x0) - (y1 - y0)) / 2
    wide = max(0.0, 0.8 * (y1 - y0) - (x1 - x0)) / 2
    sc.render(thumb_path(ref), (x0 - wide, y0 - tall, x1 + wide, y1 + tall))


def foundation_thumb(ref):
    s = style_of(ref.split('/', 1)[1])
    sc = Scene()
    sc.template('Base', s.name + ' Base', 0, 0, FADED)
    sc.sprite('Walls/' + wall_name(s, s.walls[0]), 0, 0.4, 0, FADED)
    sc.sprite(ref, 0, 0, 1)
    side = 2.3
    sc.render(thumb_path(ref), square(-s.slab_w / 2 - 0.1, -FOUNDATION_DEPTH - 0.12, side), rounded=True)


def roof_thumb(ref):
    s = style_of(ref.split('/', 1)[1])
    sc = Scene()
    t = sc.template('Base', s.name + ' Base', 0, 0, FADED)
    rx, ry = anchor(t, 'RoofBase')
    sc.sprite('Walls/' + wall_name(s, s.walls[0]), 0, 0.4, 0, FADED)
    sc.sprite(ref, rx, ry, 2)
    roof = SpriteInfo(ref).world_rect(rx, ry)
    x0, x1 = roof[0] - 0.1, roof[0] + roof[2] + 0.1
    top = roof[1] + roof[3] + 0.05
    # a little of the wall under the eaves, so the tile is not a sliver
    bottom = min(ry - 0.3, top - (x1 - x0) * 0.62)
    sc.render(thumb_path(ref), (x0, max(bottom, 0.2), x1, top))


def background_thumb(ref):
    sc = Scene()
    sc.template('Background', ref.split('/', 1)[1], 0, 0)
    sc.render(thumb_path(ref), (-9.3, -7.0, 9.3, 7.0), rounded=True)


def picture_thumb(ref):
    sc = Scene()
    sc.sprite(ref, 0, 0, 0)
    sc.render(thumb_path(ref), sc.bounds(0.04))


KINDS = {
    'Base': base_thumb, 'Walls': wall_thumb, 'Foundation': foundation_thumb, 'Roof': roof_thumb,
    'Background': background_thumb, 'Door': picture_thumb, 'Window': picture_thumb, 'Garden': picture_thumb,
}


def refs():
    """Every picture a catalogue offers, once."""
    out = []
    for cat in ('Base', 'Background', 'Foundation', 'Walls', 'Roof', 'Door', 'Window', 'Garden'):
        for e in catalogue(cat)['categoryType']:
            if e['objectSprite'] not in out:
                out.append(e['objectSprite'])
    return out


def main(argv):
    from concurrent.futures import ThreadPoolExecutor
    todo = [r for r in refs() if not argv or r.split('/', 1)[0] in argv]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(lambda r: KINDS[r.split('/', 1)[0]](r), todo))
    print('wrote %d tile pictures' % len(todo))


if __name__ == '__main__':
    main(sys.argv[1:])
