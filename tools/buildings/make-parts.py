#!/usr/bin/env python3
"""Writes the shared parts of the village's buildings as drawings: wall blocks seen from the
corner, towers, roofs, chimneys, flags, signs and the trade emblems, with colour variables that
each building fills in. The buildings themselves are composed from these parts in
art/buildings/buildings.xml, which this script writes too.

    tools/buildings/make-parts.py [ART_DIR]      (default: art/buildings)
"""
import math
import os
import sys

INK = "#33200f"
SW = 1.8
OUT = sys.argv[1] if len(sys.argv) > 1 else "art/buildings"

L = (-1.0, -0.5)  # towards the left back
R = (1.0, -0.5)   # towards the right back


def add(p, v, k=1.0):
    return (p[0] + v[0] * k, p[1] + v[1] * k)


def up(p, h):
    return (p[0], p[1] - h)


def pts(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def poly(points, fill, extra=""):
    return f'<polygon points="{pts(points)}" fill="{fill}" stroke="{INK}" stroke-width="{SW}" stroke-linejoin="round"{extra}/>'


def line(a, b, colour=INK, width=SW, extra=""):
    return (f'<path d="M{a[0]:.1f} {a[1]:.1f}L{b[0]:.1f} {b[1]:.1f}" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" fill="none"{extra}/>')


def grad(gid, top, bottom, var_top=None, var_bottom=None):
    t = f"var(--{var_top}, {top})" if var_top else top
    b = f"var(--{var_bottom}, {bottom})" if var_bottom else bottom
    return (f'<linearGradient id="{gid}" x2="0" y2="1"><stop stop-color="{t}"/>'
            f'<stop offset="1" stop-color="{b}"/></linearGradient>')


# Where each drawing's box starts: a drawing's top left corner stands at its child's position, so
# the parts, drawn around their own origin, are placed by that offset.
BOXES = {}


def write(name, box, defs, body):
    x, y, w, h = box
    BOXES[name] = (math.floor(x), math.floor(y))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x:.0f} {y:.0f} {w:.0f} {h:.0f}" '
           f'width="{w:.0f}" height="{h:.0f}">\n<defs>{"".join(defs)}</defs>\n' + "\n".join(body) + "\n</svg>\n")
    with open(os.path.join(OUT, name), "w") as f:
        f.write(svg)


def bounds(points, margin=4):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (math.floor(min(xs) - margin), math.floor(min(ys) - margin),
            math.ceil(max(xs) - min(xs) + 2 * margin), math.ceil(max(ys) - min(ys) + 2 * margin))


# ---- Wall faces -------------------------------------------------------------------------------

FACES = {
    # style: left face light, right face shade, trim
    "timber": ("#fff6dc", "#f1ddb0", "#e2c894", "#c9ab75", "#7a4a22"),
    "stone": ("#f0ebe0", "#c9c1b0", "#d6cfc0", "#a39a88", "#8a8172"),
    "plank": ("#b98552", "#8d5a2e", "#9a6a3c", "#6e4320", "#4a2b12"),
}


def face_defs(style):
    l1, l2, r1, r2, _ = FACES[style]
    return [grad("wl", l1, l2, "wall", "wall2"), grad("wr", r1, r2, "shade", "shade2"),
            grad("rf", "#e5483d", "#a81c17", "roof", "roof2"), grad("dr", "#8d5a2e", "#5d3819"),
            grad("gl", "#fff0a0", "#ffc940")]


def face_marks(style, front, a, b, h):
    trim = f"var(--beam, {FACES[style][4]})"
    out = []
    if style == "timber":
        for k in (1 / 3, 2 / 3):
            p = add(front, L, a * k)
            out.append(line(p, up(p, h), trim, 2.6))
        out.append(line(up(front, h * 0.5), up(add(front, L, a), h * 0.5), trim, 2.2))
        p = add(front, R, b * 0.72)
        out.append(line(p, up(p, h), trim, 2.6))
        out.append(line(up(front, h), up(add(front, R, b), h), trim, 2.6))
    elif style == "stone":
        for row in range(1, int(h // 9) + 1):
            y = h * row / (int(h // 9) + 1)
            for k0 in ((0.15, 0.45), (0.6, 0.85)):
                k = k0 if row % 2 else (k0[0] + 0.1, k0[1] + 0.05)
                out.append(line(up(add(front, L, a * k[0]), y), up(add(front, L, a * k[1]), y), "#33200f", 1.1,
                                ' opacity=".25"'))
            out.append(line(up(add(front, R, b * 0.7), y), up(add(front, R, b * 0.92), y), "#33200f", 1.1,
                            ' opacity=".25"'))
    else:
        for row in range(1, int(h // 6) + 1):
            y = h * row / (int(h // 6) + 1)
            out.append(line(up(front, y), up(add(front, L, a), y), "#33200f", 1.1, ' opacity=".35"'))
            out.append(line(up(front, y), up(add(front, R, b), y), "#33200f", 1.1, ' opacity=".35"'))
    return out


def window_left(front, a, k, h, y0, w=7, wh=9):
    p = up(add(front, L, a * k), y0)
    q = add(p, L, w)
    return poly([p, q, up(q, wh), up(p, wh)], "url(#gl)")


def door_right(front, b, h):
    base = add(front, R, b * 0.22)
    w = min(12.0, b * 0.34)
    dh = min(h * 0.62, 17)
    end = add(base, R, w)
    top_l, top_r = up(base, dh), up(end, dh)
    mid = up(add(base, R, w / 2), dh + w * 0.45)
    d = (f"M{base[0]:.1f} {base[1]:.1f}L{top_l[0]:.1f} {top_l[1]:.1f}Q{mid[0]:.1f} {mid[1] - 2:.1f} "
         f"{top_r[0]:.1f} {top_r[1]:.1f}L{end[0]:.1f} {end[1]:.1f}Z")
    return f'<path d="{d}" fill="url(#dr)" stroke="{INK}" stroke-width="{SW}" stroke-linejoin="round"/>'


def block(name, a, b, h, rise, style, door=True, windows=2):
    """A house block whose front corner stands at the origin, gable on the right face."""
    f = (0.0, 0.0)
    top, ltop, rtop = up(f, h), up(add(f, L, a), h), up(add(f, R, b), h)
    peak = up(add(f, R, b / 2), h + rise)
    body = [f'<ellipse cx="{-a * 0.1:.1f}" cy="{-a * 0.15:.1f}" rx="{a + b * 0.3:.1f}" ry="{(a + b) * 0.28:.1f}" '
            f'fill="#1d5a1a" opacity=".18"/>']
    body.append(poly([f, add(f, L, a), ltop, top], "url(#wl)"))
    body.append(poly([f, add(f, R, b), rtop, peak, top], "url(#wr)"))
    body += face_marks(style, f, a, b, h)
    if door:
        body.append(door_right(f, b, h))
    for n in range(windows):
        k = (n + 0.6) / (windows + 0.4)
        body.append(window_left(f, a, k, h, h * 0.42, 6.5, min(9, h * 0.3)))
        if h > 34:
            body.append(window_left(f, a, k, h, h * 0.78, 6.5, min(9, h * 0.18)))
    # The roof's near slope, from the eave over the left face up to the ridge, overhanging.
    o = 4.0
    eave0 = add(add(top, (top[0] - peak[0], top[1] - peak[1]), 0.14), L, -o)
    eave1 = add(eave0, L, a + 2 * o)
    ridge0 = add(peak, L, -o)
    ridge1 = add(ridge0, L, a + 2 * o)
    body.append(poly([eave0, eave1, ridge1, ridge0], "url(#rf)"))
    for k in (0.33, 0.66):
        p = add(eave0, (ridge0[0] - eave0[0], ridge0[1] - eave0[1]), k)
        body.append(line(add(p, L, 2), add(p, L, a + 2 * o - 2), "#33200f", 1.2, ' opacity=".22"'))
    hl = add(ridge0, (eave0[0] - ridge0[0], eave0[1] - ridge0[1]), 0.12)
    body.append(line(add(hl, L, 6), add(hl, L, a * 0.7), "#ffffff", 2, ' opacity=".45"'))
    farend = add(add(rtop, (rtop[0] - peak[0], rtop[1] - peak[1]), 0.14), R, o)
    body.append(line(ridge0, farend, f"var(--roofedge, {INK})", 4))
    body.append(line(ridge0, ridge1, f"var(--roofedge, {INK})", 2.4))
    sx, sy, rx, ry = -a * 0.1, -a * 0.15, a + b * 0.3, (a + b) * 0.28
    write(name, bounds([f, add(f, L, a + o), add(f, R, b + o), ridge1, farend, ridge0, eave1, (sx - rx, sy + ry),
                        (sx + rx, sy - ry)]), face_defs(style), body)


def tower(name, s, h, rise, style, slit=True):
    """A square tower from the corner, with a pyramid roof."""
    f = (0.0, 0.0)
    top, ltop, rtop = up(f, h), up(add(f, L, s), h), up(add(f, R, s), h)
    centre = up(add(add(f, L, s / 2), R, s / 2), h)
    o = 1.18
    def out(p):
        return (centre[0] + (p[0] - centre[0]) * o, centre[1] + (p[1] - centre[1]) * o + 2)
    peak = up(centre, rise)
    body = [f'<ellipse cx="0" cy="{-s * 0.3:.1f}" rx="{s * 1.2:.1f}" ry="{s * 0.6:.1f}" fill="#1d5a1a" opacity=".18"/>']
    body.append(poly([f, add(f, L, s), ltop, top], "url(#wl)"))
    body.append(poly([f, add(f, R, s), rtop, top], "url(#wr)"))
    body += face_marks(style, f, s, s, h)
    if slit:
        for y in (h * 0.45, h * 0.78):
            p = up(add(f, L, s * 0.38), y)
            body.append(poly([p, add(p, L, 5), up(add(p, L, 5), 10), up(p, 10)], "url(#gl)"))
    body.append(poly([out(top), out(ltop), peak], "url(#rf)"))
    body.append(poly([out(top), out(rtop), peak], "url(#rf)"))
    body.append(poly([out(top), out(rtop), peak], "#000000", ' opacity=".16"'))
    body.append(line(add(peak, (out(ltop)[0] - peak[0], out(ltop)[1] - peak[1]), 0.2),
                     add(peak, (out(ltop)[0] - peak[0], out(ltop)[1] - peak[1]), 0.75), "#ffffff", 2, ' opacity=".45"'))
    write(name, bounds([f, add(f, L, s * 1.2), add(f, R, s * 1.2), peak, out(ltop), out(rtop), (-s * 1.2, s * 0.3),
                        (s * 1.2, -s * 0.9)]), face_defs(style), body)


def round_tower(name, r, h, rise):
    """A round tower seen from the front, with a pointed hat of a roof (the wizard's)."""
    defs = [grad("wl", "#e8e2f2", "#a79bbd", "wall", "wall2"), grad("rf", "#6a5bd6", "#35287e", "roof", "roof2"),
            grad("gl", "#fff0a0", "#ffc940"), '<linearGradient id="sd" x2="1"><stop stop-color="#fff" stop-opacity=".35"/>'
            '<stop offset=".45" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity=".25"/></linearGradient>']
    e = r * 0.35
    body = [f'<ellipse cx="0" cy="0" rx="{r * 1.5:.1f}" ry="{r * 0.55:.1f}" fill="#1d5a1a" opacity=".18"/>']
    d = f"M{-r} {-h}V0A{r} {e} 0 0 0 {r} 0V{-h}Z"
    body.append(f'<path d="{d}" fill="url(#wl)" stroke="{INK}" stroke-width="{SW}" stroke-linejoin="round"/>')
    body.append(f'<path d="{d}" fill="url(#sd)"/>')
    for y in range(8, int(h) - 4, 10):
        body.append(f'<path d="M{-r * 0.8:.1f} {-y}A{r} {e} 0 0 0 {r * 0.2:.1f} {-y + e * 0.9:.1f}" stroke="{INK}" '
                    f'stroke-width="1.1" fill="none" opacity=".22"/>')
    for y in (h * 0.35, h * 0.7):
        body.append(f'<path d="M{-4} {-y}v-9q4-6 8 0v9z" fill="url(#gl)" stroke="{INK}" stroke-width="{SW}"/>')
    w = r * 1.35
    roof = f"M{-w:.1f} {-h + 2:.1f}Q{-w * 0.3:.1f} {-h - rise * 0.5:.1f} {w * 0.15:.1f} {-h - rise:.1f}Q{w * 0.25:.1f} {-h - rise * 0.45:.1f} {w:.1f} {-h + 2:.1f}A{w} {e * 1.2:.1f} 0 0 1 {-w:.1f} {-h + 2:.1f}Z"
    body.append(f'<path d="{roof}" fill="url(#rf)" stroke="{INK}" stroke-width="{SW}" stroke-linejoin="round"/>')
    body.append(f'<path d="M{-w * 0.55:.1f} {-h - 2:.1f}Q{-w * 0.2:.1f} {-h - rise * 0.45:.1f} {w * 0.08:.1f} {-h - rise * 0.85:.1f}" '
                f'stroke="#fff" stroke-width="2" fill="none" opacity=".4" stroke-linecap="round"/>')
    for sx, sy in ((-0.3, 0.25), (0.35, 0.12), (0.05, 0.5)):
        body.append(star(w * sx, -h - rise * sy, 2.6, "#ffe27a"))
    write(name, (-w - 4, -h - rise - 6, 2 * w + 8, h + rise + e + 12), defs, body)


def star(cx, cy, r, fill):
    p = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        p.append((cx + rr * math.cos(ang), cy + rr * math.sin(ang)))
    return f'<polygon points="{pts(p)}" fill="{fill}" stroke="{INK}" stroke-width="0.9" stroke-linejoin="round"/>'


def dome(name, r, drum):
    """A dome on a drum, seen from the front: the observatory and the great hall."""
    defs = [grad("wl", "#f0ebe0", "#b8af9c", "wall", "wall2"), grad("rf", "#7fc6e0", "#2b7594", "roof", "roof2"),
            '<linearGradient id="sd" x2="1"><stop stop-color="#fff" stop-opacity=".4"/><stop offset=".5" stop-color="#fff" '
            'stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity=".22"/></linearGradient>']
    e = r * 0.3
    body = [f'<path d="M{-r} {-drum}V0A{r} {e} 0 0 0 {r} 0V{-drum}Z" fill="url(#wl)" stroke="{INK}" stroke-width="{SW}"/>',
            f'<path d="M{-r} {-drum}V0A{r} {e} 0 0 0 {r} 0V{-drum}Z" fill="url(#sd)"/>']
    for x in (-0.6, -0.2, 0.2, 0.6):
        body.append(line((r * x, -drum + 3), (r * x, -2 + e * (1 - x * x) ** 0.5), INK, 1.2, ' opacity=".3"'))
    body.append(f'<path d="M{-r - 2} {-drum}A{r + 2} {r * 0.95} 0 0 1 {r + 2} {-drum}A{r + 2} {e} 0 0 1 {-r - 2} {-drum}Z" '
                f'fill="url(#rf)" stroke="{INK}" stroke-width="{SW}"/>')
    body.append(f'<path d="M{-r} {-drum}A{r + 2} {r * 0.95} 0 0 1 {r} {-drum}" fill="url(#sd)"/>')
    body.append(f'<path d="M{-3} {-drum - r * 0.93}h6v{r * 0.93 + e * 0.9:.1f}h-6z" fill="#1e3048" stroke="{INK}" stroke-width="1.4"/>')
    body.append(f'<path d="M{-r * 0.6:.1f} {-drum - r * 0.55:.1f}q{r * 0.15:.1f} {-r * 0.3:.1f} {r * 0.4:.1f} {-r * 0.4:.1f}" '
                f'stroke="#fff" stroke-width="2.2" fill="none" opacity=".5" stroke-linecap="round"/>')
    write(name, (-r - 6, -drum - r - 6, 2 * r + 12, drum + r + e + 12), defs, body)


# ---- Small parts ------------------------------------------------------------------------------

def chimney():
    f = (0.0, 0.0)
    a, h = 7, 20
    body = [poly([f, add(f, L, a), up(add(f, L, a), h), up(f, h)], "url(#wl)"),
            poly([f, add(f, R, a), up(add(f, R, a), h), up(f, h)], "url(#wr)"),
            poly([up(f, h), up(add(f, L, a), h), up(add(add(f, L, a), R, a), h), up(add(f, R, a), h)], "#4a3a2c"),
            '<g fill="#f4f1ea" stroke="#b9b2a6" stroke-width="1.2" opacity=".9"><circle cx="1" cy="-31" r="5"/>'
            '<circle cx="7" cy="-40" r="6.5"/><circle cx="15" cy="-50" r="5"/></g>']
    write("bld_chimney.svg", (-12, -60, 34, 64), face_defs("stone"), body)


def flag():
    defs = [grad("fl", "#e5483d", "#a81c17", "flag", "flag2")]
    body = ['<path d="M0 0V-40" stroke="#5d3819" stroke-width="2.6" stroke-linecap="round"/>',
            f'<path d="M1 -39Q10 -42 22 -36Q12 -32 22 -27Q10 -30 1 -27Z" fill="url(#fl)" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>',
            '<path d="M4 -36Q10 -38 15 -36" stroke="#fff" stroke-width="1.4" opacity=".5" fill="none"/>',
            f'<circle cx="0" cy="-41" r="2.4" fill="#ffe27a" stroke="{INK}" stroke-width="1.2"/>']
    write("bld_flag.svg", (-4, -46, 30, 48), defs, body)


def sign():
    defs = [grad("pa", "#fdf3d8", "#eed9a8"), grad("wd", "#8d5a2e", "#5d3819")]
    body = ['<path d="M-2 -40H18" stroke="#4a2b12" stroke-width="3" stroke-linecap="round"/>',
            f'<rect x="-1.8" y="-41" width="3.6" height="41" rx="1.4" fill="#8d5a2e" stroke="{INK}" stroke-width="1.2"/>',
            '<path d="M6 -40v5M16 -40v5" stroke="#4a2b12" stroke-width="1.2"/>',
            f'<rect x="1" y="-36" width="21" height="17" rx="3" fill="url(#pa)" stroke="{INK}" stroke-width="1.6"/>']
    write("bld_sign.svg", (-6, -44, 32, 48), defs, body)


def finial():
    defs = [grad("g", "#fff3b8", "#e09a1b")]
    body = [f'<path d="M0 0V-10" stroke="{INK}" stroke-width="2.2"/>',
            f'<circle cx="0" cy="-13" r="4" fill="url(#g)" stroke="{INK}" stroke-width="1.4"/>',
            '<circle cx="-1.3" cy="-14.3" r="1.2" fill="#fff" opacity=".8"/>']
    write("bld_finial.svg", (-6, -19, 12, 21), defs, body)


def barrel():
    defs = [grad("b", "#b98552", "#6e4320")]
    body = ['<ellipse cx="0" cy="0" rx="9" ry="3" fill="#1d5a1a" opacity=".2"/>',
            f'<path d="M-6 0Q-9 -8 -6 -16H6Q9 -8 6 0Z" fill="url(#b)" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>',
            f'<path d="M-7.6 -5H7.6M-7.6 -11H7.6" stroke="#4a4a4a" stroke-width="1.6"/>',
            f'<ellipse cx="0" cy="-16" rx="6" ry="2" fill="#8d5a2e" stroke="{INK}" stroke-width="1.4"/>']
    write("bld_barrel.svg", (-11, -20, 22, 24), defs, body)


def crate():
    f = (0.0, 0.0)
    a = 9
    body = [poly([f, add(f, L, a), up(add(f, L, a), a), up(f, a)], "url(#wl)"),
            poly([f, add(f, R, a), up(add(f, R, a), a), up(f, a)], "url(#wr)"),
            poly([up(f, a), up(add(f, L, a), a), up(add(add(f, L, a), R, a), a), up(add(f, R, a), a)], "#d9a46a"),
            line(up(f, 1), up(add(f, L, a), a - 1), "#4a2b12", 1.3), line(up(f, 1), up(add(f, R, a), a - 1), "#4a2b12", 1.3)]
    write("bld_crate.svg", (-13, -21, 26, 25), face_defs("plank"), body)


def fence():
    body = []
    for i in range(4):
        p = add((0.0, 0.0), L, i * 8)
        body.append(f'<path d="M{p[0]:.1f} {p[1]:.1f}v-11" stroke="#7a4a22" stroke-width="3" stroke-linecap="round"/>')
    a, b = add((0, 0), L, 0), add((0, 0), L, 24)
    for y in (4, 8):
        body.append(line(up(a, y), up(b, y), "#9a6a3c", 2.4))
    write("bld_fence.svg", (-28, -26, 32, 30), [], body)


def scaffold():
    """A building site: the foundation, poles and planks, for a workshop not yet built."""
    f = (0.0, 0.0)
    a, b = 40, 34
    defs = face_defs("stone")
    body = [f'<ellipse cx="-4" cy="-8" rx="{a + 8}" ry="{(a + b) * 0.28:.1f}" fill="#8d6a3a" opacity=".28"/>',
            poly([f, add(f, L, a), up(add(f, L, a), 6), up(f, 6)], "url(#wl)"),
            poly([f, add(f, R, b), up(add(f, R, b), 6), up(f, 6)], "url(#wr)"),
            poly([up(f, 6), up(add(f, L, a), 6), up(add(add(f, L, a), R, b), 6), up(add(f, R, b), 6)], "#c7a577")]
    for p in (add(f, L, a - 4), up(f, 4), add(f, R, b - 4)):
        body.append(f'<path d="M{p[0]:.1f} {p[1] - 4:.1f}v-30" stroke="#8d5a2e" stroke-width="3" stroke-linecap="round"/>')
    pl = add(f, L, a - 4)
    pr = add(f, R, b - 4)
    body.append(line(up(pl, 24), up((0, 0), 28), "#b98552", 3.4))
    body.append(line(up((0, 0), 28), up(pr, 24), "#b98552", 3.4))
    body.append(line(up(pl, 10), up((0, 0), 30), "#9a6a3c", 2))
    body.append(line(up(add(f, L, 10), 10), up(add(add(f, L, 10), R, 8), 18), "#c98a5a", 3))
    write("bld_scaffold.svg", bounds([add(f, L, a + 10), add(f, R, b + 8), up(f, 44), (0, 8)]), defs, body)


# ---- Trade emblems: 20 units, centred on the origin --------------------------------------------

EMBLEMS = {
    "letter": '<path d="M-8 -5h16v10h-16z" fill="#fff8e4" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'
              '<path d="M-8 -5l8 6 8 -6" fill="none" stroke="#33200f" stroke-width="1.2"/><circle cx="0" cy="2" r="2" fill="#e5483d"/>',
    "coin": '<circle cx="0" cy="0" r="7.5" fill="#ffe27a" stroke="#33200f" stroke-width="1.4"/><circle cx="0" cy="0" r="4.6" fill="none" stroke="#c98a1a" stroke-width="1.4"/>',
    "scroll": '<path d="M-6 -7h11q2 0 2 2v11h-11q-2 0 -2 -2z" fill="#fff8e4" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'
              '<path d="M-3 -3h7M-3 0h7M-3 3h5" stroke="#8d5a2e" stroke-width="1.1"/>',
    "trophy": '<path d="M-5 -7h10v4q0 6 -5 7q-5 -1 -5 -7z" fill="#ffe27a" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'
              '<path d="M-5 -5h-3q0 4 3 5M5 -5h3q0 4 -3 5" fill="none" stroke="#33200f" stroke-width="1.2"/><path d="M-4 7h8l-1 -3h-6z" fill="#c98a1a" stroke="#33200f" stroke-width="1.1"/>',
    "anvil": '<path d="M-8 -3h12q4 0 5 -3h-3v-1h-14z M-4 -3l-2 6h12l-2 -6z" fill="#6f7a86" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'
             '<path d="M-9 -7h10" stroke="#c9d2dc" stroke-width="1.2"/>',
    "mug": '<path d="M-6 -6h9v10q0 2 -2 2h-5q-2 0 -2 -2z" fill="#e09a1b" stroke="#33200f" stroke-width="1.3"/>'
           '<path d="M3 -3h2q3 0 3 3t-3 3h-2" fill="none" stroke="#33200f" stroke-width="1.5"/>'
           '<path d="M-7 -6q0 -4 4 -3q2 -3 5 0q3 0 2 3z" fill="#fff" stroke="#33200f" stroke-width="1.1"/>',
    "paw": '<g fill="#8d5a2e" stroke="#33200f" stroke-width="1.1"><ellipse cx="0" cy="2.5" rx="4.6" ry="3.8"/>'
           '<circle cx="-5" cy="-2.5" r="2"/><circle cx="-1.8" cy="-5.6" r="2"/><circle cx="1.8" cy="-5.6" r="2"/>'
           '<circle cx="5" cy="-2.5" r="2"/></g>',
    "flask": '<path d="M-2 -8h4v5l5 8q1 3 -2 3h-10q-3 0 -2 -3l5 -8z" fill="#8fe0a8" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'
             '<path d="M-5 3h10l1 2h-12z" fill="#3ab06a"/><circle cx="1" cy="-1" r="1" fill="#fff"/>',
    "star": '<path d="M0 -8l2.3 5 5.4 .5 -4.1 3.6 1.2 5.3 -4.8 -2.8 -4.8 2.8 1.2 -5.3 -4.1 -3.6 5.4 -.5z" fill="#ffe27a" stroke="#33200f" stroke-width="1.2" stroke-linejoin="round"/>'
            '<path d="M0 -8a8 8 0 1 0 7 11a6.5 6.5 0 1 1 -7 -11z" fill="#6a5bd6" opacity=".0"/>',
    "swords": '<g stroke="#33200f" stroke-width="1.2" stroke-linejoin="round"><path d="M-7 -7l10 10 1.4-1.4-10-10z" fill="#dfe5ec"/>'
              '<path d="M7 -7l-10 10-1.4-1.4 10-10z" fill="#dfe5ec"/><path d="M-1 5l-4-4M1 5l4-4" stroke="#e09a1b" stroke-width="2.2"/>'
              '<circle cx="-6" cy="6" r="1.6" fill="#8d5a2e"/><circle cx="6" cy="6" r="1.6" fill="#8d5a2e"/></g>',
    "compass": '<g stroke="#33200f" stroke-width="1.3" stroke-linejoin="round" fill="none"><path d="M0 -7l-6 13M0 -7l6 13" stroke="#5d3819" stroke-width="2"/>'
               '<path d="M-4 2q4 3 8 0" stroke="#5d3819"/><circle cx="0" cy="-7" r="2" fill="#e09a1b"/></g>',
    "anchor": '<g fill="none" stroke="#1e3048" stroke-width="2" stroke-linecap="round"><circle cx="0" cy="-6" r="2"/>'
              '<path d="M0 -4v11M-4 -1h8M-7 2q1 5 7 5q6 0 7 -5"/></g>',
    "book": '<path d="M0 -4q-4 -3 -8 -2v11q4 -1 8 2q4 -3 8 -2v-11q-4 -1 -8 2z" fill="#fff8e4" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'
            '<path d="M0 -4v11" stroke="#33200f" stroke-width="1.1"/><path d="M-8 5q4 -1 8 2q4 -3 8 -2v2q-4 -1 -8 2q-4 -3 -8 -2z" fill="#3d6fb0" stroke="#33200f" stroke-width="1.1"/>',
}


def emblems():
    for name, art in EMBLEMS.items():
        write(f"bld_em_{name}.svg", (-10, -10, 20, 20), [], [art])


# ---- Big props: what stands beside a workshop and tells the trade ------------------------------

def props():
    write("bld_anvil.svg", (-14, -18, 28, 21), [], [
        '<ellipse cx="0" cy="0" rx="12" ry="3" fill="#1d5a1a" opacity=".2"/>',
        '<path d="M-4 0l2 -7h4l2 7z" fill="#6f5540" stroke="#33200f" stroke-width="1.5"/>',
        '<path d="M-11 -12h16q5 0 7 -3h-4v-1h-19zM-5 -12v5h8v-5z" fill="#6f7a86" stroke="#33200f" stroke-width="1.6" stroke-linejoin="round"/>',
        '<path d="M-10 -15h12" stroke="#d5dde6" stroke-width="1.4"/>'])
    write("bld_kennel.svg", (-16, -26, 32, 29), [grad("k", "#e5483d", "#a81c17", "roof", "roof2")], [
        '<ellipse cx="0" cy="0" rx="14" ry="3.5" fill="#1d5a1a" opacity=".2"/>',
        '<path d="M-10 0v-12h20v12z" fill="#d9a46a" stroke="#33200f" stroke-width="1.6"/>',
        '<path d="M-4 0v-6q4 -5 8 0v6z" fill="#33200f"/>',
        '<path d="M-13 -11l13 -12 13 12z" fill="url(#k)" stroke="#33200f" stroke-width="1.6" stroke-linejoin="round"/>',
        '<path d="M-7 -13l7 -6" stroke="#fff" stroke-width="1.6" opacity=".45"/>'])
    write("bld_telescope.svg", (-12, -30, 34, 33), [grad("t", "#ffe27a", "#c98a1a")], [
        '<path d="M-6 0l6 -14 6 14M0 -14v14" stroke="#5d3819" stroke-width="2" fill="none" stroke-linecap="round"/>',
        '<path d="M-5 -12l20 -13 3 4 -20 13z" fill="url(#t)" stroke="#33200f" stroke-width="1.6" stroke-linejoin="round"/>',
        '<path d="M13 -26l5 -3 3 5 -5 3z" fill="#8d5a2e" stroke="#33200f" stroke-width="1.4"/>'])
    write("bld_tent.svg", (-22, -30, 44, 33), [grad("t", "#fdf3d8", "#d9c08a"), grad("s", "#e5483d", "#a81c17", "flag", "flag2")], [
        '<ellipse cx="0" cy="0" rx="20" ry="4" fill="#1d5a1a" opacity=".2"/>',
        '<path d="M-18 0l18 -24 18 24z" fill="url(#t)" stroke="#33200f" stroke-width="1.6" stroke-linejoin="round"/>',
        '<path d="M-9 -12l9 -12 9 12" fill="none" stroke="url(#s)" stroke-width="4"/>',
        '<path d="M-4 0l4 -9 4 9z" fill="#5d3819" stroke="#33200f" stroke-width="1.3"/>',
        '<path d="M0 -24v-4" stroke="#33200f" stroke-width="1.6"/>'])
    write("bld_crane.svg", (-6, -72, 52, 76), [], [
        '<path d="M0 0V-66M-4 0l4 -8 4 8" stroke="#8d5a2e" stroke-width="3" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
        '<path d="M-3 -62H44" stroke="#9a6a3c" stroke-width="3.2" stroke-linecap="round"/>',
        '<path d="M0 -48L20 -62" stroke="#9a6a3c" stroke-width="2" stroke-linecap="round"/>',
        '<path d="M38 -62V-30" stroke="#33200f" stroke-width="1.2"/>',
        '<path d="M33 -30h10v8h-10z" fill="#c9c1b0" stroke="#33200f" stroke-width="1.4"/>'])
    write("bld_mast.svg", (-26, -92, 54, 96), [grad("s", "#3a3a44", "#1c1c22", "sail", "sail2")], [
        '<path d="M0 0V-86" stroke="#5d3819" stroke-width="3.4" stroke-linecap="round"/>',
        '<path d="M-20 -70H20M-16 -40H16" stroke="#6e4320" stroke-width="2.6" stroke-linecap="round"/>',
        '<path d="M-18 -69Q0 -60 18 -69L15 -42Q0 -36 -15 -42Z" fill="url(#s)" stroke="#33200f" stroke-width="1.6" stroke-linejoin="round"/>',
        '<g fill="#f4f1ea" stroke="#33200f" stroke-width=".9"><circle cx="0" cy="-58" r="4.5"/><path d="M-4 -50l8 -3M-4 -53l8 3"/></g>',
        '<circle cx="-1.6" cy="-58.6" r="1.1" fill="#33200f"/><circle cx="1.6" cy="-58.6" r="1.1" fill="#33200f"/>',
        '<path d="M-6 -80h12v6h-12z" fill="#8d5a2e" stroke="#33200f" stroke-width="1.4"/>',
        '<path d="M1 -86q9 -2 14 1q-6 2 -14 3z" fill="#a81c17" stroke="#33200f" stroke-width="1.2"/>'])
    write("bld_columns.svg", (-4, -44, 58, 48), [grad("c", "#fbf8f0", "#c9c1b0"), grad("p", "#f0ebe0", "#b8af9c")], [
        '<path d="M0 0h50v-4h-50z" fill="url(#p)" stroke="#33200f" stroke-width="1.6"/>'] + [
        f'<path d="M{x} -4v-30h6v30z" fill="url(#c)" stroke="#33200f" stroke-width="1.4"/>' for x in (3, 17, 29, 41)] + [
        '<path d="M-2 -34h54l-27 -8z" fill="url(#p)" stroke="#33200f" stroke-width="1.6" stroke-linejoin="round"/>'])
    write("bld_birdhouse.svg", (-12, -62, 24, 66), [grad("k", "#7cc04a", "#3f7f22", "roof", "roof2")], [
        '<path d="M0 0V-40" stroke="#8d5a2e" stroke-width="3" stroke-linecap="round"/>',
        '<path d="M-7 -38v-12h14v12z" fill="#f1ddb0" stroke="#33200f" stroke-width="1.5"/>',
        '<circle cx="0" cy="-45" r="2.6" fill="#33200f"/>',
        '<path d="M-10 -49l10 -9 10 9z" fill="url(#k)" stroke="#33200f" stroke-width="1.5" stroke-linejoin="round"/>',
        '<path d="M-4 -37h8" stroke="#8d5a2e" stroke-width="2"/>'])
    write("bld_flowers.svg", (-16, -10, 32, 13), [], [
        '<ellipse cx="0" cy="0" rx="14" ry="3" fill="#3f7f22"/>'] + [
        f'<circle cx="{x}" cy="{y}" r="2.4" fill="{c}" stroke="#33200f" stroke-width=".9"/>'
        for x, y, c in ((-9, -2, "#e5483d"), (-3, -4, "#ffe27a"), (3, -2, "#f6a4c8"), (9, -3, "#e5483d"), (0, 0, "#fff8e4"))])
    write("bld_lantern.svg", (-6, -36, 12, 38), [], [
        '<path d="M0 0V-26" stroke="#33200f" stroke-width="2.2"/>',
        '<path d="M-4 -26h8l-1 -7h-6z" fill="#ffe27a" stroke="#33200f" stroke-width="1.4"/>',
        '<path d="M-5 -33h10l-5 -3z" fill="#33200f"/>'])


# ---- The castle of the village, seen from the front ---------------------------------------------

def castle_parts():
    stone = [grad("st", "#f0ebe0", "#aaa293", "wall", "wall2"), grad("rf", "#5aa8e8", "#1f5f9e", "roof", "roof2"),
             grad("dr", "#8d5a2e", "#5d3819")]
    def crenel(x0, x1, y):
        d = f"M{x0} {y}"
        x = x0
        w = (x1 - x0) / 7
        for i in range(7):
            d += f"v-6h{w:.2f}v6" if i % 2 == 0 else f"h{w:.2f}"
        return d
    # A keep 56 wide, 70 high, with battlements and a door; origin at its bottom centre.
    body = [f'<path d="M-28 0V-64{crenel(-28, 28, -64)[len("M-28 -64"):]}V0Z" fill="url(#st)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
            '<path d="M-10 0v-18q10 -12 20 0v18z" fill="url(#dr)" stroke="#33200f" stroke-width="1.8"/>',
            '<path d="M-4 -48v-8q4 -5 8 0v8z" fill="#33200f"/>',
            '<path d="M-20 -30h10M8 -40h12M-16 -52h8" stroke="#33200f" stroke-width="1.1" opacity=".25"/>',
            '<path d="M-24 -60h10" stroke="#fff" stroke-width="2" opacity=".5"/>']
    write("bld_keep.svg", (-32, -76, 64, 80), stone, body)
    # A round tower 30 wide and 60 high with a pointed roof.
    body = ['<path d="M-15 0V-56H15V0Z" fill="url(#st)" stroke="#33200f" stroke-width="2" stroke-linejoin="round"/>',
            '<path d="M-3 -40v-8q3 -4 6 0v8z" fill="#33200f"/>',
            '<path d="M-10 -20h8M2 -30h8" stroke="#33200f" stroke-width="1.1" opacity=".25"/>',
            '<path d="M-20 -55L0 -92 20 -55Z" fill="url(#rf)" stroke="#33200f" stroke-width="2" stroke-linejoin="round"/>',
            '<path d="M-10 -60L0 -84" stroke="#fff" stroke-width="2" opacity=".45" stroke-linecap="round"/>']
    write("bld_ctower.svg", (-24, -96, 48, 100), stone, body)
    # A curtain wall 80 wide and 34 high.
    body = [f'<path d="M-40 0V-28{crenel(-40, 40, -28)[len("M-40 -28"):]}V0Z" fill="url(#st)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
            '<path d="M-30 -12h10M6 -18h12M-8 -8h8" stroke="#33200f" stroke-width="1.1" opacity=".25"/>']
    write("bld_cwall.svg", (-44, -38, 88, 42), stone, body)
    # The ground, a hill of grass the castle stands on.
    write("bld_chill.svg", (-130, -30, 260, 44), [grad("g", "#9ccd5e", "#6aa83f")], [
        '<ellipse cx="0" cy="0" rx="124" ry="22" fill="#1d5a1a" opacity=".2"/>',
        '<path d="M-116 2q30 -26 116 -26t116 26q-50 10 -116 10t-116 -10z" fill="url(#g)" stroke="#33200f" stroke-width="1.8"/>',
        '<path d="M-80 -12q30 -8 60 -9" stroke="#fff" stroke-width="2" opacity=".35" fill="none" stroke-linecap="round"/>'])
    write("bld_ruin.svg", (-50, -34, 100, 38), stone, [
        '<ellipse cx="0" cy="0" rx="46" ry="6" fill="#1d5a1a" opacity=".2"/>',
        '<path d="M-40 0v-14l6 -4 4 6 6 -10 6 4v18z" fill="url(#st)" stroke="#33200f" stroke-width="1.8" stroke-linejoin="round"/>',
        '<path d="M8 0v-24l8 -6 6 8 8 -4v26z" fill="url(#st)" stroke="#33200f" stroke-width="1.8" stroke-linejoin="round"/>',
        '<path d="M-18 0l4 -6h8l3 6z" fill="#aaa293" stroke="#33200f" stroke-width="1.4"/>'])


# ---- The badge statues ---------------------------------------------------------------------------

def statue_parts():
    # Plinth: its metal changes with the rank (LEVEL).
    for rank, (top, bottom, gem) in enumerate([("#e3a77a", "#9c5a2e", None), ("#f2f2f2", "#9ba3ad", None),
                                                ("#ffe27a", "#e09a1b", None), ("#ffe27a", "#e09a1b", "#e5483d"),
                                                ("#ffe27a", "#e09a1b", "#3d9bda"), ("#fff3b8", "#f0a820", "#56b93a"),
                                                ("#fff3b8", "#f0a820", "#c05ae0")], start=1):
        defs = [grad("m", top, bottom)]
        body = ['<ellipse cx="0" cy="0" rx="30" ry="6" fill="#1d5a1a" opacity=".25"/>']
        if rank == 7:
            body.append('<g stroke="#ffe27a" stroke-width="3" opacity=".75" stroke-linecap="round">'
                        '<path d="M-34 -24l-8 -4M34 -24l8 -4M-30 -40l-8 -8M30 -40l8 -8M0 -70v-8"/></g>')
        body.append(f'<path d="M-24 0v-5h48v5z" fill="url(#m)" stroke="{INK}" stroke-width="1.8"/>')
        body.append(f'<path d="M-19 -5v-12h38v12z" fill="url(#m)" stroke="{INK}" stroke-width="1.8"/>')
        body.append(f'<path d="M-22 -17v-4h44v4z" fill="url(#m)" stroke="{INK}" stroke-width="1.8"/>')
        body.append('<path d="M-16 -8h10" stroke="#fff" stroke-width="1.6" opacity=".5"/>')
        if gem:
            n = 1 if rank <= 5 else 3
            for i in range(n):
                cx = (i - (n - 1) / 2) * 11
                body.append(f'<path d="M{cx - 4} -11l4 -4 4 4 -4 4z" fill="{gem}" stroke="{INK}" stroke-width="1.2"/>')
                body.append(f'<path d="M{cx - 1.5} -12.5l1.5 -1.5" stroke="#fff" stroke-width="1"/>')
        else:
            for i in range(rank):
                cx = (i - (rank - 1) / 2) * 7
                body.append(f'<circle cx="{cx}" cy="-11" r="2" fill="#fff8e4" stroke="{INK}" stroke-width="1"/>')
        write(f"bld_plinth{rank}.svg", (-44, -82, 88, 88), defs, body)
    stone = [grad("s", "#f4f1ea", "#b4ac9c", "metal", "metal2")]
    figures = {
        # EXT: the first games: a young squire in a round helmet, raising a pennant.
        "ext": ['<path d="M-9 -21l2 -20q5 -4 10 0l2 20z" fill="url(#s)"/>',
                '<path d="M-14 -40q-4 10 2 16h8v-16z" fill="url(#s)"/>',
                '<circle cx="0" cy="-48" r="7" fill="url(#s)"/>',
                '<path d="M-8 -49q0 -9 8 -9t8 9z" fill="url(#s)"/>',
                '<path d="M6 -38l8 -16" stroke="#33200f" stroke-width="3.4" stroke-linecap="round"/>',
                '<path d="M14 -52v-22" stroke="#5d3819" stroke-width="2.4" stroke-linecap="round"/>',
                '<path d="M14 -74l13 4 -13 5z" fill="#e5483d" stroke="#33200f" stroke-width="1.3" stroke-linejoin="round"/>'],
        # XPT: experience of the week: the owl of wisdom.
        "xpt": ['<path d="M-13 -21q-5 -18 2 -32l-2 -9 7 5q6 -2 12 0l7 -5 -2 9q7 14 2 32z" fill="url(#s)"/>',
                '<path d="M-7 -30q7 5 14 0" fill="none" stroke="#33200f" stroke-width="1.3"/>',
                '<path d="M-6 -25q6 3 12 0" fill="none" stroke="#33200f" stroke-width="1.1" opacity=".6"/>',
                '<circle cx="-5" cy="-45" r="5" fill="#fff8e4" stroke="#33200f" stroke-width="1.4"/>',
                '<circle cx="5" cy="-45" r="5" fill="#fff8e4" stroke="#33200f" stroke-width="1.4"/>',
                '<circle cx="-4.4" cy="-45" r="2.2" fill="#33200f"/><circle cx="4.4" cy="-45" r="2.2" fill="#33200f"/>',
                '<path d="M-2 -40l2 4 2 -4z" fill="#e09a1b" stroke="#33200f" stroke-width="1" stroke-linejoin="round"/>'],
        # TWD: areas won in the week: a knight's shield with crossed spears.
        "twd": ['<path d="M-18 -68l36 44M18 -68l-36 44" stroke="#8d5a2e" stroke-width="3" stroke-linecap="round"/>',
                '<path d="M-13 -60h26v16q0 14 -13 22q-13 -8 -13 -22z" fill="url(#s)"/>',
                '<path d="M0 -56v30M-9 -46h18" stroke="#e5483d" stroke-width="4"/>'],
        # XPM: the best match: the knight of the chessboard.
        "xpm": ['<path d="M-12 -21q-1 -10 6 -16q-8 -2 -9 -9l10 -12q2 -8 8 -10l2 -5 3 6q8 5 7 22q-1 10 2 24z" fill="url(#s)"/>',
                '<path d="M-14 -21h28v-4h-28z" fill="url(#s)"/>',
                '<circle cx="1" cy="-55" r="1.6" fill="#33200f"/>',
                '<path d="M-13 -47l4 1" stroke="#33200f" stroke-width="1.4" stroke-linecap="round"/>',
                '<path d="M6 -60q5 6 4 16" fill="none" stroke="#33200f" stroke-width="1.2" opacity=".5"/>'],
        # CW1: a win series: a sword raised in a laurel wreath.
        "cw1": ['<path d="M-16 -44q-4 -14 6 -22M16 -44q4 -14 -6 -22" fill="none" stroke="#56b93a" stroke-width="3.4" stroke-linecap="round"/>',
                '<path d="M-3 -76l3 -4 3 4v36h-6z" fill="#dfe5ec"/>', '<path d="M-9 -40h18v4h-18z" fill="#e09a1b"/>',
                '<path d="M-7 -36h14l-2 15h-10z" fill="url(#s)"/>'],
        # CW2: a series with no loss: a tower of unbroken defence.
        "cw2": ['<path d="M-12 -21v-36h4v-5h5v5h6v-5h5v5h4v36z" fill="url(#s)"/>',
                '<path d="M-4 -21v-10q4 -6 8 0v10z" fill="#5d3819"/>', '<path d="M-2 -46h4v-6h-4z" fill="#33200f"/>',
                '<path d="M0 -62v-14" stroke="#5d3819" stroke-width="2"/><path d="M0 -76l10 3 -10 3z" fill="#3d9bda"/>'],
        "empty": [],
    }
    for name, parts in figures.items():
        body = []
        for p in parts:
            body.append(p.replace("/>", f' stroke="{INK}" stroke-width="1.7" stroke-linejoin="round"/>', 1)
                        if 'stroke=' not in p else p)
        body.append('<path d="M-6 -50q2 -6 6 -8" stroke="#fff" stroke-width="1.6" opacity=".5" fill="none"/>' if parts else "")
        write(f"bld_statue_{name}.svg", (-30, -82, 60, 64), stone, body)


def ground(name, rx, ry):
    defs = ['<radialGradient id="g"><stop stop-color="#c7a577" stop-opacity=".55"/><stop offset=".7" stop-color="#c7a577" '
            'stop-opacity=".35"/><stop offset="1" stop-color="#c7a577" stop-opacity="0"/></radialGradient>']
    write(name, (-rx, -ry, 2 * rx, 2 * ry), defs, [f'<ellipse cx="0" cy="0" rx="{rx}" ry="{ry}" fill="url(#g)"/>'])


def main():
    os.makedirs(OUT, exist_ok=True)
    # Blocks, by size: a small cottage to a two-storey hall.
    for style in ("timber", "stone", "plank"):
        block(f"bld_{style}_s.svg", 32, 28, 22, 16, style, windows=1)
        block(f"bld_{style}_m.svg", 40, 34, 28, 20, style, windows=2)
        block(f"bld_{style}_l.svg", 46, 38, 40, 22, style, windows=2)
        block(f"bld_{style}_annex.svg", 24, 22, 18, 12, style, door=False, windows=1)
        block(f"bld_{style}_tall.svg", 30, 28, 38, 22, style, windows=1)
        block(f"bld_{style}_long.svg", 50, 26, 22, 14, style, windows=3)
        block(f"bld_{style}_xl.svg", 52, 42, 46, 26, style, windows=3)
        tower(f"bld_{style}_tower.svg", 18, 52, 28, style)
    round_tower("bld_round_tower_s.svg", 13, 44, 40)
    round_tower("bld_round_tower_l.svg", 17, 70, 56)
    dome("bld_dome_s.svg", 16, 14)
    dome("bld_dome_l.svg", 24, 20)
    chimney()
    flag()
    sign()
    finial()
    barrel()
    crate()
    fence()
    scaffold()
    emblems()
    props()
    castle_parts()
    statue_parts()
    village_parts()
    ground("bld_ground.svg", 70, 30)
    ground("bld_ground_l.svg", 96, 40)
    write_symbols()


# ---- The other buildings of the village, the farms and the land ------------------------------------

def tree(cx, cy, k, light="#8fd06a", leaf="#3f8f3a", pine=False):
    if pine:
        return (f'<path d="M{cx - 2 * k:.1f} {cy}v{-7 * k:.1f}h{4 * k:.1f}v{7 * k:.1f}z" fill="#7a4a22" stroke="{INK}" stroke-width="1.5"/>'
                f'<path d="M{cx} {cy - 40 * k:.1f}l{12 * k:.1f} {18 * k:.1f}h{-5 * k:.1f}l{9 * k:.1f} {14 * k:.1f}h{-32 * k:.1f}l{9 * k:.1f} {-14 * k:.1f}h{-5 * k:.1f}z" '
                f'fill="#2f7a3a" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>'
                f'<path d="M{cx - 2 * k:.1f} {cy - 34 * k:.1f}l{-5 * k:.1f} {8 * k:.1f}" stroke="#8fd06a" stroke-width="2" stroke-linecap="round"/>')
    return (f'<ellipse cx="{cx}" cy="{cy + 1}" rx="{13 * k:.1f}" ry="{4 * k:.1f}" fill="#1d5a1a" opacity=".22"/>'
            f'<path d="M{cx - 2 * k:.1f} {cy}v{-9 * k:.1f}h{4 * k:.1f}v{9 * k:.1f}z" fill="#7a4a22" stroke="{INK}" stroke-width="1.6"/>'
            f'<path d="M{cx - 11 * k:.1f} {cy - 9 * k:.1f}q{-7 * k:.1f} {-8 * k:.1f} {1 * k:.1f} {-13 * k:.1f} 0 {-11 * k:.1f} {10 * k:.1f} {-11 * k:.1f}'
            f't{10 * k:.1f} {11 * k:.1f}q{8 * k:.1f} {5 * k:.1f} {1 * k:.1f} {13 * k:.1f} {-11 * k:.1f} {4 * k:.1f} {-22 * k:.1f} 0z" fill="{leaf}" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>'
            f'<path d="M{cx - 7 * k:.1f} {cy - 21 * k:.1f}q0 {-8 * k:.1f} {7 * k:.1f} {-8 * k:.1f} {3 * k:.1f} 0 {5 * k:.1f} {2 * k:.1f} {-8 * k:.1f} 0 {-12 * k:.1f} {6 * k:.1f}z" fill="{light}"/>')


def tile(name, a, fill, extra=""):
    f = (0.0, 0.0)
    p = [f, add(f, L, a), add(add(f, L, a), R, a), add(f, R, a)]
    body = [poly(p, fill), extra]
    write(name, bounds(p), [grad("t", "#e9d3a0", "#c7a577"), grad("w", "#6cc0d4", "#2b7594")], body)


def village_parts():
    write("bld_tree1.svg", (-20, -44, 40, 50), [], [tree(0, 0, 1.2)])
    write("bld_tree2.svg", (-34, -46, 68, 52), [], [tree(-12, -4, 1.0), tree(12, 2, 1.25)])
    write("bld_tree3.svg", (-26, -58, 52, 64), [], [tree(-8, 0, 1.3, pine=True), tree(12, 4, 0.9, pine=True)])
    write("bld_tree4.svg", (-36, -42, 72, 48), [], [tree(-14, 0, 0.8, light="#b5e07a", leaf="#5aa83f"), tree(8, -6, 1.1),
                                                   tree(20, 4, 0.7, light="#b5e07a", leaf="#5aa83f")])
    rocks = []
    for name, k in (("bld_mountain_s.svg", 1.0), ("bld_mountain_m.svg", 1.5), ("bld_mountain_l.svg", 2.0)):
        body = [f'<ellipse cx="0" cy="0" rx="{40 * k:.0f}" ry="{12 * k:.0f}" fill="#1d5a1a" opacity=".2"/>',
                f'<path d="M{-38 * k:.1f} 0l{20 * k:.1f} {-36 * k:.1f} {10 * k:.1f} {8 * k:.1f} {12 * k:.1f} {-22 * k:.1f} {34 * k:.1f} {50 * k:.1f}q{-38 * k:.1f} {10 * k:.1f} {-76 * k:.1f} 0z" '
                f'fill="url(#m)" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>',
                f'<path d="M{4 * k:.1f} {-50 * k:.1f}l{-6 * k:.1f} {10 * k:.1f} {5 * k:.1f} {-2 * k:.1f} {4 * k:.1f} {5 * k:.1f} {5 * k:.1f} {-4 * k:.1f}z" fill="#fff" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>',
                f'<path d="M{-18 * k:.1f} {-36 * k:.1f}l{-8 * k:.1f} {16 * k:.1f}" stroke="#fff" stroke-width="2" opacity=".4" stroke-linecap="round"/>']
        write(name, (-42 * k, -54 * k, 84 * k, 68 * k), [grad("m", "#c9c1b0", "#7d7466")], body)
    tile("bld_path1.svg", 22, "url(#t)", '<circle cx="-4" cy="-10" r="1.6" fill="#a8875a"/><circle cx="6" cy="-12" r="1.2" fill="#a8875a"/>')
    tile("bld_path2.svg", 22, "url(#t)", '<path d="M-10 -11h6M2 -8h8M-2 -16h6" stroke="#a8875a" stroke-width="1.6" stroke-linecap="round"/>')
    tile("bld_water.svg", 22, "url(#w)", '<path d="M-10 -12q3 -2 6 0M2 -9q3 -2 6 0" stroke="#fff" stroke-width="1.6" fill="none" opacity=".7" stroke-linecap="round"/>')
    # A field seen from the corner, its crop chosen by colour variables.
    f = (0.0, 0.0)
    a = 40
    p = [f, add(f, L, a), add(add(f, L, a), R, a), add(f, R, a)]
    body = [poly(p, "url(#soil)")]
    for i in range(1, 6):
        q = add(f, L, a * i / 6)
        body.append(line(add(q, R, 2), add(q, R, a - 2), "#6e4320", 1.2, ' opacity=".4"'))
    write("bld_field.svg", bounds(p), [grad("soil", "#b98552", "#8d5a2e")], body)
    body = []
    for i in range(1, 6):
        for j in range(1, 6):
            q = add(add(f, L, a * i / 6), R, a * j / 6)
            body.append(f'<path d="M{q[0]:.1f} {q[1]:.1f}q-3 -8 0 -11q3 3 0 11z" fill="var(--crop, #e8c84a)" stroke="{INK}" stroke-width="0.9"/>')
    write("bld_crops.svg", bounds(p + [up(add(add(f, L, a / 2), R, a / 2), 60)]), [], body)
    body = []
    for i in range(1, 6):
        for j in range(1, 6):
            q = add(add(f, L, a * i / 6), R, a * j / 6)
            body.append(f'<circle cx="{q[0]:.1f}" cy="{q[1] - 2:.1f}" r="1.8" fill="#7cc04a"/>')
    write("bld_sprouts.svg", bounds(p), [], body)
    write("bld_haystack.svg", (-14, -24, 28, 28), [grad("h", "#ffe27a", "#c98a1a")], [
        '<ellipse cx="0" cy="0" rx="12" ry="3" fill="#1d5a1a" opacity=".2"/>',
        f'<path d="M-11 0q-2 -16 11 -20q13 4 11 20z" fill="url(#h)" stroke="{INK}" stroke-width="1.6"/>',
        '<path d="M-6 -6q6 -3 12 0M-4 -12q4 -2 8 0" stroke="#a8752a" stroke-width="1.2" fill="none"/>'])
    write("bld_windmill.svg", (-30, -84, 60, 88), [grad("w", "#fff6dc", "#e2c894"), grad("r", "#e5483d", "#a81c17")], [
        '<ellipse cx="0" cy="0" rx="14" ry="3.5" fill="#1d5a1a" opacity=".2"/>',
        f'<path d="M-10 0l4 -40h12l4 40z" fill="url(#w)" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>',
        f'<path d="M-8 -40l8 -10 8 10z" fill="url(#r)" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>',
        '<path d="M-3 0v-8q3 -4 6 0v8z" fill="#5d3819"/>',
        f'<g stroke="{INK}" stroke-width="1.4" fill="#fdf3d8" stroke-linejoin="round"><path d="M0 -44l-4 -32h8z"/><path d="M0 -44l28 -4v8z"/>'
        '<path d="M0 -44l4 32h-8z"/><path d="M0 -44l-28 4v-8z"/></g>',
        f'<circle cx="0" cy="-44" r="3" fill="#8d5a2e" stroke="{INK}" stroke-width="1.2"/>'])
    write("bld_stones.svg", (-60, -52, 120, 62), [grad("s", "#d6cfc0", "#8a8172")], [
        '<ellipse cx="0" cy="0" rx="56" ry="16" fill="#1d5a1a" opacity=".2"/>',
        f'<ellipse cx="0" cy="-2" rx="30" ry="9" fill="#c7a577" stroke="{INK}" stroke-width="1.2" opacity=".7"/>'] + [
        f'<path d="M{x - 6} {y}v{-h}q6 -4 12 0v{h}z" fill="url(#s)" stroke="{INK}" stroke-width="1.7" stroke-linejoin="round"/>'
        for x, y, h in ((-40, -10, 24), (-20, -16, 30), (4, -18, 34), (26, -14, 28), (44, -6, 22), (-46, 6, 20), (46, 8, 18))] + [
        f'<path d="M-14 -44h28v6h-28z" fill="url(#s)" stroke="{INK}" stroke-width="1.6"/>',
        '<path d="M-8 -16v-20q8 -4 16 0v20z" fill="#e5483d" stroke="#33200f" stroke-width="1.5"/>',
        '<path d="M0 -34v16M-5 -28h10" stroke="#ffe27a" stroke-width="2"/>'])
    write("bld_board.svg", (-28, -54, 56, 58), [grad("w", "#b98552", "#6e4320"), grad("p", "#fdf3d8", "#eed9a8")], [
        '<ellipse cx="0" cy="0" rx="24" ry="5" fill="#1d5a1a" opacity=".2"/>',
        f'<path d="M-18 0v-48M18 0v-48" stroke="#5d3819" stroke-width="4" stroke-linecap="round"/>',
        f'<rect x="-24" y="-46" width="48" height="30" rx="3" fill="url(#w)" stroke="{INK}" stroke-width="1.8"/>',
        f'<path d="M-26 -46l26 -8 26 8z" fill="#a81c17" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>',
        f'<rect x="-19" y="-42" width="14" height="18" fill="url(#p)" stroke="{INK}" stroke-width="1.1" transform="rotate(-6 -12 -33)"/>',
        f'<rect x="-2" y="-41" width="18" height="12" fill="url(#p)" stroke="{INK}" stroke-width="1.1" transform="rotate(4 7 -35)"/>',
        '<circle cx="-12" cy="-41" r="1.4" fill="#e5483d"/><circle cx="7" cy="-40" r="1.4" fill="#3d9bda"/>',
        '<path d="M-15 -36h6M-15 -32h6M1 -36h10" stroke="#8d5a2e" stroke-width="1"/>'])
    write("bld_campfire.svg", (-14, -26, 28, 30), [grad("f", "#ffe27a", "#e5483d")], [
        '<ellipse cx="0" cy="0" rx="12" ry="3.5" fill="#33200f" opacity=".25"/>',
        '<path d="M-10 0l20 -5M-10 -5l20 5" stroke="#6e4320" stroke-width="3.4" stroke-linecap="round"/>',
        f'<path d="M-6 -3q-3 -10 4 -18q0 7 4 8q1 -4 -1 -7q8 6 5 17z" fill="url(#f)" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'])
    write("bld_podium.svg", (-34, -36, 68, 40), [grad("g", "#ffe27a", "#e09a1b"), grad("s", "#f2f2f2", "#9ba3ad"), grad("b", "#e3a77a", "#9c5a2e")], [
        '<ellipse cx="0" cy="0" rx="32" ry="5" fill="#1d5a1a" opacity=".2"/>',
        f'<path d="M-30 0v-14h20v14z" fill="url(#s)" stroke="{INK}" stroke-width="1.6"/>',
        f'<path d="M10 0v-10h20v10z" fill="url(#b)" stroke="{INK}" stroke-width="1.6"/>',
        f'<path d="M-10 0v-22h20v22z" fill="url(#g)" stroke="{INK}" stroke-width="1.6"/>',
        star(0, -11, 5, "#fff8e4"),
        f'<path d="M-5 -32h10v4q0 5 -5 6q-5 -1 -5 -6z" fill="url(#g)" stroke="{INK}" stroke-width="1.3"/>'])
    write("bld_rope.svg", (0, 0, 84, 30), [grad("p", "#fdf3d8", "#eed9a8")], [
        '<path d="M2 2q40 8 80 0" stroke="#8d5a2e" stroke-width="2" fill="none"/>',
        f'<path d="M6 5h72v20l-6 4 -6 -4 -6 4 -6 -4 -6 4 -6 -4 -6 4 -6 -4 -6 4 -6 -4 -6 4 -6 -4z" fill="url(#p)" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>'])


# ---- The buildings, composed of the parts ---------------------------------------------------------

# Each workshop: wall style, colours, trade emblem, and its own pieces by level. A piece is
# (file, x, y) or (file, x, y, extra attributes); pieces listed first stand behind.
WORKSHOPS = {
    "Blacksmith": dict(style="stone", vars="roof=#7d8794; roof2=#454d58; beam=#5d3819", emblem="anvil", prop="bld_anvil.svg",
                       tower="stone", back=lambda lv: [("bld_chimney.svg", 8, -44 if lv < 4 else -60)]
                       + ([("bld_chimney.svg", -30, -58 if lv < 4 else -74)] if lv >= 3 else [])),
    "Inn": dict(style="timber", vars="roof=#e5483d; roof2=#a81c17", emblem="mug", prop="bld_barrel.svg", tower="timber",
                blocks={1: "tall", 2: "l", 3: "l", 4: "xl", 5: "xl"},
                back=lambda lv: [("bld_chimney.svg", -20, -70 if lv < 4 else -80)] if lv >= 2 else [],
                front=lambda lv: [("bld_barrel.svg", 42, 10)] + ([("bld_barrel.svg", 52, 4), ("bld_lantern.svg", -6, 10)] if lv >= 3 else [])),
    "Petmerchant": dict(style="timber", vars="roof=#7cc04a; roof2=#3f7f22; beam=#8d5a2e", emblem="paw", prop="bld_kennel.svg",
                        blocks={1: "long", 2: "long", 3: "long", 4: "l", 5: "l"},
                        tower="timber", back=lambda lv: [("bld_birdhouse.svg", 40, -2)] if lv >= 2 else [],
                        front=lambda lv: [("bld_kennel.svg", -52, 12, 'vars="roof=#3d9bda; roof2=#1a659b"')] if lv >= 3 else []),
    "Scientist": dict(style="stone", vars="roof=#8a5bd6; roof2=#4a2b8e", emblem="flask", prop="bld_telescope.svg", tower=None,
                      back=lambda lv: ([("bld_dome_s.svg", 40, -8)] if lv == 3 else []) + ([("bld_dome_l.svg", 44, -8)] if lv >= 4 else [])),
    "Wizard": dict(style="stone", vars="roof=#6a5bd6; roof2=#35287e; wall=#e8e2f2; wall2=#a79bbd", emblem="star", prop=None, tower=None,
                   main=lambda lv: [("bld_round_tower_s.svg" if lv <= 2 else "bld_round_tower_l.svg", -4, 6)]
                   + ([("bld_round_tower_s.svg", 30, -6)] if lv >= 4 else [])),
    "General": dict(style="timber", vars="roof=#b02a22; roof2=#6e1410; beam=#5d3819", emblem="swords", prop="bld_tent.svg", tower=None,
                    back=lambda lv: [("bld_stone_tower.svg", 30, -10, 'vars="roof=#3d6fb0; roof2=#1e3f74"'), ("bld_flag.svg", 39, -92, 'vars="flag=#3d9bda; flag2=#1a659b"')]
                    + ([("bld_stone_tower.svg", -50, -22, 'vars="roof=#3d6fb0; roof2=#1e3f74"')] if lv >= 4 else []),
                    front=lambda lv: [("bld_tent.svg", -56, 14, 'vars="flag=#3d9bda; flag2=#1a659b"')] if lv >= 3 else []),
    "Architect": dict(style="timber", vars="roof=#c98a1a; roof2=#8d5a2e; beam=#5d3819", emblem="compass", prop="bld_crate.svg", tower="stone",
                      blocks={1: "s", 2: "m", 3: "l", 4: "l", 5: "xl"},
                      back=lambda lv: [("bld_crane.svg", 24 if lv < 4 else 44, -4)]),
    "Pirate": dict(style="plank", vars="roof=#2b7594; roof2=#1e3048", emblem="anchor", prop="bld_crate.svg", tower="plank",
                   back=lambda lv: [("bld_mast.svg", -34, -8)] if lv >= 2 else [],
                   front=lambda lv: [("bld_barrel.svg", 44, 10)] + ([("bld_barrel.svg", 54, 4)] if lv >= 4 else [])),
    "University": dict(style="stone", vars="roof=#3d6fb0; roof2=#1e3f74", emblem="book", prop=None, tower=None,
                       blocks={1: "m", 2: "m", 3: "l", 4: "xl", 5: "xl"},
                       back=lambda lv: [("bld_stone_tower.svg", -40, -24)] if lv >= 5 else [],
                       front=lambda lv: ([("bld_dome_s.svg", 46, 4)] if lv == 3 else []) + ([("bld_dome_l.svg", 52, 6)] if lv >= 4 else [])
                       + ([("bld_columns.svg", -62, 34)] if lv >= 2 else [])),
}

LEVELS = 5
BG_NAME = 'name="BG"'
FIG_NAME = 'name="FIGURE"'
BG_SMALL = 'name="BG" scale="0.6"'
BLOCKS = {1: "s", 2: "m", 3: "m", 4: "l", 5: "l"}


def piece(entry):
    file, x, y = entry[:3]
    extra = f" {entry[3]}" if len(entry) > 3 else ""
    if file.startswith("@"):
        return f'<place symbol="{file[1:]}" at="{x:g},{y:g}"{extra}/>'
    scale = 1.0
    if 'scale="' in extra:
        scale = float(extra.split('scale="')[1].split('"')[0])
    bx, by = BOXES[file]
    return f'<draw file="{file}" at="{x + bx * scale:g},{y + by * scale:g}"{extra}/>'


def level_pieces(name, plan, lv):
    style = plan["style"]
    out = []
    sign = [("bld_sign.svg", 20, 14), ("@Emblem" + plan["emblem"].capitalize(), 31.5, -13.5)]
    if lv == 0:
        return [("bld_scaffold.svg", 0, 6)] + sign
    if lv >= 3 and name != "Wizard":
        out.append((f"bld_{style}_annex.svg", -42, -6))
    if lv >= 4 and plan.get("tower"):
        out.append((f"bld_{plan['tower']}_tower.svg", 30, -10))
        out.append(("bld_flag.svg", 39, -92))
    out += plan.get("back", lambda _: [])(lv)
    if "main" in plan:
        out += plan["main"](lv)
        if lv >= 2:
            out.append((f"bld_{style}_annex.svg", -28, 18))
    else:
        out.append((f"bld_{style}_{plan.get('blocks', BLOCKS)[lv]}.svg", 0, 8))
    if lv >= 3 and name != "University":
        out.append(("bld_fence.svg", -34, 30))
    if plan.get("prop") and lv >= 1:
        out.append((plan["prop"], -40, 26))
    out += plan.get("front", lambda _: [])(lv)
    if lv >= 5:
        if name != "University":
            out.append(("bld_flag.svg", -62, 28, 'scale="1.3"'))
        out.append(("bld_lantern.svg", 10, 24))
        out.append(("bld_flowers.svg", -14, 30))
    out += [(f, x, y + 6) for f, x, y in sign]
    return out


def write_symbols():
    lines = ['<module name="buildings" root="Module">',
             '  <!-- Written by tools/buildings/make-parts.py: the workshops of the boosters, the castle of the village',
             '       and the badge statues, each level grander than the last, composed from the shared parts. -->',
             '  <symbol name="Module"/>']
    for emblem in EMBLEMS:
        lines.append(f'  <symbol name="Emblem{emblem.capitalize()}">{piece((f"bld_em_{emblem}.svg", 0, 0))}</symbol>')
    for name, plan in WORKSHOPS.items():
        for lv in range(LEVELS + 1):
            body = "".join(piece(p) for p in level_pieces(name, plan, lv))
            lines.append(f'  <symbol name="{name}_{lv}">{body}</symbol>')
        lines.append(f'  <symbol name="{name}">')
        for lv in range(LEVELS + 1):
            ground = "bld_ground_l.svg" if lv >= 4 else "bld_ground.svg"
            vars_attr = plan["vars"] + ("; roofedge=#e09a1b" if lv >= 5 else "")
            lines.append(f'    <frame label="l{lv}">{piece((ground, 0, 4, BG_NAME))}'
                         f'<place name="BUILDINGGRAPH" symbol="{name}_{lv}" vars="{vars_attr}"/></frame>')
        lines.append('  </symbol>')
    lines += castle_symbols() + statue_symbols() + village_symbols()
    lines.append('</module>')
    with open(os.path.join(OUT, "buildings.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")


CASTLE_LEVELS = 10
# The castle stands on seven cells of the village, about 190 units across.
CASTLE_SCALE = 0.8
BG_CASTLE = 'name="BG" scale="0.8"'

SIGN = [("bld_sign.svg", 20, 20)]


def signed(emblem, dx=0, dy=0):
    return [("bld_sign.svg", 20 + dx, 20 + dy), ("@Emblem" + emblem.capitalize(), 31.5 + dx, -7.5 + dy)]


# The other buildings of the village, by frame label: the pieces of BUILDINGGRAPH and its colours.
VILLAGE = {
    "Postoffice": {"l1": ([("bld_birdhouse.svg", 40, -2), ("bld_timber_m.svg", 0, 8), ("bld_flag.svg", -44, -44)] + signed("letter"),
                          "roof=#3d9bda; roof2=#1a659b; flag=#3d9bda; flag2=#1a659b")},
    "Bank": {"l1": ([("bld_stone_m.svg", 0, 8), ("bld_barrel.svg", -40, 24)] + signed("coin"), "roof=#ffd34d; roof2=#c98a1a"),
             "l10": ([("bld_stone_tower.svg", 34, -12), ("bld_finial.svg", 43, -88), ("bld_stone_xl.svg", 0, 8),
                      ("bld_columns.svg", -64, 34), ("bld_flag.svg", -52, -70)] + signed("coin"),
                     "roof=#ffd34d; roof2=#c98a1a; roofedge=#8d5a2e")},
    "Library": {"l0": ([("bld_scaffold.svg", 0, 6)] + signed("scroll", 0, -6), ""),
                "l1": ([("bld_stone_tower.svg", -44, -20), ("bld_timber_l.svg", 0, 8), ("bld_lantern.svg", -8, 24)] + signed("scroll"),
                       "roof=#8d5a2e; roof2=#5d3819")},
    "Stonehenge": {"l1": ([("bld_stones.svg", 0, 10), ("bld_flag.svg", 40, -8, 'vars="flag=#56b93a; flag2=#2a7d12"')], "")},
    "Ranklist": {"l1": ([("bld_timber_tower.svg", -20, -8), ("bld_flag.svg", -11, -90), ("bld_podium.svg", 12, 22)],
                        "roof=#ffd34d; roof2=#c98a1a")},
    "Lobby": {"l1": ([("bld_tent.svg", 0, 14, 'scale="2.3"'), ("bld_flag.svg", 0, -52), ("bld_barrel.svg", 40, 18),
                      ("bld_tent.svg", -46, 22, 'vars="flag=#3d9bda; flag2=#1a659b"')], "flag=#e09a1b; flag2=#a86a10")},
    "StartVelmora": {"l1": ([("bld_timber_tower.svg", -46, 2), ("bld_timber_tower.svg", 36, 2), ("bld_flag.svg", -37, -80),
                             ("bld_flag.svg", 45, -80), ("@StartRope", -40, -56, 'name="ROPE"'), ("@EmblemSwords", 0, 10, 'scale="1.6"')],
                            "roof=#e5483d; roof2=#a81c17")},
    "FacebookFp": {"l1": ([("bld_board.svg", 0, 8), ("bld_flowers.svg", -22, 14)], "")},
    "Camp": {"l1": ([("bld_tent.svg", -22, 2, 'vars="flag=#56b93a; flag2=#2a7d12"'), ("bld_tent.svg", 20, 0), ("bld_campfire.svg", 0, 20),
                     ("bld_barrel.svg", 40, 18), ("bld_crate.svg", -40, 22)], "")},
    "Wood1_1x1": {"l1": ([("bld_tree1.svg", 0, 0)], "")},
    "Wood2_1x1": {"l1": ([("bld_tree2.svg", 0, 0)], "")},
    "Wood3_1x1": {"l1": ([("bld_tree3.svg", 0, 0)], "")},
    "Wood4_1x1": {"l1": ([("bld_tree4.svg", 0, 0)], "")},
    "Mountain1_2x2": {"l1": ([("bld_mountain_s.svg", 0, 0)], "")},
    "Mountain1_3x3": {"l1": ([("bld_mountain_m.svg", 0, 0)], "")},
    "Mountain1_4x4": {"l1": ([("bld_mountain_l.svg", 0, 0)], "")},
    "Corn1_2x2": {"l1": ([("bld_field.svg", 0, 0, 'scale="0.8"'), ("bld_crops.svg", 0, 0, 'scale="0.8"')], "")},
    "Path1_1x1": {"l1": ([("bld_path1.svg", 0, 0)], "")},
    "Path2_1x1": {"l1": ([("bld_path2.svg", 0, 0)], "")},
    "Water1_1x1": {"l1": ([("bld_water.svg", 0, 0)], "")},
}

# The farm's crops by picture variant: wheat, cabbages, lavender.
CROPS = ["crop=#e8c84a", "crop=#7cc04a", "crop=#9a7ae0"]


def village_symbols():
    lines = ['  <style name="rope" font="Vollkorn ExtraBold" size="13" color="#5d3819" align="center"/>',
             '  <!-- The banner over the start building; the village writes its text. -->',
             f'  <symbol name="StartRope">{piece(("bld_rope.svg", 0, 0))}<label name="FIELD" style="rope" at="6,7" size="72,18" text="Jouer"/></symbol>']
    for name, frames in VILLAGE.items():
        for label, (pieces, _) in frames.items():
            lines.append(f'  <symbol name="{name}_{label}">{"".join(piece(e) for e in pieces)}</symbol>')
        lines.append(f'  <symbol name="{name}">')
        for label, (_, vars_attr) in frames.items():
            v = f' vars="{vars_attr}"' if vars_attr else ""
            ground = piece(("bld_ground.svg", 0, 4, BG_NAME)) if "_" not in name else ""
            lines.append(f'    <frame label="{label}">{ground}<place name="BUILDINGGRAPH" symbol="{name}_{label}"{v}/></frame>')
        lines.append('  </symbol>')
    # The farm: the field keeps its crop (the graph's frame) as it grows level by level.
    lines.append('  <symbol name="FarmField">')
    lines.append(f'    {piece(("bld_field.svg", 0, 0))}')
    for n, crop in enumerate(CROPS, start=1):
        crops = piece(("bld_crops.svg", 0, 0, 'vars="' + crop + '"'))
        lines.append(f'    <frame label="V{n}">{crops}</frame>')
    lines.append('  </symbol>')
    farm = {0: [("bld_field.svg", 0, 0), ("bld_sprouts.svg", 0, 0, 'alpha="0.6"')], 1: [("bld_sprouts.svg", 0, 0)], 2: [], 3: [("bld_haystack.svg", 30, -2)],
            4: [("bld_haystack.svg", 30, -2), ("bld_timber_s.svg", -30, -16, 'scale="0.8"')],
            5: [("bld_windmill.svg", -34, -14), ("bld_haystack.svg", 30, -2), ("bld_fence.svg", 20, 16)]}
    lines.append('  <symbol name="Farmer">')
    for lv in range(6):
        graph = {0: 'visible="false"', 1: 'scale="0.7"'}.get(lv, "")
        back = [e for e in farm[lv] if e[0] in ("bld_windmill.svg", "bld_timber_s.svg")]
        front = [e for e in farm[lv] if e not in back]
        body = "".join(piece(e) for e in back) + f'<place name="BUILDINGGRAPH" symbol="FarmField" {graph}/>' + "".join(piece(e) for e in front)
        lines.append(f'    <frame label="l{lv}">{body}</frame>')
    lines.append('  </symbol>')
    return lines


def castle_symbols():
    lines = []
    for lv in range(CASTLE_LEVELS):
        p = []
        if lv == 0:
            p = [("bld_ruin.svg", 0, 0)]
        else:
            grand = 1 + 0.06 * max(0, lv - 3)
            if lv >= 7:
                p += [("bld_ctower.svg", 0, -int(50 * grand), 'scale="1.25"'), ("bld_flag.svg", 0, -int(50 * grand) - 118)]
            if lv >= 5:
                p += [("bld_ctower.svg", -62, -14, 'scale="0.8"'), ("bld_ctower.svg", 62, -14, 'scale="0.8"')]
            if lv >= 6:
                p += [("bld_flag.svg", -62, -88), ("bld_flag.svg", 62, -88)]
            if lv >= 2:
                p += [("bld_cwall.svg", -42, 0), ("bld_cwall.svg", 42, 0)]
            p.append(("bld_keep.svg", 0, 0, f'scale="{grand:.2f}"'))
            if 4 <= lv < 7:
                p.append(("bld_flag.svg", 0, -int(64 * grand) - 4, 'scale="1.2"'))
            if lv >= 3:
                p += [("bld_ctower.svg", -84, 4), ("bld_ctower.svg", 84, 4)]
            if lv >= 8:
                p += [("bld_finial.svg", -84, -86), ("bld_finial.svg", 84, -86)]
        body = "".join(piece(e) for e in p)
        lines.append(f'  <symbol name="Castle_{lv}">{body}</symbol>')
    lines.append('  <symbol name="Castle">')
    for lv in range(CASTLE_LEVELS):
        vars_attr = "roof=#ffd34d; roof2=#e09a1b" if lv >= 9 else ("roof=#e5483d; roof2=#a81c17" if lv >= 8 else "")
        v = f' vars="{vars_attr}"' if vars_attr else ""
        lines.append(f'    <frame label="l{lv}">{piece(("bld_chill.svg", 0, 8, BG_CASTLE))}'
                     f'<place name="BUILDINGGRAPH" symbol="Castle_{lv}" scale="{CASTLE_SCALE}"{v}/></frame>')
    lines.append('  </symbol>')
    return lines


BADGES = ["EXT", "XPT", "TWD", "XPM", "CW1", "CW2"]
GREY = "0.3 0.59 0.11 0 20 0.3 0.59 0.11 0 20 0.3 0.59 0.11 0 20 0 0 0 0.8 0"


def statue_symbols():
    lines = ['  <!-- The rank of a badge: the plinth\'s metal, bronze to jewelled gold. -->', '  <symbol name="StatueLevel">']
    for rank in range(1, 8):
        lines.append(f'    <frame label="R{rank}">{piece((f"bld_plinth{rank}.svg", 0, 0))}</frame>')
    lines.append('  </symbol>')
    lines.append('  <!-- A statue for each badge over the plinth LEVEL; the first frame a bare plinth. -->')
    lines.append('  <symbol name="StatueGraph">')
    lines.append('    <place name="LEVEL" symbol="StatueLevel"/>')
    lines.append('    <frame label="EMPTY"/>')
    for badge in BADGES:
        lines.append(f'    <frame label="{badge}">{piece((f"bld_statue_{badge.lower()}.svg", 0, 0, FIG_NAME))}</frame>')
    lines.append('  </symbol>')
    lines.append('  <!-- l0: not yet earned, the statue greyed; l1: shown in its colours. -->')
    lines.append('  <symbol name="StatueBadge">')
    lines.append(f'    <frame label="l0">{piece(("bld_ground.svg", 0, 2, BG_SMALL))}'
                 f'<place name="BUILDINGGRAPH" symbol="StatueGraph" scale="1.4"><colormatrix values="{GREY}"/></place></frame>')
    lines.append(f'    <frame label="l1">{piece(("bld_ground.svg", 0, 2, BG_SMALL))}'
                 '<place name="BUILDINGGRAPH" symbol="StatueGraph" scale="1.4"/></frame>')
    lines.append('  </symbol>')
    return lines


main()
