"""The game's font: DejaVu Sans, as Debian's fonts-dejavu-core package installs it, with its licence.

The file is copied unchanged, so the art folder holds every file the game reads at run time.
"""

import os
import shutil

SOURCE = "/usr/share/fonts/truetype/dejavu"
LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
FONTS = ["DejaVuSans.ttf"]


def build(folder):
    os.makedirs(folder, exist_ok=True)
    for name in FONTS:
        path = os.path.join(SOURCE, name)
        if not os.path.exists(path):
            raise SystemExit("missing %s: install the fonts-dejavu-core package" % path)
        shutil.copyfile(path, os.path.join(folder, name))
    if os.path.exists(LICENCE):
        shutil.copyfile(LICENCE, os.path.join(folder, "DejaVuSans.copyright.txt"))
