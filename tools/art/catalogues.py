"""Catalogues (what each build panel offers, and where a picked part appears) and the colour palette."""

import os

from output import ASSETS, dump
from houses import STYLES, wall_name, roof_name, foundation_name
from props import DOORS, WINDOWS, GARDEN, BACKGROUNDS

# Where a picked part appears, in world units. The base and the foundation share
# the point on the ground line under the camera; walls and roofs appear to the
# left of the house, doors, windows and garden pieces to its right. All of them
# are visible with the side panel open and far enough from every anchor that
# nothing snaps until the child drags it.
SPAWN = {
    'Base': [0, -3, 0],
    'Foundation': [0, -3, 0],
    'Background': [0, 0, 0],
    'Walls': [-6, -2.6, 0],
    'Roof': [-6, 2.5, 0],
    'Door': [5.5, -1.6, 0],
    'Window': [5.5, 1.6, 0],
    'Garden': [5.5, -4.3, 0],
}

BUTTON = {
    'Base': 'Templates/BaseButton', 'Background': 'Templates/BackgroundButton',
    'Foundation': 'Templates/FoundationButton', 'Walls': 'Templates/WallButton', 'Roof': 'Templates/RoofButton',
    'Door': 'Templates/DoorButton', 'Window': 'Templates/WindowButton', 'Garden': 'Templates/GardenButton',
}

# sprite categories spawn the generic sprite part; template categories spawn their own templates
SPRITE_PART = 'Templates/SpritePart'

PALETTE = [
    (1.0, 1.0, 1.0),          # white: leaves a part as it was drawn
    (1.0, 0.42, 0.42),        # strawberry
    (1.0, 0.62, 0.33),        # tangerine
    (1.0, 0.83, 0.30),        # sunshine
    (0.99, 0.93, 0.55),       # lemon
    (0.62, 0.88, 0.40),       # apple green
    (0.40, 0.80, 0.55),       # leaf
    (0.45, 0.86, 0.82),       # mint
    (0.42, 0.78, 1.0),        # sky
    (0.45, 0.58, 1.0),        # blueberry
    (0.66, 0.55, 0.98),       # lavender
    (0.80, 0.50, 0.92),       # grape
    (1.0, 0.60, 0.82),        # bubblegum
    (1.0, 0.78, 0.86),        # candy floss
    (0.86, 0.64, 0.45),       # cookie
    (0.70, 0.52, 0.42),       # cocoa
    (0.78, 0.80, 0.88),       # pebble
    (0.55, 0.58, 0.70),       # rain cloud
]


def entry(style_type, ref):
    return {'type': style_type, 'objectSprite': ref}


def write(name, category, entries, sprite_object):
    dump(os.path.join(ASSETS, 'Catalogues', name + '.json'), {
        'spriteObject': sprite_object,
        'spriteCategoryButton': BUTTON[category],
        'currentPick': 'Templates/Picker',
        'position': SPAWN[category],
        'categoryType': entries,
    })


def build():
    bases = [entry(s.type, 'Base/%s Base' % s.name) for s in STYLES]
    write('Base', 'Base', bases, None)
    write('BaseTutorial', 'Base', bases[:1], None)
    write('Background', 'Background', [entry('Default', 'Background/' + n) for n, _ in BACKGROUNDS], None)
    write('Foundation', 'Foundation',
          [entry(s.type, 'Foundation/' + foundation_name(s, m)) for s in STYLES for m in s.foundations], SPRITE_PART)
    write('Walls', 'Walls', [entry(s.type, 'Walls/' + wall_name(s, m)) for s in STYLES for m in s.walls],
          SPRITE_PART)
    write('Roof', 'Roof', [entry(s.type, 'Roof/' + roof_name(s, m)) for s in STYLES for m in s.roofs], SPRITE_PART)
    write('Door', 'Door', [entry(t, 'Door/' + n) for n, t, _, _ in DOORS], None)
    write('Window', 'Window', [entry(t, 'Window/' + n) for n, t, _, _ in WINDOWS], None)
    write('Garden', 'Garden', [entry('Default', 'Garden/' + n) for n, _ in GARDEN], SPRITE_PART)
    dump(os.path.join(ASSETS, 'Catalogues', 'Palette.json'), {
        'colorButton': 'Templates/SwatchButton',
        'currentPick': 'Templates/SwatchPicker',
        'objectColour': [{'colour': [round(r, 3), round(g, 3), round(b, 3), 1.0]} for r, g, b in PALETTE],
    })
    return []
