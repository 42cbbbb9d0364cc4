#!/usr/bin/env python3
"""Writes the avatar art: the parts of the built-in avatars (art/avatars), the level frames
(art/avatarframe) and the bodies (art/avatarbody).

Each part is drawn once, as path data below, and placed on every head shape where it fits.
A tintable part is two drawings: BASE, the flat area that code tints (drawn in a light neutral,
through the colour variable "tint" so that test compositions can colour it), and the overlays
above it: shade, highlight and the ink outline.

    tools/art/avatar-art.py [REPO_DIR]      (default: the repository holding this script)
"""
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
INK = "#33200f"
NEUTRAL = "#ece6dc"  # the untinted colour of every BASE
W = 6.0  # main ink width in avatar units (the avatar is 250 units and shown at 35 to 120)
WD = 4.5  # detail ink width
BOX = 400  # every part drawing is a 400 square with the part's origin in its middle
HALF = BOX // 2

files = {}  # path relative to ROOT -> content


def out(folder, name, text):
    files[os.path.join("art", folder, name)] = text


def f(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


# ---------------------------------------------------------------------------------------------
# Path helpers


def spline(points, closed=True):
    """A smooth path through the points (Catmull-Rom as cubic curves)."""
    n = len(points)
    if n < 2:
        return ""
    p = points
    d = f"M{f(p[0][0])} {f(p[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0 = p[(i - 1) % n] if (closed or i > 0) else p[i]
        p1, p2 = p[i], p[(i + 1) % n]
        p3 = p[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d + ("Z" if closed else "")


def mirror(right):
    """A symmetric closed outline from its right half, given from the top middle down to the
    bottom middle; the left half is the mirror image."""
    left = [(-x, y) for x, y in reversed(right) if abs(x) > 0.01]
    return right + left


def sym(right):
    return spline(mirror(right))


def flip(points):
    return [(-x, y) for x, y in points]


def ellipse_path(cx, cy, rx, ry):
    return (f"M{f(cx - rx)} {f(cy)}a{f(rx)} {f(ry)} 0 1 0 {f(2 * rx)} 0"
            f"a{f(rx)} {f(ry)} 0 1 0 {f(-2 * rx)} 0Z")


def svg(body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {BOX} {BOX}" width="{BOX}" height="{BOX}">'
            f'{d}<g transform="translate({HALF} {HALF})" stroke-linejoin="round" stroke-linecap="round">'
            f"{body}</g></svg>\n")


def shade_defs(uid, clip_paths, top=0.28, bottom=0.16, y0=-120, y1=120):
    """A top-to-bottom light gradient clipped to the part's shape: light above, shade below."""
    clip = "".join(f'<path d="{d}"/>' for d in clip_paths)
    return (f'<clipPath id="c{uid}">{clip}</clipPath>'
            f'<linearGradient id="g{uid}" x1="0" y1="{y0}" x2="0" y2="{y1}" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="#fff" stop-opacity="{top}"/><stop offset=".45" stop-color="#fff" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity="{bottom}"/></linearGradient>')


def shade_fill(uid, paths, evenodd=False):
    """The part's shapes again, filled with its light-to-shade gradient (so that the drawing's
    bounds stay those of the part). Paths are "d" texts or (d, transform) pairs."""
    rule = ' fill-rule="evenodd"' if evenodd else ""
    body = ""
    for path in paths:
        d, t = path if isinstance(path, tuple) else (path, "")
        tr = f' transform="{t}"' if t else ""
        body += f'<path d="{d}"{tr}{rule} fill="url(#g{uid})"/>'
    return body


def ink(d, w=W, extra="", color=INK):
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(w)}"{extra}/>'


def fill(d, color, opacity=None, extra=""):
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{color}"{o}{extra}/>'


def base_svg(paths):
    return svg("".join(f'<path d="{d}" fill="var(--tint, {NEUTRAL})"/>' for d in paths))


class Part:
    """One part symbol: a tintable BASE (optional) and its overlays, or plain drawings."""

    def __init__(self, sym_name, file_stem):
        self.name = sym_name
        self.stem = file_stem
        self.layers = []  # (child name or None, file)
        self.frames = None  # list of lists of xml lines, for symbols with frames

    def tinted(self, base_paths, overlay_body, defs=""):
        out("avatars", f"{self.stem}_b.svg", base_svg(base_paths))
        out("avatars", f"{self.stem}_o.svg", svg(overlay_body, defs))
        self.layers = [("BASE", f"{self.stem}_b.svg"), (None, f"{self.stem}_o.svg")]
        return self

    def plain(self, body, defs=""):
        if body:
            out("avatars", f"{self.stem}.svg", svg(body, defs))
            self.layers = [(None, f"{self.stem}.svg")]
        return self

    def xml(self):
        lines = [f'  <symbol name="{self.name}">']
        for name, file in self.layers:
            n = f' name="{name}"' if name else ""
            lines.append(f'    <draw{n} file="{file}" at="-{HALF},-{HALF}"/>')
        if self.frames:
            lines += self.frames
        lines.append("  </symbol>")
        return "\n".join(lines)


def tinted_part(sym_name, stem, shape_paths, details="", uid=None, top=0.3, bottom=0.18, y0=-60, y1=60,
                outline=True, extra_defs="", width=W):
    """The common case: BASE of the shapes, a light-to-shade gradient over them, details, ink."""
    uid = uid or stem
    defs = shade_defs(uid, shape_paths, top, bottom, y0, y1) + extra_defs
    body = shade_fill(uid, shape_paths) + details
    if outline:
        body += "".join(ink(d, width) for d in shape_paths)
    return Part(sym_name, stem).tinted(shape_paths, body, defs)


# ---------------------------------------------------------------------------------------------
# Head shapes. Each is given by its half-widths at the temples, cheeks and jaw, its crown and
# chin; the parts are placed from the same numbers.

HEADS = [
    # name       top   temple cheek jaw  chin  chin-w
    ("oval",     -206, 56,    62,   50,  -50,  20),
    ("round",    -202, 62,    70,   63,  -54,  30),
    ("square",   -204, 60,    64,   64,  -50,  40),
    ("heart",    -207, 66,    66,   42,  -46,  9),
    ("long",     -212, 53,    57,   49,  -40,  22),
    ("pear",     -198, 50,    62,   69,  -54,  36),
    ("diamond",  -207, 47,    72,   44,  -46,  12),
    ("chubby",   -200, 64,    77,   71,  -56,  34),
]
CENTRE_Y = -130  # the middle of the face: the anchor of hair, ears and decorations
EYE_Y, NOSE_Y, MOUTH_Y = -136, -110, -84


def head_outline(h):
    _, top, wt, wc, wj, chin, wcn = h
    right = [(0, top), (wt * 0.62, top + 7), (wt, -170), (wc, -130), ((wc + wj) / 2 + 3, -103),
             (wj, -80), ((wj + wcn) / 2 + 4, chin + 12), (wcn, chin + 2.5), (0, chin)]
    if wcn < 16:
        right = right[:-2] + [(wcn, chin + 3), (0, chin)]
    return sym(right)


def head_part(i, h, sex):
    if sex == 2:  # a softer jaw and a finer chin
        h = h[:4] + (h[4] * 0.93, h[5] + 2, h[6] * 0.8)
    _, top, wt, wc, wj, chin, wcn = h
    nw = 24 if sex == 1 else 21
    neck = (f"M{-nw} {chin - 22}C{-nw} {chin + 8} {-nw - 2} -24 {-nw - 4} -6Q0 4 {nw + 4} -6"
            f"C{nw + 2} -24 {nw} {chin + 8} {nw} {chin - 22}Z")
    face = head_outline(h)
    uid = f"h{sex}{i}"
    defs = (shade_defs(uid, [face], 0.32, 0.12, top, chin) +
            f'<clipPath id="n{uid}"><path d="{neck}"/></clipPath>'
            f'<linearGradient id="ng{uid}" x1="0" y1="{chin - 10}" x2="0" y2="-6" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="{INK}" stop-opacity=".34"/><stop offset=".55" stop-color="{INK}" stop-opacity=".1"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity=".04"/></linearGradient>'
            f'<radialGradient id="bl{uid}"><stop stop-color="#ff6f61" stop-opacity=".42"/>'
            f'<stop offset="1" stop-color="#ff6f61" stop-opacity="0"/></radialGradient>')
    # the neck's shade and outline stop at the face, which lies over them
    defs += (f'<clipPath id="o{uid}"><path d="M-{HALF} -{HALF}H{HALF}V{HALF}H-{HALF}Z{face}" clip-rule="evenodd"/></clipPath>')
    body = (f'<g clip-path="url(#o{uid})"><rect x="-60" y="{chin - 30}" width="120" height="{-chin + 30}" fill="url(#ng{uid})" clip-path="url(#n{uid})"/>'
            + ink(neck) + '</g>' + shade_fill(uid, [face])
            # the shade on the side away from the light, and the highlight on the forehead
            + f'<g clip-path="url(#c{uid})"><path d="M{wc * 0.55} {top}C{wc * 1.25} {top + 40} {wc * 1.1} {chin + 10} {wcn * 0.2} {chin - 4}'
              f'L{wc * 1.4} {chin}L{wc * 1.4} {top}Z" fill="{INK}" opacity=".07"/></g>'
            + fill(ellipse_path(-wt * 0.42, top + 30, 17, 10), "#fff", ".35", f' transform="rotate(-18 {f(-wt * 0.42)} {top + 30})"')
            + f'<ellipse cx="{-wc * 0.62}" cy="{MOUTH_Y - 12}" rx="17" ry="11" fill="url(#bl{uid})"/>'
            + f'<ellipse cx="{wc * 0.62}" cy="{MOUTH_Y - 12}" rx="17" ry="11" fill="url(#bl{uid})"/>'
            + ink(face))
    return Part(f"Head{sex}_{i + 1}", f"avp_head{sex}_{i + 1}").tinted([neck, face], body, defs)


# ---------------------------------------------------------------------------------------------
# Ears: drawn for a head 62 wide at the ears, placed with the head's own width.

def ear_pair(right_pts, inner=None, uid="", jewel=""):
    r = spline(right_pts)
    l = spline(flip(right_pts))
    details = ""
    if inner:
        details += ink(spline(inner, closed=False), WD, ' opacity=".55"')
        details += ink(spline(flip(inner), closed=False), WD, ' opacity=".55"')
    return [r, l], details + jewel


EARS = [
    # ordinary rounded ear
    ([(56, -150), (72, -152), (80, -136), (76, -114), (64, -104), (56, -108)], [(70, -140), (73, -128), (66, -118)]),
    # small neat ear
    ([(57, -144), (68, -145), (73, -132), (69, -118), (59, -113)], [(66, -136), (66, -124)]),
    # big round ear
    ([(55, -156), (78, -164), (92, -140), (86, -110), (68, -98), (56, -106)], [(76, -148), (82, -130), (72, -114)]),
    # pointed elfin ear
    ([(56, -146), (74, -156), (98, -176), (84, -138), (74, -110), (58, -106)], [(78, -152), (74, -132), (68, -118)]),
    # long ear with a full lobe
    ([(56, -152), (72, -154), (78, -136), (76, -110), (72, -92), (62, -88), (57, -100)], [(70, -142), (70, -120), (66, -104)]),
    # ear with a gold ring
    ([(56, -150), (72, -152), (80, -136), (76, -114), (64, -104), (56, -108)], [(70, -140), (73, -128), (66, -118)]),
    # ear with a gem stud
    ([(57, -148), (70, -150), (77, -134), (73, -114), (62, -105), (57, -110)], [(68, -138), (70, -126), (64, -117)]),
    # wide flat ear
    ([(56, -148), (78, -150), (86, -132), (80, -116), (62, -112)], [(74, -138), (76, -126)]),
]


def ear_part(i, pts, inner):
    jewel = ""
    if i == 5:  # gold rings
        for s in (1, -1):
            jewel += (f'<circle cx="{66 * s}" cy="-92" r="9" fill="none" stroke="{INK}" stroke-width="9"/>'
                      f'<circle cx="{66 * s}" cy="-92" r="9" fill="none" stroke="#f2c233" stroke-width="4.5"/>'
                      f'<path d="M{(62 if s > 0 else -70)} -99q3-2 6 0" stroke="#fff6c0" stroke-width="2" fill="none"/>')
    if i == 6:  # gem studs
        for s in (1, -1):
            jewel += (f'<circle cx="{65 * s}" cy="-108" r="6.5" fill="#4fb3e8" stroke="{INK}" stroke-width="3.5"/>'
                      f'<circle cx="{65 * s - 2}" cy="-110" r="2" fill="#fff"/>')
    shapes, details = ear_pair(pts, inner, jewel=jewel)
    return tinted_part(f"Ear_{i + 1}", f"avp_ear_{i + 1}", shapes, details, y0=-170, y1=-90, top=0.25, bottom=0.22)


# ---------------------------------------------------------------------------------------------
# Noses: drawn around the nose point, tinted with the skin; only the lower outline is inked.

def nose_part(i):
    designs = [
        # button
        ([ellipse_path(0, 2, 11, 9)], "M-10 4q2 8 10 8t10-8"),
        # round bulb
        ([ellipse_path(0, 0, 15, 13)], "M-15 2q1 12 15 12t15-12"),
        # pointed
        (["M-3 -26L13 6Q9 12 0 12Q-8 12 -11 6Z"], "M-3 -24L13 6Q9 12 0 12Q-8 12 -11 6"),
        # long straight
        (["M-6 -30Q-4 -8 -12 4Q-8 14 2 13Q12 12 12 4Q4 -8 6 -30Z"], "M-12 4Q-8 14 2 13Q12 12 12 4"),
        # hooked
        (["M-4 -30Q14 -16 16 4Q12 14 2 12Q-6 12 -8 6Q-2 -12 -4 -30Z"], "M-4 -30Q14 -16 16 4Q12 14 2 12Q-6 12 -8 6"),
        # upturned
        (["M-2 -22Q4 -6 12 0Q14 8 4 9Q-6 11 -10 5Q-6 -8 -2 -22Z"], "M12 0Q14 8 4 9Q-6 11 -10 5"),
        # wide
        ([ellipse_path(0, 2, 20, 11)], "M-20 3q3 11 20 11t20-11"),
        # small and simple
        ([ellipse_path(0, 3, 8, 7)], "M-8 5q1 6 8 6t8-6"),
    ]
    shapes, line = designs[i]
    details = (ink(line, WD) +
               f'<circle cx="-5" cy="7" r="2.2" fill="{INK}" opacity=".55"/><circle cx="5" cy="7" r="2.2" fill="{INK}" opacity=".55"/>'
               + fill(ellipse_path(-4, -4, 4.5, 3.5), "#fff", ".55"))
    defs = shade_defs(f"n{i}", shapes, 0.25, 0.25, -20, 14)
    body = shade_fill(f"n{i}", shapes) + details
    return Part(f"Nose_{i + 1}", f"avp_nose_{i + 1}").tinted(shapes, body, defs)


# ---------------------------------------------------------------------------------------------
# Eyes: both eyes in one part around the eye line. Frame 1 open with the pupils as BASE, frame 2
# closed. The pupils rest a little right of and below the middle of the white, because a glance
# looks up to 6 units left and 4 up.

EYE_DX = 27
MOUTH_RED, TONGUE, TEETH = "#8c2b22", "#e8736a", "#fffdf6"


def brow(kind, s, y=-30):
    """One brow over the eye at x = s * EYE_DX."""
    x = s * EYE_DX
    if kind == "arc":
        d = f"M{f(x - 13)} {y + 3}Q{f(x)} {y - 7} {f(x + 13)} {y + 3}"
        return ink(d, 5.5)
    if kind == "thick":  # highest in the middle, the inner end a little above the outer one
        pts = [(x - 15 * s, y + 1), (x - 2 * s, y - 7), (x + 15 * s, y + 1), (x + 15 * s, y + 6), (x, y - 1), (x - 15 * s, y + 6)]
        d = spline(pts)
        return fill(d, INK, extra=f' stroke="{INK}" stroke-width="2"')
    if kind == "thin":
        d = f"M{f(x - 12)} {y + 1}Q{f(x - 2 * s)} {y - 9} {f(x + 13)} {y - 1}"
        return ink(d, 4)
    if kind == "straight":
        d = f"M{f(x - 13)} {y}L{f(x + 13)} {y - 1}"
        return ink(d, 6.5)
    if kind == "high":
        d = f"M{f(x - 12)} {y - 2}Q{f(x)} {y - 13} {f(x + 12)} {y - 3}"
        return ink(d, 4.5)
    return ""


def eye_set(white_fn, pupil_r, brow_kind, lashes=False, under=False, py=1.5, dx=EYE_DX):
    """Returns the white shapes, the pupil shapes (clipped to the whites), the overlay of the open
    eyes and the drawing of the closed eyes."""
    whites, pupils, over, closed = [], [], "", ""
    for s in (-1, 1):
        x = s * dx
        w = white_fn(x)
        whites.append(w)
        pupils.append((x + 2.5, py, pupil_r, w))
    for s in (-1, 1):
        x = s * dx
        over += brow(brow_kind, s)
        if under:
            over += ink(f"M{f(x - 10)} 23Q{f(x)} 28 {f(x + 10)} 23", 3.5, ' opacity=".45"')
        if lashes:
            for k in (0, 1, 2):  # lashes at the outer corner
                ax, ay = x + s * (14 - k * 4.5), -6 - k * 5.5
                over += ink(f"M{f(ax)} {f(ay)}l{f(s * (9 - k))} {-4 - 2 * k}", 5)
        closed += ink(f"M{f(x - 14)} 1Q{f(x)} 9 {f(x + 14)} 1", 5.5)
        if lashes:
            closed += ink(f"M{f(x - s * 13)} 3l{f(-s * 6)} -2", 4)
        closed += brow(brow_kind, s)
    return whites, pupils, over, closed


def round_white(rx, ry):
    return lambda x: ellipse_path(x, 0, rx, ry)


EYES = [
    # classic friendly
    dict(white=round_white(14, 16), pupil=9.5, brow="arc"),
    # big and bright
    dict(white=round_white(16.5, 18.5), pupil=11, brow="high"),
    # almond
    dict(white=round_white(17.5, 13.5), pupil=9.5, brow="straight"),
    # relaxed, half closed
    dict(white=round_white(13.5, 15.5), pupil=10.5, brow="arc", under=True),
    # small with thick brows
    dict(white=round_white(11, 12.5), pupil=7.5, brow="thick"),
    # wide apart and round
    dict(white=round_white(13, 14), pupil=9, brow="thin", dx=31),
    # tall ovals
    dict(white=round_white(12, 19), pupil=9, brow="high"),
    # smiling, the lower lids pushed up
    # round spectacles over small round eyes
    dict(white=round_white(11.5, 13), pupil=8.5, brow="arc", glasses=True),
]


def spectacles():
    body = ""
    for sgn in (-1, 1):
        x = sgn * EYE_DX
        body += (f'<circle cx="{x}" cy="0" r="21" fill="#dff3ff" fill-opacity=".18" stroke="{INK}" stroke-width="6.5"/>'
                 f'<circle cx="{x}" cy="0" r="21" fill="none" stroke="#d9a93a" stroke-width="2.8"/>'
                 f'<path d="M{x - 12} -8Q{x - 8} -14 {x - 1} -15" fill="none" stroke="#fff" stroke-width="3.5" opacity=".8"/>'
                 f'<path d="M{sgn * (EYE_DX + 21)} -3L{sgn * 64} -8" stroke="{INK}" stroke-width="6"/>')
    return body + f'<path d="M-7 -4Q0 -11 7 -4" fill="none" stroke="{INK}" stroke-width="6"/>'


def eye_part(i, sex, design, uid):
    lashes = sex == 2
    whites, pupils, over, closed = eye_set(design["white"], design["pupil"], design["brow"], lashes,
                                          design.get("under"), design.get("py", 1.5), dx=design.get("dx", EYE_DX))
    stem = f"avp_eye{sex}_{i + 1}"
    # the whites with a soft shade under the upper lid, and their outline
    defs = shade_defs(uid, whites, 0.0, 0.0) + "".join(
        f'<clipPath id="p{uid}{k}"><path d="{w}"/></clipPath>' for k, w in enumerate(whites))
    white_body = "".join(fill(w, "#fff") for w in whites)
    white_body += "".join(f'<g clip-path="url(#p{uid}{k})"><path d="{w}" fill="none" stroke="#b9c6d6" stroke-width="9" transform="translate(0 -3)"/></g>'
                          for k, w in enumerate(whites))
    out("avatars", f"{stem}_w.svg", svg(white_body, defs))
    # pupils: clipped to their whites, with a glint cut out so that the white shows through
    pb = ""
    for k, (cx, cy, r, w) in enumerate(pupils):
        glint = ellipse_path(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.3)
        pb += f'<g clip-path="url(#p{uid}{k})"><path d="{ellipse_path(cx, cy, r, r)}{glint}" fill-rule="evenodd" fill="var(--tint, #3a2a1e)"/></g>'
    out("avatars", f"{stem}_b.svg", svg(pb, defs))
    over_body = "".join(ink(w, 5.5) for w in whites) + over
    if design.get("glasses"):
        over_body += spectacles()
    out("avatars", f"{stem}_o.svg", svg(over_body))
    if design.get("glasses"):  # the spectacles stay on while the eyes blink
        closed += spectacles()
    out("avatars", f"{stem}_c.svg", svg(closed))
    p = Part(f"Eye{sex}_{i + 1}", stem)
    p.frames = [
        '    <frame label="OPEN">',
        f'      <draw name="WHITE" file="{stem}_w.svg" at="-{HALF},-{HALF}"/>',
        f'      <draw name="BASE" file="{stem}_b.svg" at="-{HALF},-{HALF}"/>',
        f'      <draw file="{stem}_o.svg" at="-{HALF},-{HALF}"/>',
        '    </frame>',
        '    <frame label="CLOSED">',
        f'      <draw name="BASE" file="{stem}_b.svg" at="-{HALF},-{HALF}" visible="false"/>',
        f'      <draw file="{stem}_c.svg" at="-{HALF},-{HALF}"/>',
        '    </frame>',
    ]
    return p


def eye_variants(sex):
    """The eyes of the three reactions: laughing, angry, crying (with falling tears)."""
    parts = []
    lashes = sex == 2
    # 1 laughing: closed happy arcs under raised brows
    body = ""
    for s in (-1, 1):
        x = s * EYE_DX
        body += ink(f"M{f(x - 15)} 5Q{f(x)} -14 {f(x + 15)} 5", 7)
        body += brow("high", s, -34)
        if lashes:
            body += ink(f"M{f(x - s * 14)} 2l{f(-s * 7)} -3", 4)
    parts.append(Part(f"EyeAnim{sex}_1", f"avp_eyeanim{sex}_1").plain(body))
    # 2 angry: whites cut by slanted brows, pupils looking straight ahead
    whites, body, pb, defs = [], "", "", ""
    for k, s in enumerate((-1, 1)):
        x = s * EYE_DX
        w = (f"M{f(x - 14)} {-12 if s < 0 else -2}L{f(x + 14)} {-2 if s < 0 else -12}"
             f"Q{f(x + 14)} 14 {f(x)} 14Q{f(x - 14)} 14 {f(x - 14)} {-12 if s < 0 else -2}Z")
        whites.append(w)
        defs += f'<clipPath id="a{sex}{k}"><path d="{w}"/></clipPath>'
        pb += f'<g clip-path="url(#a{sex}{k})"><path d="{ellipse_path(x - s * 3, 4, 8.5, 8.5)}{ellipse_path(x - s * 3 - 3, 1, 2.5, 2.5)}" fill-rule="evenodd" fill="var(--tint, #3a2a1e)"/></g>'
        body += fill(f"M{f(x - 18 * s)} {-10}L{f(x + 17 * s)} {-28}L{f(x + 18 * s)} {-21}L{f(x - 17 * s)} {-3}Z", INK,
                     extra=f' stroke="{INK}" stroke-width="3"')
    wb = "".join(fill(w, "#fff") for w in whites)
    out("avatars", f"avp_eyeanim{sex}_2_w.svg", svg(wb))
    out("avatars", f"avp_eyeanim{sex}_2_b.svg", svg(pb, defs))
    out("avatars", f"avp_eyeanim{sex}_2_o.svg", svg("".join(ink(w, 5.5) for w in whites) + body))
    p = Part(f"EyeAnim{sex}_2", f"avp_eyeanim{sex}_2")
    p.layers = [("WHITE", f"avp_eyeanim{sex}_2_w.svg"), ("BASE", f"avp_eyeanim{sex}_2_b.svg"),
                (None, f"avp_eyeanim{sex}_2_o.svg")]
    parts.append(p)
    # 3 crying: squeezed eyes under sad brows, and tears running down over 20 frames
    body = ""
    for s in (-1, 1):
        x = s * EYE_DX
        body += ink(f"M{f(x - 15)} -2Q{f(x)} 10 {f(x + 15)} -2", 7)
        inner_x, outer_x = x - s * 14, x + s * 13
        body += ink(f"M{f(outer_x)} -24Q{f(x)} -28 {f(inner_x)} -38", 5.5)
        body += fill(f"M{f(x - 12)} 5Q{f(x)} 14 {f(x + 12)} 5Q{f(x)} 20 {f(x - 12)} 5Z", "#7fd0f5", ".9")
        if lashes:
            body += ink(f"M{f(x + s * 14)} 0l{f(s * 6)} -3", 4)
    out("avatars", f"avp_eyeanim{sex}_3.svg", svg(body))
    p = Part(f"EyeAnim{sex}_3", f"avp_eyeanim{sex}_3")
    p.layers = [(None, f"avp_eyeanim{sex}_3.svg")]
    frames = []
    for n in range(20):
        frames.append("    <frame>")
        for s in (-1, 1):
            for lane in (0, 1):
                t = ((n / 20) + lane * 0.5) % 1.0
                x = s * (EYE_DX + 6 + 10 * t) + (lane * 3 * s)
                y = 10 + 70 * t + 20 * t * t
                a = 1.0 if t < 0.7 else max(0.0, 1 - (t - 0.7) / 0.3)
                sc = 0.7 + 0.4 * t
                frames.append(f'      <place symbol="Tear" at="{f(x)},{f(y)}" scale="{sc:.2f}" alpha="{a:.2f}"/>')
        frames.append("    </frame>")
    p.frames = frames
    parts.append(p)
    return parts


def tear_part():
    d = "M0 -14Q9 -2 9 4A9 9 0 0 1 -9 4Q-9 -2 0 -14Z"
    body = (fill(d, "#8fd8fa", extra=f' stroke="{INK}" stroke-width="3.5"') + fill(ellipse_path(-3, 2, 2.5, 3.5), "#fff", ".8"))
    return Part("Tear", "avp_tear").plain(body)


# ---------------------------------------------------------------------------------------------
# Mouths: drawn in their own colours around the mouth point.

def mouth_open(d, teeth_top=None, tongue=None, uid="m"):
    body = f'<clipPath id="{uid}"><path d="{d}"/></clipPath>'
    inside = fill(d, MOUTH_RED)
    if tongue:
        inside += f'<g clip-path="url(#{uid})">{fill(tongue, TONGUE)}</g>'
    if teeth_top:
        inside += f'<g clip-path="url(#{uid})">{fill(teeth_top, TEETH)}</g>'
    return f"<defs>{body}</defs>" + inside + ink(d, 5)


MOUTHS = [
    # gentle smile
    lambda: ink("M-20 -4Q0 14 20 -4", 5.5) + ink("M-23 -7q2 2 4 3M23 -7q-2 2-4 3", 4),
    # open smile with teeth
    lambda: mouth_open("M-22 -6Q0 -2 22 -6Q18 18 0 18Q-18 18 -22 -6Z", "M-24 -12H24V2Q0 5 -24 2Z", "M-12 20Q0 6 12 20Z", "m2"),
    # big laugh with tongue
    lambda: mouth_open("M-24 -8Q0 -4 24 -8Q22 24 0 24Q-22 24 -24 -8Z", "M-26 -14H26V-1Q0 3 -26 -1Z", "M-16 28Q0 6 16 28Z", "m3"),
    # smirk
    lambda: ink("M-18 0Q2 8 20 -8", 5.5) + ink("M18 -11q4 2 4 6", 4) + fill(ellipse_path(-22, -2, 2.2, 2.2), INK, ".6"),
    # wide closed smile with dimples
    lambda: ink("M-27 -6Q0 16 27 -6", 5.5) + ink("M-30 -10q1 4 4 6M30 -10q-1 4-4 6", 4) + fill("M-8 6Q0 9 8 6Q6 11 0 11Q-6 11 -8 6Z", "#c24a3c", ".7"),
    # grin with a gap in the teeth
    lambda: mouth_open("M-20 -4Q0 0 20 -4Q16 14 0 14Q-16 14 -20 -4Z", "M-22 -10H22V3Q0 6 -22 3Z", None, "m6")
            + f'<path d="M0 0V5" stroke="{MOUTH_RED}" stroke-width="3.5"/>',
    # full lips
    lambda: fill("M-20 -1Q-10 -9 -3 -5Q0 -6 3 -5Q10 -9 20 -1Q10 12 0 12Q-10 12 -20 -1Z", "#d0505e",
                 extra=f' stroke="{INK}" stroke-width="4.5"') + ink("M-20 -1Q0 6 20 -1", 3.5)
            + fill(ellipse_path(-6, 5, 5, 2.2), "#fff", ".45"),
    # cat smile
    lambda: ink("M-20 -4Q-10 10 0 -1Q10 10 20 -4", 5.5),
]


def mouth_variants():
    return [
        # 1 laughing: wide open
        mouth_open("M-28 -10Q0 -6 28 -10Q26 30 0 30Q-26 30 -28 -10Z", "M-30 -16H30V-3Q0 1 -30 -3Z", "M-18 34Q0 8 18 34Z", "ma1"),
        # 2 angry: clenched teeth
        f'<path d="M-24 4Q0 -14 24 4L22 14Q0 0 -22 14Z" fill="{TEETH}" stroke="{INK}" stroke-width="5"/>'
        + ink("M-23 9Q0 -6 23 9", 3.5) + ink("M-10 -3V10M0 -5V8M10 -3V10", 3),
        # 3 crying: open, wobbling down
        mouth_open("M-22 10Q-20 -12 0 -12Q20 -12 22 10Q10 4 0 6Q-10 4 -22 10Z", None, "M-12 12Q0 -2 12 12Z", "ma3"),
    ]


# ---------------------------------------------------------------------------------------------
# Hair: drawn over a head 62 wide with its crown at -206, around the middle of the face (0, 0 is
# CENTRE_Y). Each design is its front shape, strand lines, and optionally its back piece.

def Y(y):  # absolute avatar height to the hair's own coordinates
    return y - CENTRE_Y


def hair_set(front, strands="", back=None, shine=True):
    return dict(front=front, strands=strands, back=back, shine=shine)


MALE_HAIR = [
    # 1 short with a side parting
    hair_set(spline([(-20, Y(-218)), (30, Y(-220)), (62, Y(-196)), (72, Y(-160)), (70, Y(-122)), (62, Y(-120)),
                     (60, Y(-156)), (44, Y(-178)), (-2, Y(-176)), (-40, Y(-170)), (-58, Y(-150)), (-62, Y(-120)),
                     (-70, Y(-124)), (-72, Y(-164)), (-56, Y(-202))]),
             ink(f"M-18 {Y(-214)}Q10 {Y(-200)} 40 {Y(-182)}M-30 {Y(-208)}Q-44 {Y(-192)} -48 {Y(-176)}", WD, ' opacity=".45"')),
    # 2 spiky
    hair_set(spline([(0, Y(-232)), (18, Y(-214)), (40, Y(-234)), (50, Y(-208)), (74, Y(-212)), (70, Y(-186)), (80, Y(-164)),
                     (66, Y(-150)), (68, Y(-122)), (60, Y(-150)), (40, Y(-172)), (30, Y(-162)), (12, Y(-176)), (0, Y(-164)),
                     (-14, Y(-178)), (-32, Y(-164)), (-44, Y(-174)), (-60, Y(-148)), (-68, Y(-122)), (-68, Y(-150)),
                     (-80, Y(-166)), (-70, Y(-190)), (-74, Y(-214)), (-48, Y(-210)), (-38, Y(-236)), (-18, Y(-216))]),
             ink(f"M0 {Y(-200)}L4 {Y(-222)}M-28 {Y(-196)}L-34 {Y(-222)}M30 {Y(-196)}L38 {Y(-222)}", WD, ' opacity=".4"')),
    # 3 curly
    hair_set(spline([(0, Y(-234)), (14, Y(-228)), (28, Y(-238)), (44, Y(-228)), (60, Y(-230)), (66, Y(-214)), (84, Y(-208)),
                     (82, Y(-192)), (94, Y(-178)), (84, Y(-162)), (90, Y(-142)), (76, Y(-130)), (70, Y(-116)), (62, Y(-138)),
                     (58, Y(-162)), (44, Y(-176)), (26, Y(-168)), (10, Y(-180)), (-8, Y(-168)), (-26, Y(-180)), (-44, Y(-170)),
                     (-58, Y(-160)), (-62, Y(-138)), (-70, Y(-116)), (-76, Y(-130)), (-90, Y(-142)), (-84, Y(-162)), (-94, Y(-178)),
                     (-82, Y(-192)), (-84, Y(-208)), (-66, Y(-214)), (-60, Y(-230)), (-44, Y(-228)), (-28, Y(-238)), (-14, Y(-228))]),
             "".join(ink(f"M{x - 7} {Y(y)}q7-9 14 0", WD, ' opacity=".45"') for x, y in
                     [(-40, -200), (-10, -208), (20, -204), (48, -192), (-60, -176), (64, -168), (4, -190)])),
    # 4 quiff
    hair_set(spline([(-40, Y(-218)), (-14, Y(-238)), (30, Y(-242)), (60, Y(-228)), (50, Y(-214)), (66, Y(-200)), (70, Y(-160)),
                     (68, Y(-128)), (60, Y(-130)), (58, Y(-170)), (46, Y(-190)), (20, Y(-196)), (6, Y(-212)), (-16, Y(-196)),
                     (-44, Y(-188)), (-58, Y(-166)), (-62, Y(-128)), (-70, Y(-128)), (-72, Y(-168)), (-62, Y(-202))]),
             ink(f"M-24 {Y(-224)}Q10 {Y(-238)} 44 {Y(-228)}M-30 {Y(-210)}Q0 {Y(-228)} 30 {Y(-214)}M60 {Y(-180)}Q64 {Y(-160)} 64 {Y(-140)}", WD, ' opacity=".45"')),
    # 5 long, to the shoulders (with a back piece)
    hair_set(spline([(0, Y(-222)), (40, Y(-216)), (66, Y(-194)), (76, Y(-160)), (78, Y(-118)), (80, Y(-80)), (72, Y(-66)),
                     (62, Y(-90)), (60, Y(-130)), (56, Y(-168)), (30, Y(-180)), (6, Y(-184)), (-4, Y(-196)), (-20, Y(-178)),
                     (-52, Y(-170)), (-60, Y(-130)), (-62, Y(-90)), (-72, Y(-66)), (-80, Y(-80)), (-78, Y(-118)), (-76, Y(-160)),
                     (-66, Y(-194)), (-40, Y(-216))]),
             ink(f"M-4 {Y(-218)}Q-6 {Y(-206)} -4 {Y(-196)}M66 {Y(-150)}Q70 {Y(-110)} 70 {Y(-80)}M-66 {Y(-150)}Q-70 {Y(-110)} -70 {Y(-80)}", WD, ' opacity=".45"'),
             back=spline([(0, Y(-210)), (60, Y(-200)), (84, Y(-150)), (88, Y(-90)), (86, Y(-50)), (50, Y(-42)), (0, Y(-60)),
                          (-50, Y(-42)), (-86, Y(-50)), (-88, Y(-90)), (-84, Y(-150)), (-60, Y(-200))])),
    # 6 balding, with a crown of hair around the sides
    hair_set(spline([(58, Y(-196)), (70, Y(-176)), (74, Y(-150)), (70, Y(-122)), (62, Y(-120)), (58, Y(-150)), (52, Y(-178))])
             + spline([(-58, Y(-196)), (-52, Y(-178)), (-58, Y(-150)), (-62, Y(-120)), (-70, Y(-122)), (-74, Y(-150)), (-70, Y(-176))])
             + spline([(-14, Y(-206)), (0, Y(-216)), (14, Y(-212)), (6, Y(-204))]),
             ink(f"M64 {Y(-170)}q4 14 2 30M-64 {Y(-170)}q-4 14-2 30", WD, ' opacity=".4"'), shine=False,
             back=spline([(0, Y(-196)), (50, Y(-190)), (76, Y(-166)), (80, Y(-130)), (72, Y(-104)), (0, Y(-110)), (-72, Y(-104)),
                          (-80, Y(-130)), (-76, Y(-166)), (-50, Y(-190))])),
    # 7 bowl cut with a straight fringe
    hair_set(spline([(0, Y(-226)), (44, Y(-220)), (70, Y(-196)), (78, Y(-160)), (76, Y(-132)), (60, Y(-132)), (56, Y(-158)),
                     (20, Y(-158)), (-20, Y(-158)), (-56, Y(-158)), (-60, Y(-132)), (-76, Y(-132)), (-78, Y(-160)), (-70, Y(-196)),
                     (-44, Y(-220))]),
             ink(f"M-40 {Y(-160)}L-36 {Y(-176)}M-14 {Y(-160)}L-12 {Y(-178)}M14 {Y(-160)}L12 {Y(-178)}M40 {Y(-160)}L36 {Y(-176)}", WD, ' opacity=".45"')),
    # 8 top knot
    hair_set(spline([(0, Y(-214)), (40, Y(-210)), (62, Y(-190)), (70, Y(-160)), (68, Y(-124)), (60, Y(-124)), (58, Y(-160)),
                     (40, Y(-176)), (0, Y(-180)), (-40, Y(-176)), (-58, Y(-160)), (-60, Y(-124)), (-68, Y(-124)), (-70, Y(-160)),
                     (-62, Y(-190)), (-40, Y(-210))])
             + spline([(0, Y(-242)), (17, Y(-237)), (21, Y(-222)), (8, Y(-209)), (-8, Y(-209)), (-21, Y(-222)), (-17, Y(-237))]),
             ink(f"M-14 {Y(-216)}H14", 6) + ink(f"M-30 {Y(-200)}Q0 {Y(-192)} 30 {Y(-200)}", WD, ' opacity=".4"')),
]

FEMALE_HAIR = [
    # 1 long and straight with a fringe
    hair_set(spline([(0, Y(-226)), (42, Y(-220)), (70, Y(-196)), (80, Y(-156)), (82, Y(-100)), (84, Y(-50)), (70, Y(-40)),
                     (62, Y(-80)), (60, Y(-130)), (56, Y(-160)), (30, Y(-166)), (0, Y(-162)), (-30, Y(-166)), (-56, Y(-160)),
                     (-60, Y(-130)), (-62, Y(-80)), (-70, Y(-40)), (-84, Y(-50)), (-82, Y(-100)), (-80, Y(-156)), (-70, Y(-196)),
                     (-42, Y(-220))]),
             ink(f"M-30 {Y(-166)}L-26 {Y(-190)}M0 {Y(-162)}V{Y(-190)}M30 {Y(-166)}L26 {Y(-190)}M70 {Y(-130)}Q74 {Y(-90)} 74 {Y(-50)}M-70 {Y(-130)}Q-74 {Y(-90)} -74 {Y(-50)}", WD, ' opacity=".4"'),
             back=spline([(0, Y(-212)), (62, Y(-204)), (88, Y(-150)), (94, Y(-80)), (96, Y(-20)), (60, Y(-12)), (0, Y(-24)),
                          (-60, Y(-12)), (-96, Y(-20)), (-94, Y(-80)), (-88, Y(-150)), (-62, Y(-204))])),
    # 2 bob
    hair_set(spline([(0, Y(-228)), (46, Y(-220)), (74, Y(-192)), (84, Y(-150)), (86, Y(-100)), (76, Y(-80)), (60, Y(-92)),
                     (60, Y(-132)), (54, Y(-168)), (20, Y(-178)), (-10, Y(-188)), (-40, Y(-172)), (-56, Y(-150)), (-60, Y(-100)),
                     (-64, Y(-84)), (-80, Y(-82)), (-86, Y(-110)), (-84, Y(-150)), (-74, Y(-192)), (-46, Y(-220))]),
             ink(f"M-10 {Y(-222)}Q-20 {Y(-200)} -10 {Y(-188)}M72 {Y(-150)}Q76 {Y(-116)} 72 {Y(-88)}M-72 {Y(-150)}Q-76 {Y(-116)} -74 {Y(-90)}", WD, ' opacity=".4"'),
             back=spline([(0, Y(-200)), (70, Y(-180)), (84, Y(-120)), (80, Y(-80)), (40, Y(-74)), (0, Y(-78)), (-40, Y(-74)),
                          (-80, Y(-80)), (-84, Y(-120)), (-70, Y(-180))])),
    # 3 ponytail
    hair_set(spline([(0, Y(-222)), (40, Y(-216)), (64, Y(-196)), (72, Y(-160)), (68, Y(-124)), (60, Y(-128)), (58, Y(-160)),
                     (36, Y(-178)), (10, Y(-182)), (-16, Y(-174)), (-44, Y(-176)), (-58, Y(-160)), (-60, Y(-128)), (-68, Y(-124)),
                     (-72, Y(-160)), (-64, Y(-196)), (-40, Y(-216))]),
             ink(f"M10 {Y(-216)}Q-4 {Y(-200)} 10 {Y(-182)}M-36 {Y(-206)}Q-46 {Y(-190)} -44 {Y(-178)}", WD, ' opacity=".4"'),
             back=spline([(56, Y(-200)), (84, Y(-206)), (104, Y(-176)), (108, Y(-130)), (100, Y(-86)), (96, Y(-50)), (86, Y(-70)),
                          (84, Y(-110)), (80, Y(-150)), (62, Y(-170))])),
    # 4 long curls
    hair_set(spline([(0, Y(-230)), (44, Y(-224)), (74, Y(-200)), (86, Y(-160)), (90, Y(-124)), (84, Y(-96)), (92, Y(-70)), (78, Y(-48)),
                     (64, Y(-70)), (62, Y(-110)), (60, Y(-146)), (44, Y(-170)), (22, Y(-160)), (4, Y(-176)), (-16, Y(-164)),
                     (-40, Y(-176)), (-58, Y(-152)), (-62, Y(-110)), (-64, Y(-70)), (-78, Y(-48)), (-92, Y(-70)), (-84, Y(-96)),
                     (-90, Y(-124)), (-86, Y(-160)), (-74, Y(-200)), (-44, Y(-224))]),
             "".join(ink(f"M{x - 7} {Y(y)}q7-9 14 0", WD, ' opacity=".45"') for x, y in
                     [(-40, -206), (-4, -212), (30, -206), (58, -188), (-62, -186), (74, -130), (-76, -130), (76, -84), (-78, -84)]),
             back=spline([(0, Y(-220)), (64, Y(-210)), (96, Y(-160)), (106, Y(-110)), (100, Y(-70)), (108, Y(-30)), (80, Y(-10)),
                          (40, Y(-22)), (0, Y(-30)), (-40, Y(-22)), (-80, Y(-10)), (-108, Y(-30)), (-100, Y(-70)), (-106, Y(-110)),
                          (-96, Y(-160)), (-64, Y(-210))])),
    # 5 bun on top
    hair_set(spline([(0, Y(-218)), (42, Y(-212)), (64, Y(-192)), (70, Y(-160)), (66, Y(-126)), (58, Y(-130)), (56, Y(-162)),
                     (30, Y(-180)), (0, Y(-184)), (-30, Y(-180)), (-56, Y(-162)), (-58, Y(-130)), (-66, Y(-126)), (-70, Y(-160)),
                     (-64, Y(-192)), (-42, Y(-212))])
             + ellipse_path(0, Y(-222), 30, 17),
             ink(f"M-18 {Y(-228)}Q0 {Y(-216)} 20 {Y(-232)}M-30 {Y(-204)}Q-10 {Y(-196)} -4 {Y(-184)}M30 {Y(-204)}Q10 {Y(-196)} 4 {Y(-184)}", WD, ' opacity=".4"')),
    # 6 two braids
    hair_set(spline([(0, Y(-222)), (42, Y(-216)), (66, Y(-194)), (72, Y(-160)), (70, Y(-124)), (60, Y(-124)), (58, Y(-158)),
                     (34, Y(-176)), (0, Y(-170)), (-34, Y(-176)), (-58, Y(-158)), (-60, Y(-124)), (-70, Y(-124)), (-72, Y(-160)),
                     (-66, Y(-194)), (-42, Y(-216))])
             + "".join(spline([(s * 64, Y(-126)), (s * 80, Y(-118)), (s * 82, Y(-100)), (s * 86, Y(-84)), (s * 86, Y(-62)),
                               (s * 88, Y(-40)), (s * 76, Y(-30)), (s * 70, Y(-50)), (s * 68, Y(-70)), (s * 64, Y(-92)), (s * 62, Y(-110))])
                       for s in (1, -1)),
             ink(f"M0 {Y(-222)}V{Y(-172)}", WD, ' opacity=".45"')
             + "".join(ink(f"M{s * 66} {Y(y)}q{s * 10} 6 {s * 20} 0", WD, ' opacity=".5"') for s in (1, -1) for y in (-106, -86, -64, -44))),
    # 7 pixie
    hair_set(spline([(0, Y(-226)), (40, Y(-220)), (64, Y(-200)), (72, Y(-166)), (70, Y(-126)), (64, Y(-112)), (58, Y(-130)),
                     (56, Y(-164)), (36, Y(-184)), (10, Y(-180)), (-16, Y(-172)), (-40, Y(-160)), (-54, Y(-148)), (-58, Y(-128)),
                     (-66, Y(-114)), (-70, Y(-140)), (-72, Y(-170)), (-64, Y(-200)), (-40, Y(-220))]),
             ink(f"M30 {Y(-216)}Q0 {Y(-196)} -30 {Y(-170)}M46 {Y(-206)}Q20 {Y(-186)} -6 {Y(-178)}", WD, ' opacity=".4"')),
    # 8 long waves with a side parting
    hair_set(spline([(-14, Y(-226)), (30, Y(-224)), (66, Y(-200)), (80, Y(-160)), (76, Y(-120)), (88, Y(-88)), (80, Y(-50)), (66, Y(-40)),
                     (62, Y(-80)), (60, Y(-130)), (48, Y(-168)), (10, Y(-186)), (-20, Y(-206)), (-44, Y(-168)), (-58, Y(-130)),
                     (-62, Y(-90)), (-72, Y(-56)), (-86, Y(-70)), (-80, Y(-110)), (-84, Y(-150)), (-70, Y(-196))]),
             ink(f"M-16 {Y(-222)}Q-20 {Y(-212)} -20 {Y(-204)}M70 {Y(-150)}Q66 {Y(-120)} 76 {Y(-96)}Q82 {Y(-70)} 72 {Y(-48)}M-68 {Y(-140)}Q-74 {Y(-104)} -70 {Y(-66)}", WD, ' opacity=".4"'),
             back=spline([(0, Y(-214)), (62, Y(-206)), (90, Y(-150)), (96, Y(-90)), (104, Y(-40)), (80, Y(-10)), (30, Y(-20)),
                          (-30, Y(-20)), (-80, Y(-10)), (-104, Y(-40)), (-96, Y(-90)), (-90, Y(-150)), (-62, Y(-206))])),
]


def hair_part(sex, i, h):
    front = h["front"]
    # several sub-paths in one "d": split them for the clip and ink
    uid = f"hr{sex}{i}"
    shine = ""
    if h["shine"]:
        shine = (f'<g clip-path="url(#c{uid})"><path d="M-44 {Y(-206)}Q-10 {Y(-222)} 30 {Y(-212)}Q-6 {Y(-206)} -40 {Y(-192)}Z" '
                 f'fill="#fff" opacity=".32"/></g>')
    p = tinted_part(f"Hair{sex}_{i + 1}", f"avp_hair{sex}_{i + 1}", [front], h["strands"] + shine, uid=uid,
                    top=0.18, bottom=0.22, y0=-100, y1=100)
    back = None
    if h["back"]:
        uid = f"hb{sex}{i}"
        defs = (f'<clipPath id="c{uid}"><path d="{h["back"]}"/></clipPath>'
                f'<linearGradient id="g{uid}" x1="0" y1="-80" x2="0" y2="130" gradientUnits="userSpaceOnUse">'
                f'<stop stop-color="{INK}" stop-opacity=".22"/><stop offset="1" stop-color="{INK}" stop-opacity=".38"/></linearGradient>')
        body = shade_fill(uid, [h["back"]]) + ink(h["back"])
        back = Part(f"HairBack{sex}_{i + 1}", f"avp_hairb{sex}_{i + 1}").tinted([h["back"]], body, defs)
    return p, back


# ---------------------------------------------------------------------------------------------
# Facial hair (men) around the mouth point, for a jaw 50 wide with the chin 34 below the mouth;
# hair decorations (women) around the middle of the face, like the hair.

def M(y):  # absolute height to the facial part's coordinates
    return y - MOUTH_Y


MALE_FACIAL = [
    None,  # clean-shaven
    # moustache
    (spline([(0, -14), (14, -20), (28, -16), (34, -6), (24, -8), (12, -8), (0, -10), (-12, -8), (-24, -8), (-34, -6),
             (-28, -16), (-14, -20)]), ""),
    # full beard with a moustache
    (spline([(0, -12), (16, -20), (34, -14), (50, -30), (56, -46), (56, -20), (48, 12), (26, 36), (0, 44), (-26, 36), (-48, 12),
             (-56, -20), (-56, -46), (-50, -30), (-34, -14), (-16, -20)])
     + "M-20 4Q0 -6 20 4Q14 16 0 17Q-14 16 -20 4Z", ""),
    # goatee
    (spline([(0, -13), (14, -19), (26, -12), (18, -8), (0, -9), (-18, -8), (-26, -12), (-14, -19)])
     + spline([(0, 19), (12, 21), (14, 31), (6, 43), (0, 47), (-6, 43), (-14, 31), (-12, 21)]), ""),
    # stubble: a soft shadow of the beard
    ("stubble", ""),
    # curled moustache
    (spline([(0, -13), (16, -20), (32, -12), (42, -12), (48, -22), (52, -14), (44, -2), (28, -4), (12, -8), (0, -8), (-12, -8),
             (-28, -4), (-44, -2), (-52, -14), (-48, -22), (-42, -12), (-32, -12), (-16, -20)]), ""),
    # sideburns down to the jaw
    (spline([(56, -62), (64, -60), (60, -20), (50, 0), (40, 4), (46, -24), (50, -50)])
     + spline([(-56, -62), (-50, -50), (-46, -24), (-40, 4), (-50, 0), (-60, -20), (-64, -60)]), ""),
    # long pointed beard
    (spline([(0, -12), (18, -20), (36, -12), (50, -30), (52, 0), (40, 28), (16, 50), (0, 66), (-16, 50), (-40, 28), (-52, 0),
             (-50, -30), (-36, -12), (-18, -20)])
     + "M-18 4Q0 -4 18 4Q12 14 0 15Q-12 14 -18 4Z", ""),
]


def facial_part_male(i):
    name, stem = f"Facial1_{i + 1}", f"avp_facial1_{i + 1}"
    design = MALE_FACIAL[i]
    if design is None:
        return Part(name, stem)  # no drawing: the clean-shaven choice
    d, details = design
    if d == "stubble":
        shape = spline([(0, -10), (18, -16), (34, -8), (50, -34), (54, -20), (46, 12), (24, 34), (0, 40), (-24, 34), (-46, 12),
                        (-54, -20), (-50, -34), (-34, -8), (-18, -16)]) + "M-20 4Q0 -6 20 4Q14 16 0 17Q-14 16 -20 4Z"
        dots = ""
        for k in range(46):
            a = k * 2.399
            r = 10 + (k % 9) * 5.2
            x, y = math.cos(a) * r * 1.1, 12 + math.sin(a) * r * 0.62
            dots += f'<circle cx="{f(x)}" cy="{f(y)}" r="1.3"/>'
        base = f'<path d="{shape}" fill-rule="evenodd" fill="var(--tint, {NEUTRAL})" opacity=".3"/>'
        out("avatars", f"{stem}_b.svg", svg(base))
        out("avatars", f"{stem}_o.svg", svg(f'<g fill="{INK}" opacity=".18">{dots}</g>'))
        p = Part(name, stem)
        p.layers = [("BASE", f"{stem}_b.svg"), (None, f"{stem}_o.svg")]
        return p
    uid = f"f1{i}"
    defs = (f'<clipPath id="c{uid}"><path d="{d}" clip-rule="evenodd"/></clipPath>'
            f'<linearGradient id="g{uid}" x1="0" y1="-24" x2="0" y2="70" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="#fff" stop-opacity=".25"/><stop offset=".4" stop-color="#fff" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity=".25"/></linearGradient>')
    strands = ink("M-30 10q4 10 10 16M30 10q-4 10-10 16M0 24v10", WD, ' opacity=".35"') if i in (2, 7) else ""
    body = shade_fill(uid, [d], evenodd=True) + strands + f'<path d="{d}" fill="none" fill-rule="evenodd" stroke="{INK}" stroke-width="{WD + 0.5}"/>'
    out("avatars", f"{stem}_b.svg", svg(f'<path d="{d}" fill-rule="evenodd" fill="var(--tint, {NEUTRAL})"/>'))
    out("avatars", f"{stem}_o.svg", svg(body, defs))
    p = Part(name, stem)
    p.layers = [("BASE", f"{stem}_b.svg"), (None, f"{stem}_o.svg")]
    return p


def bow(cx, cy, s=1.0, rot=0):
    k = lambda v: f(v * s)
    left = f"M0 0C{k(-14)} {k(-20)} {k(-40)} {k(-22)} {k(-40)} {k(-2)}C{k(-40)} {k(16)} {k(-16)} {k(14)} 0 0Z"
    right = f"M0 0C{k(14)} {k(-20)} {k(40)} {k(-22)} {k(40)} {k(-2)}C{k(40)} {k(16)} {k(16)} {k(14)} 0 0Z"
    knot = ellipse_path(0, 0, 9 * s, 8 * s)
    tails = f"M{k(-4)} {k(4)}L{k(-16)} {k(30)}L{k(-6)} {k(26)}L0 {k(8)}L{k(6)} {k(26)}L{k(16)} {k(30)}L{k(4)} {k(4)}Z"
    return [(p, f"translate({f(cx)} {f(cy)}) rotate({rot})") for p in (tails, left, right, knot)]


def flower(cx, cy, r=14):
    petals = []
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        petals.append((ellipse_path(math.cos(a) * r, math.sin(a) * r, r * 0.72, r * 0.72), f"translate({f(cx)} {f(cy)})"))
    return petals


FEMALE_DECOR = [
    None,  # no decoration
    ("bow", bow(52, Y(-198), 1.15, 20), ""),
    ("flower", flower(-52, Y(-190), 13), "centre"),
    ("headband", [(f"M-66 {Y(-168)}Q-60 {Y(-220)} 0 {Y(-226)}Q60 {Y(-220)} 66 {Y(-168)}L58 {Y(-164)}Q54 {Y(-208)} 0 {Y(-212)}"
                   f"Q-54 {Y(-208)} -58 {Y(-164)}Z", "")], ""),
    ("tiara", [(f"M-38 {Y(-208)}L-30 {Y(-232)}L-16 {Y(-216)}L0 {Y(-242)}L16 {Y(-216)}L30 {Y(-232)}L38 {Y(-208)}Q0 {Y(-220)} -38 {Y(-208)}Z", "")], "tiara"),
    ("pins", [(f"M-54 {Y(-184)}L-22 {Y(-198)}L-20 {Y(-190)}L-52 {Y(-176)}Z", ""), (f"M-50 {Y(-170)}L-18 {Y(-182)}L-16 {Y(-174)}L-48 {Y(-162)}Z", "")], "pins"),
    ("beret", [(f"M-74 {Y(-192)}Q-66 {Y(-234)} 0 {Y(-234)}Q58 {Y(-232)} 78 {Y(-200)}Q40 {Y(-186)} -74 {Y(-192)}Z", "")], "beret"),
    ("hearts", [(f"M0 0C-6 -8 -16 -4 -14 4C-12 10 -4 14 0 18C4 14 12 10 14 4C16 -4 6 -8 0 0Z", f"translate(56 {Y(-188)}) rotate(14) scale(1.35)"),
                (f"M0 0C-6 -8 -16 -4 -14 4C-12 10 -4 14 0 18C4 14 12 10 14 4C16 -4 6 -8 0 0Z", f"translate(36 {Y(-218)}) rotate(-10) scale(.95)")], ""),
]


def facial_part_female(i):
    name, stem = f"Facial2_{i + 1}", f"avp_facial2_{i + 1}"
    design = FEMALE_DECOR[i]
    if design is None:
        return Part(name, stem)
    kind, shapes, extra = design
    base = "".join(f'<path d="{d}" transform="{t}" fill="var(--tint, {NEUTRAL})"/>' if t else
                   f'<path d="{d}" fill="var(--tint, {NEUTRAL})"/>' for d, t in shapes)
    uid = f"f2{i}"
    # each piece lit from its own top to its own bottom
    defs = (f'<linearGradient id="g{uid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop stop-color="#fff" stop-opacity=".45"/><stop offset=".5" stop-color="#fff" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity=".3"/></linearGradient>')
    body = shade_fill(uid, shapes)
    body += "".join(f'<path d="{d}" transform="{t}" fill="none" stroke="{INK}" stroke-width="{WD}"/>' if t else
                    ink(d, WD) for d, t in shapes)
    if extra == "centre":
        body += f'<circle cx="-52" cy="{Y(-190)}" r="7" fill="#ffd23f" stroke="{INK}" stroke-width="3.5"/>'
    if extra == "tiara":
        body += "".join(f'<circle cx="{x}" cy="{Y(y)}" r="{r}" fill="{c}" stroke="{INK}" stroke-width="3"/>'
                        for x, y, r, c in [(0, -226, 6, "#fff"), (-24, -218, 4, "#fff"), (24, -218, 4, "#fff")])
    if extra == "pins":
        body += "".join(f'<circle cx="{x}" cy="{Y(y)}" r="5" fill="#fff" stroke="{INK}" stroke-width="3"/>' for x, y in [(-21, -194), (-17, -178)])
    if extra == "beret":
        body += f'<path d="M6 {Y(-234)}l3-8" stroke="{INK}" stroke-width="6"/>'
    out("avatars", f"{stem}_b.svg", svg(base))
    out("avatars", f"{stem}_o.svg", svg(body, defs))
    p = Part(name, stem)
    p.layers = [("BASE", f"{stem}_b.svg"), (None, f"{stem}_o.svg")]
    return p


# ---------------------------------------------------------------------------------------------
# Armour: the clothes under the head, in their own colours, around the avatar's bottom middle.

def clothes_defs(uid, top, bottom, y0=-60, y1=0):
    return (f'<linearGradient id="{uid}" x1="0" y1="{y0}" x2="0" y2="{y1}" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


SHOULDERS = "M-112 0Q-112 -36 -70 -46Q-40 -52 -26 -44Q0 -30 26 -44Q40 -52 70 -46Q112 -36 112 0Z"
SHOULDER_LINE = SHOULDERS[:-1]  # the outline, open along the avatar's bottom edge


def armour_parts(sex):
    parts = []
    hl = f'<path d="M-100 -6Q-96 -34 -66 -40" fill="none" stroke="#fff" stroke-width="6" opacity=".3"/>'
    if sex == 1:
        designs = [
            # tunic with a laced collar
            (clothes_defs("t", "#4f86bd", "#2d5a88"),
             fill(SHOULDERS, "url(#t)") + hl
             + ink("M-66 -46Q-88 -30 -92 0M66 -46Q88 -30 92 0", 3.5, ' opacity=".35"')
             + fill("M-26 -44Q0 -30 26 -44L14 -8L0 0L-14 -8Z", "#f3e6c4", extra=f' stroke="{INK}" stroke-width="{WD}"')
             + ink("M-28 -45L-14 -6M28 -45L14 -6", 3, ' opacity=".9"', color="#ffd24a")
             + ink("M-9 -26Q0 -22 9 -26M-7 -16Q0 -12 7 -16", 3.2) + ink("M0 -24V-8", 2.5, ' opacity=".6"')
             + ink(SHOULDER_LINE)),
            # mail under a red tabard
            (clothes_defs("m", "#d9dee4", "#8e9bab") + clothes_defs("r", "#e5483d", "#a81c17"),
             fill(SHOULDERS, "url(#m)") + "".join(f'<path d="M{x} -36q5 5 10 0" fill="none" stroke="#6d7886" stroke-width="2.5"/>'
                                                  for x in range(-100, 100, 12))
             + fill("M-50 0L-46 -44Q-30 -48 -26 -44Q0 -30 26 -44Q30 -48 46 -44L50 0Z", "url(#r)", extra=f' stroke="{INK}" stroke-width="{WD}"')
             + fill("M0 -24L8 -12L0 0L-8 -12Z", "#ffe27a", extra=f' stroke="{INK}" stroke-width="3"') + ink(SHOULDER_LINE)),
            # noble doublet with gold trim
            (clothes_defs("d", "#8e4fb0", "#5b2a7a"),
             fill(SHOULDERS, "url(#d)") + hl + ink("M0 -32V0", 5) + "".join(f'<circle cx="0" cy="{y}" r="3.5" fill="#ffe27a" stroke="{INK}" stroke-width="2"/>' for y in (-20, -8))
             + fill("M-30 -46Q0 -26 30 -46Q36 -34 24 -28Q0 -16 -24 -28Q-36 -34 -30 -46Z", "#fff8e4", extra=f' stroke="{INK}" stroke-width="{WD}"')
             + ink("M-70 -46Q-60 -20 -58 0M70 -46Q60 -20 58 0", 5, color="#ffe27a") + ink(SHOULDER_LINE)),
            # steel shoulder plates
            (clothes_defs("s", "#f2f5f8", "#8e9bab") + clothes_defs("l", "#8d5a2e", "#5d3819"),
             fill(SHOULDERS, "url(#l)") + fill("M-26 -44Q0 -30 26 -44L20 0H-20Z", "#3d6fa0", extra=f' stroke="{INK}" stroke-width="{WD}"')
             + "".join(fill(f"M{s * 30} -46Q{s * 90} -56 {s * 112} -14Q{s * 100} -4 {s * 74} -10Q{s * 50} -20 {s * 30} -46Z", "url(#s)",
                            extra=f' stroke="{INK}" stroke-width="{W}"') for s in (1, -1))
             + ink("M-90 -36Q-70 -28 -56 -28M90 -36Q70 -28 56 -28", 3.5, ' opacity=".5"') + ink(SHOULDER_LINE)),
        ]
    else:
        designs = [
            # dress with a square neckline
            (clothes_defs("t", "#c2415a", "#85243a"),
             fill(SHOULDERS, "url(#t)") + hl + fill("M-30 -44Q0 -30 30 -44L26 -12H-26Z", "#fbf0d8", extra=f' stroke="{INK}" stroke-width="{WD}"')
             + ink("M-26 -12H26", 5, color="#ffe27a") + ink(SHOULDER_LINE)),
            # cloak with a brooch
            (clothes_defs("g", "#3f8f4a", "#24602c"),
             fill(SHOULDERS, "url(#g)") + hl + ink("M-26 -44Q-20 -18 -36 0M26 -44Q20 -18 36 0", 4, ' opacity=".5"')
             + f'<circle cx="0" cy="-22" r="10" fill="#ffe27a" stroke="{INK}" stroke-width="{WD}"/><circle cx="0" cy="-22" r="4" fill="#e5483d"/>'
             + ink(SHOULDER_LINE)),
            # gown with a pearl necklace
            (clothes_defs("b", "#4a7fd0", "#2a4f94"),
             fill(SHOULDERS, "url(#b)") + hl + fill("M-40 -46Q0 -4 40 -46Q28 -50 26 -44Q0 -30 -26 -44Q-28 -50 -40 -46Z", "#fff8e4", extra=f' stroke="{INK}" stroke-width="3"')
             + "".join(f'<circle cx="{f(x)}" cy="{f(-36 + 10 * (1 - (x / 24) ** 2))}" r="3.8" fill="#fff" stroke="{INK}" stroke-width="1.8"/>' for x in range(-24, 25, 8))
             + ink(SHOULDER_LINE)),
            # leather and mail
            (clothes_defs("s", "#d9dee4", "#8e9bab") + clothes_defs("l", "#a8703a", "#6a4220"),
             fill(SHOULDERS, "url(#s)") + fill("M-60 0L-56 -44Q-40 -48 -26 -44Q0 -30 26 -44Q40 -48 56 -44L60 0Z", "url(#l)", extra=f' stroke="{INK}" stroke-width="{WD}"')
             + ink("M-40 -20H40M-44 -6H44", 3, ' opacity=".45"') + ink(SHOULDER_LINE)),
        ]
    # the clothes end at the avatar's bottom edge, with no outline along it
    edge = '<clipPath id="edge"><rect x="-200" y="-200" width="400" height="200"/></clipPath>'
    for k, (defs, body) in enumerate(designs):
        parts.append(Part(f"Armor{sex}_{k + 1}", f"avp_armor{sex}_{k + 1}").plain(f'<g clip-path="url(#edge)">{body}</g>', defs + edge))
    backs = [
        # the back of the collar behind the neck
        (clothes_defs("c", "#3b2a1e", "#24180e", -60, -30), fill("M-34 -36Q-30 -62 0 -64Q30 -62 34 -36Z", "url(#c)", extra=f' stroke="{INK}" stroke-width="{WD}"')),
        # a red cape over the back
        (clothes_defs("c", "#c23a2e", "#7e1d16", -70, 0), fill("M-118 0Q-120 -40 -80 -56Q0 -76 80 -56Q120 -40 118 0Z", "url(#c)", extra=f' stroke="{INK}" stroke-width="{W}"')),
        # a standing collar
        (clothes_defs("c", "#fff8e4", "#d8c79e", -80, -30), fill("M-60 -36Q-74 -98 -44 -108Q0 -90 44 -108Q74 -98 60 -36Z", "url(#c)", extra=f' stroke="{INK}" stroke-width="{WD}"')
         + ink("M-50 -96Q-56 -66 -48 -40M50 -96Q56 -66 48 -40M-30 -92Q-32 -64 -28 -40M30 -92Q32 -64 28 -40", 3, ' opacity=".4"')),
        # a fur mantle
        (clothes_defs("c", "#f3ead8", "#bfae90", -70, -20), spline([(0, -84), (34, -80), (62, -74), (88, -66), (108, -52), (100, -36), (54, -44), (0, -40),
                                                                    (-54, -44), (-100, -36), (-108, -52), (-88, -66), (-62, -74), (-34, -80)]).join(["<path d=\"", f"\" fill=\"url(#c)\" stroke=\"{INK}\" stroke-width=\"{WD}\"/>"])),
    ]
    bparts = [Part(f"ArmorBack{sex}_{k + 1}", f"avp_armorb{sex}_{k + 1}").plain(f'<g clip-path="url(#edge)">{body}</g>', defs + edge)
              for k, (defs, body) in enumerate(backs)]
    return parts, bparts


# ---------------------------------------------------------------------------------------------
# The background square: BASE is the colour area, with a soft light behind the head.

def background():
    base = f'<rect x="-125" y="-250" width="250" height="250" fill="var(--tint, {NEUTRAL})"/>'
    defs = ('<radialGradient id="l" cx="-10" cy="-150" r="150" gradientUnits="userSpaceOnUse">'
            '<stop stop-color="#fff" stop-opacity=".38"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>'
            '<linearGradient id="d" x1="0" y1="-250" x2="0" y2="0" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="#fff" stop-opacity=".12"/><stop offset=".6" stop-color="#fff" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity=".16"/></linearGradient>')
    over = ('<rect x="-125" y="-250" width="250" height="250" fill="url(#d)"/>'
            '<rect x="-125" y="-250" width="250" height="250" fill="url(#l)"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff" opacity=".10"/>' for x, y, r in
                      [(-92, -214, 16), (-62, -232, 8), (96, -196, 12), (84, -228, 6), (-100, -160, 6)]))
    # a drawing box that is exactly the square, so that the square fills the avatar's box
    def sq(body, d=""):
        dd = f"<defs>{d}</defs>" if d else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 250 250" width="250" height="250">{dd}'
                f'<g transform="translate(125 250)">{body}</g></svg>\n')
    out("avatars", "avp_back_b.svg", sq(base))
    out("avatars", "avp_back_o.svg", sq(over, defs))
    return ('  <symbol name="AvatarBackground">\n'
            '    <draw name="BASE" file="avp_back_b.svg" at="-125,-250"/>\n'
            '    <draw file="avp_back_o.svg" at="-125,-250"/>\n'
            '  </symbol>')


# ---------------------------------------------------------------------------------------------
# Level frames: laid over a 70 square avatar whose top left corner is the origin. One key frame
# per tier of levels; a tier is its ring's material and the ornaments added on it.

FB = 130  # frame drawings: a 130 square whose origin is 30 in from its top left


def fsvg(body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {FB} {FB}" width="{FB}" height="{FB}">{d}'
            f'<g transform="translate(30 30)" stroke-linejoin="round" stroke-linecap="round">{body}</g></svg>\n')


def grad(uid, top, bottom, y0, y1):
    return (f'<linearGradient id="{uid}" x1="0" y1="{y0}" x2="0" y2="{y1}" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="var(--{top[0]}, {top[1]})"/><stop offset="1" stop-color="var(--{bottom[0]}, {bottom[1]})"/></linearGradient>')


def rrect(x, y, w, h, r):
    return (f"M{x + r} {y}H{x + w - r}Q{x + w} {y} {x + w} {y + r}V{y + h - r}Q{x + w} {y + h} {x + w - r} {y + h}"
            f"H{x + r}Q{x} {y + h} {x} {y + h - r}V{y + r}Q{x} {y} {x + r} {y}Z")


RING_OUT = rrect(-6, -6, 82, 82, 13)
RING_IN = rrect(0, 0, 70, 70, 7)
METALS = {
    "wood": ("#b98250", "#6e4522", "#e0b07a"),
    "bronze": ("#eab06c", "#8a4f1e", "#ffd9a8"),
    "silver": ("#f6f8fb", "#8f9cab", "#ffffff"),
    "gold": ("#ffd95a", "#c27a0a", "#fff3b8"),
}


# frame 8 - league: league 7 shows frame 1, the least crown, league 1 frame 7 the grandest, and league 0
# frame 8, none. (points, metal, gem, velvet cap, scale)
CROWNS = [(3, "bronze", None, False, 0.85), (3, "bronze", "#3d9bda", False, 0.92), (3, "silver", None, False, 0.96),
          (5, "silver", "#3d9bda", False, 1.0), (3, "gold", "#e5483d", False, 1.05), (5, "gold", "#e5483d", False, 1.12),
          (5, "gold", "#e5483d", True, 1.22)]


def frame_drawings():
    out("avatarframe", "avf_ring.svg", fsvg(
        f'<path d="{RING_OUT}{RING_IN}" fill-rule="evenodd" fill="url(#m)"/>'
        f'<path d="M-2 22V4Q-2 -2 4 -2H40" fill="none" stroke="var(--shine, #fff6c8)" stroke-width="2.2" opacity=".8"/>'
        f'<path d="{RING_IN}" fill="none" stroke="{INK}" stroke-width="1.2" opacity=".35" transform="translate(0 .8)"/>'
        f'<path d="{RING_OUT}" fill="none" stroke="{INK}" stroke-width="2"/><path d="{RING_IN}" fill="none" stroke="{INK}" stroke-width="1.6"/>',
        grad("m", ("top", "#ffe68a"), ("bottom", "#d08a12"), -6, 76)))
    grain = "".join(f'<path d="M{x} -4q2 20 -1 40t1 38" fill="none" stroke="{INK}" stroke-width=".9" opacity=".25"/>'
                    for x in (-3.5, 73.5)) + "".join(
        f'<path d="M-2 {y}q20 2 40 -1t36 1" fill="none" stroke="{INK}" stroke-width=".9" opacity=".25"/>' for y in (-3.5, 73.5))
    outer = rrect(-10, -10, 90, 90, 16)
    out("avatarframe", "avf_outer.svg", fsvg(
        f'<path d="{outer}{RING_OUT}" fill-rule="evenodd" fill="url(#m)" stroke="{INK}" stroke-width="1.8"/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="1.3" fill="#fff3b8" stroke="{INK}" stroke-width=".7"/>'
                  for x in range(6, 70, 8) for y in (-8, 78)),
        grad("m", ("top", "#ffd95a"), ("bottom", "#c27a0a"), -10, 80)))
    out("avatarframe", "avf_grain.svg", fsvg(grain))
    nail = lambda x, y: (f'<circle cx="{x}" cy="{y}" r="2.3" fill="#9aa3ad" stroke="{INK}" stroke-width="1.1"/>'
                         f'<circle cx="{x - .7}" cy="{y - .7}" r=".8" fill="#fff"/>')
    out("avatarframe", "avf_nails.svg", fsvg("".join(nail(x, y) for x in (-3, 73) for y in (-3, 73))))
    br = ""
    for sx, sy, x, y in ((1, 1, -6, -6), (-1, 1, 76, -6), (1, -1, -6, 76), (-1, -1, 76, 76)):
        br += (f'<path d="M{x} {y + sy * 18}V{y + sy * 6}Q{x} {y} {x + sx * 6} {y}H{x + sx * 18}L{x + sx * 14} {y + sy * 6}'
               f'H{x + sx * 6}V{y + sy * 14}Z" fill="url(#i)" stroke="{INK}" stroke-width="1.4"/>'
               + nail(x + sx * 3.5, y + sy * 3.5))
    out("avatarframe", "avf_brackets.svg", fsvg(br, grad("i", ("iron", "#8a949e"), ("iron2", "#4f5862"), -6, 76)))
    rivets = "".join(f'<circle cx="{x}" cy="{y}" r="1.6" fill="var(--rivet, #ffd9a8)" stroke="{INK}" stroke-width=".9"/>'
                     for x in (17.5, 35, 52.5) for y in (-3, 73)) + "".join(
        f'<circle cx="{x}" cy="{y}" r="1.6" fill="var(--rivet, #ffd9a8)" stroke="{INK}" stroke-width=".9"/>' for y in (17.5, 35, 52.5) for x in (-3, 73))
    out("avatarframe", "avf_rivets.svg", fsvg(rivets))
    # corner ornaments: a leaf scroll over each corner
    orn = ""
    for sx, sy, x, y in ((1, 1, -3, -3), (-1, 1, 73, -3), (1, -1, -3, 73), (-1, -1, 73, 73)):
        # a fleuron: a leaf along each edge from the corner, and a round boss on the corner
        for ax, ay in ((sx, 0), (0, sy)):
            ex, ey = x + ax * 17, y + ay * 17
            nx, ny = -ay * 3.2, ax * 3.2  # across the leaf
            orn += (f'<path d="M{x} {y}Q{f(x + ax * 8 + nx)} {f(y + ay * 8 + ny)} {ex} {ey}Q{f(x + ax * 8 - nx)} {f(y + ay * 8 - ny)} {x} {y}Z" '
                    f'fill="url(#o)" stroke="{INK}" stroke-width="1.2"/>')
        orn += f'<circle cx="{x}" cy="{y}" r="5.2" fill="url(#o)" stroke="{INK}" stroke-width="1.4"/><circle cx="{x - 1.5}" cy="{y - 1.5}" r="1.5" fill="#fff" opacity=".8"/>'
    out("avatarframe", "avf_corners.svg", fsvg(orn, grad("o", ("otop", "#fff1b0"), ("obottom", "#e0a020"), -12, 82)))
    gem = lambda x, y, r: (f'<path d="M{x} {y - r}L{x + r} {y}L{x} {y + r}L{x - r} {y}Z" fill="url(#g)" stroke="{INK}" stroke-width="1.3"/>'
                           f'<path d="M{x - r * .45} {y - r * .1}L{x} {y - r * .6}" stroke="#fff" stroke-width="1.2" opacity=".9"/>')
    gdef = grad("g", ("gem", "#ff6a5c"), ("gem2", "#a81c17"), -10, 80)
    out("avatarframe", "avf_gems.svg", fsvg("".join(gem(x, y, 5) for x in (-3, 73) for y in (-3, 73)), gdef))
    out("avatarframe", "avf_sidegems.svg", fsvg(gem(-3, 35, 4.5) + gem(73, 35, 4.5), grad("g", ("side", "#6fc3ff"), ("side2", "#1a659b"), 25, 45)))
    # laurel branches up both sides
    leaves = ""
    for s, x0 in ((1, -9), (-1, 79)):
        stem = f"M{x0 + s * 6} 78Q{x0 - s * 8} 40 {x0 + s * 4} 2"
        leaves += f'<path d="{stem}" fill="none" stroke="{INK}" stroke-width="1.4"/>'
        for k in range(6):
            t = k / 5
            yy = 72 - t * 64
            xx = x0 + s * (5 - 9 * math.sin(t * math.pi) * 0.9) - s * 2
            leaves += (f'<ellipse cx="{f(xx - s * 5)}" cy="{f(yy)}" rx="7" ry="3.2" transform="rotate({-35 * s} {f(xx - s * 4)} {f(yy)})" '
                       f'fill="url(#l)" stroke="{INK}" stroke-width="1.1"/>')
    out("avatarframe", "avf_laurel.svg", fsvg(leaves, grad("l", ("leaf", "#c6e07a"), ("leaf2", "#5f9a2e"), 0, 80)))
    rays = "".join(f'<path d="M35 35L{f(35 + 78 * math.cos(a - 0.1))} {f(35 + 78 * math.sin(a - 0.1))}L{f(35 + 78 * math.cos(a + 0.1))} {f(35 + 78 * math.sin(a + 0.1))}Z"/>'
                   for a in [k * math.pi / 8 for k in range(16)])
    out("avatarframe", "avf_rays.svg", fsvg(f'<g fill="url(#r)" clip-path="url(#x)">{rays}</g>',
                                             f'<clipPath id="x"><path d="M-30 -30H100V100H-30Z{RING_OUT}" clip-rule="evenodd"/></clipPath>'
                                             '<radialGradient id="r" cx="35" cy="35" r="66" gradientUnits="userSpaceOnUse">'
                                             '<stop offset=".55" stop-color="#ffc93a" stop-opacity="1"/><stop offset="1" stop-color="#ffe27a" stop-opacity="0"/></radialGradient>'))
    # the badge under the avatar that holds the level
    out("avatarframe", "avf_badge.svg", fsvg(
        f'<path d="{rrect(14, 61, 42, 20, 10)}" fill="url(#b)" stroke="{INK}" stroke-width="1.8"/>'
        f'<path d="{rrect(16.5, 63.5, 37, 15, 7.5)}" fill="#2a1a0c" opacity=".55"/>'
        f'<path d="M20 63.2H50" stroke="#fff" stroke-width="1" opacity=".55"/>',
        grad("b", ("top", "#ffe68a"), ("bottom", "#d08a12"), 61, 81)))
    # the crowns of the leagues, from the least (league 7) to the grandest (league 1)
    for k, (n, metal, gem, velvet, scale) in enumerate(CROWNS):
        top, bottom, tip = METALS[metal]
        if metal == "gold":
            bottom = "#e09a1b"
        pts = ([(-13, 8), (-15, -6), (-7, 1), (0, -10), (7, 1), (15, -6), (13, 8)] if n == 3 else
               [(-16, 8), (-19, -8), (-11, -1), (-7, -12), (0, -3), (7, -12), (11, -1), (19, -8), (16, 8)])
        d = "M" + "L".join(f"{x} {y}" for x, y in pts) + "Z"
        body = ""
        if velvet:
            body += f'<path d="M-14 2Q-14 -20 0 -21Q14 -20 14 2Z" fill="#b02219" stroke="{INK}" stroke-width="1.4"/>'
            body += f'<circle cx="0" cy="-23" r="3" fill="url(#c)" stroke="{INK}" stroke-width="1.2"/>'
        body += f'<path d="{d}" fill="url(#c)" stroke="{INK}" stroke-width="1.6"/>'
        body += f'<path d="M{pts[0][0] + 1} 3.5H{pts[-1][0] - 1}" stroke="{INK}" stroke-width="1" opacity=".4"/>'
        body += f'<path d="M{pts[1][0] + 3} {pts[1][1] + 5}L{pts[2][0] - 1} {pts[2][1] + 4}" stroke="#fff" stroke-width="1.2" opacity=".8"/>'
        body += "".join(f'<circle cx="{x}" cy="{y - 1.5}" r="2" fill="{"#fff" if velvet else tip}" stroke="{INK}" stroke-width="1"/>'
                        for x, y in pts[1:-1] if y < -4)
        if gem:
            gems = ((-8, 1.9), (0, 2.6), (8, 1.9)) if n == 5 else ((0, 2.4),)
            body += "".join(f'<circle cx="{x}" cy="3" r="{r}" fill="{gem}" stroke="{INK}" stroke-width="1"/>' for x, r in gems)
            body += '<circle cx="-.7" cy="2.2" r=".8" fill="#fff"/>'
        out("avatarframe", f"avf_crown{k + 1}.svg", fsvg(
            f'<g transform="translate(35 -11) scale({scale})">{body}</g>',
            grad("c", ("top", top), ("bottom", bottom), -24, 8).replace("var(--top, ", "").replace("var(--bottom, ", "").replace(')"', '"')))


# (first level, name, metal, badge metal, ornaments)
TIERS = [
    (0, "WOOD", "wood", "wood", []),
    (5, "WOOD_NAILS", "wood", "wood", ["grain", "nails"]),
    (10, "WOOD_IRON", "wood", "wood", ["grain", "brackets"]),
    (20, "BRONZE", "bronze", "bronze", ["rivets"]),
    (30, "BRONZE_ORNATE", "bronze", "bronze", ["rivets", "corners"]),
    (40, "SILVER", "silver", "silver", ["rivets"]),
    (50, "SILVER_ORNATE", "silver", "silver", ["corners", "sidegems"]),
    (70, "GOLD", "gold", "gold", ["rivets", "corners"]),
    (100, "GOLD_RUBY", "gold", "gold", ["corners", "gems"]),
    (150, "GOLD_JEWELS", "gold", "gold", ["outer", "corners", "gems", "sidegems"]),
    (200, "GOLD_LAUREL", "gold", "gold", ["laurel", "outer", "corners", "gems", "sidegems"]),
    (300, "GOLD_GLORY", "gold", "gold", ["rays", "laurel", "outer", "corners", "gems", "sidegems"]),
]
# Levels have no end, but an experience total of 32 bits reaches level 1047 (level 201 begins at
# 34 196 000 points and each level after it takes 4 000 more than the one before): the last tier
# serves every level from 300 to that one.
TOP_LEVEL = 1047


def metal_vars(metal, prefix=("top", "bottom", "shine")):
    a, b, c = METALS[metal]
    return f"{prefix[0]}={a}; {prefix[1]}={b}; {prefix[2]}={c}"


def crown_symbol():
    lines = ['  <symbol name="Crown">']
    for k in range(len(CROWNS)):
        lines.append(f'    <frame label="LEAGUE{7 - k}"><draw file="avf_crown{k + 1}.svg" at="-30,-30"/></frame>')
    lines.append('    <frame label="NONE"/>')
    lines.append("  </symbol>")
    return "\n".join(lines)


def frame_module():
    frame_drawings()
    lines = ['<module name="avatarframe" root="Module">',
             "  <!-- The frames that ring an avatar by the player's level: frame level + 1, grander with every",
             "       tier, the level in the badge XPLEVEL and the league's crown CROWN (frame 8 - league).",
             "       The avatar is the 70 square whose top left corner is the origin.",
             "       Written by tools/art/avatar-art.py: change the script, not this file. -->",
             '  <symbol name="Module"/>',
             '  <style name="level" font="Cabin Bold" size="14" color="#fff8e4" align="center" outline="#33200f"/>',
             crown_symbol(),
             '  <symbol name="AvatarFrame">']
    for k, (first, label, metal, badge, orns) in enumerate(TIERS):
        last = TIERS[k + 1][0] - 1 if k + 1 < len(TIERS) else TOP_LEVEL
        lines.append(f'    <frame label="{label}" length="{last - first + 1}">')
        if "rays" in orns:
            lines.append('      <draw file="avf_rays.svg" at="-30,-30"/>')
        if "laurel" in orns:
            lines.append('      <draw file="avf_laurel.svg" at="-30,-30"/>')
        if "outer" in orns:
            lines.append('      <draw file="avf_outer.svg" at="-30,-30"/>')
        lines.append(f'      <draw file="avf_ring.svg" at="-30,-30" vars="{metal_vars(metal)}"/>')
        for o in orns:
            if o in ("rays", "laurel", "outer"):
                continue
            v = ""
            if o == "rivets":
                v = f' vars="rivet={METALS[metal][2]}"'
            if o == "corners":
                v = ' vars="otop=#fff1b0; obottom=#e0a020"' if metal != "silver" else ' vars="otop=#ffffff; obottom=#9aa6b4"'
                if metal == "bronze":
                    v = ' vars="otop=#ffd9a8; obottom=#a8662c"'
            lines.append(f'      <draw file="avf_{o}.svg" at="-30,-30"{v}/>')
        lines.append(f'      <draw file="avf_badge.svg" at="-30,-30" vars="{metal_vars(badge)}"/>')
        lines.append("    </frame>")
    lines += ['    <label name="XPLEVEL" style="level" at="14,61.5" size="42,19"/>',
              '    <place name="CROWN" symbol="Crown"/>',
              "  </symbol>", "</module>"]
    out("avatarframe", "module.xml", "\n".join(lines) + "\n")


# ---------------------------------------------------------------------------------------------
# Bodies: a standing figure whose feet are the origin; an avatar head (its 250 square's bottom
# middle) sits in HEAD on the neck. Hands wear gloves, so that any skin colour of the head suits.

HEAD_AT = (0, -322)


def bsvg(body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 440" width="300" height="440">{d}'
            f'<g transform="translate(150 420)" stroke-linejoin="round" stroke-linecap="round">{body}</g></svg>\n')


def g2(uid, a, b, y0, y1):
    return (f'<linearGradient id="{uid}" x1="0" y1="{y0}" x2="0" y2="{y1}" gradientUnits="userSpaceOnUse">'
            f'<stop stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient>')


def p(d, fillc, w=W):
    return f'<path d="{d}" fill="{fillc}" stroke="{INK}" stroke-width="{w}"/>'


GROUND = f'<ellipse cx="0" cy="0" rx="88" ry="15" fill="{INK}" opacity=".2"/>'


def arm(s, top_y, sleeve, glove, cuff="#f3e6c4"):
    x = s * 62
    sl = f"M{x - s * 4} {top_y}Q{x + s * 30} {top_y + 10} {x + s * 34} {top_y + 120}L{x + s * 8} {top_y + 126}Q{x + s * 6} {top_y + 60} {x - s * 10} {top_y + 40}Z"
    cf = f"M{x + s * 6} {top_y + 116}L{x + s * 36} {top_y + 110}L{x + s * 37} {top_y + 126}L{x + s * 7} {top_y + 132}Z"
    hand = f"M{x + s * 8} {top_y + 128}Q{x + s * 4} {top_y + 160} {x + s * 22} {top_y + 160}Q{x + s * 40} {top_y + 158} {x + s * 36} {top_y + 124}Z"
    return p(sl, sleeve) + p(hand, glove, WD) + p(cf, cuff, WD)


def male_body():
    defs = (g2("t", "#4f86bd", "#2d5a88", -350, -120) + g2("l", "#7a5636", "#4a321e", -160, -30) + g2("b", "#6e4522", "#3e2510", -50, 0)
            + g2("gl", "#a8703a", "#6a4220", -220, -160))
    legs = "".join(p(f"M{s * 6} -150L{s * 8} -40L{s * 44} -40L{s * 46} -150Z", "url(#l)") for s in (1, -1))
    boots = "".join(p(f"M{s * 6} -52L{s * 6} -6Q{s * 6} 0 {s * 14} 0L{s * 62} 0Q{s * 68} -14 {s * 50} -20L{s * 46} -52Z", "url(#b)") for s in (1, -1))
    tunic = p("M-40 -346Q-72 -344 -80 -320L-92 -140Q-50 -124 0 -126Q50 -124 92 -140L80 -320Q72 -344 40 -346Q0 -330 -40 -346Z", "url(#t)")
    shine = '<path d="M-70 -316Q-78 -250 -82 -170" fill="none" stroke="#fff" stroke-width="6" opacity=".25"/>'
    hem = ink("M-92 -140Q0 -116 92 -140", WD, ' opacity=".4"')
    belt = p("M-86 -204Q0 -190 86 -204L86 -184Q0 -170 -86 -184Z", "#5d3819", WD) + p("M-12 -202H12V-176H-12Z", "#ffe27a", 3.5) + p("M-5 -195H5V-183H-5Z", "#5d3819", 2.5)
    collar = p("M-36 -346Q0 -328 36 -346L16 -300L0 -290L-16 -300Z", "#f3e6c4", WD) + ink("M-8 -324L8 -316M8 -324L-8 -316M-6 -308L6 -302", 3.5)
    arms = arm(1, -340, "url(#t)", "url(#gl)") + arm(-1, -340, "url(#t)", "url(#gl)")
    return bsvg(GROUND + legs + boots + arms + tunic + shine + hem + belt + collar, defs)


def female_body():
    defs = (g2("d", "#c2415a", "#85243a", -350, -10) + g2("a", "#fff8e4", "#e6d3ab", -250, -60) + g2("s", "#6e4522", "#3e2510", -30, 0)
            + g2("gl", "#fff8e4", "#d9c6a0", -220, -160))
    shoes = "".join(p(f"M{s * 10} -24Q{s * 8} 0 {s * 20} 0L{s * 46} 0Q{s * 52} -10 {s * 40} -24Z", "url(#s)") for s in (1, -1))
    skirt = p("M-56 -230Q-96 -120 -108 -24Q0 -6 108 -24Q96 -120 56 -230Z", "url(#d)")
    folds = ink("M-30 -200Q-44 -110 -50 -20M30 -200Q44 -110 50 -20M0 -210V-14", WD, ' opacity=".3"')
    apron = p("M-34 -222Q-46 -140 -44 -70Q0 -60 44 -70Q46 -140 34 -222Z", "url(#a)", WD)
    bodice = p("M-40 -346Q-66 -344 -72 -320L-62 -226Q0 -214 62 -226L72 -320Q66 -344 40 -346Q0 -332 -40 -346Z", "url(#d)")
    neck = p("M-34 -344Q0 -330 34 -344L30 -306Q0 -296 -30 -306Z", "#fbf0d8", WD) + ink("M-30 -306Q0 -296 30 -306", 5, color="#ffe27a")
    lace = ink("M-10 -290L10 -276M10 -290L-10 -276M-10 -270L10 -256M10 -270L-10 -256M-10 -250L10 -236M10 -250L-10 -236", 3)
    waist = p("M-62 -232Q0 -218 62 -232L60 -216Q0 -202 -60 -216Z", "#ffe27a", 3.5)
    shine = '<path d="M-62 -316Q-66 -280 -62 -240M-86 -140Q-92 -90 -96 -40" fill="none" stroke="#fff" stroke-width="6" opacity=".22"/>'
    arms = arm(1, -338, "url(#d)", "url(#gl)", "#fbf0d8") + arm(-1, -338, "url(#d)", "url(#gl)", "#fbf0d8")
    return bsvg(GROUND + shoes + skirt + folds + apron + arms + bodice + neck + lace + waist + shine, defs)


def guest_body():
    defs = g2("c", "#a3afbd", "#66717f", -360, 0) + g2("c2", "#8592a2", "#525c68", -360, 0)
    cloak = p("M-46 -350Q-80 -346 -88 -316L-112 -20Q0 4 112 -20L88 -316Q80 -346 46 -350Q0 -334 -46 -350Z", "url(#c)")
    inner = p("M-22 -330L-30 -14Q0 -6 30 -14L22 -330Q0 -320 -22 -330Z", "url(#c2)", WD)
    folds = ink("M-60 -300Q-74 -160 -80 -30M60 -300Q74 -160 80 -30", WD, ' opacity=".3"')
    clasp = f'<circle cx="0" cy="-326" r="9" fill="#e8edf2" stroke="{INK}" stroke-width="{WD}"/>'
    shine = '<path d="M-76 -300Q-86 -180 -96 -60" fill="none" stroke="#fff" stroke-width="6" opacity=".25"/>'
    return bsvg(GROUND + cloak + inner + folds + clasp + shine, defs)


def placeholder_head():
    """A soft grey head and shoulders in the avatar's own square, shown until an avatar comes."""
    head = sym([(0, -200), (42, -196), (60, -164), (63, -128), (54, -90), (30, -62), (0, -56)])
    hood = sym([(0, -230), (62, -222), (92, -180), (96, -120), (86, -66), (62, -26), (0, -14)])
    body = (f'<path d="{hood}" fill="#8592a2" stroke="{INK}" stroke-width="{W}"/>'
            f'<path d="{head}" fill="#eadfcd" stroke="{INK}" stroke-width="{W}"/>'
            + fill(ellipse_path(-24, -170, 16, 9), "#fff", ".45", ' transform="rotate(-18 -24 -170)"')
            + f'<path d="M-40 -120Q-26 -132 -12 -120M12 -120Q26 -132 40 -120" fill="none" stroke="#9a8a74" stroke-width="{W}"/>'
            + f'<path d="M-16 -86Q0 -76 16 -86" fill="none" stroke="#9a8a74" stroke-width="{W}"/>')
    out("avatarbody", "avb_placeholder.svg", svg(body))


def body_module():
    out("avatarbody", "avb_male.svg", male_body())
    out("avatarbody", "avb_female.svg", female_body())
    out("avatarbody", "avb_guest.svg", guest_body())
    placeholder_head()
    lines = ['<module name="avatarbody" root="Module">',
             "  <!-- The bodies that avatars wear below their heads: frame 1 male, frame 2 female, frame 3 the",
             "       figure of a user without a built-in avatar. The feet stand on the origin; HEAD holds the",
             "       head, whose 250 square's bottom middle is HEAD's origin, with a placeholder until then.",
             "       Written by tools/art/avatar-art.py: change the script, not this file. -->",
             '  <symbol name="Module"/>',
             '  <symbol name="PlaceholderHead">',
             f'    <draw file="avb_placeholder.svg" at="-{HALF},-{HALF}"/>',
             "  </symbol>",
             '  <symbol name="HeadHolder">',
             '    <place name="PLACEHOLDER" symbol="PlaceholderHead"/>',
             "  </symbol>",
             '  <symbol name="AvatarBody">',
             '    <frame label="MALE"><draw name="BODY" file="avb_male.svg" at="-150,-420"/></frame>',
             '    <frame label="FEMALE"><draw name="BODY" file="avb_female.svg" at="-150,-420"/></frame>',
             '    <frame label="NOAVATAR"><draw name="BODY" file="avb_guest.svg" at="-150,-420"/></frame>',
             f'    <place name="HEAD" symbol="HeadHolder" at="{HEAD_AT[0]},{HEAD_AT[1]}"/>',
             "  </symbol>", "</module>"]
    out("avatarbody", "module.xml", "\n".join(lines) + "\n")


# ---------------------------------------------------------------------------------------------
# Putting the avatars together: per sex, the head frames with every part placed to fit.

BACK_COLORS = [0xFFFFFF, 0xB5DBB8, 0xBBE2EF, 0xFFFBC8, 0xFFC9F3, 0xE8E8E8, 0xA48060, 0x80B3B7, 0xDFB975, 0xF59C00,
               0x479C43, 0xBC7DC3, 0x838383, 0x266CB5]
HEAD_COLORS = [0xFFF0F0, 0xFFD9D9, 0xF7D9B7, 0xF3A778, 0xB97831, 0x744B1F]
HAIR_COLORS = [0xFFE384, 0xCE9F00, 0xF99C2B, 0xC94D1D, 0x682E1E, 0x20150D, 0xEEEEEE]
EYE_COLORS = [0x000000, 0x7A7A7A, 0x186AAD, 0x30A7A4, 0x21781D, 0x93583C]
DECOR_COLORS = [0xFFE384, 0xFF7777, 0xAA44FF, 0xE94D1D, 0x55AA55, 0x333333, 0xEEEEEE, 0x5588FF]

# colour codes in the part names: which table tints the part
COLOUR_CODE = {"head": "2", "ear": "2", "nose": "2", "hair": "3", "hairb": "3", "eye": "4", "eyeanim": "4",
               "facial": "5", "mouth": "0", "mouthanim": "0", "armor": "0", "armorb": "0"}


class Catalogue:
    def __init__(self):
        self.symbols = []  # xml of every part symbol, in order
        self.sex = {}  # sex -> kind -> list of (symbol name, design number)

    def add(self, part):
        self.symbols.append(part.xml())
        return part.name


def build_parts(cat):
    cat.symbols.append(tear_part().xml())
    shared = {"ear": [cat.add(ear_part(i, p, inner)) for i, (p, inner) in enumerate(EARS)],
              "nose": [cat.add(nose_part(i)) for i in range(8)]}
    mouths = []
    for i, m in enumerate(MOUTHS):
        mouths.append(cat.add(Part(f"Mouth_{i + 1}", f"avp_mouth_{i + 1}").plain(m())))
    shared["mouth"] = mouths
    shared["mouthanim"] = [cat.add(Part(f"MouthAnim_{i + 1}", f"avp_mouthanim_{i + 1}").plain(m))
                           for i, m in enumerate(mouth_variants())]
    for sex in (1, 2):
        kinds = dict(shared)
        kinds["head"] = [cat.add(head_part(i, h, sex)) for i, h in enumerate(HEADS)]
        kinds["eye"] = [cat.add(eye_part(i, sex, d, f"e{sex}{i}")) for i, d in enumerate(EYES)]
        kinds["eyeanim"] = [cat.add(p) for p in eye_variants(sex)]
        hairs, backs = [], []
        for i, h in enumerate(MALE_HAIR if sex == 1 else FEMALE_HAIR):
            front, back = hair_part(sex, i, h)
            hairs.append(cat.add(front))
            if back:
                backs.append((cat.add(back), i + 1))
        kinds["hair"] = hairs
        kinds["hairb"] = backs
        kinds["facial"] = [cat.add(facial_part_male(i) if sex == 1 else facial_part_female(i)) for i in range(8)]
        armours, armour_backs = armour_parts(sex)
        kinds["armor"] = [cat.add(p) for p in armours]
        kinds["armorb"] = [cat.add(p) for p in armour_backs]
        cat.sex[sex] = kinds


# the stacking order of a head frame, back to front
ORDER = ["armorb", "hairb", "ear", "head", "armor", "eye", "eyeanim", "hair", "facial", "nose", "mouth", "mouthanim"]
HIDDEN = {"eyeanim", "mouthanim", "armor", "armorb"}


def placement(kind, h, sex):
    """Where a part of the kind stands on the head shape h: position and scale."""
    _, top, wt, wc, wj, chin, wcn = h
    mouth_y = MOUTH_Y + (chin + 50) * 0.3
    hair_sx = max(wt + 4, wc) / 62
    # the hair's own volume covers a slightly higher crown; scaled further, tall styles would
    # leave the avatar's square
    hair_sy = min((CENTRE_Y - top) / (CENTRE_Y + 206), 1.03)
    if kind == "ear":
        return (0, 0), (wc / 62, 1)
    if kind in ("eye", "eyeanim"):
        return (0, EYE_Y), (1 + (wc - 64) / 128, 1)
    if kind == "nose":
        return (0, NOSE_Y), ((1, 1) if sex == 1 else (0.85, 0.85))
    if kind in ("mouth", "mouthanim"):
        return (0, mouth_y), (1, 1)
    if kind == "hair":
        return (0, CENTRE_Y), (hair_sx, hair_sy)
    if kind == "hairb" or (kind == "facial" and sex == 2):
        # wide back pieces and decorations at the sides stay inside the square on wide heads
        return (0, CENTRE_Y), (min(hair_sx, 1.1), hair_sy)
    if kind == "facial":
        return (0, mouth_y), (max(wj, 46) / 50, min((chin - mouth_y) / 34, 1.12))
    return (0, 0), (1, 1)


def place_xml(name, symbol, at, scale, visible=True, indent="      ", extra=""):
    a = f' at="{f(at[0])},{f(at[1])}"' if at != (0, 0) else ""
    s = ""
    if scale != (1, 1):
        s = f' scale="{scale[0]:.3f},{scale[1]:.3f}"'
    v = "" if visible else ' visible="false"'
    return f'{indent}<place name="{name}" symbol="{symbol}"{a}{s}{v}{extra}/>'


def head_frames(cat, sex):
    kinds = cat.sex[sex]
    lines = [f'  <symbol name="Heads{sex}">']
    for j, h in enumerate(HEADS):
        lines.append(f'    <frame label="{h[0].upper()}">')
        for kind in ORDER:
            entries = kinds[kind]
            if kind == "head":
                entries = [entries[j]]
            for n, entry in enumerate(entries):
                symbol, design = entry if isinstance(entry, tuple) else (entry, n + 1)
                if kind == "head":
                    design = j + 1
                at, scale = placement(kind, h, sex)
                visible = kind not in HIDDEN and (kind == "head" or design == 1)
                name = f"{kind}_{COLOUR_CODE[kind]}_x_{design}"
                lines.append(place_xml(name, symbol, at, scale, visible))
        lines.append("    </frame>")
    lines.append('    <frame label="END"/>')
    lines.append("  </symbol>")
    return "\n".join(lines)


DECOR_CENTRES = [(0, -60), (50, -66), (-52, -60), (0, -70), (0, -96), (-36, -52), (0, -96), (48, -66)]


def tools(cat, sex):
    """The editor's picker symbols, each centred on the middle of a picker cell at a fifth of its
    size (the editor divides the position by 5 and raises it by 2)."""
    kinds = cat.sex[sex]
    lines = [f'  <symbol name="Tools{sex}">', '    <frame>']
    def put(tab, n, symbol, at, scale):
        lines.append(place_xml(f"{tab}_{n}_x_{n}", symbol, at, (scale, scale), True, "      "))
    for n, s in enumerate(kinds["head"]):
        put("HEAD", n + 1, s, (0, 10 + 130 * 1.1), 1.1)
    for n, s in enumerate(kinds["nose"]):
        put("NOSE", n + 1, s, (0, 10), 3)
    for n, s in enumerate(kinds["hair"]):
        put("HAIR", n + 1, s, (0, 10 + 40 * 1.05), 1.05)
    for n, s in enumerate(kinds["ear"]):
        put("EAR", n + 1, s, (0, 10 + 130 * 1.2), 1.2)
    for n, s in enumerate(kinds["mouth"]):
        put("MOUTH", n + 1, s, (0, 10), 2.2)
    for n, s in enumerate(kinds["eye"]):
        put("EYE", n + 1, s, (0, 10), 1.8)
    for n, s in enumerate(kinds["facial"]):
        if sex == 1:
            put("FACIAL", n + 1, s, (0, 10 - 12 * 1.5), 1.5)
        else:
            cx, cy = DECOR_CENTRES[n]
            put("FACIAL", n + 1, s, (-cx * 1.6, 10 - cy * 1.6), 1.6)
    put("BACK", 1, "AvatarBackground", (0, 10 + 125 * 0.8), 0.8)
    lines += ['    </frame>', '    <frame label="CLEAR"/>', "  </symbol>"]
    return "\n".join(lines)


def avatars_module(cat):
    parts = []
    for sex, label in ((1, "MALE"), (2, "FEMALE")):
        parts.append(f'    <frame label="{label}">\n'
                     f'      <place name="BACK" symbol="AvatarBackground"/>\n'
                     f'      <place name="HEAD" symbol="Heads{sex}"/>\n'
                     f'      <place name="TOOLS" symbol="Tools{sex}" visible="false"/>\n'
                     f'    </frame>')
    head = ("  <!-- The built-in avatar: frame 1 male, frame 2 female. On each, the background BACK, the\n"
            "       head shapes HEAD (one frame each; the last frame is not a head) holding every part\n"
            "       named kind_colour_x_design, and the avatar editor's picker symbols TOOLS. The avatar\n"
            "       stands on a 250 square whose origin is the middle of its bottom edge. -->\n"
            '  <symbol name="AVATARHEAD">\n' + "\n".join(parts) + "\n  </symbol>")
    text = ['<module name="avatars" root="Module">',
            "  <!-- The parts of the players' avatars: heads, hair, eyes, mouths and their colours.",
            "       Written by tools/art/avatar-art.py: change the script, not this file. -->",
            '  <symbol name="Module"/>', background()]
    text += cat.symbols
    text += [head_frames(cat, 1), head_frames(cat, 2), tools(cat, 1), tools(cat, 2), head, "</module>"]
    out("avatars", "module.xml", "\n".join(text) + "\n")


def hexc(v):
    return f"#{v:06x}"


def face_xml(cat, name, sex, j, pick, tint, back, anim=0):
    kinds = cat.sex[sex]
    h = HEADS[j]
    body = [f'  <symbol name="{name}">']
    if back:
        body.append(f'    <place symbol="avatars.AvatarBackground" vars="tint={back}"/>')
    for kind in ORDER:
        if kind == "armor" and not back:
            continue
        if kind in ("eyeanim", "mouthanim"):
            if not anim:
                continue
            chosen = [kinds[kind][anim - 1]]
        elif kind in ("eye", "mouth") and anim:
            continue
        elif kind == "head":
            chosen = [kinds["head"][j]]
        elif kind == "hairb":
            chosen = [s for s, d in kinds["hairb"] if d == pick["hair"] + 1]
        else:
            chosen = [kinds[kind][pick.get(kind, 0)]]
        at, scale = placement(kind, h, sex)
        for s in chosen:
            v = f' vars="tint={tint[kind]}"' if kind in tint else ""
            body.append(place_xml("P", f"avatars.{s}", at, scale, True, "    ", v).replace(' name="P"', ""))
    body.append("  </symbol>")
    return body


def kind_sheets(cat):
    """One row per sex and kind: the head shape 1 with each choice of the kind."""
    lines = []
    skin, hair, eye = "#F7D9B7", "#682E1E", "#186AAD"
    for sex in (1, 2):
        tint = {"head": skin, "ear": skin, "nose": skin, "hair": hair, "hairb": hair, "eye": eye,
                "facial": "#682E1E" if sex == 1 else "#FF7777"}
        for kind in ("head", "hair", "eye", "ear", "mouth", "nose", "facial", "armor", "armorb", "anim"):
            cells = []
            for n in range(8 if kind != "anim" else 3):
                if kind in ("armor", "armorb") and n >= 4:
                    break
                pick = {"hair": 0}
                if kind not in ("head", "anim"):
                    pick[kind] = n
                j = n if kind == "head" else 0
                nm = f"K{sex}{kind}{n}"
                lines += face_xml(cat, nm, sex, j, pick, tint, "#BBE2EF", n + 1 if kind == "anim" else 0)
                cells.append(f'    <place symbol="{nm}" at="{n * 260 + 125},250"/>')
            lines.append(f'  <symbol name="Row{sex}{kind}">')
            lines += cells
            lines.append("  </symbol>")
        lines.append(f'  <symbol name="Kinds{sex}">')
        for r, kind in enumerate(("head", "hair", "eye", "ear", "mouth", "nose", "facial", "armor", "armorb", "anim")):
            lines.append(f'    <place symbol="Row{sex}{kind}" at="0,{r * 260}"/>')
        lines.append("  </symbol>")
    return lines


def scratch(cat, folder, seed=7, count=48):
    """A test module of random faces, tinted through the colour variables, for looking at the
    parts before the builder draws them."""
    import random
    rnd = random.Random(seed)
    lines = ['<module name="avscratch">']
    cells = []
    for k in range(count):
        sex = rnd.choice((1, 2))
        kinds = cat.sex[sex]
        j = rnd.randrange(8)
        h = HEADS[j]
        pick = {kind: rnd.randrange(len(kinds[kind])) for kind in ("hair", "eye", "ear", "mouth", "nose", "facial")}
        skin = hexc(rnd.choice(HEAD_COLORS))
        hair = hexc(rnd.choice(HAIR_COLORS))
        eye = hexc(rnd.choice(EYE_COLORS))
        fac = hexc(rnd.choice(HAIR_COLORS if sex == 1 else DECOR_COLORS))
        back = hexc(rnd.choice(BACK_COLORS))
        tint = {"head": skin, "ear": skin, "nose": skin, "hair": hair, "hairb": hair, "eye": eye, "facial": fac}
        body = [f'  <symbol name="Face{k}">', f'    <place symbol="avatars.AvatarBackground" vars="tint={back}"/>']
        for kind in ORDER:
            if kind in ("eyeanim", "mouthanim"):
                continue
            if kind == "head":
                chosen = [kinds["head"][j]]
            elif kind == "hairb":
                chosen = [s for s, d in kinds["hairb"] if d == pick["hair"] + 1]
            elif kind in ("armor", "armorb"):
                chosen = [kinds[kind][0 if k % 3 else (k // 3) % 4]]
            else:
                chosen = [kinds[kind][pick[kind]]]
            at, scale = placement(kind, h, sex)
            for s in chosen:
                v = f' vars="tint={tint[kind]}"' if kind in tint else ""
                body.append(place_xml("P", f"avatars.{s}", at, scale, True, "    ", v).replace(' name="P"', ""))
        body.append("  </symbol>")
        lines += body
        cells.append(f'    <place symbol="Face{k}" at="{(k % 8) * 260 + 125},{(k // 8) % 2 * 260 + 250}"/>')
    for n in range(0, count, 16):
        lines.append(f'  <symbol name="Sheet{n // 16}">')
        lines += cells[n:n + 16]
        lines.append("  </symbol>")
    lines += kind_sheets(cat)
    tint = {"head": "#B97831", "ear": "#B97831", "nose": "#B97831", "hair": "#20150D", "hairb": "#20150D", "eye": "#93583C", "facial": "#20150D"}
    lines += face_xml(cat, "BodyHead1", 1, 2, {"hair": 2, "facial": 2, "eye": 0}, tint, None)
    tint = dict(tint, head="#FFD9D9", ear="#FFD9D9", nose="#FFD9D9", hair="#F99C2B", hairb="#F99C2B", facial="#55AA55")
    lines += face_xml(cat, "BodyHead2", 2, 0, {"hair": 3, "facial": 2}, tint, None)
    lines.append("</module>")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "faces.xml"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


def main():
    cat = Catalogue()
    build_parts(cat)
    avatars_module(cat)
    frame_module()
    body_module()
    for path, text in files.items():
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as fh:
            fh.write(text)
    if os.environ.get("AVATAR_SCRATCH"):
        scratch(cat, os.environ["AVATAR_SCRATCH"], int(os.environ.get("AVATAR_SEED", "7")))


if __name__ == "__main__":
    main()
