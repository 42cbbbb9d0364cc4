#!/usr/bin/env python3
"""Draws the village's small generated pieces: the twenty steps of the production ring (one for
every five per cent) and the footprint diamonds of the grid, sizes 1 to 7, each in its plain form
(the tap area, drawn see-through) and its edit-mode form (green cells with their seams). Writes
into art/villagemap/ the files vmap_ring_NN.svg, vmap_grid_N.svg and vmap_gridhit_N.svg, and the
symbol file vmap_generated.xml that names them."""
import math
import os

INK = "#33200f"
CELL_W, CELL_H = 50, 25
STEPS = 20


def ring(step):
    r, cx, cy = 15, 19, 19
    frac = step / STEPS
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 38 38" width="38" height="38">',
           f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{INK}" stroke-width="8"/>',
           f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#5d3819" stroke-width="5"/>']
    if frac >= 1:
        out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#7ad04e" stroke-width="5"/>')
    else:
        a = 2 * math.pi * frac
        x, y = cx + r * math.sin(a), cy - r * math.cos(a)
        large = 1 if frac > 0.5 else 0
        out.append(f'<path d="M{cx} {cy - r} A{r} {r} 0 {large} 1 {x:.2f} {y:.2f}" fill="none" stroke="#7ad04e" '
                   f'stroke-width="5" stroke-linecap="round"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="10.5" fill="#fdf3d8" stroke="{INK}" stroke-width="1.6"/>')
    # The hand of a small clock.
    out.append(f'<path d="M{cx} {cy - 6}V{cy}l4 3" stroke="{INK}" stroke-width="2" fill="none" stroke-linecap="round"/>')
    out.append("</svg>")
    return "".join(out)


def diamond(k, hit):
    w, h = k * CELL_W, k * CELL_H
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">']
    pts = f"{w / 2},0 {w},{h / 2} {w / 2},{h} 0,{h / 2}"
    if hit:
        out.append(f'<polygon points="{pts}" fill="#ffffff" fill-opacity="0.3"/>')
    else:
        out.append(f'<polygon points="{pts}" fill="#7ad04e" fill-opacity="0.45" stroke="#2f7d22" stroke-width="2"/>')
        # The seams, parallel to the diamond's edges.
        for n in range(1, k):
            t = n / k
            out.append(f'<line x1="{w / 2 * t:g}" y1="{h / 2 + h / 2 * t:g}" x2="{w / 2 + w / 2 * t:g}" y2="{h / 2 * t:g}" '
                       f'stroke="#2f7d22" stroke-width="1.2" opacity="0.7"/>')
            out.append(f'<line x1="{w / 2 - w / 2 * t:g}" y1="{h / 2 * t:g}" x2="{w - w / 2 * t:g}" y2="{h / 2 + h / 2 * t:g}" '
                       f'stroke="#2f7d22" stroke-width="1.2" opacity="0.7"/>')
    out.append("</svg>")
    return "".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "..", "art", "villagemap")
    for step in range(STEPS + 1):
        with open(os.path.join(folder, f"vmap_ring_{step:02d}.svg"), "w") as f:
            f.write(ring(step) + "\n")
    xml = ['<module name="villagemap">',
           '  <!-- Written by tools/village/make-pieces.py: the steps of the production ring and the footprints. -->',
           '  <symbol name="RingSteps">']
    # Frame n of the ring shows n per cent: 100 frames in twenty steps of five.
    for step in range(1, STEPS + 1):
        xml.append(f'    <frame length="5"><draw file="vmap_ring_{step:02d}.svg" at="-19,-19"/></frame>')
    xml.append('  </symbol>')
    for k in range(1, 8):
        for hit in (True, False):
            name = f"vmap_gridhit_{k}.svg" if hit else f"vmap_grid_{k}.svg"
            with open(os.path.join(folder, name), "w") as f:
                f.write(diamond(k, hit) + "\n")
            # The anchor cell's centre is the origin: the footprint rises from it.
            x, y = -k * CELL_W / 2, -(k - 1) * CELL_H / 2 - k * CELL_H / 2
            symbol = f"Grid{k}x{k}mc_hit" if hit else f"Grid{k}x{k}mc"
            xml.append(f'  <symbol name="{symbol}"><draw file="{name}" at="{x:g},{y:g}"/></symbol>')
    xml.append('</module>')
    with open(os.path.join(folder, "vmap_generated.xml"), "w") as f:
        f.write("\n".join(xml) + "\n")


if __name__ == "__main__":
    main()
