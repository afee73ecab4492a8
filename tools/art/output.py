"""Writing sprites (SVG source, PNG, sidecar) and templates into the asset tree."""

import json
import os
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from draw import snap_bbox

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')
SVG_DIR = os.path.join(ROOT, 'tools', 'art', 'svg')


def r4(v):
    return round(v + 0.0, 4) + 0.0


class Sprite:
    """One picture: its drawing, bounds (world units, y up, pivot at 0,0) and collision outlines."""

    def __init__(self, folder, name, pic, bbox, ppu=200, shapes=None, symmetric=True, paint=True):
        self.folder, self.name, self.pic, self.ppu = folder, name, pic, ppu
        self.bbox = snap_bbox(bbox, ppu, symmetric)
        self.shapes = shapes
        # a picture with paintable surfaces gets a paint layer beside it (<Name>.paint.png)
        self.paint = paint and pic.has_paint

    @property
    def ref(self):
        return '%s/%s' % (self.folder, self.name)

    @property
    def pivot(self):
        x0, y0, x1, y1 = self.bbox
        return [r4(-x0 / (x1 - x0)), r4(-y0 / (y1 - y0))]

    def sidecar(self):
        d = {'pixelsPerUnit': self.ppu, 'pivot': self.pivot}
        if self.paint:
            d['paint'] = True
        if self.shapes:
            d['physicsShape'] = [[[r4(x), r4(y)] for x, y in path] for path in self.shapes]
        return d


NUMBERS = re.compile(r'\[\s*((?:-?[\d.eE+-]+,\s*)*-?[\d.eE+-]+)\s*\]')


def compact_points(data):
    """Indented json with every list of plain numbers (points, colours, positions) kept on one line."""
    txt = json.dumps(data, indent=2)
    return NUMBERS.sub(lambda m: '[' + ', '.join(v.strip() for v in m.group(1).split(',')) + ']', txt) + '\n'


def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as fh:
        fh.write(compact_points(data))


def render(sprite):
    svg_path = os.path.join(SVG_DIR, sprite.folder, sprite.name + '.svg')
    png_path = os.path.join(ASSETS, sprite.folder, sprite.name + '.png')
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    with open(svg_path, 'w') as fh:
        fh.write(sprite.pic.svg(sprite.bbox, sprite.ppu))
    subprocess.run(['rsvg-convert', '-f', 'png', '-o', png_path, svg_path], check=True)
    # flat art compresses well once re-encoded with the alpha kept; rows stored
    # unfiltered (ImageMagick's filter setting 1) pack smaller still and decode
    # three times as fast, which is most of the game's start-up
    subprocess.run(['convert', png_path, '-strip', '-define', 'png:compression-level=9',
                    '-define', 'png:compression-filter=1', 'PNG32:' + png_path], check=True)
    if sprite.paint:
        # derived mechanically from the picture's own source, so it is not kept
        paint_svg = os.path.join(tempfile.gettempdir(), 'zorvanta-art', sprite.folder, sprite.name + '.paint.svg')
        os.makedirs(os.path.dirname(paint_svg), exist_ok=True)
        paint_png = os.path.join(ASSETS, sprite.folder, sprite.name + '.paint.png')
        with open(paint_svg, 'w') as fh:
            fh.write(sprite.pic.paint_svg(sprite.bbox, sprite.ppu))
        subprocess.run(['rsvg-convert', '-f', 'png', '-o', paint_png, paint_svg], check=True)
        # grey with alpha: a quarter of the bytes of the picture
        subprocess.run(['convert', paint_png, '-strip', '-define', 'png:compression-level=9',
                        '-define', 'png:color-type=4', '-define', 'png:bit-depth=8', 'PNG:' + paint_png], check=True)
    with open(os.path.join(ASSETS, sprite.folder, sprite.name + '.sprite.json'), 'w') as fh:
        fh.write(compact_points(sprite.sidecar()))


def render_all(sprites):
    names = {}
    for s in sprites:
        key = (s.folder, s.name)
        if key in names:
            raise SystemExit('duplicate sprite %s/%s' % key)
        names[key] = s
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(render, sprites))


# ---------------------------------------------------------------- templates

def renderer(sprite_ref, order, color=(1, 1, 1, 1)):
    return {'$type': 'SpriteRenderer', 'sprite': sprite_ref, 'color': list(color), 'sortingOrder': order}


def node(name, components=(), children=(), tag=None, position=None, rotation=None, scale=None):
    d = {'name': name}
    if tag:
        d['tag'] = tag
    d['active'] = True
    d['position'] = [r4(v) for v in (position or (0, 0, 0))]
    d['rotation'] = rotation or 0
    d['scale'] = list(scale or (1, 1, 1))
    d['components'] = list(components)
    d['children'] = list(children)
    return d


def write_template(folder, name, tree):
    dump(os.path.join(ASSETS, folder, name + '.template.json'), tree)
