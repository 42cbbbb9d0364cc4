#!/usr/bin/env python3
"""Writes the winter set of the building graphics, art/buildings_winter/, from the summer set in
art/buildings/: the same buildings under snow. Every roof colour a building names becomes snow
with a blue-grey shade, the grass, crops and leaves of the drawings turn to snow and dark winter
green, and the grounds under the buildings are trodden snow. Run it again after changing the
summer set."""
import os
import re
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
SUMMER = os.path.join(HERE, "..", "..", "art", "buildings")
WINTER = os.path.join(HERE, "..", "..", "art", "buildings_winter")

# Roofs under snow: the light of the roof's top and its shade.
SNOW, SNOW_SHADE, SNOW_EDGE = "#f4f8fb", "#b9cad8", "#dfe8ef"
# Colours of the drawings themselves: grass, crops and leaves in winter.
COLOURS = {
    "#7cc04a": "#3f7a52", "#8fd06a": "#4d8a5e", "#3f7f22": "#24513a", "#1d5a1a": "#5a7d99",
    "#e8c84a": "#e9eef2", "#6cbf4a": "#3f7a52", "#2f7d22": "#24513a", "#9ee07a": "#ffffff",
    "#c7a577": "#dfe7ee", "#b9d86a": "#e6ecef", "#56b93a": "#3f7a52", "#2a7d12": "#24513a",
}
# The castle's hill, and nothing else, turns to snow.
HILL = {"#9ccd5e": "#f2f6f9", "#6aa83f": "#c3d3de"}


def winter_vars(match):
    name, _ = match.group(1), match.group(2)
    if name in ("roof",):
        return f"{name}={SNOW}"
    if name in ("roof2",):
        return f"{name}={SNOW_SHADE}"
    if name == "roofedge":
        return f"{name}={SNOW_EDGE}"
    return match.group(0)


def main():
    if os.path.isdir(WINTER):
        shutil.rmtree(WINTER)
    os.makedirs(WINTER)
    for name in sorted(os.listdir(SUMMER)):
        src = os.path.join(SUMMER, name)
        with open(src, encoding="utf-8") as f:
            text = f.read()
        if name.endswith(".svg"):
            for summer, winter in (COLOURS | HILL if name == "bld_chill.svg" else COLOURS).items():
                text = re.sub(summer, winter, text, flags=re.IGNORECASE)
            # A roof drawn with its own fallback colours takes snow too.
            text = re.sub(r"var\(--roof, *#[0-9a-fA-F]{6}\)", f"var(--roof, {SNOW})", text)
            text = re.sub(r"var\(--roof2, *#[0-9a-fA-F]{6}\)", f"var(--roof2, {SNOW_SHADE})", text)
        elif name.endswith(".xml"):
            text = re.sub(r"\b(roof2?|roofedge)=(#[0-9a-fA-F]{6})", winter_vars, text)
            text = text.replace("Written by tools/buildings/make-parts.py",
                                "Written by tools/village/make-winter.py from the summer set, itself written by "
                                "tools/buildings/make-parts.py")
        with open(os.path.join(WINTER, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
