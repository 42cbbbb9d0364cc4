#!/usr/bin/env python3
"""Writes the clan shields of the base interface: the shield's three fields and its empty form,
one drawing per symbol (a charge drawn in a box of 40 by 40 units, gold or silver with the ink
outline), and the symbol file that lays them out as the frames of `uibase.ClanShield`.

    tools/art/shield-art.py art/uibase
    tools/art/shield-art.py art/uibase --sheet DIR   # also a module folder with a contact sheet

The contact sheet (symbol `shieldsheet.Sheet`: every symbol on each field and on the empty
shield) is drawn with the art viewer:
    velmora-art art/uibase DIR -s shieldsheet.Sheet --background '#fdf3d8' -o sheet.png

The symbols keep their order: the packed shield of a clan stores a symbol's number, so a new
symbol goes at the end and none is ever removed."""
import sys
from pathlib import Path

INK = "#33200f"
GOLD = ("#ffe27a", "#e09a1b")
SILVER = ("#ffffff", "#c4c9cf")

# The outline of the shield, in a box of 64 by 72 units.
SHIELD = "M6 6 H58 V34 C58 52 46 63 32 69 C18 63 6 52 6 34 Z"
INNER = "M11 11 H53 V34 C53 49 43 58 32 63 C21 58 11 49 11 34 Z"

# (name, metal, body): the body is SVG drawn with fill="url(#m)" and the ink stroke by default.
SYMBOLS = [
    ("star", GOLD, '<path d="M20 3 L24.7 14.6 L37 15.3 L27.5 23.2 L30.6 35.3 L20 28.6 L9.4 35.3 L12.5 23.2 L3 15.3 L15.3 14.6 Z"/>'),
    ("crescent", SILVER, '<path d="M26 5 A16 16 0 1 0 26 35 A17 17 0 0 1 26 5 Z"/>'),
    ("sun", GOLD, '<path d="M20 1 L23 9 L30 4 L29 12 L37 11 L32 17 L39 20 L32 23 L37 29 L29 28 L30 36 L23 31 L20 39 L17 31 L10 36 L11 28 L3 29 L8 23 L1 20 L8 17 L3 11 L11 12 L10 4 L17 9 Z"/><circle cx="20" cy="20" r="7.5"/>'),
    ("crown", GOLD, '<path d="M5 30 L3 11 L12 19 L20 6 L28 19 L37 11 L35 30 Z"/><rect x="5" y="30" width="30" height="6" rx="1.5"/><circle cx="20" cy="6" r="2.6"/><circle cx="3" cy="11" r="2.2"/><circle cx="37" cy="11" r="2.2"/>'),
    ("key", SILVER, '<circle cx="20" cy="10" r="7.5"/><circle cx="20" cy="10" r="3" fill="' + INK + '" stroke="none"/><path d="M17.5 17 H22.5 V38 H17.5 Z"/><path d="M22.5 27 H29 V31 H22.5 M22.5 33 H27 V37 H22.5"/>'),
    ("tower", SILVER, '<path d="M9 38 V14 H12 V9 H16 V14 H18 V9 H22 V14 H24 V9 H28 V14 H31 V38 Z"/><path d="M16.5 38 V30 A3.5 3.5 0 0 1 23.5 30 V38 Z" fill="' + INK + '"/><rect x="18.5" y="19" width="3" height="5" rx="1.2" fill="' + INK + '" stroke="none"/>'),
    ("sword", SILVER, '<path d="M20 2 L23 8 V27 H17 V8 Z"/><rect x="10" y="27" width="20" height="4" rx="2"/><rect x="18" y="31" width="4" height="5"/><circle cx="20" cy="37.5" r="2.3"/>'),
    ("swords", SILVER, '<path d="M6 4 L10 4 L29 27 L26.5 29.5 L6 8 Z"/><path d="M34 4 L30 4 L11 27 L13.5 29.5 L34 8 Z"/><path d="M24 25 L32 33 M16 25 L8 33"/><circle cx="33" cy="34" r="2.4"/><circle cx="7" cy="34" r="2.4"/>'),
    ("axe", SILVER, '<rect x="18.5" y="4" width="3.5" height="34" rx="1.5" fill="#a86b32"/><path d="M22 7 C32 5 37 12 37 19 C37 24 33 27 29 27 C27 22 25 20 22 19 Z"/>'),
    ("arrow", GOLD, '<path d="M18.5 12 H21.5 V30 H18.5 Z" fill="#a86b32"/><path d="M20 2 L26 13 H14 Z"/><path d="M18.5 30 L13 37 L13 31 L18.5 26 Z M21.5 30 L27 37 L27 31 L21.5 26 Z"/>'),
    ("anchor", SILVER, '<circle cx="20" cy="6.5" r="3.5"/><path d="M18 10 H22 V33 H18 Z"/><rect x="12" y="13" width="16" height="3.5" rx="1.5"/><path d="M5 22 L9 19 C9 28 14 32 20 33 C26 32 31 28 31 19 L35 22 C34 32 28 38 20 38 C12 38 6 32 5 22 Z"/>'),
    ("heart", GOLD, '<path d="M20 36 C8 27 3 20 3 13 C3 7 8 3 13 3 C16.5 3 19 5 20 8 C21 5 23.5 3 27 3 C32 3 37 7 37 13 C37 20 32 27 20 36 Z"/>'),
    ("acorn", GOLD, '<path d="M11 18 C11 29 15 36 20 38 C25 36 29 29 29 18 Z"/><path d="M8 18 C8 10 13 8 20 8 C27 8 32 10 32 18 Z" fill="#a86b32"/><path d="M20 8 C20 5 21 3 23 2" fill="none"/>'),
    ("leaf", GOLD, '<path d="M20 38 V30 M20 30 C12 29 10 25 12 22 C8 21 7 17 10 15 C7 12 9 8 13 9 C13 5 17 3 20 2 C23 3 27 5 27 9 C31 8 33 12 30 15 C33 17 32 21 28 22 C30 25 28 29 20 30 Z"/><path d="M20 30 V8" fill="none"/>'),
    ("fir", GOLD, '<path d="M20 2 L29 14 H24 L32 24 H26 L35 34 H5 L14 24 H8 L16 14 H11 Z"/><rect x="17.5" y="34" width="5" height="5" fill="#a86b32"/>'),
    ("mountain", SILVER, '<path d="M2 36 L14 12 L20 22 L26 10 L38 36 Z"/><path d="M10 20 L14 12 L18 19 L15.5 18 L14 21 L12 19 Z M22.5 17 L26 10 L30 18 L27.5 17 L26 20 L24 17 Z" fill="#ffffff"/>'),
    ("waves", SILVER, '<path d="M3 11 C7 6 11 6 14 10 C17 14 21 14 24 10 C27 6 32 6 37 11 V16 C32 11 28 11 25 15 C21 19 17 19 14 15 C11 11 7 11 3 16 Z"/><path d="M3 21 C7 16 11 16 14 20 C17 24 21 24 24 20 C27 16 32 16 37 21 V26 C32 21 28 21 25 25 C21 29 17 29 14 25 C11 21 7 21 3 26 Z"/><path d="M3 31 C7 26 11 26 14 30 C17 34 21 34 24 30 C27 26 32 26 37 31 V36 C32 31 28 31 25 35 C21 39 17 39 14 35 C11 31 7 31 3 36 Z"/>'),
    ("fish", SILVER, '<path d="M4 20 C10 10 20 8 28 14 L37 7 L34 20 L37 33 L28 26 C20 32 10 30 4 20 Z"/><circle cx="11" cy="18" r="1.8" fill="' + INK + '" stroke="none"/><path d="M17 14 C19 18 19 22 17 26" fill="none"/>'),
    ("dove", SILVER, '<path d="M4 24 C10 24 14 21 16 17 C14 10 16 5 21 3 C22 9 23 13 25 16 C28 13 30 10 30 8 L35 10 L31 13 C32 20 29 28 21 31 L24 37 L19 35 L16 31 C11 30 6 28 4 24 Z"/><circle cx="31.5" cy="10.5" r="1" fill="' + INK + '" stroke="none"/>'),
    ("horseshoe", SILVER, '<path d="M7 36 L6 19 C6 10 12 4 20 4 C28 4 34 10 34 19 L33 36 H26 L27 19 C27 14 24 11 20 11 C16 11 13 14 13 19 L14 36 Z"/><g fill="' + INK + '" stroke="none"><circle cx="9.5" cy="30" r="1.1"/><circle cx="9.5" cy="22" r="1.1"/><circle cx="30.5" cy="30" r="1.1"/><circle cx="30.5" cy="22" r="1.1"/><circle cx="14" cy="11" r="1.1"/><circle cx="26" cy="11" r="1.1"/></g>'),
    ("bell", GOLD, '<path d="M6 31 C9 28 10 25 10 17 C10 10 14 6 20 6 C26 6 30 10 30 17 C30 25 31 28 34 31 Z"/><circle cx="20" cy="34.5" r="3.5"/><path d="M17 6 C17 2 23 2 23 6" fill="none"/>'),
    ("goblet", GOLD, '<path d="M8 4 H32 C32 16 27 22 20 22 C13 22 8 16 8 4 Z"/><path d="M18 22 H22 V31 H18 Z"/><path d="M10 37 C11 33 15 31 20 31 C25 31 29 33 30 37 Z"/><circle cx="20" cy="12" r="2.5" fill="#e5483d"/>'),
    ("ring", GOLD, '<path fill-rule="evenodd" d="M20 10 A14 14 0 1 1 19.99 10 Z M20 15 A9 9 0 1 0 20.01 15 Z"/><path d="M14 4 L20 10 L26 4 L20 1 Z" fill="#7fd0e6"/>'),
    ("lozenge", GOLD, '<path d="M20 2 L34 20 L20 38 L6 20 Z"/><path d="M20 10 L27 20 L20 30 L13 20 Z" fill="#e5483d"/>'),
    ("bezants", GOLD, '<circle cx="12" cy="13" r="7"/><circle cx="28" cy="13" r="7"/><circle cx="20" cy="28" r="7"/>'),
    ("cross", SILVER, '<path d="M15 3 H25 V15 H37 V25 H25 V37 H15 V25 H3 V15 H15 Z"/>'),
    ("saltire", SILVER, '<path d="M3 9 L9 3 L20 14 L31 3 L37 9 L26 20 L37 31 L31 37 L20 26 L9 37 L3 31 L14 20 Z"/>'),
    ("chevron", GOLD, '<path d="M2 30 L20 8 L38 30 L38 38 L20 17 L2 38 Z"/>'),
    ("flame", GOLD, '<path d="M20 38 C10 38 5 31 6 24 C7 17 12 14 13 8 C17 11 18 15 17 19 C20 16 22 10 21 2 C29 8 35 17 34 26 C33 33 28 38 20 38 Z" fill="url(#m)"/><path d="M20 36 C15 36 12 32 13 28 C14 24 17 23 18 20 C20 23 22 25 24 24 C26 28 26 36 20 36 Z" fill="#e5483d"/>'),
    ("lightning", GOLD, '<path d="M24 2 L8 22 H18 L13 38 L32 15 H22 L28 2 Z"/>'),
    ("book", SILVER, '<path d="M20 9 C15 5 9 5 3 7 V34 C9 32 15 32 20 36 C25 32 31 32 37 34 V7 C31 5 25 5 20 9 Z"/><path d="M20 9 V36" fill="none"/><path d="M7 13 H16 M7 18 H16 M24 13 H33 M24 18 H33 M24 23 H31" fill="none" stroke-width="1.4"/>'),
    ("hammer", SILVER, '<rect x="18" y="13" width="4.5" height="25" rx="1.8" fill="#a86b32"/><path d="M6 5 H30 C34 5 35 8 35 10 V15 H30 C28 15 27 14 25 14 H6 Z"/>'),
    ("wheel", GOLD, '<path fill-rule="evenodd" d="M20 3 A17 17 0 1 1 19.99 3 Z M20 8 A12 12 0 1 0 20.01 8 Z"/><path d="M18.5 8 H21.5 V32 H18.5 Z M8 18.5 H32 V21.5 H8 Z"/><path d="M10.6 12.7 L12.7 10.6 L29.4 27.3 L27.3 29.4 Z M27.3 10.6 L29.4 12.7 L12.7 29.4 L10.6 27.3 Z"/><circle cx="20" cy="20" r="4"/>'),
    ("spear", SILVER, '<rect x="18.5" y="14" width="3" height="25" rx="1.2" fill="#a86b32"/><path d="M20 1 C25 6 26 11 23 16 H17 C14 11 15 6 20 1 Z"/><path d="M14 16 H26 V18.5 H14 Z" fill="#e5483d"/>'),
    ("bow", GOLD, '<path d="M10 2 C26 8 26 32 10 38 L12 35 C22 30 22 10 12 5 Z" fill="#a86b32"/><path d="M11 4 V36" fill="none" stroke-width="1.2"/><path d="M5 20 H31" fill="none"/><path d="M38 20 L30 15 V25 Z"/><path d="M5 20 L2 16 M5 20 L2 24" fill="none"/>'),
    ("horn", GOLD, '<path d="M4 12 C12 30 27 32 36 20 L38 30 C30 38 10 34 3 16 Z"/><path d="M36 20 L38 30 C35 31 32 27 32 24 C33 22 35 20 36 20 Z" fill="#a86b32"/><path d="M8 15 C9 11 15 9 18 13" fill="none"/>'),
    ("ship", GOLD, '<path d="M3 26 H37 L31 36 H9 Z" fill="#a86b32"/><path d="M19 4 V26" fill="none"/><path d="M19 5 L32 22 H19 Z"/><path d="M19 10 L8 22 H19 Z" fill="#ffffff"/><path d="M19 4 L25 6 L19 8 Z" fill="#e5483d"/>'),
    ("drop", SILVER, '<path d="M20 2 C26 12 32 18 32 26 C32 33 27 38 20 38 C13 38 8 33 8 26 C8 18 14 12 20 2 Z" fill="#7fd0e6"/><path d="M14 26 C14 30 16 32 19 33" fill="none" stroke="#ffffff" stroke-width="2"/>'),
    ("feather", SILVER, '<path d="M33 3 C18 6 8 18 8 32 L12 30 C14 24 18 18 24 14 C20 18 17 23 15 28 C25 26 33 17 33 3 Z"/><path d="M6 37 L24 14" fill="none"/>'),
    ("paw", GOLD, '<path d="M20 20 C26 20 31 26 31 31 C31 35 27 37 20 34 C13 37 9 35 9 31 C9 26 14 20 20 20 Z"/><ellipse cx="8" cy="17" rx="3.5" ry="4.5"/><ellipse cx="15" cy="9" rx="3.5" ry="5"/><ellipse cx="25" cy="9" rx="3.5" ry="5"/><ellipse cx="32" cy="17" rx="3.5" ry="4.5"/>'),
    ("portcullis", SILVER, '<path d="M5 38 V12 C5 6 12 3 20 3 C28 3 35 6 35 12 V38 Z"/><path d="M11 38 V9 M17 38 V5 M23 38 V5 M29 38 V9 M5 16 H35 M5 24 H35 M5 32 H35" fill="none" stroke-width="1.6"/><path d="M9 38 L11 34 L13 38 M15 38 L17 34 L19 38 M21 38 L23 34 L25 38 M27 38 L29 34 L31 38" fill="none"/>'),
    ("trefoil", GOLD, '<circle cx="20" cy="11" r="7.5"/><circle cx="11" cy="23" r="7.5"/><circle cx="29" cy="23" r="7.5"/><path d="M18.5 25 C19 31 18 35 15 38 H21 C22 34 22 30 21.5 25 Z" fill="#a86b32"/>'),
    ("mullet", SILVER, '<path d="M20 2 L25 11 L35.6 11 L30.3 20 L35.6 29 L25 29 L20 38 L15 29 L4.4 29 L9.7 20 L4.4 11 L15 11 Z"/><circle cx="20" cy="20" r="4" fill="#7fd0e6"/>'),
    ("snowflake", SILVER, '<g fill="none" stroke-width="3.6" stroke="' + INK + '"><path d="M20 3 V37 M5.3 11.5 L34.7 28.5 M5.3 28.5 L34.7 11.5"/></g><g fill="none" stroke-width="2" stroke="url(#m)"><path d="M20 3 V37 M5.3 11.5 L34.7 28.5 M5.3 28.5 L34.7 11.5"/></g><g fill="none"><path d="M15 5 L20 10 L25 5 M15 35 L20 30 L25 35 M4 17 L11 15 L9 8 M31 8 L29 15 L36 17 M4 23 L11 25 L9 32 M31 32 L29 25 L36 23"/></g>'),
    ("shell", GOLD, '<path d="M20 37 L6 22 C3 12 10 3 20 3 C30 3 37 12 34 22 Z"/><path d="M20 37 L10 8 M20 37 L15 4 M20 37 V3 M20 37 L25 4 M20 37 L30 8" fill="none" stroke-width="1.4"/><path d="M14 37 H26 L23 33 H17 Z"/>'),
    ("oakbranch", GOLD, '<path d="M6 36 C12 28 20 20 34 6" fill="none" stroke="#a86b32" stroke-width="3"/><path d="M14 27 C8 26 5 21 7 16 C12 17 15 21 14 27 Z M22 19 C23 13 27 10 32 11 C32 16 28 20 22 19 Z M20 21 C14 19 12 14 13 9 C18 10 21 15 20 21 Z"/><circle cx="28" cy="24" r="3.5"/><path d="M25 22 H31 C31 20 29 19 28 19 C27 19 25 20 25 22 Z" fill="#a86b32"/>'),
]


def symbol_svg(body: str, metal) -> str:
    top, bottom = metal
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40" width="40" height="40">\n'
        f'<defs><linearGradient id="m" x2="0" y2="1"><stop stop-color="{top}"/>'
        f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>\n'
        f'<g fill="url(#m)" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round" stroke-linecap="round">\n'
        f"{body}\n</g>\n</svg>\n"
    )


def field_svg(index: int) -> str:
    """The fields: 1 azure with a silver border, 2 gules with gold, 3 vert and gold per chevron."""
    if index == 1:
        grad = ("#4a78a8", "#24466e")
        extra = f'<path d="{INNER}" fill="none" stroke="#eef2f5" stroke-width="3"/>'
    elif index == 2:
        grad = ("#e5483d", "#a81c17")
        extra = f'<path d="{INNER}" fill="none" stroke="#ffd25a" stroke-width="3"/>'
    else:
        grad = ("#6fbf4a", "#2f7d24")
        extra = '<path d="M6 50 L32 30 L58 50 V34 L32 16 L6 34 Z" fill="#f3c74a" opacity=".55"/>'
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 72" width="64" height="72">\n'
        f'<defs><linearGradient id="f" x2="0" y2="1"><stop stop-color="{grad[0]}"/>'
        f'<stop offset="1" stop-color="{grad[1]}"/></linearGradient></defs>\n'
        f'<path d="{SHIELD}" fill="#1a0f05" opacity=".2" transform="translate(1.5 2)"/>\n'
        f'<path d="{SHIELD}" fill="url(#f)"/>\n{extra}\n'
        '<path d="M9 9 H30 C22 14 16 22 12 34 C11 22 10 14 9 9 Z" fill="#ffffff" opacity=".16"/>\n'
        f'<path d="{SHIELD}" fill="none" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>\n</svg>\n'
    )


def empty_svg() -> str:
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 72" width="64" height="72">\n'
        '<defs><linearGradient id="p" x2="0" y2="1"><stop stop-color="#fdf3d8"/>'
        '<stop offset="1" stop-color="#e6cf98"/></linearGradient></defs>\n'
        f'<path d="{SHIELD}" fill="url(#p)" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>\n'
        f'<path d="{INNER}" fill="none" stroke="#b79a62" stroke-width="2" stroke-dasharray="4 4"/>\n</svg>\n'
    )


def write_sheet(folder: Path, out: Path) -> None:
    """A module folder whose one symbol lays out every symbol on each field, 15 to a row."""
    folder.mkdir(parents=True, exist_ok=True)
    lines = ['<module name="shieldsheet">', '<symbol name="Sheet">']
    rows = (len(SYMBOLS) + 14) // 15
    fields = [f"shield_field{i}.svg" for i in (1, 2, 3)] + ["shield_empty.svg"]
    for b, field in enumerate(fields):
        (folder / field).write_text((out / field).read_text(encoding="utf-8"), encoding="utf-8")
        for i in range(len(SYMBOLS)):
            x, y = (i % 15) * 70, b * (rows * 80 + 10) + (i // 15) * 80
            lines.append(f'<draw file="{field}" at="{x},{y}"/>')
            lines.append(f'<place symbol="uibase.ClanShieldSymbol" frame="{i + 1}" at="{x},{y}"/>')
    lines += ["</symbol>", "</module>"]
    (folder / "sheet.xml").write_text("\n".join(lines) + "\n", encoding="utf-8")


def main() -> None:
    args = [a for a in sys.argv[1:] if a != "--sheet"]
    sheet = sys.argv[sys.argv.index("--sheet") + 1] if "--sheet" in sys.argv else None
    if sheet:
        args.remove(sheet)
    out = Path(args[0] if args else "art/uibase")
    for i in (1, 2, 3):
        (out / f"shield_field{i}.svg").write_text(field_svg(i), encoding="utf-8")
    (out / "shield_empty.svg").write_text(empty_svg(), encoding="utf-8")
    frames = []
    for n, (name, metal, body) in enumerate(SYMBOLS, 1):
        (out / f"shield_sym{n:02d}.svg").write_text(symbol_svg(body, metal), encoding="utf-8")
        frames.append(f'    <frame label="{name.upper()}"><draw file="shield_sym{n:02d}.svg" at="12,14"/></frame>')
    xml = (
        "<module name=\"uibase\">\n"
        "  <!-- A clan's shield: frames 1 to 3 the three fields, 4 the empty shield; its SYMBOL shows\n"
        "       symbol n on frame n. Written by tools/art/shield-art.py. -->\n"
        '  <symbol name="ClanShieldSymbol">\n' + "\n".join(frames) + "\n  </symbol>\n"
        '  <symbol name="ClanShield">\n'
        + "".join(
            f'    <frame label="{label}"><draw file="shield_field{i}.svg"/>'
            '<place name="SYMBOL" symbol="ClanShieldSymbol"/></frame>\n'
            for i, label in ((1, "AZURE"), (2, "GULES"), (3, "VERT"))
        )
        + '    <frame label="EMPTY"><draw file="shield_empty.svg"/></frame>\n'
        "  </symbol>\n</module>\n"
    )
    (out / "shields.xml").write_text(xml, encoding="utf-8")
    if sheet:
        write_sheet(Path(sheet), out)


if __name__ == "__main__":
    main()
