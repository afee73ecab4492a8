#!/usr/bin/env python3
"""Regenerates every Zorvanta picture, sidecar, template and catalogue.

    python3 tools/art/build.py            # everything
    python3 tools/art/build.py houses     # only some groups
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import appicon  # noqa: E402
import catalogues  # noqa: E402
import houses  # noqa: E402
import props  # noqa: E402
import ui  # noqa: E402
from output import render_all  # noqa: E402

FONT_SRC = '/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf'   # Debian: fonts-comfortaa
FONT_DOC = '/usr/share/doc/fonts-comfortaa'


def fonts():
    """The label font, copied from Debian's fonts-comfortaa with its licence beside it."""
    import gzip
    import shutil
    from output import ASSETS
    out = os.path.join(ASSETS, 'Fonts')
    os.makedirs(out, exist_ok=True)
    shutil.copyfile(FONT_SRC, os.path.join(out, 'Comfortaa-Bold.ttf'))
    with gzip.open(os.path.join(FONT_DOC, 'OFL.txt.gz'), 'rb') as src, \
            open(os.path.join(out, 'Comfortaa-OFL.txt'), 'wb') as dst:
        dst.write(src.read())
    shutil.copyfile(os.path.join(FONT_DOC, 'copyright'), os.path.join(out, 'Comfortaa-copyright.txt'))
    return []


GROUPS = {
    'houses': houses.build,
    'props': props.build,
    'ui': ui.build,
    'catalogues': catalogues.build,
    'fonts': fonts,
    'icon': appicon.build,
}


# folders this generator owns entirely (assets/Templates/ belongs to the game code)
OWNED = ['Base', 'Background', 'Foundation', 'Walls', 'Roof', 'Door', 'Window', 'Garden', 'UI', 'Catalogues']


def clean():
    """Removes what a previous run wrote, so renamed parts leave nothing behind."""
    import shutil
    from output import ASSETS, SVG_DIR
    for folder in OWNED:
        d = os.path.join(ASSETS, folder)
        if os.path.isdir(d):
            for n in os.listdir(d):
                if n.endswith(('.png', '.json')):
                    os.remove(os.path.join(d, n))
    shutil.rmtree(SVG_DIR, ignore_errors=True)


def main(argv):
    """No arguments: everything (pictures, tile pictures, catalogues, font, sounds, contact sheet). Else the
    named groups."""
    everything = not argv
    if everything:
        clean()
    wanted = argv or list(GROUPS)
    sprites = []
    for g in wanted:
        sprites += GROUPS[g]()
    render_all(sprites)
    print('rendered %d pictures' % len(sprites))
    if everything:
        import sounds
        import contact_sheet
        import thumbs
        thumbs.main([])
        sounds.effects()
        sounds.music()
        print('sounds and music written')
        contact_sheet.main([])
        print('contact sheet and house pictures written')


if __name__ == '__main__':
    main(sys.argv[1:])
