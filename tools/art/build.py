"""Makes every model, icon and sound of the game's starting content.

  build.py OUT      writes OUT/models/*.glb, OUT/icons/*.png, OUT/sounds/*.wav, OUT/fonts/*.ttf, OUT/ui_skin/*.png,
                    OUT/sprites/*.png and OUT/gacha/*.png

Output is deterministic: the same scripts give the same bytes on every run.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fonts  # noqa: E402
import fp_hands  # noqa: E402
import gacha_art  # noqa: E402
import ground  # noqa: E402
import headwear  # noqa: E402
import houses  # noqa: E402
import humanoid  # noqa: E402
import icons  # noqa: E402
import nature  # noqa: E402
import pets  # noqa: E402
import props  # noqa: E402
import sounds  # noqa: E402
import sprites_2d  # noqa: E402
import survivor_clips  # noqa: E402
import ui_skin  # noqa: E402
import weapons  # noqa: E402
import zombie_clips  # noqa: E402


def build_models(out):
    folder = os.path.join(out, "models")
    os.makedirs(folder, exist_ok=True)
    humanoid.write(os.path.join(folder, "survivor.glb"), "survivor", survivor_clips.CLIPS, "Survivor")
    humanoid.write(os.path.join(folder, "zombie.glb"), "zombie", zombie_clips.CLIPS, "Zombie")
    fp_hands.write(os.path.join(folder, "fp_hands.glb"))
    for module in (weapons, props, nature, houses, ground, headwear, pets):
        module.build(folder)


def main(argv):
    if len(argv) != 2:
        print("usage: build.py OUT", file=sys.stderr)
        return 2
    out = argv[1]
    build_models(out)
    icons.build(os.path.join(out, "models"), os.path.join(out, "icons"))
    sounds.build(os.path.join(out, "sounds"))
    fonts.build(os.path.join(out, "fonts"))
    ui_skin.build(os.path.join(out, "ui_skin"))
    sprites_2d.build(os.path.join(out, "sprites"))
    gacha_art.build(os.path.join(out, "gacha"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
