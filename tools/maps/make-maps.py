#!/usr/bin/env python3
"""Writes the match maps' module folders from outlines and neighbours: `map_fr` from the twenty
areas of France (france.json beside this script) and `map_wd` from the imaginary kingdom that
kingdom.py draws. Each folder gets its painted picture (sea, coasts, relief, forests), the area
shapes that the game tints in the owners' colours, the marker places, the neighbour list, the
roads and arrows between neighbours, the shields, the French captions and the places of the pick
clock and the round table. A see-through part that paints only its fill says so with
fill-opacity: with a whole-element opacity the renderer would draw each such part on a picture of
the whole map's size.

    tools/maps/make-maps.py [ART_DIR]      (default: art)
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kingdom  # noqa: E402
from geometry import Way, bounds, dist_to_outline, hash01, inside, parse_path, path_d, scaled  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ART = sys.argv[1] if len(sys.argv) > 1 else "art"

INK = "#33200f"
# The map is drawn at twice the stage's units: the game scales it to the screen, and a desktop
# screen shows it at most at 0.9.
UNIT = 2.0
# The picture reaches far beyond the land, so that the sea fills any screen shape.
PICTURE = (-900, -700, 3000, 2300)
MARKER_SCALE = 1.5
ARROW_FRAMES = 120
ARROW_KEYS = 8  # key frames along an arrow's way: 1, 18, …, 120
SHIELD_Y = -6

GRADIENTS = (
    '<linearGradient id="sea" x2="0" y2="1"><stop stop-color="#4aa3b8"/><stop offset="1" stop-color="#2b7594"/></linearGradient>'
    '<linearGradient id="paper" x2="0" y2="1"><stop stop-color="#fdf3d8"/><stop offset="1" stop-color="#eed9a8"/></linearGradient>'
    '<linearGradient id="foreign" x2="0" y2="1"><stop stop-color="#e7dcbc"/><stop offset="1" stop-color="#cdbd93"/></linearGradient>'
    '<linearGradient id="snow" x2="0" y2="1"><stop stop-color="#ffffff"/><stop offset="1" stop-color="#dfe6ea"/></linearGradient>'
    '<linearGradient id="rock" x2="0" y2="1"><stop stop-color="#b49a78"/><stop offset="1" stop-color="#7d6547"/></linearGradient>'
    '<linearGradient id="tree" x2="0" y2="1"><stop stop-color="#8cc45a"/><stop offset="1" stop-color="#4f8a2c"/></linearGradient>'
)


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(text)


def svg(box, body, defs=""):
    x, y, w, h = box
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{fmt(x)} {fmt(y)} {fmt(w)} {fmt(h)}" '
            f'width="{fmt(w)}" height="{fmt(h)}"><defs>{defs}</defs>{body}</svg>\n')


def box_of(outlines, pad):
    x0, y0, x1, y1 = bounds(outlines)
    x0, y0 = math.floor(x0 - pad), math.floor(y0 - pad)
    return (x0, y0, math.ceil(x1 + pad) - x0, math.ceil(y1 + pad) - y0)


# ---- The painted picture ----

def waves(land, seed):
    """Little wave strokes scattered over the open sea."""
    out = []
    x0, y0, w, h = PICTURE
    for i in range(900):
        x = x0 + hash01(i, seed, 1) * w
        y = y0 + hash01(i, seed, 2) * h
        if any(inside((x, y), o) for o in land) or any(dist_to_outline((x, y), o) < 26 for o in land):
            continue
        out.append(f'<path d="M{fmt(x)} {fmt(y)}q6-6 12 0t12 0" fill="none" stroke="#ffffff" '
                   f'stroke-opacity=".28" stroke-width="2.6" stroke-linecap="round"/>')
    return "".join(out)


def mountain(x, y, s):
    """A snow-capped peak standing on (x, y), s times its usual size."""
    w, h = 44 * s, 40 * s
    peak = f"M{fmt(x - w)} {fmt(y)}L{fmt(x)} {fmt(y - h)}L{fmt(x + w)} {fmt(y)}Z"
    cap = (f"M{fmt(x - w * 0.42)} {fmt(y - h * 0.58)}L{fmt(x)} {fmt(y - h)}L{fmt(x + w * 0.42)} {fmt(y - h * 0.58)}"
           f"L{fmt(x + w * 0.2)} {fmt(y - h * 0.48)}L{fmt(x)} {fmt(y - h * 0.62)}L{fmt(x - w * 0.2)} {fmt(y - h * 0.46)}Z")
    shade = f"M{fmt(x)} {fmt(y - h)}L{fmt(x + w)} {fmt(y)}L{fmt(x + w * 0.25)} {fmt(y)}Z"
    return (f'<ellipse cx="{fmt(x)}" cy="{fmt(y + 1)}" rx="{fmt(w * 1.1)}" ry="{fmt(4 * s)}" fill="#33200f" fill-opacity=".12"/>'
            f'<path d="{peak}" fill="url(#rock)" stroke="{INK}" stroke-width="2.2" stroke-linejoin="round"/>'
            f'<path d="{shade}" fill="#33200f" fill-opacity=".18"/>'
            f'<path d="{cap}" fill="url(#snow)" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>')


def tree(x, y, s):
    s *= 1.7
    return (f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(9 * s)}" ry="{fmt(3 * s)}" fill="#33200f" fill-opacity=".12"/>'
            f'<path d="M{fmt(x - 1.5 * s)} {fmt(y)}v{fmt(-6 * s)}h{fmt(3 * s)}v{fmt(6 * s)}z" fill="#8d5a2e" stroke="{INK}" stroke-width="1.4"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y - 12 * s)}" r="{fmt(8 * s)}" fill="url(#tree)" stroke="{INK}" stroke-width="1.8"/>'
            f'<circle cx="{fmt(x - 2.6 * s)}" cy="{fmt(y - 15 * s)}" r="{fmt(2.4 * s)}" fill="#ffffff" fill-opacity=".35"/>')


def relief(areas, peaks, forests):
    """Mountains and forests, back to front, each inside its own area and away from the marker."""
    items = []
    for n, x, y, s in peaks:
        items.append((y, mountain(x, y, s)))
    for n, x, y, count in forests:
        for i in range(count):
            tx = x + (hash01(n, i, 5) - 0.5) * 90
            ty = y + (hash01(n, i, 6) - 0.5) * 50
            items.append((ty, tree(tx, ty, 0.9 + hash01(n, i, 7) * 0.3)))
    return "".join(body for _, body in sorted(items))


def bevel(outline_d, clip_id):
    """Light from the upper left on an area: a highlight along its upper left edges and a shade
    along the lower right, both inside it."""
    return (f'<clipPath id="{clip_id}"><path d="{outline_d}"/></clipPath>'
            f'<g clip-path="url(#{clip_id})">'
            f'<path d="{outline_d}" transform="translate(5 5)" fill="none" stroke="#ffffff" stroke-opacity=".55" stroke-width="6"/>'
            f'<path d="{outline_d}" transform="translate(-5 -5)" fill="none" stroke="#7a5a2a" stroke-opacity=".22" stroke-width="8"/>'
            f'</g>')


def picture(m):
    land = [o for a in m["areas"] for o in a["outlines"]]
    foreign = m["foreign"]
    every = land + foreign
    d_land = path_d(land)
    d_foreign = path_d(foreign)
    body = [f'<rect x="{PICTURE[0]}" y="{PICTURE[1]}" width="{PICTURE[2]}" height="{PICTURE[3]}" fill="url(#sea)"/>']
    # Shallows along every coast, then the land's shadow on the water.
    body.append(f'<path d="{path_d(every)}" fill="#7cc3cf" stroke="#7cc3cf" stroke-width="34" stroke-linejoin="round" opacity=".55"/>')
    body.append(f'<path d="{path_d(every)}" fill="#a4d8dc" stroke="#a4d8dc" stroke-width="14" stroke-linejoin="round" opacity=".7"/>')
    body.append(waves(every, m["seed"]))
    body.append(f'<path d="{d_land}" transform="translate(6 8)" fill="#1e4f66" fill-opacity=".35"/>')
    body.append(f'<path d="{d_foreign}" fill="url(#foreign)" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>')
    for a in m["areas"]:
        d = path_d(a["outlines"])
        body.append(f'<path d="{d}" fill="url(#paper)"/>')
        body.append(bevel(d, f"pa{a['area']}"))
    # Inner borders thin, the coast thick.
    body.append("".join(f'<path d="{path_d(a["outlines"])}" fill="none" stroke="{INK}" stroke-opacity=".75" '
                        f'stroke-width="2" stroke-linejoin="round"/>' for a in m["areas"]))
    body.append(f'<path d="{d_land}" fill="none" stroke="{INK}" stroke-width="3.4" stroke-linejoin="round"/>')
    body.append(relief(m["areas"], m["peaks"], m["forests"]))
    clip = (f'<clipPath id="frame"><rect x="{PICTURE[0]}" y="{PICTURE[1]}" width="{PICTURE[2]}" '
            f'height="{PICTURE[3]}"/></clipPath>')
    return svg(PICTURE, '<g clip-path="url(#frame)">' + "".join(body) + "</g>", GRADIENTS + clip)


def area_shape(a):
    """An area as the colour layer shows it: a neutral gradient that the owner's colour tints,
    lit from the upper left, with an ink border."""
    box = box_of(a["outlines"], 8)
    d = path_d([[(x - box[0], y - box[1]) for x, y in o] for o in a["outlines"]])
    defs = '<linearGradient id="g" x2="0" y2="1"><stop stop-color="#ffffff"/><stop offset="1" stop-color="#b4b4b4"/></linearGradient>'
    body = (f'<path d="{d}" fill="url(#g)"/>' + bevel(d, "c") +
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="2.2" stroke-linejoin="round"/>')
    return box, svg((0, 0, box[2], box[3]), body, defs)


# ---- Roads and arrows ----

def way_of(m, i, j):
    a, b = m["markers"][i], m["markers"][j]
    bow = (hash01(i, j, 3) - 0.5) * 0.22
    return Way(a, b, bow, 34)


def road(m, i, j, sea):
    """A road between two markers: an ink-edged track with a pale core and dashes. The game tints
    the road whole in the picking player's colour and lays its namesake over it, whose effects
    keep only the ink and the dashes, so that the colour shows through the core."""
    w = way_of(m, i, j)
    pts = [w.trimmed(k / 24) for k in range(25)]
    box = box_of([pts], 12)
    d = "M" + " ".join(f"{fmt(x - box[0])},{fmt(y - box[1])}" for x, y in pts)
    dash = "14 10" if not sea else "6 9"
    body = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#9a7a4a" stroke-width="3.4" stroke-dasharray="{dash}" stroke-linecap="round"/>')
    return box, svg((0, 0, box[2], box[3]), body)


def arrow_symbol(name, w):
    """An arrow that runs along the way in 120 frames: its body `C` moves and turns along the
    curve, on straight stretches between eight key frames."""
    lines = [f'  <symbol name="{name}">']
    keys = [1 + round(k * (ARROW_FRAMES - 1) / (ARROW_KEYS - 1)) for k in range(ARROW_KEYS)]
    for k, frame in enumerate(keys):
        t = (frame - 1) / (ARROW_FRAMES - 1)
        x, y = w.trimmed(t)
        r = w.trimmed_tangent(t)
        length = keys[k + 1] - frame if k + 1 < len(keys) else 1
        ease = ' ease="linear"' if k + 1 < len(keys) else ""
        lines.append(f'    <frame length="{length}"{ease}><place name="C" symbol="ArrowBody" '
                     f'at="{fmt(x)},{fmt(y)}" rotation="{fmt(r)}"/></frame>')
    lines.append("  </symbol>")
    return "\n".join(lines)


def arrow_parts():
    colours = [("#e5483d", "#a81c17"), ("#56b93a", "#2a7d12"), ("#3d9bda", "#1a659b")]
    head = svg((-60, -16, 80, 32),
               '<path d="M-54 0H6" stroke="#33200f" stroke-width="7" stroke-linecap="round"/>'
               '<path d="M-54 0H6" stroke="url(#s)" stroke-width="3.4" stroke-linecap="round"/>'
               '<path d="M-56 -11L-40 0L-56 11L-46 11L-32 0L-46 -11Z" fill="url(#p)" stroke="#33200f" '
               'stroke-width="2" stroke-linejoin="round"/>'
               '<path d="M2 -11L18 0L2 11L6 0Z" fill="url(#p)" stroke="#33200f" stroke-width="2.2" stroke-linejoin="round"/>'
               '<path d="M5 -6L13 0" stroke="#ffffff" stroke-opacity=".6" stroke-width="1.6" stroke-linecap="round"/>',
               '<linearGradient id="p" x2="0" y2="1"><stop stop-color="var(--top, #e5483d)"/>'
               '<stop offset="1" stop-color="var(--bottom, #a81c17)"/></linearGradient>'
               '<linearGradient id="s" x2="0" y2="1"><stop stop-color="#d9a46a"/><stop offset="1" stop-color="#8d5a2e"/></linearGradient>')
    frames = "".join(f'<frame><place name="HEAD" symbol="ArrowHead" vars="top={t}; bottom={b}"/></frame>'
                     for t, b in colours)
    xml = ('  <symbol name="ArrowHead"><draw file="arrow_head.svg" at="-102,-27.2" scale="1.7"/></symbol>\n'
           f'  <symbol name="ArrowBody">{frames}</symbol>\n')
    return head, xml


# ---- Shields, captions, places ----

def shield_parts():
    outline = "M-28 -30H28V-2C28 16 14 28 0 34C-14 28 -28 16 -28 -2Z"
    lower = "M-28 4H28C26 18 13 29 0 34C-13 29 -26 18 -28 4Z"
    back = svg((-34, -36, 68, 76),
               f'<path d="{outline}" fill="#ffe27a" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
               f'<path d="{outline}" fill="none" stroke="#e09a1b" stroke-width="3" stroke-linejoin="round"/>')
    field = svg((-34, -36, 68, 76), f'<path d="{outline}" fill="#ffffff"/>')
    band = svg((-34, -36, 68, 76), f'<path d="{lower}" fill="#ffffff"/>')
    gloss = svg((-34, -36, 68, 76),
                f'<path d="{lower}" fill="#33200f" fill-opacity=".22"/>'
                '<path d="M-22 -24H22V-8C8 -14 -8 -14 -22 -4Z" fill="#ffffff" fill-opacity=".35"/>'
                '<path d="M0 -16L4 -6L14 -6L6 0L9 10L0 4L-9 10L-6 0L-14 -6L-4 -6Z" fill="#ffe27a" '
                f'stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>'
                f'<path d="{outline}" fill="none" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    files = {"shield_back.svg": back, "shield_field.svg": field, "shield_band.svg": band, "shield_gloss.svg": gloss}
    # The game tints the shield's second child and its first child's second child in the picking
    # player's colour: the lower band and the field.
    xml = ('  <symbol name="ShieldBody"><draw file="shield_back.svg" at="-34,-36"/>'
           '<draw name="FIELD" file="shield_field.svg" at="-34,-36"/></symbol>\n'
           '  <symbol name="Shield"><place name="BODY" symbol="ShieldBody"/>'
           '<draw name="BAND" file="shield_band.svg" at="-34,-36"/>'
           '<draw name="GLOSS" file="shield_gloss.svg" at="-34,-36"/></symbol>\n')
    return files, xml


# ---- Captions ----
# The game hangs each caption's origin below its marker: 52.5 map units below (35 marker units at
# the markers' scale of 1.5), 63 below a castle. A name that would cover another name, a marker,
# the arrow that falls onto an area or the places of the clock and the round table moves within
# its caption, to a side of its marker or a little lower, where it covers nothing.
CAPTION_DROPS = (52.5, 63)
CAPTION_HEIGHT = 40
# What stands on an area, about its marker: a castle with its towers and value badge.
MARKER_BOX = (-42, -66, 48, 46)
# The arrow that falls from the sky onto an area's shield.
SKY_ARROW_BOX = (-12, -118, 12, -38)
COVERED = 100  # the cost of a name that covers something
ARROW_COVERED = 30  # the cost of a name that an arrow crosses
CAPTION_PASSES = 30


def caption_width(name):
    """The drawn width of a name in the caption style, outline included, a little generously."""
    return 14.6 * sum(1 for c in name if c != " ") + 6 * name.count(" ") + 8


def caption_options(w):
    """The places a name may take within its caption, as (dx, dy, cost): under the marker first,
    then shifted along, lower, and beside the marker."""
    side = w / 2 + 50
    return [(0, 0, 0), (w * 0.25, 0, 1), (-w * 0.25, 0, 1), (w * 0.45, 4, 2), (-w * 0.45, 4, 2), (0, 14, 2),
            (side, -72, 3), (-side, -72, 3), (side, -40, 4), (-side, -40, 4), (side, -100, 5), (-side, -100, 5),
            (0, 26, 4), (w * 0.45, 20, 4), (-w * 0.45, 20, 4), (0, 40, 6), (w * 0.45, 40, 6), (-w * 0.45, 40, 6)]


def caption_box(marker, w, dx, dy):
    mx, my = marker
    return (mx + dx - w / 2, my + CAPTION_DROPS[0] + dy + 2,
            mx + dx + w / 2, my + CAPTION_DROPS[1] + dy + CAPTION_HEIGHT - 3)


def about(marker, box):
    return (marker[0] + box[0], marker[1] + box[1], marker[0] + box[2], marker[1] + box[3])


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def within(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[2] <= b[2] and a[3] <= b[3]


def lay_out_captions(m):
    """Chooses the place of every area's name, and warns of a name that still covers something."""
    areas = [a["area"] for a in m["areas"]]
    widths = {n: caption_width(a["name"]) for n, a in zip(areas, m["areas"])}
    markers = {n: about(m["markers"][n], MARKER_BOX) for n in areas}
    arrows = {n: about(m["markers"][n], SKY_ARROW_BOX) for n in areas}
    fixed = [(x, y, x + w, y + h) for name, (x, y, w, h) in m["places"].items() if "PLACE" in name]
    outer = [(x, y, x + w, y + h) for name, (x, y, w, h) in m["places"].items() if name == "MINBOUNDS2"][0]
    inner = [(x, y, x + w, y + h) for name, (x, y, w, h) in m["places"].items() if name == "MINBOUNDS"][0]
    chosen = {n: caption_options(widths[n])[0] for n in areas}

    def box(n, option):
        return caption_box(m["markers"][n], widths[n], option[0], option[1])

    def cost(n, option):
        b = box(n, option)
        c = option[2]
        c += sum(COVERED for o in areas if o != n and overlaps(b, box(o, chosen[o])))
        c += sum(COVERED for o in areas if overlaps(b, markers[o]))
        c += sum(ARROW_COVERED for o in areas if overlaps(b, arrows[o]))
        c += sum(COVERED for f in fixed if overlaps(b, f))
        c += 0 if within(b, outer) else COVERED
        c += 0 if within(b, inner) else 5
        return c

    for _ in range(CAPTION_PASSES):
        changed = False
        for n in areas:
            best = min(caption_options(widths[n]), key=lambda o: cost(n, o))
            if cost(n, best) < cost(n, chosen[n]):
                chosen[n], changed = best, True
        if not changed:
            break
    for n in areas:
        if cost(n, chosen[n]) >= COVERED:
            print(f"map_{m['id']}: the name of area {n} still covers something", file=sys.stderr)
    return {n: (round(o[0]), round(o[1])) for n, o in chosen.items()}


def xml_text(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def module_xml(m, road_boxes, area_boxes):
    n_areas = len(m["areas"])
    out = [f'<module name="map_{m["id"]}" root="Module">',
           f'  <!-- {m["title"]}: written by tools/maps/make-maps.py; change the generator, not this file. -->',
           '  <style name="caption" font="Vollkorn ExtraBold" size="27" color="#fff8e4" align="center" outline="#33200f"/>',
           '  <style name="list" font="Cabin Medium" size="14"/>',
           '  <symbol name="MapGfx"><draw file="picture.svg" at="%d,%d"/></symbol>' % PICTURE[:2],
           '  <symbol name="SelectShade"><draw file="shade.svg" at="%d,%d"/></symbol>' % PICTURE[:2],
           '  <symbol name="Place"><draw file="place.svg"/></symbol>',
           '  <symbol name="MarkerPlace"><draw file="marker_place.svg" at="-10,-10"/></symbol>']
    for a in m["areas"]:
        bx, by, _, _ = area_boxes[a["area"]]
        out.append(f'  <symbol name="Area{a["area"]}"><draw file="area_{a["area"]}.svg" at="{bx},{by}"/></symbol>')
    out.append('  <symbol name="Areas">' + "".join(f'<place name="A{n}" symbol="Area{n}"/>' for n in range(1, n_areas + 1)) +
               "</symbol>")
    for (i, j), (bx, by, _, _) in road_boxes.items():
        out.append(f'  <symbol name="Road{i}_{j}"><draw file="road_{i}_{j}.svg" at="{bx},{by}"/></symbol>')
    out.append('  <symbol name="Roads">' +
               "".join(f'<place name="W_{i}_{j}" symbol="Road{i}_{j}"/>' for i, j in road_boxes) + "</symbol>")
    out.append(m["arrow_xml"])
    for i, j in road_boxes:
        out.append(arrow_symbol(f"Arrow{i}_{j}", way_of(m, i, j)))
    out.append('  <symbol name="Arrows">' +
               "".join(f'<place name="N_{i}_{j}" symbol="Arrow{i}_{j}"/>' for i, j in road_boxes) + "</symbol>")
    out.append(m["shield_xml"])
    out.append('  <symbol name="Shields">' + "".join(
        f'<place name="S{a["area"]}" symbol="Shield" at="{fmt(m["markers"][a["area"]][0])},'
        f'{fmt(m["markers"][a["area"]][1] + SHIELD_Y)}"/>' for a in m["areas"]) + "</symbol>")
    offsets = lay_out_captions(m)
    for a in m["areas"]:
        dx, dy = offsets[a["area"]]
        out.append(f'  <symbol name="Caption{a["area"]}"><label name="NAME" style="caption" at="{fmt(dx - 150)},{fmt(dy)}" '
                   f'size="300,{CAPTION_HEIGHT}" text="{xml_text(a["name"])}"/></symbol>')
    out.append('  <symbol name="Captions">' + "".join(
        f'<place name="C{a["area"]}" symbol="Caption{a["area"]}" at="{fmt(m["markers"][a["area"]][0])},'
        f'{fmt(m["markers"][a["area"]][1] + 44)}"/>' for a in m["areas"]) + "</symbol>")
    neighbours = "\n".join(f'{a["area"]}:{",".join(str(b) for b in a["neighbours"])}' for a in m["areas"])
    out.append('  <symbol name="Module">')
    out.append('    <place name="MAPGFX" symbol="MapGfx"/>')
    out.append('    <place name="SELECTSHADE" symbol="SelectShade"/>')
    out.append('    <place name="AREAS" symbol="Areas"/>')
    out.append(f'    <label name="NEIGHBOURS" style="list" at="0,0" size="200,{20 * n_areas + 20}">{neighbours}</label>')
    for a in m["areas"]:
        x, y = m["markers"][a["area"]]
        out.append(f'    <place name="MARKER{a["area"]}" symbol="MarkerPlace" at="{fmt(x)},{fmt(y)}" scale="{MARKER_SCALE}"/>')
    for name, (x, y, w, h) in m["places"].items():
        out.append(f'    <place name="{name}" symbol="Place" at="{fmt(x)},{fmt(y)}" size="{fmt(w)},{fmt(h)}"/>')
    out.append('    <place name="ROADS" symbol="Roads"/>')
    out.append('    <place name="ARROWS" symbol="Arrows"/>')
    out.append('    <place name="SHIELDS" symbol="Shields"/>')
    out.append('    <place name="CAPTIONS" symbol="Captions"/>')
    out.append('  </symbol>')
    out.append('</module>')
    return "\n".join(out) + "\n"


def write_map(m):
    folder = os.path.join(ART, f"map_{m['id']}")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.endswith((".svg", ".xml")):
            os.remove(os.path.join(folder, old))
    m["markers"] = {a["area"]: a["marker"] for a in m["areas"]}
    write(folder, "picture.svg", picture(m))
    write(folder, "shade.svg", svg(PICTURE, f'<rect x="{PICTURE[0]}" y="{PICTURE[1]}" width="{PICTURE[2]}" '
                                   f'height="{PICTURE[3]}" fill="#1e3048" fill-opacity=".38"/>'))
    write(folder, "place.svg", svg((0, 0, 100, 100), '<rect x="1" y="1" width="98" height="98" fill="#ff00ff" '
                                   'fill-opacity=".15" stroke="#ff00ff" stroke-width="2" stroke-dasharray="6 4"/>'))
    write(folder, "marker_place.svg", svg((-10, -10, 20, 20), '<path d="M-8 0H8M0 -8V8" stroke="#ff00ff" stroke-width="2"/>'))
    area_boxes = {}
    for a in m["areas"]:
        box, text = area_shape(a)
        area_boxes[a["area"]] = box
        write(folder, f"area_{a['area']}.svg", text)
    road_boxes = {}
    for a in m["areas"]:
        for b in a["neighbours"]:
            if b > a["area"]:
                box, text = road(m, a["area"], b, (a["area"], b) in m["sea_links"])
                road_boxes[(a["area"], b)] = box
                write(folder, f"road_{a['area']}_{b}.svg", text)
    head, m["arrow_xml"] = arrow_parts()
    write(folder, "arrow_head.svg", head)
    files, m["shield_xml"] = shield_parts()
    for name, text in files.items():
        write(folder, name, text)
    write(folder, "module.xml", module_xml(m, road_boxes, area_boxes))


def places(x0, y0, x1, y1):
    """The bounds to keep visible, tight for small screens and with room for the clock and the
    round table on taller ones, and the places of both. The round table stands in the strip below
    the land, far enough right that the chat bar beside the column of score boxes clears it, and
    the bounds reach down to hold it."""
    return {
        "MINBOUNDS": (x0 - 10, y0 - 10, x1 - x0 + 20, y1 - y0 + 42),
        "MINBOUNDS2": (x0 - 30, y0 - 40, x1 - x0 + 170, y1 - y0 + 82),
        "CLOCKPLACE": (x1 - 130, y0, 120, 120),
        "CLOCKPLACE2": (x1 + 30, y0 - 20, 130, 130),
        "PDPLACE": (x0 + 170, y1 - 40, 300, 80),
        "PDPLACE2": (x0 + 160, y1 - 36, 330, 90),
    }


def scatter(m, counts, size, seed):
    """Places for relief in the areas named, as (area, x, y, size): inside the area, clear of
    its border, of its marker and its caption, and of one another."""
    out = []
    for a in m["areas"]:
        want = counts.get(a["area"], 0)
        mx, my = a["marker"]
        tries = 0
        rng = random.Random(a["area"] * 1000 + seed)
        while want > 0 and tries < 400:
            tries += 1
            x0, y0, x1, y1 = bounds(a["outlines"])
            x = x0 + rng.random() * (x1 - x0)
            y = y0 + rng.random() * (y1 - y0)
            if not any(inside((x, y), o) for o in a["outlines"]):
                continue
            if min(dist_to_outline((x, y), o) for o in a["outlines"]) < 8 + 22 * size:
                continue
            if abs(x - mx) < 30 + 44 * size and -110 < y - my < 55:
                continue
            if any(math.hypot(x - px, y - py) < 70 for _, px, py, _ in out):
                continue
            out.append((a["area"], x, y + 18, size * (0.85 + 0.3 * hash01(a["area"], tries, 23))))
            want -= 1
    return out


def beyond_edges(outlines):
    """The land around, cut square at the edges of its source, carried on past the picture's."""
    x0, y0, x1, y1 = bounds(outlines)
    px0, py0 = PICTURE[0] - 40, PICTURE[1] - 40
    px1, py1 = PICTURE[0] + PICTURE[2] + 40, PICTURE[1] + PICTURE[3] + 40
    out = []
    for o in outlines:
        moved = []
        for k, (x, y) in enumerate(o):
            before, after = o[k - 1], o[(k + 1) % len(o)]

            def cut(value, axis):
                # On the edge of the source, together with a neighbour: a cut, not a coast.
                return o[k][axis] == value and (before[axis] == value or after[axis] == value)

            nx = px0 if cut(x0, 0) else px1 if cut(x1, 0) else x * UNIT
            ny = py0 if cut(y0, 1) else py1 if cut(y1, 1) else y * UNIT
            moved.append((nx, ny))
        out.append(moved)
    return out


def france():
    with open(os.path.join(HERE, "france.json"), encoding="utf-8") as f:
        src = json.load(f)
    areas = [{"area": a["area"], "name": a["name"], "neighbours": a["neighbours"],
              "marker": (a["marker"][0] * UNIT, a["marker"][1] * UNIT),
              "outlines": [scaled(o, UNIT) for o in parse_path(a["path"])]} for a in src["areas"]]
    x0, y0, x1, y1 = (v * UNIT for v in src["bounds"])
    m = {"id": "fr", "title": "The match map of France", "seed": 3, "areas": areas,
         "foreign": beyond_edges(parse_path(src["surrounding_land"])),
         "sea_links": [(19, 20)], "places": places(x0, y0, x1, y1)}
    # Relief: the Pyrenees, the Alps, the Massif Central, the Vosges and the Jura; forests in the
    # Landes, the Sologne, the Morvan, the Ardennes, Brittany and the Limousin.
    m["peaks"] = scatter(m, {16: 2, 17: 3, 18: 2, 15: 3, 19: 2, 14: 1, 13: 2, 5: 1, 10: 2, 20: 1}, 0.8, 1)
    m["forests"] = [(n, x, y, 3) for n, x, y, _ in scatter(m, {16: 2, 8: 2, 9: 1, 4: 1, 6: 1, 12: 1, 2: 1, 11: 1}, 0, 2)]
    return m


WD_NAMES = ["Brumecôte", "Val-d’Ormont", "Hautegarde", "Marche-Ferrée", "Lande-aux-Loups", "Sylvebrune",
            "Cœur-de-Roy", "Pierrefeu", "Côte-Ambre", "Baie-des-Sternes", "Mirecombe", "Bois-Chantant",
            "Roc-Vermeil", "Ouest-Bruyère", "Vallée-Dorée", "Monts-Gris", "Salines", "Prés-Fleuris",
            "Sud-Vigne", "Île-Brisée"]


def kingdom_map():
    k = kingdom.build()
    areas = []
    for a in k["areas"]:
        areas.append({"area": a["area"], "name": WD_NAMES[a["area"] - 1], "neighbours": a["neighbours"],
                      "marker": a["marker"], "outlines": a["outlines"]})
    x0, y0, x1, y1 = bounds([o for a in areas for o in a["outlines"]])
    m = {"id": "wd", "title": "The match map of the kingdom", "seed": 5, "areas": areas, "foreign": k["foreign"],
         "sea_links": k["sea_links"], "places": places(x0, y0, x1, y1)}
    peaks, forests = {}, {}
    for a in areas:
        roll = hash01(a["area"], 1, 9)
        if roll < 0.5:
            peaks[a["area"]] = 2
        elif roll < 0.85:
            forests[a["area"]] = 1 + int(roll * 2)
    peaks = scatter(m, peaks, 0.8, 1)
    forests = [(n, x, y, 3) for n, x, y, _ in scatter(m, forests, 0, 2)]
    m["peaks"], m["forests"] = peaks, forests
    return m


def main():
    write_map(france())
    write_map(kingdom_map())


if __name__ == "__main__":
    main()
