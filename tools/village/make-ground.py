#!/usr/bin/env python3
"""Draws the village's ground, 2048 x 1024 map units, for both seasons: grass with lighter and
darker patches, the plaza around the start building, the dirt roads to every building, the river
along the east with its bridge, a pond, crop fields and hills in the west and woods all around
the edges. The places come from the village's item table (the anchor cells below), so that the
roads end in front of the buildings. Writes art/villagemap/vmap_ground_summer.svg and
art/villagemap/vmap_ground_winter.svg; run it again after moving a building. A see-through part
paints only its fill or only its stroke and says so with fill-opacity or stroke-opacity: with a
whole-element opacity the renderer would draw each such part on a picture of the ground's size."""
import math
import os
import random

W, H = 2048, 1024
CELL_W, CELL_H = 50, 25
INK = "#33200f"

# Anchor cells of the buildings the roads lead to (column, row).
BUILDINGS = {
    "CASTLE": (21, 48), "SELHALF": (26, 40), "SELANSW": (24, 52), "FORTRESS": (28, 44),
    "SUBJECT": (25, 49), "AIRBORNE": (19, 35), "TIPRANG": (22, 33), "TIPAVER": (20, 29),
    "POSTOFFICE": (21, 58), "BANK": (22, 55), "ATHENEUM": (14, 44), "CLAN": (25, 28),
    "RANKLIST": (18, 49), "LOBBY": (13, 34), "SERIES1": (30, 23), "SERIES2": (28, 36),
    "FACEBOOKFP": (13, 64), "CAMP": (25, 59),
}
START = (16, 39)

SUMMER = {
    "grass_top": "#a5d266", "grass_bottom": "#6fab41", "patch_light": "#fff", "patch_dark": "#1d5a1a",
    "tuft": "#4d8a30", "road": "#ecd9a6", "road_edge": "#c8a86a", "plaza": "#f1e2b8",
    "water_top": "#5cb3c6", "water_bottom": "#2b7594", "bank": "#d9c48a", "foam": "#d8f1f6",
    "leaf_top": "#6cbf4a", "leaf_bottom": "#2f7d22", "leaf_light": "#9ee07a", "trunk": "#7a4a22",
    "pine_top": "#4a9a48", "pine_bottom": "#1f5e2a", "field_a": "#f0cf5a", "field_b": "#dcae35",
    "field_c": "#b9d86a", "furrow": "#b98d2a", "hill_top": "#8cc45a", "hill_bottom": "#568f34",
    "rock_top": "#c9c2b4", "rock_bottom": "#8c8474", "snowcap": "#c9c2b4", "flower": "#f4f0e0",
    "plank_top": "#a8703a", "plank_bottom": "#6e4420",
}
WINTER = dict(SUMMER)
WINTER.update({
    "grass_top": "#f6fafc", "grass_bottom": "#d3e1ea", "patch_light": "#ffffff", "patch_dark": "#5a7d99",
    "tuft": "#9fb4c4", "road": "#e6dccb", "road_edge": "#b9ab93", "plaza": "#eee6d8",
    "water_top": "#cfe9f2", "water_bottom": "#8fc3d8", "bank": "#e3e6e6", "foam": "#ffffff",
    "leaf_top": "#4f9a5a", "leaf_bottom": "#23603a", "leaf_light": "#ffffff", "pine_top": "#3f8253",
    "pine_bottom": "#1b4c33", "field_a": "#eef2f4", "field_b": "#d5dde3", "field_c": "#e6ecef",
    "furrow": "#b8c4cc", "hill_top": "#f2f6f9", "hill_bottom": "#c3d3de", "snowcap": "#ffffff",
    "flower": "#ffffff",
})


def cell(j, i):
    x = CELL_W / 2 + CELL_W * j if i % 2 == 0 else CELL_W + CELL_W * j
    return x, CELL_H + CELL_H / 2 * i


def grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def tree(x, y, s, p, pine=False, winter=False):
    out = [f'<ellipse cx="{x:.1f}" cy="{y + 2:.1f}" rx="{20 * s:.1f}" ry="{7 * s:.1f}" fill="{p["patch_dark"]}" fill-opacity="0.22"/>']
    out.append(f'<rect x="{x - 4 * s:.1f}" y="{y - 18 * s:.1f}" width="{8 * s:.1f}" height="{19 * s:.1f}" rx="2" '
               f'fill="{p["trunk"]}" stroke="{INK}" stroke-width="2"/>')
    if pine:
        pts = []
        for k, (w, top) in enumerate([(24, 30), (19, 48), (13, 64)]):
            base = y - (14 + 16 * k) * s
            out.append(f'<path d="M{x - w * s:.1f} {base:.1f} L{x:.1f} {y - top * s - 8 * s:.1f} L{x + w * s:.1f} {base:.1f} Z" '
                       f'fill="url(#pine)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
            if winter:
                out.append(f'<path d="M{x - w * s * 0.45:.1f} {y - top * s + 2 * s:.1f} L{x:.1f} {y - top * s - 8 * s:.1f} '
                           f'L{x + w * s * 0.45:.1f} {y - top * s + 2 * s:.1f} Q{x:.1f} {y - top * s + 6 * s:.1f} '
                           f'{x - w * s * 0.45:.1f} {y - top * s + 2 * s:.1f} Z" fill="#ffffff"/>')
        del pts
        return "".join(out)
    r = 22 * s
    cy = y - 34 * s
    out.append(f'<circle cx="{x:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#leaf)" stroke="{INK}" stroke-width="2"/>')
    out.append(f'<path d="M{x - r * 0.55:.1f} {cy - r * 0.2:.1f} Q{x - r * 0.45:.1f} {cy - r * 0.7:.1f} '
               f'{x + r * 0.05:.1f} {cy - r * 0.72:.1f}" stroke="{p["leaf_light"]}" stroke-width="{4 * s:.1f}" '
               f'fill="none" stroke-linecap="round" stroke-opacity="0.8"/>')
    out.append(f'<path d="M{x + r * 0.1:.1f} {cy + r * 0.85:.1f} Q{x + r * 0.75:.1f} {cy + r * 0.6:.1f} '
               f'{x + r * 0.88:.1f} {cy + r * 0.05:.1f}" stroke="{p["leaf_bottom"]}" stroke-width="{3 * s:.1f}" '
               f'fill="none" stroke-linecap="round" stroke-opacity="0.7"/>')
    if winter:
        out.append(f'<path d="M{x - r * 0.8:.1f} {cy - r * 0.45:.1f} Q{x:.1f} {cy - r * 1.25:.1f} {x + r * 0.8:.1f} '
                   f'{cy - r * 0.45:.1f} Q{x:.1f} {cy - r * 0.7:.1f} {x - r * 0.8:.1f} {cy - r * 0.45:.1f} Z" fill="#ffffff"/>')
    return "".join(out)


def field(x, y, w, h, fill, p):
    """A crop field seen from the village's angle: a diamond with furrows."""
    pts = f"{x:.1f},{y - h:.1f} {x + w:.1f},{y:.1f} {x:.1f},{y + h:.1f} {x - w:.1f},{y:.1f}"
    out = [f'<polygon points="{pts}" fill="{fill}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>']
    for k in range(1, 6):
        t = k / 6
        ax, ay = x - w + w * t, y - h * t
        bx, by = x + w * t, y + h - h * t
        out.append(f'<line x1="{ax:.1f}" y1="{ay:.1f}" x2="{bx:.1f}" y2="{by:.1f}" stroke="{p["furrow"]}" stroke-width="2"/>')
    return "".join(out)


def hill(x, y, w, h, p, rock=False):
    fill = "url(#rock)" if rock else "url(#hill)"
    out = [f'<ellipse cx="{x:.1f}" cy="{y + 4:.1f}" rx="{w * 1.05:.1f}" ry="{h * 0.25:.1f}" fill="{p["patch_dark"]}" fill-opacity="0.18"/>',
           f'<path d="M{x - w:.1f} {y:.1f} Q{x - w * 0.55:.1f} {y - h * 1.1:.1f} {x:.1f} {y - h:.1f} '
           f'Q{x + w * 0.6:.1f} {y - h * 0.95:.1f} {x + w:.1f} {y:.1f} Z" fill="{fill}" stroke="{INK}" stroke-width="2" '
           f'stroke-linejoin="round"/>']
    if rock:
        out.append(f'<path d="M{x - w * 0.35:.1f} {y - h * 0.82:.1f} Q{x:.1f} {y - h * 1.08:.1f} {x + w * 0.3:.1f} '
                   f'{y - h * 0.86:.1f} Q{x:.1f} {y - h * 0.7:.1f} {x - w * 0.35:.1f} {y - h * 0.82:.1f} Z" fill="{p["snowcap"]}"/>')
    out.append(f'<path d="M{x - w * 0.7:.1f} {y - h * 0.45:.1f} Q{x - w * 0.45:.1f} {y - h * 0.95:.1f} {x - w * 0.05:.1f} '
               f'{y - h * 0.95:.1f}" stroke="#ffffff" stroke-width="4" fill="none" stroke-linecap="round" stroke-opacity="0.35"/>')
    return "".join(out)


def road(x0, y0, x1, y1, bend):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1
    cx, cy = mx - dy / length * bend, my + dx / length * bend
    return f"M{x0:.1f} {y0:.1f} Q{cx:.1f} {cy:.1f} {x1:.1f} {y1:.1f}"


def river_path():
    pts = [(1905, 0), (1850, 120), (1905, 260), (1830, 420), (1880, 560), (1800, 720), (1865, 880), (1815, 1024)]
    d = f"M{pts[0][0]} {pts[0][1]}"
    for (ax, ay), (bx, by) in zip(pts[:-1], pts[1:]):
        d += f" Q{ax + (bx - ax) * 0.1 + (40 if ay % 2 else -40):.1f} {(ay + by) / 2:.1f} {bx} {by}"
    return d


def ground(p, winter):
    rnd = random.Random(8)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" height="{H}"><defs>',
           grad("grass", p["grass_top"], p["grass_bottom"]), grad("water", p["water_top"], p["water_bottom"]),
           grad("leaf", p["leaf_top"], p["leaf_bottom"]), grad("pine", p["pine_top"], p["pine_bottom"]),
           grad("hill", p["hill_top"], p["hill_bottom"]), grad("rock", p["rock_top"], p["rock_bottom"]),
           grad("plank", p["plank_top"], p["plank_bottom"]), "</defs>",
           f'<rect width="{W}" height="{H}" fill="url(#grass)"/>']
    # Patches of lighter and darker grass.
    for _ in range(140):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        colour = p["patch_light"] if rnd.random() < 0.45 else p["patch_dark"]
        out.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rnd.uniform(40, 120):.0f}" ry="{rnd.uniform(14, 40):.0f}" '
                   f'fill="{colour}" fill-opacity="0.07"/>')
    # Fields and hills in the west, beyond the farms.
    for k, (x, y) in enumerate([(120, 360), (215, 470), (95, 560), (240, 640), (150, 740)]):
        out.append(field(x, y, 95, 48, (p["field_a"], p["field_b"], p["field_c"])[k % 3], p))
    for x, y, w, h, rock in [(140, 190, 150, 110, True), (330, 160, 120, 80, False), (60, 260, 90, 70, False),
                             (1010, 95, 110, 60, False), (1470, 120, 140, 90, True), (1650, 150, 100, 60, False)]:
        out.append(hill(x, y, w, h, p, rock))
    # The pond in the south-west, with its bank.
    out.append(f'<ellipse cx="330" cy="905" rx="150" ry="62" fill="{p["bank"]}" stroke="{INK}" stroke-width="2"/>')
    out.append('<ellipse cx="330" cy="905" rx="134" ry="52" fill="url(#water)"/>')
    out.append(f'<path d="M240 890 Q300 870 360 880" stroke="{p["foam"]}" stroke-width="4" fill="none" stroke-linecap="round" stroke-opacity="0.7"/>')
    # The river along the east, with its banks and a few ripples.
    river = river_path()
    out.append(f'<path d="{river}" stroke="{INK}" stroke-width="92" fill="none" stroke-linecap="butt"/>')
    out.append(f'<path d="{river}" stroke="{p["bank"]}" stroke-width="88" fill="none" stroke-linecap="butt"/>')
    out.append(f'<path d="{river}" stroke="url(#water)" stroke-width="66" fill="none" stroke-linecap="butt"/>')
    out.append(f'<path d="{river}" stroke="{p["foam"]}" stroke-width="3" fill="none" stroke-dasharray="18 70" stroke-opacity="0.8"/>')
    # Roads: from the plaza to every building, and one over the bridge to the east.
    hub = cell(*START)
    hub = (hub[0], hub[1] + 10)
    # A branching network: each building joins the nearest place already on a road.
    paths = []
    joined = [hub]
    todo = {name: cell(j, i) for name, (j, i) in BUILDINGS.items()}
    while todo:
        name, (x, y), (px, py) = min(((n, c, j) for n, c in todo.items() for j in joined),
                                     key=lambda t: math.hypot(t[1][0] - t[2][0], (t[1][1] - t[2][1]) * 1.6))
        bend = 25 if len(joined) % 2 else -25
        paths.append(road(px, py, x, y + 8, bend))
        joined.append((x, y + 8))
        del todo[name]
    paths.append(road(1425, 575, 1860, 600, 30))
    for d in paths:
        out.append(f'<path d="{d}" stroke="{p["road_edge"]}" stroke-width="40" fill="none" stroke-linecap="round"/>')
    for d in paths:
        out.append(f'<path d="{d}" stroke="{p["road"]}" stroke-width="32" fill="none" stroke-linecap="round"/>')
    out.append(f'<ellipse cx="{hub[0]:.0f}" cy="{hub[1]:.0f}" rx="150" ry="72" fill="{p["road_edge"]}"/>')
    out.append(f'<ellipse cx="{hub[0]:.0f}" cy="{hub[1]:.0f}" rx="144" ry="67" fill="{p["plaza"]}"/>')
    out.append(f'<ellipse cx="{hub[0] - 30:.0f}" cy="{hub[1] - 22:.0f}" rx="80" ry="22" fill="#ffffff" fill-opacity="0.25"/>')
    # The bridge.
    out.append('<g transform="translate(1852 598) rotate(-8)">'
               f'<rect x="-62" y="-22" width="124" height="44" rx="4" fill="url(#plank)" stroke="{INK}" stroke-width="2.2"/>'
               + "".join(f'<line x1="{-50 + 14 * k}" y1="-22" x2="{-50 + 14 * k}" y2="22" stroke="{INK}" stroke-width="1.4" stroke-opacity="0.5"/>'
                         for k in range(8))
               + f'<rect x="-64" y="-28" width="128" height="7" rx="3" fill="url(#plank)" stroke="{INK}" stroke-width="2"/>'
               f'<rect x="-64" y="21" width="128" height="7" rx="3" fill="url(#plank)" stroke="{INK}" stroke-width="2"/></g>')
    # Tufts of grass and flowers.
    for _ in range(260):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        out.append(f'<path d="M{x:.0f} {y:.0f}l-3 -7m5 7v-9m3 9l3 -7" stroke="{p["tuft"]}" stroke-width="1.6" fill="none" stroke-linecap="round"/>')
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="3" fill="{p["flower"]}" fill-opacity="0.9"/>')
    # Woods around the edges, drawn from the back to the front.
    trees = []
    for _ in range(70):
        trees.append((rnd.uniform(25, W - 260), rnd.uniform(72, 150)))
    for _ in range(40):
        trees.append((rnd.uniform(25, 330), rnd.uniform(150, 1000)))
    for _ in range(40):
        trees.append((rnd.uniform(380, 1700), rnd.uniform(960, 1020)))
    for _ in range(30):
        trees.append((rnd.uniform(1950, 2022), rnd.uniform(72, 1010)))
    for _ in range(18):
        trees.append((rnd.uniform(1700, 1790), rnd.uniform(180, 1000)))
    for x, y in sorted(trees, key=lambda t: t[1]):
        if math.hypot((x - 330) / 170, (y - 905) / 80) < 1:
            continue
        if any(abs(x - fx) / 100 + abs(y - fy) / 52 < 1.1 for fx, fy in [(120, 360), (215, 470), (95, 560), (240, 640), (150, 740)]):
            continue
        out.append(tree(x, y, rnd.uniform(0.8, 1.15), p, pine=rnd.random() < 0.35, winter=winter))
    out.append("</svg>")
    return "\n".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "..", "art", "villagemap")
    for name, palette, winter in [("summer", SUMMER, False), ("winter", WINTER, True)]:
        with open(os.path.join(folder, f"vmap_ground_{name}.svg"), "w", encoding="utf-8") as f:
            f.write(ground(palette, winter) + "\n")


if __name__ == "__main__":
    main()
