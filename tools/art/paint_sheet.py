#!/usr/bin/env python3
"""Every paintable part in every palette colour, painted the way the game paints it.

    python3 tools/art/paint_sheet.py [OUT_DIR]       # default: out/paint/ (not committed)

One sheet per category (`<OUT_DIR>/<Category>.png`): a row per part, a column per
swatch. White shows the picture as drawn; any other colour lays the part's paint
layer (`<Name>.paint.png`), multiplied by the colour, over the picture. A door or
window shows its template: the root and its "Colored" child take the colour, other
children keep theirs.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from contact_sheet import ASSETS, ROOT, SpriteInfo, catalogue, image, load, render_svg  # noqa: E402

CELL = 120
PAD = 8
LABEL_W = 260


def palette():
    return [c['colour'][:3] for c in catalogue('Palette')['objectColour']]


def has_paint(ref):
    return load(os.path.join(ASSETS, ref + '.sprite.json')).get('paint', False)


def layers(category, ref):
    """(sprite ref, x, y, order, takes colour) for one catalogue entry."""
    if category in ('Door', 'Window'):
        t = load(os.path.join(ASSETS, ref + '.template.json'))
        out = []

        def walk(n, ox, oy, root):
            px, py = n.get('position', [0, 0, 0])[:2]
            ox, oy = ox + px, oy + py
            for c in n.get('components', []):
                if c.get('$type') == 'SpriteRenderer':
                    out.append((c['sprite'], ox, oy, c.get('sortingOrder', 0),
                                root or n.get('tag') == 'Colored'))
            for ch in n.get('children', []):
                walk(ch, ox, oy, False)
        walk(t, 0, 0, True)
        return sorted(out, key=lambda l: l[3])
    return [(ref, 0, 0, 0, True)]


def cell(defs, body, parts, cx, cy, colour, index):
    rects = [SpriteInfo(r).world_rect(x, y) for r, x, y, _, _ in parts]
    x0 = min(r[0] for r in rects)
    y0 = min(r[1] for r in rects)
    x1 = max(r[0] + r[2] for r in rects)
    y1 = max(r[1] + r[3] for r in rects)
    k = (CELL - 2 * PAD) / max(x1 - x0, y1 - y0)
    ox = cx + PAD + ((CELL - 2 * PAD) - (x1 - x0) * k) / 2
    oy = cy + PAD + ((CELL - 2 * PAD) - (y1 - y0) * k) / 2
    white = colour == [1.0, 1.0, 1.0]
    for ref, x, y, _, tinted in parts:
        sp = SpriteInfo(ref)
        l, b, w, h = sp.world_rect(x, y)
        px, py, pw, ph = ox + (l - x0) * k, oy + (y1 - (b + h)) * k, w * k, h * k
        body.append(image(os.path.relpath(sp.png, ROOT), px, py, pw, ph))
        if tinted and not white and has_paint(ref):
            fid = 'tint%d' % index
            paint = os.path.join(ASSETS, ref + '.paint.png')
            body.append(image(os.path.relpath(paint, ROOT), px, py, pw, ph, 'filter="url(#%s)"' % fid))


def sheet(category, out):
    cols = palette()
    defs = []
    for i, (r, g, b) in enumerate(cols):
        defs.append('<filter id="tint%d" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                    'values="%g 0 0 0 0 0 %g 0 0 0 0 0 %g 0 0 0 0 0 1 0"/></filter>' % (i, r, g, b))
    body = []
    entries = [e['objectSprite'] for e in catalogue(category)['categoryType']]
    y = PAD
    for ref in entries:
        parts = layers(category, ref)
        if not any(t and has_paint(r) for r, _, _, _, t in parts):
            continue
        body.append('<text x="10" y="%d" font-family="DejaVu Sans" font-size="15" fill="#4a344f">%s</text>'
                    % (y + CELL / 2, ref.split('/', 1)[1].replace('_Zorvanta_20221003', '')))
        for i, colour in enumerate(cols):
            cx = LABEL_W + i * CELL
            body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="#f5f1fb"/>'
                        % (cx + 2, y + 2, CELL - 4, CELL - 4))
            cell(defs, body, parts, cx, y, colour, i)
        y += CELL
    width = LABEL_W + len(cols) * CELL + PAD
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><defs>%s</defs>'
           '<rect width="100%%" height="100%%" fill="#ffffff"/>%s</svg>'
           % (width, y + PAD, ''.join(defs), '\n'.join(body)))
    render_svg(svg, out)


def main(argv):
    out = argv[0] if argv else os.path.join(ROOT, 'out', 'paint')
    for category in ('Walls', 'Roof', 'Foundation', 'Door', 'Window', 'Garden'):
        sheet(category, os.path.join(out, category + '.png'))
        print('wrote', os.path.join(out, category + '.png'))


if __name__ == '__main__':
    main(sys.argv[1:])
