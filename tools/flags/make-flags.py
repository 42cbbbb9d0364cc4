#!/usr/bin/env python3
"""Makes the game's country flags and country names from the system's country tables.

Writes, under the output folder:
  client/assets/flags/<folder>/<id>.gif   one small flag per country, id its two-letter code in small letters
  client/assets/flags/<folder>/all.zip    the same flags as one image pack
  client/assets/countries/<lang>.json     [{"id", "name", "description"}] in the site's language
for the common folder "xx" and for every site folder given.
"""
import argparse
import gettext
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

FLAG_SIZE = "40x30"
COMMON_FOLDER = "xx"
# The game's language ids that differ from the system's locale names.
LOCALES = {"br": "pt_BR", "si": "sl", "cz": "cs", "rs": "sr", "xa": "ar"}


def countries(iso_dir):
    with open(os.path.join(iso_dir, "json", "iso_3166-1.json"), encoding="utf-8") as f:
        return json.load(f)["3166-1"]


def make_flags(entries, flag_dir, mogrify, work):
    """Scales every flag that the table lists to a GIF in `work`; returns the ids made."""
    sources = []
    for entry in entries:
        png = os.path.join(flag_dir, entry["alpha_2"].lower() + ".png")
        if os.path.exists(png):
            sources.append(png)
    subprocess.run([mogrify, "-path", work, "-format", "gif", "-resize", FLAG_SIZE + "!"] + sources, check=True)
    return sorted(os.path.splitext(os.path.basename(png))[0] for png in sources)


def place(source, target):
    """Puts a file at `target`: a hard link to `source` where the file system allows it."""
    if os.path.exists(target):
        os.remove(target)
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


def write_folder(folder, common, ids):
    """Writes a site's folder: the pack and every flag, shared with the common folder."""
    os.makedirs(folder, exist_ok=True)
    for name in [flag_id + ".gif" for flag_id in ids] + ["all.zip"]:
        place(os.path.join(common, name), os.path.join(folder, name))


def write_common(folder, work, ids):
    os.makedirs(folder, exist_ok=True)
    pack = os.path.join(folder, "all.zip")
    with zipfile.ZipFile(pack + ".tmp", "w", zipfile.ZIP_DEFLATED) as archive:
        for flag_id in ids:
            name = flag_id + ".gif"
            shutil.copyfile(os.path.join(work, name), os.path.join(folder, name))
            with open(os.path.join(work, name), "rb") as f:
                archive.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), f.read(), zipfile.ZIP_DEFLATED)
    os.replace(pack + ".tmp", pack)


def write_names(path, entries, ids, lang, locale_dir):
    locale = LOCALES.get(lang, lang)
    translation = gettext.translation("iso_3166-1", locale_dir, [locale], fallback=True)
    rows = []
    for entry in entries:
        country_id = entry["alpha_2"].lower()
        if country_id not in ids:
            continue
        name = entry.get("common_name", entry["name"])
        official = entry.get("official_name", entry["name"])
        rows.append({"id": country_id, "name": translation.gettext(name),
                     "description": translation.gettext(official)})
    rows.sort(key=lambda row: row["name"])
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(rows, f, ensure_ascii=False, indent=0)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--iso-codes", default="/usr/share/iso-codes")
    parser.add_argument("--locales", default="/usr/share/locale")
    parser.add_argument("--flags", default="/usr/share/iso-flags-png-320x240")
    parser.add_argument("--mogrify", default="mogrify")
    parser.add_argument("--sites", nargs="*", default=[], help="site ids with their own flag folder")
    parser.add_argument("--langs", nargs="*", default=[], help="languages of the country names")
    args = parser.parse_args()

    entries = countries(args.iso_codes)
    with tempfile.TemporaryDirectory() as work:
        ids = make_flags(entries, args.flags, args.mogrify, work)
        if not ids:
            sys.exit("make-flags: no flag found in " + args.flags)
        flags = os.path.join(args.out, "client", "assets", "flags")
        shutil.rmtree(flags, ignore_errors=True)
        common = os.path.join(flags, COMMON_FOLDER)
        write_common(common, work, ids)
        for site in args.sites:
            if len(site) == 2 and not site.startswith("x"):
                write_folder(os.path.join(flags, site), common, ids)
    names = os.path.join(args.out, "client", "assets", "countries")
    os.makedirs(names, exist_ok=True)
    for lang in sorted(set(args.langs)):
        write_names(os.path.join(names, lang + ".json"), entries, set(ids), lang, args.locales)


if __name__ == "__main__":
    main()
