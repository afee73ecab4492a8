#!/usr/bin/env python3
"""Contact sheet and assembled houses, built only from the committed assets.

    python3 tools/art/contact_sheet.py

docs/art/contact-sheet.png  every part, grouped by folder and style, labelled
docs/art/houses/<Style>.png  a whole house per style, put together the way the
                             game does it: base at the base spawn point, wall
                             and roof pivots on the base's anchors, foundation
                             at the foundation spawn point, drawn by sorting
                             order, on the style's background.
"""

import json
import os
import struct
import subprocess
import sys
from html import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')
DOCS = os.path.join(ROOT, 'docs', 'art')
sys.path.insert(0, HERE)

STYLES = ['Bungalow', 'Cottage', 'Duplex', 'Townhouse', 'TwoStory', 'Barn', 'Gingerbread', 'Japanese', 'Patisserie']


def load(path):
    with open(path) as fh:
        return json.load(fh)


def png_size(path):
    with open(path, 'rb') as fh:
        head = fh.read(24)
    return struct.unpack('>II', head[16:24])


class SpriteInfo:
    def __init__(self, ref):
        self.ref = ref
        self.png = os.path.join(ASSETS, ref + '.png')
        side = load(os.path.join(ASSETS, ref + '.sprite.json'))
        self.ppu = side['pixelsPerUnit']
        self.pivot = side['pivot']
        self.px = png_size(self.png)

    @property
    def size(self):
        return self.px[0] / self.ppu, self.px[1] / self.ppu

    def world_rect(self, x, y):
        """(left, bottom, width, height) in world units with the pivot placed at (x, y)."""
        w, h = self.size
        return x - self.pivot[0] * w, y - self.pivot[1] * h, w, h


def image(href, x, y, w, h, extra=''):
    return '<image href="%s" x="%.4f" y="%.4f" width="%.4f" height="%.4f" preserveAspectRatio="none" %s/>' % (
        escape(href), x, y, w, h, extra)


def place(items, ref, x, y, order, scale=1.0):
    items.append((order, len(items), SpriteInfo(ref), x, y, scale))


def template_renderers(folder, name, x, y):
    """A template's json and its sprite renderers as (sprite, x, y, sorting order),
    each at its place (position plus every parent's offset)."""
    t = load(os.path.join(ASSETS, folder, name + '.template.json'))
    found = []

    def walk(n, ox, oy):
        px, py = n.get('position', [0, 0, 0])[:2]
        ox, oy = ox + px, oy + py
        for c in n.get('components', []):
            if c.get('$type') == 'SpriteRenderer':
                found.append((c['sprite'], ox, oy, c.get('sortingOrder', 0)))
        for ch in n.get('children', []):
            walk(ch, ox, oy)
    walk(t, x, y)
    return t, found


def template_parts(folder, name, x, y, items):
    """Flattens a template's sprite renderers into placements; the template's json back."""
    t, found = template_renderers(folder, name, x, y)
    for ref, px, py, order in found:
        place(items, ref, px, py, order)
    return t


def anchor(template, tag):
    for ch in template['children']:
        if ch.get('tag') == tag:
            return ch['position']
    raise KeyError(tag)


def catalogue(name):
    return load(os.path.join(ASSETS, 'Catalogues', name + '.json'))


def render_svg(svg, out, width=None):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    # librsvg only reads images below the SVG's own folder, so the source sits at the repo root
    src = os.path.join(ROOT, '.%s.svg' % os.path.basename(out))
    with open(src, 'w') as fh:
        fh.write(svg)
    cmd = ['rsvg-convert', '-f', 'png', '-o', out, src]
    if width:
        cmd[1:1] = ['-w', str(width)]
    subprocess.run(cmd, check=True)
    os.remove(src)
    subprocess.run(['convert', out, '-strip', '-define', 'png:compression-level=9', out], check=True)


# ---------------------------------------------------------------- houses

def house(style, out, view=(-11.5, -6.5, 11.5, 6.5), scale=60):
    from houses import STYLE_BY_NAME, wall_name, roof_name, foundation_name
    s = STYLE_BY_NAME[style]
    items = []
    base_spawn = catalogue('Base')['position']
    found_spawn = catalogue('Foundation')['position']
    bx, by = base_spawn[0], base_spawn[1]
    t = template_parts('Base', style + ' Base', bx, by, items)
    wa, ra = anchor(t, 'WallBase'), anchor(t, 'RoofBase')
    place(items, 'Walls/' + wall_name(s, s.walls[0]), bx + wa[0], by + wa[1], 0)
    place(items, 'Roof/' + roof_name(s, s.roofs[0]), bx + ra[0], by + ra[1], 2)
    place(items, 'Foundation/' + foundation_name(s, s.foundations[0]), found_spawn[0], found_spawn[1], 1)
    for kind, x, y in s.openings:
        name = s.door if kind == 'door' else s.window
        template_parts('Door' if kind == 'door' else 'Window', name, bx + wa[0] + x, by + wa[1] + y, items)
    template_parts('Background', s.background, 0, 0, items)
    for ref, x in (('Garden/Bush_Round', -5.2), ('Garden/Tree_Round', -8.0), ('Garden/Flowers_Tulips', 4.6),
                   ('Garden/Mailbox', 6.3), ('Garden/Flowers_Daisy', -3.9)):
        place(items, ref, x, -4.1 if 'Flowers' in ref else -3.9, 7)

    x0, y0, x1, y1 = view
    W, H = x1 - x0, y1 - y0
    body = []
    for order, _, sp, x, y, sc in sorted(items, key=lambda i: (i[0], i[1])):
        l, b, w, h = sp.world_rect(x, y)
        body.append(image(os.path.relpath(sp.png, ROOT), l, -(b + h), w, h))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">%s</svg>'
           % (W * scale, H * scale, x0, -y1, W, H, '\n'.join(body)))
    render_svg(svg, out)


def layout(out, scale=50):
    """Where picked parts appear with the side panel open: the TwoStory base, the widest wall, the tallest
    roof, a door, a window and a tree at their catalogue spawn points; anchors ringed; the panel shaded."""
    items = []
    spawn = {c: catalogue(c)['position'] for c in ('Base', 'Foundation', 'Walls', 'Roof', 'Door', 'Window', 'Garden')}
    bx, by = spawn['Base'][:2]
    t = template_parts('Base', 'TwoStory Base', bx, by, items)
    place(items, 'Foundation/TwoStory_Sidings_Brick', *spawn['Foundation'][:2], 1)
    place(items, 'Walls/Duplex_Plain_Zorvanta_20221003', *spawn['Walls'][:2], 0)
    place(items, 'Roof/Barn_Roof_Metal', *spawn['Roof'][:2], 2)
    template_parts('Door', 'Door_Rectangle_Plain_1', *spawn['Door'][:2], items)
    template_parts('Window', 'Window_Square_1', *spawn['Window'][:2], items)
    place(items, 'Garden/Tree_Round', *spawn['Garden'][:2], 7)
    template_parts('Background', 'Meadow', 0, 0, items)
    x0, y0, x1, y1 = -15.5, -6.5, 7.5, 6.5
    body = []
    for order, _, sp, x, y, sc in sorted(items, key=lambda i: (i[0], i[1])):
        l, b, w, h = sp.world_rect(x, y)
        body.append(image(os.path.relpath(sp.png, ROOT), l, -(b + h), w, h))
    body.append('<rect x="-15.5" y="-6.5" width="6" height="13" fill="#4a344f" opacity="0.35"/>')
    for tag in ('WallBase', 'RoofBase'):
        a = anchor(t, tag)
        body.append('<circle cx="%s" cy="%s" r="0.15" fill="none" stroke="#ff3b6b" stroke-width="0.06"/>'
                    % (bx + a[0], -(by + a[1])))
    for c in ('Walls', 'Roof', 'Door', 'Window', 'Garden'):
        x, y = spawn[c][:2]
        body.append('<circle cx="%s" cy="%s" r="0.12" fill="#ff3b6b"/>' % (x, -y))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">%s</svg>'
           % ((x1 - x0) * scale, (y1 - y0) * scale, x0, -y1, x1 - x0, y1 - y0, '\n'.join(body)))
    render_svg(svg, out)


# ---------------------------------------------------------------- contact sheet

CELL = 190
LABEL = 30
COLS = 12


def sheet(out):
    groups = []   # (title, [refs])
    for cat, folder in (('Base', 'Base'), ('Background', 'Background'), ('Door', 'Door'), ('Window', 'Window'),
                        ('Garden', 'Garden')):
        refs = [e['objectSprite'] for e in catalogue(cat)['categoryType']]
        groups.append((folder, refs))
    for cat in ('Walls', 'Roof', 'Foundation'):
        refs = [e['objectSprite'] for e in catalogue(cat)['categoryType']]
        for st in STYLES:
            mine = [r for r in refs if r.split('/', 1)[1].startswith(st)]
            groups.append(('%s - %s' % (cat, st), mine))
    ui = sorted(n[:-4] for n in os.listdir(os.path.join(ASSETS, 'UI')) if n.endswith('.png'))
    groups.append(('UI', ['UI/' + n for n in ui]))

    body = []
    y = 20
    pad = 12
    for title, refs in groups:
        body.append('<text x="20" y="%d" font-family="Comfortaa" font-weight="bold" font-size="30" fill="#4a344f">%s</text>'
                    % (y + 30, escape(title)))
        y += 48
        for i, ref in enumerate(refs):
            c, r = i % COLS, i // COLS
            cx, cy = 20 + c * (CELL + pad), y + r * (CELL + LABEL + pad)
            sp = SpriteInfo(ref)
            w, h = sp.px
            k = min((CELL - 16) / w, (CELL - 16) / h)
            body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="#ece6f4" stroke="#ddd3ea" stroke-width="2"/>'
                        % (cx, cy, CELL, CELL))
            body.append(image(os.path.relpath(sp.png, ROOT), cx + (CELL - w * k) / 2,
                              cy + (CELL - h * k) / 2, w * k, h * k))
            label = ref.split('/', 1)[1].replace('_Zorvanta_20221003', '')
            size = 13 if len(label) < 24 else 11
            body.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="%d" text-anchor="middle" fill="#4a344f">%s</text>'
                        % (cx + CELL / 2, cy + CELL + 20, size, escape(label)))
        rows = (len(refs) + COLS - 1) // COLS
        y += rows * (CELL + LABEL + pad) + 16
    width = 40 + COLS * (CELL + pad)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" height="100%%" fill="#f7f3fb"/>%s</svg>'
           % (width, y + 20, '\n'.join(body)))
    render_svg(svg, out)


def main(argv):
    what = argv or ['houses', 'sheet']
    if 'houses' in what:
        for st in STYLES:
            house(st, os.path.join(DOCS, 'houses', st + '.png'))
    if 'layout' in what or not argv:
        layout(os.path.join(DOCS, 'spawn-layout.png'))
    if 'sheet' in what:
        sheet(os.path.join(DOCS, 'contact-sheet.png'))


if __name__ == '__main__':
    main(sys.argv[1:])
