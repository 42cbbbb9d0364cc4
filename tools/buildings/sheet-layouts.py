#!/usr/bin/env python3
"""Writes a module folder of contact-sheet layouts for the buildings: every workshop at every
level, and the castle of the village at its levels, each cell named. velmora-art renders them.

    tools/buildings/sheet-layouts.py OUT_FOLDER
"""
import os
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
WORKSHOPS = ["Blacksmith", "Inn", "Petmerchant", "Scientist", "Wizard", "General", "Architect", "Pirate", "University"]
LEVELS = 6
CELL_W, CELL_H = 150, 165
lines = ['<module name="buildsheet">']
body = []
for col in range(LEVELS):
    body.append(f'<label style="uibase.heading" at="{130 + col * CELL_W},4" size="{CELL_W},24" align="center" text="niveau {col}"/>')
for row, name in enumerate(WORKSHOPS):
    y = 40 + row * CELL_H
    body.append(f'<label style="uibase.heading" at="4,{y + 60}" size="124,24" text="{name}"/>')
    for col in range(LEVELS):
        body.append(f'<place symbol="buildings.{name}" frame="l{col}" at="{130 + col * CELL_W + CELL_W // 2},{y + 118}"/>')
lines.append(f'  <symbol name="Workshops">{"".join(body)}</symbol>')
body = []
for lv in range(10):
    x = 140 + (lv % 5) * 260
    y = 230 + (lv // 5) * 270
    body.append(f'<label style="uibase.heading" at="{x - 120},{y + 20}" size="240,24" align="center" text="Château, niveau {lv}"/>')
    body.append(f'<place symbol="buildings.Castle" frame="l{lv}" at="{x},{y}"/>')
lines.append(f'  <symbol name="Castles">{"".join(body)}</symbol>')
body = []
VILLAGE = [("Postoffice", "l1"), ("Bank", "l1"), ("Bank", "l10"), ("Library", "l0"), ("Library", "l1"), ("Stonehenge", "l1"),
           ("Ranklist", "l1"), ("Lobby", "l1"), ("StartVelmora", "l1"), ("FacebookFp", "l1"), ("Camp", "l1")]
VILLAGE += [("Farmer", f"l{lv}") for lv in range(6)]
VILLAGE += [(n, "l1") for n in ("Wood1_1x1", "Wood2_1x1", "Wood3_1x1", "Wood4_1x1", "Mountain1_2x2", "Mountain1_3x3",
                                "Mountain1_4x4", "Corn1_2x2", "Path1_1x1", "Path2_1x1", "Water1_1x1")]
for i, (name, frame) in enumerate(VILLAGE):
    x = 90 + (i % 6) * 170
    y = 150 + (i // 6) * 200
    body.append(f'<label style="uibase.heading" at="{x - 85},{y + 44}" size="170,24" align="center" text="{name} {frame}"/>')
    body.append(f'<place symbol="buildings.{name}" frame="{frame}" at="{x},{y}"/>')
lines.append(f'  <symbol name="Village">{"".join(body)}</symbol>')
lines.append('</module>')
with open(os.path.join(out, "buildsheet.xml"), "w") as f:
    f.write("\n".join(lines) + "\n")
