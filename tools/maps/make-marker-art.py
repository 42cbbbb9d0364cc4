#!/usr/bin/env python3
"""Writes the match map's pieces that the game module carries: the area marker (discs, value
badges, target rings, dust, fortress, shadow, wings), the effects the map copies onto areas,
captions and roads, the arrow that comes down from the sky, the default shield and the
shield-mission marks. Drawings and the symbol file `map_marker.xml` go into the game module's
folder, every file named with the prefix `map_`.

    tools/maps/make-marker-art.py [ART_DIR]      (default: art/velmora)
"""
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "art/velmora"
INK = "#33200f"
PLAYERS = [("#e5483d", "#a81c17"), ("#56b93a", "#2a7d12"), ("#3d9bda", "#1a659b")]
GOLD = ("#ffe27a", "#e09a1b")


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def svg(name, box, body, defs=""):
    x, y, w, h = box
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{fmt(x)} {fmt(y)} {fmt(w)} {fmt(h)}" '
            f'width="{fmt(w)}" height="{fmt(h)}"><defs>{defs}</defs>{body}</svg>\n')
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x2="0" y2="1"><stop stop-color="var(--top, {top})"/>'
            f'<stop offset="1" stop-color="var(--bottom, {bottom})"/></linearGradient>')


def drawings():
    # A disc under the figure: the player's colour on a plinth; the castle's is wider.
    for kind, rx, ry in (("disc", 24, 10), ("disc_castle", 32, 13)):
        svg(f"map_{kind}.svg", (-rx - 3, -ry - 3, 2 * rx + 6, 2 * ry + 9),
            f'<ellipse cx="0" cy="4" rx="{rx}" ry="{ry}" fill="#33200f" opacity=".25"/>'
            f'<ellipse cx="0" cy="0" rx="{rx}" ry="{ry}" fill="url(#g)" stroke="{INK}" stroke-width="2"/>'
            f'<ellipse cx="-{rx * 0.25:.1f}" cy="-{ry * 0.35:.1f}" rx="{rx * 0.5:.1f}" ry="{ry * 0.3:.1f}" fill="#ffffff" opacity=".35"/>',
            grad("g", *PLAYERS[0]))
    # The target disc: a gold ring on the ground.
    svg("map_disc_target.svg", (-30, -14, 60, 28),
        f'<ellipse cx="0" cy="0" rx="27" ry="11" fill="none" stroke="{INK}" stroke-width="7"/>'
        f'<ellipse cx="0" cy="0" rx="27" ry="11" fill="none" stroke="url(#g)" stroke-width="3.6"/>', grad("g", *GOLD))
    # The ring that pulses round a target: one ring, coloured by kind, that the selector grows.
    svg("map_ring.svg", (-34, -16, 68, 32),
        f'<ellipse cx="0" cy="0" rx="30" ry="12.5" fill="none" stroke="{INK}" stroke-width="6.5"/>'
        f'<ellipse cx="0" cy="0" rx="30" ry="12.5" fill="none" stroke="url(#g)" stroke-width="3.2"/>'
        '<ellipse cx="-10" cy="-9" rx="9" ry="2" fill="#ffffff" opacity=".6"/>', grad("g", *GOLD))
    # The value badge: a wooden pill with cream numbers and a rim in the owner's colour.
    svg("map_badge.svg", (-24, -10, 48, 20),
        f'<rect x="-22" y="-8.5" width="44" height="17" rx="8.5" fill="url(#w)" stroke="var(--rim, {INK})" stroke-width="2.6"/>'
        '<rect x="-17" y="-6" width="34" height="4" rx="2" fill="#ffffff" opacity=".18"/>',
        '<linearGradient id="w" x2="0" y2="1"><stop stop-color="#5d3819"/><stop offset="1" stop-color="#33200f"/></linearGradient>')
    svg("map_shadow.svg", (-26, -8, 52, 16), '<ellipse cx="0" cy="0" rx="24" ry="7" fill="#33200f" opacity=".3"/>')
    svg("map_ground.svg", (-40, -10, 80, 20), '<ellipse cx="0" cy="0" rx="38" ry="9" fill="#8aa85a" opacity=".5"/>')
    # Dust: a puff of round clouds.
    svg("map_dust.svg", (-40, -40, 80, 56),
        ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#d)" stroke="{INK}" stroke-width="1.6" stroke-opacity=".5"/>'
                for x, y, r in ((-20, 0, 13), (20, 0, 13), (-8, -12, 15), (10, -14, 14), (0, 2, 14))),
        '<linearGradient id="d" x2="0" y2="1"><stop stop-color="#f4ead2"/><stop offset="1" stop-color="#bfae8c"/></linearGradient>')
    # The fortress: a palisade ring with a gate, its back half behind the castle.
    stakes_front = "".join(
        f'<path d="M{x - 4} 6V-14L{x} -20L{x + 4} -14V6Z" fill="url(#wood)" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>'
        for x in range(-44, 48, 8) if abs(x) > 8)
    gate = (f'<path d="M-10 8V-14Q0 -24 10 -14V8Z" fill="#5d3819" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M-6 8V-10M0 8V-14M6 8V-10" stroke="{INK}" stroke-width="1.2"/>')
    svg("map_fortress.svg", (-52, -26, 104, 40),
        f'<path d="M-48 6Q0 18 48 6" fill="none" stroke="#33200f" stroke-opacity=".25" stroke-width="6"/>' + stakes_front + gate,
        '<linearGradient id="wood" x2="0" y2="1"><stop stop-color="#b47b45"/><stop offset="1" stop-color="#6d4420"/></linearGradient>')
    stakes_back = "".join(
        f'<path d="M{x - 3.5} 0V-16L{x} -21L{x + 3.5} -16V0Z" fill="url(#wood)" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>'
        for x in range(-40, 44, 7))
    svg("map_fortress_back.svg", (-46, -26, 92, 30), stakes_back,
        '<linearGradient id="wood" x2="0" y2="1"><stop stop-color="#8d5a2e"/><stop offset="1" stop-color="#5d3819"/></linearGradient>')
    # Wings of a flying soldier and the trail behind it.
    svg("map_wing.svg", (-4, -30, 44, 40),
        f'<path d="M0 0C6 -20 24 -28 40 -26C34 -20 36 -14 30 -12C34 -8 30 -4 24 -4C26 0 20 4 12 2Z" fill="url(#g)" '
        f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
        '<path d="M8 -4C14 -14 24 -20 34 -22" fill="none" stroke="#ffffff" stroke-opacity=".6" stroke-width="1.6"/>',
        '<linearGradient id="g" x2="0" y2="1"><stop stop-color="#ffffff"/><stop offset="1" stop-color="var(--tint, #d9d9d9)"/></linearGradient>')
    svg("map_trail.svg", (-8, 0, 16, 70),
        '<path d="M0 0C-6 20 6 40 0 70" fill="none" stroke="#ffffff" stroke-opacity=".7" stroke-width="6" stroke-linecap="round"/>')
    # The sky arrow's body, the same arrow as on the maps.
    svg("map_arrow.svg", (-60, -16, 80, 32),
        '<path d="M-54 0H6" stroke="#33200f" stroke-width="7" stroke-linecap="round"/>'
        '<path d="M-54 0H6" stroke="url(#s)" stroke-width="3.4" stroke-linecap="round"/>'
        '<path d="M-56 -11L-40 0L-56 11L-46 11L-32 0L-46 -11Z" fill="url(#p)" stroke="#33200f" stroke-width="2" stroke-linejoin="round"/>'
        '<path d="M2 -11L18 0L2 11L6 0Z" fill="url(#p)" stroke="#33200f" stroke-width="2.2" stroke-linejoin="round"/>'
        '<path d="M5 -6L13 0" stroke="#ffffff" stroke-opacity=".6" stroke-width="1.6" stroke-linecap="round"/>',
        grad("p", *PLAYERS[0]) +
        '<linearGradient id="s" x2="0" y2="1"><stop stop-color="#d9a46a"/><stop offset="1" stop-color="#8d5a2e"/></linearGradient>')
    # The default shield, as the maps draw theirs.
    outline = "M-28 -30H28V-2C28 16 14 28 0 34C-14 28 -28 16 -28 -2Z"
    lower = "M-28 4H28C26 18 13 29 0 34C-13 29 -26 18 -28 4Z"
    box = (-34, -36, 68, 76)
    svg("map_shield_back.svg", box, f'<path d="{outline}" fill="#ffe27a" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="{outline}" fill="none" stroke="#e09a1b" stroke-width="3" stroke-linejoin="round"/>')
    svg("map_shield_field.svg", box, f'<path d="{outline}" fill="#ffffff"/>')
    svg("map_shield_band.svg", box, f'<path d="{lower}" fill="#ffffff"/>')
    svg("map_shield_gloss.svg", box, f'<path d="{lower}" fill="#33200f" opacity=".22"/>'
        '<path d="M-22 -24H22V-8C8 -14 -8 -14 -22 -4Z" fill="#ffffff" opacity=".35"/>'
        f'<path d="M0 -16L4 -6L14 -6L6 0L9 10L0 4L-9 10L-6 0L-14 -6L-4 -6Z" fill="#ffe27a" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>'
        f'<path d="{outline}" fill="none" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    # The shield mission: rays turning behind the shield, and the marks on it.
    rays = "".join(
        f'<path d="M0 0L{fmt(62 * math.cos(math.radians(a - 7)))} {fmt(62 * math.sin(math.radians(a - 7)))}'
        f'A62 62 0 0 1 {fmt(62 * math.cos(math.radians(a + 7)))} {fmt(62 * math.sin(math.radians(a + 7)))}Z" fill="url(#r)"/>'
        for a in range(0, 360, 30))
    svg("map_sm_rays.svg", (-64, -64, 128, 128), rays,
        '<radialGradient id="r"><stop stop-color="#fff3b0" stop-opacity=".95"/><stop offset="1" stop-color="#ffe27a" stop-opacity="0"/></radialGradient>')
    svg("map_sm_glow.svg", (-50, -50, 100, 100), '<circle r="46" fill="url(#r)"/>',
        '<radialGradient id="r"><stop stop-color="#fff8d0" stop-opacity=".9"/><stop offset="1" stop-color="#ffe27a" stop-opacity="0"/></radialGradient>')
    svg("map_sm_check.svg", (-14, -14, 28, 28),
        f'<circle r="12" fill="url(#g)" stroke="{INK}" stroke-width="2.2"/>'
        f'<path d="M-6 0L-2 5L7 -5" fill="none" stroke="#ffffff" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>',
        grad("g", *PLAYERS[1]))
    svg("map_sm_todo.svg", (-14, -14, 28, 28),
        f'<circle r="12" fill="url(#g)" stroke="{INK}" stroke-width="2.2"/>'
        f'<path d="M0 -7L2.2 -2.2L7.4 -2.2L3.2 1L4.8 6.4L0 3.2L-4.8 6.4L-3.2 1L-7.4 -2.2L-2.2 -2.2Z" fill="#fff8e4" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>',
        grad("g", *GOLD))
    svg("map_dot.svg", (0, 0, 4, 4), '<rect width="4" height="4" fill="#ffffff"/>')


def disc_frames():
    frames = []
    for p, (top, bottom) in enumerate(PLAYERS):
        for kind in ("disc", "disc_castle"):
            frames.append(f'<frame><draw name="D" file="map_{kind}.svg" at="{-27 if kind == "disc" else -35},'
                          f'{-13 if kind == "disc" else -16}" vars="top={top}; bottom={bottom}"/></frame>')
    frames[3] = frames[3].replace("<frame>", '<frame label="NONE">').replace(
        f'vars="top={PLAYERS[1][0]}; bottom={PLAYERS[1][1]}"', 'vars="top=#efe6cf; bottom=#bcae8e"')
    frames.append('<frame/>')
    frames.append('<frame/>')
    frames.append('<frame label="TARGET"><draw file="map_disc_target.svg" at="-30,-14"/>'
                  '<place name="SELECTOR" symbol="MapSelector"/></frame>')
    return "".join(frames)


RING_KINDS = {1: PLAYERS[0], 2: PLAYERS[1], 3: PLAYERS[2], 5: GOLD, 6: PLAYERS[0], 7: PLAYERS[1], 8: PLAYERS[2],
              11: PLAYERS[0], 12: PLAYERS[1], 13: PLAYERS[2]}


def selector_obj():
    frames = []
    for kind in range(1, 14):
        top, bottom = RING_KINDS.get(kind, GOLD)
        frames.append(f'<frame><place name="SHAPE" symbol="MapRing" vars="top={top}; bottom={bottom}"/></frame>')
    return "".join(frames)


def dust_frames():
    out = []
    steps = 12
    for k in range(steps + 1):
        s = 0.5 + 0.9 * k / steps
        a = 1 - (k / steps) ** 1.5
        label = ' label="BEGIN"' if k == 0 else ' label="END"' if k == steps else ""
        out.append(f'<frame{label}><draw name="PUFF" file="map_dust.svg" at="{fmt(-40 * s)},{fmt(-40 * s)}" '
                   f'scale="{fmt(s)}" alpha="{fmt(a)}"/></frame>')
    return "".join(out)


FORTRESS_BUILT_FRAME = 17
FORTRESS_SIZE = 1.45
FORTRESSBACK_FRAMES = 60


def rising(name, file, box, total):
    """A piece that rises out of the ground until frame 17, where it stands built, and keeps
    standing to its last frame."""
    bx, by = box
    out = []
    for k in range(FORTRESS_BUILT_FRAME):
        t = k / (FORTRESS_BUILT_FRAME - 1)
        s = FORTRESS_SIZE * (0.3 + 0.7 * (1 - (1 - t) ** 2))
        length = total - FORTRESS_BUILT_FRAME + 1 if k == FORTRESS_BUILT_FRAME - 1 else 1
        out.append(f'<frame length="{length}"><draw name="{name}" file="{file}" at="{fmt(bx * s)},{fmt(by * s)}" '
                   f'scale="{fmt(s)}"/></frame>')
    return "".join(out)


def wing_frames(side):
    out = []
    for k in range(16):
        r = -28 * math.sin(k / 16 * 2 * math.pi)
        out.append(f'<frame><place name="SHAPE" symbol="MapWingShape" rotation="{fmt(r)}"/></frame>')
    return "".join(out)


def trail_frames():
    return "".join(f'<frame><draw file="map_trail.svg" at="-8,{fmt(-10 + (k % 4) * 3)}" alpha="{fmt(0.5 + 0.3 * ((k % 4) / 3))}"/></frame>'
                   for k in range(16))


def sky_arrow_frames():
    out = []
    keys = [1 + round(k * 119 / 7) for k in range(8)]
    for i, frame in enumerate(keys):
        t = (frame - 1) / 119
        y = -150 + 190 * t
        length = keys[i + 1] - frame if i + 1 < len(keys) else 1
        ease = ' ease="linear"' if i + 1 < len(keys) else ""
        out.append(f'<frame length="{length}"{ease}><place name="C" symbol="MapArrowBody" at="0,{fmt(y)}" rotation="90"/></frame>')
    return "".join(out)


def module():
    badge = []
    for p, (top, _) in enumerate(PLAYERS):
        for value in ("1000", "400", "300", "200"):
            badge.append(f'<frame><draw file="map_badge.svg" at="-24,-10" vars="rim={top}"/>'
                         f'<label name="NUM" style="map_value" at="-22,-9" size="44,18" text="{value}"/></frame>')
    arrow_body = "".join(f'<frame><place name="HEAD" symbol="MapArrowHead" vars="top={t}; bottom={b}"/></frame>' for t, b in PLAYERS)
    wingshape = "".join(f'<frame><draw file="map_wing.svg" at="-4,-30" vars="tint={b}"/></frame>' for _, b in PLAYERS)
    dot = 'file="map_dot.svg"'
    xml = f'''<module name="velmora">
  <!-- The match map's pieces: written by tools/maps/make-marker-art.py; change the generator, not this file. -->
  <style name="map_value" font="Cabin Bold" size="13" color="#fff8e4" align="center"/>

  <!-- What stands on an area: its owner's soldier or castle, a fortress, the value badge, the
       disc that holds a place, the target ring of a pick, dust and the shadow of a jump. The
       origin is the area's marker place, where the figures stand. -->
  <symbol name="AreaMarkerMov">
    <place name="SHADOW" symbol="MapShadow" at="0,6"/>
    <place name="GROUND" symbol="MapGround" at="0,6"/>
    <place name="DISC" symbol="MapDisc" at="0,6"/>
    <place name="FORTRESSBACK" symbol="MapFortressBack" at="0,-2"/>
    <place name="CASTLE" symbol="uibase.CastleMov" at="0,8" scale="1.3"/>
    <place name="SOLDIER" symbol="MapSoldier" at="0,8"/>
    <place name="FORTRESS" symbol="MapFortress" at="0,10"/>
    <place name="DUST" symbol="MapDust" at="0,4"/>
    <place name="CVALUE" symbol="MapValue" at="0,22"/>
  </symbol>
  <symbol name="MapShadow"><draw file="map_shadow.svg" at="-26,-8"/></symbol>
  <symbol name="MapGround"><draw file="map_ground.svg" at="-40,-10"/></symbol>
  <symbol name="MapDisc">{disc_frames()}</symbol>
  <symbol name="MapRing"><draw file="map_ring.svg" at="-34,-16"/></symbol>
  <symbol name="MapSelectorObj">{selector_obj()}</symbol>
  <symbol name="MapSelector">
    <frame length="23" ease="out"><place name="OBJ" symbol="MapSelectorObj" scale="0.7" alpha="1"/></frame>
    <frame length="1"><place name="OBJ" symbol="MapSelectorObj" scale="1.25" alpha="0"/></frame>
  </symbol>
  <symbol name="MapValue">{"".join(badge)}</symbol>
  <symbol name="MapDust">{dust_frames()}</symbol>
  <symbol name="MapFortress">{rising("F", "map_fortress.svg", (-52, -26), FORTRESS_BUILT_FRAME)}</symbol>
  <symbol name="MapFortressBack">{rising("F", "map_fortress_back.svg", (-46, -26), FORTRESSBACK_FRAMES)}</symbol>
  <symbol name="MapSoldier">
    <place name="MAGIC_WINGS" symbol="MapWings" at="0,-34" visible="false"/>
    <place name="ADJUST" symbol="uibase.SoldierMov" scale="0.55"/>
    <place name="SKIN" symbol="uibase.SoldierMov" scale="0.55"/>
  </symbol>
  <symbol name="MapWingShape">{wingshape}</symbol>
  <symbol name="MapWingLeft">{wing_frames("left")}</symbol>
  <symbol name="MapTrail">{trail_frames()}</symbol>
  <symbol name="MapWings">
    <place name="CHEMTRAIL" symbol="MapTrail" at="0,20"/>
    <place name="WING_LEFT" symbol="MapWingLeft" at="-6,0" scale="-1,1"/>
    <place name="WING_RIGHT" symbol="MapWingLeft" at="6,0"/>
  </symbol>

  <!-- The arrow that comes down from the sky onto an area, in 120 frames, and its body in the
       three players' colours. -->
  <symbol name="MapArrowHead"><draw file="map_arrow.svg" at="-102,-27.2" scale="1.7"/></symbol>
  <symbol name="MapArrowBody">{arrow_body}</symbol>
  <symbol name="AttackArrow">{sky_arrow_frames()}</symbol>

  <!-- The shield of a map that brings none: the game tints its second child and its first
       child's second child. -->
  <symbol name="MapShieldBody"><draw file="map_shield_back.svg" at="-34,-36"/><draw name="FIELD" file="map_shield_field.svg" at="-34,-36"/></symbol>
  <symbol name="DefaultShield"><place name="BODY" symbol="MapShieldBody"/><draw name="BAND" file="map_shield_band.svg" at="-34,-36"/><draw name="GLOSS" file="map_shield_gloss.svg" at="-34,-36"/></symbol>
  <symbol name="MapRays"><frame><draw file="map_sm_rays.svg" at="-64,-64"/></frame><frame><draw file="map_sm_rays.svg" at="-64,-64" alpha="0.7"/></frame></symbol>
  <symbol name="ShieldMissionGfx"><draw file="map_sm_glow.svg" at="-50,-50"/><place name="ANIM" symbol="MapRays"/></symbol>
  <symbol name="SMCheck"><frame><draw file="map_sm_check.svg" at="12,14"/></frame><frame><draw file="map_sm_todo.svg" at="12,14"/></frame></symbol>

  <!-- The effects that the map copies: never shown. The colour matrix of INTBORDER1 to 3 and of
       DISABLED is the colour transform of the areas of that player and of greyed areas. -->
  <symbol name="libmc_AreaEffects">
    <draw name="FILL0" {dot}/>
    <draw name="BORDER0" {dot}><shadow color="#1e3048" alpha="0.35" blur="6" distance="4" angle="60"/></draw>
    <draw name="INTBORDER0" {dot}><glow color="#ffffff" alpha="0.45" blur="10" strength="1.2" inner="true"/></draw>
    <draw name="FILL1" {dot}/>
    <draw name="BORDER1" {dot}><shadow color="#1e3048" alpha="0.35" blur="6" distance="4" angle="60"/></draw>
    <draw name="INTBORDER1" {dot}><colormatrix values="{ct(PLAYERS[0][0])}"/><glow color="#ffffff" alpha="0.45" blur="10" strength="1.2" inner="true"/></draw>
    <draw name="INTBORDER2" {dot}><colormatrix values="{ct(PLAYERS[1][0])}"/></draw>
    <draw name="INTBORDER3" {dot}><colormatrix values="{ct(PLAYERS[2][0])}"/></draw>
    <draw name="CAPTIONS1" {dot}><glow color="{PLAYERS[0][1]}" alpha="0.9" blur="8" strength="2.5"/></draw>
    <draw name="CAPTIONS2" {dot}><glow color="{PLAYERS[1][1]}" alpha="0.9" blur="8" strength="2.5"/></draw>
    <draw name="CAPTIONS3" {dot}><glow color="{PLAYERS[2][1]}" alpha="0.9" blur="8" strength="2.5"/></draw>
    <draw name="ROADS" {dot}><colormatrix values="1 0 0 0 0  0 1 0 0 0  0 0 1 0 0  -0.8125 0 0 1.16 0"/></draw>
    <draw name="DISABLED" {dot}><colormatrix values="0.45 0 0 0 62  0 0.45 0 0 66  0 0 0.45 0 78  0 0 0 0.55 0"/></draw>
  </symbol>
</module>
'''
    with open(os.path.join(OUT, "map_marker.xml"), "w") as f:
        f.write(xml)


def ct(colour):
    """A colour matrix that multiplies each channel by the colour's: white becomes the colour."""
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return f"{r:.3f} 0 0 0 0  0 {g:.3f} 0 0 0  0 0 {b:.3f} 0 0  0 0 0 1 0"


if __name__ == "__main__":
    drawings()
    module()
