"""The app's icon: the logo's little house on a sunny tile, for the desktop menu,
the task switcher and the window.

    python3 tools/art/appicon.py

Writes the scalable icon and its renderings at the usual hicolor sizes into
desktop/icons/, and the window's icon into assets/UI/AppIcon.png.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draw import Picture, rounded_path, arch_points, darker, lighter  # noqa: E402
from output import ROOT, ASSETS  # noqa: E402

APP_ID = 'com.zorvanta.Zorvanta'
ICONS = os.path.join(ROOT, 'desktop', 'icons')
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
WINDOW_SIZE = 128
PLUM = '#6e5470'


def picture():
    """The icon on a 2 x 2 unit tile centred on the origin (y up)."""
    p = Picture()
    tile = rounded_path([(-0.94, -0.94), (0.94, -0.94), (0.94, 0.94), (-0.94, 0.94)], 0.36)
    sky = '#8fd3ff'
    p.path(tile, fill=sky)
    p.begin(clip=p.clip_path(tile))
    p.circle(0.56, 0.56, 0.2, fill='#ffd35c')
    p.path('M-1 -0.5 Q-0.3 -0.3 0.2 -0.42 Q0.7 -0.52 1 -0.4 L1 -1 L-1 -1 Z', fill='#8fd66b')
    p.path('M-1 -0.72 Q0 -0.56 1 -0.7 L1 -1 L-1 -1 Z', fill=darker('#8fd66b', 0.12))
    p.end()
    p.path(tile, stroke=darker(sky, 0.35), sw=0.06)
    # the house of the logo, large: yellow walls, red roof, blue door, round window
    hx, hy = -0.02, -0.12
    p.path(rounded_path([(hx - 0.5, hy - 0.5), (hx + 0.5, hy - 0.5), (hx + 0.5, hy + 0.2), (hx - 0.5, hy + 0.2)], 0.07),
           fill='#fff1a8', stroke=PLUM, sw=0.07)
    p.path(rounded_path([(hx - 0.7, hy + 0.14), (hx, hy + 0.76), (hx + 0.7, hy + 0.14)], 0.1), fill='#ff6b6b',
           stroke=PLUM, sw=0.07)
    p.path('M%s %s Q%s %s %s %s' % (hx - 0.36, hy + 0.3, hx - 0.2, hy + 0.5, hx - 0.06, hy + 0.6),
           stroke=lighter('#ff6b6b', 0.5), sw=0.06)
    p.path(rounded_path(arch_points(hx - 0.16, hy - 0.5, hx + 0.16, hy - 0.04, 8), 0.03), fill='#5b9cf0',
           stroke=PLUM, sw=0.05)
    p.circle(hx + 0.3, hy - 0.16, 0.11, fill='#bfe6ff', stroke=PLUM, sw=0.05)
    return p


def render(svg_path, png_path, size):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-f', 'png', '-o', png_path, svg_path],
                   check=True)
    subprocess.run(['convert', png_path, '-strip', '-define', 'png:compression-level=9', 'PNG32:' + png_path],
                   check=True)


def build():
    svg = picture().svg((-1, -1, 1, 1), 128)
    svg_path = os.path.join(ICONS, 'hicolor', 'scalable', 'apps', APP_ID + '.svg')
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    with open(svg_path, 'w') as fh:
        fh.write(svg)
    for size in SIZES:
        render(svg_path, os.path.join(ICONS, 'hicolor', '%dx%d' % (size, size), 'apps', APP_ID + '.png'), size)
    render(svg_path, os.path.join(ASSETS, 'UI', 'AppIcon.png'), WINDOW_SIZE)
    return []


if __name__ == '__main__':
    build()
    print('icons written')
