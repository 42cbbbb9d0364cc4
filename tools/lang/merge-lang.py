#!/usr/bin/env python3
"""Merges the wording files of one language (flat JSON objects, id -> text) into the one
translation file that the game loads. An id given twice, a text that is not a string, or a file
that is not a JSON object stops the build with the file's name."""
import argparse
import json
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    merged, origin = {}, {}
    for name in sorted(args.files):
        try:
            with open(name, encoding="utf-8") as f:
                texts = json.load(f)
        except (OSError, ValueError) as e:
            sys.exit(f"{name}: {e}")
        if not isinstance(texts, dict):
            sys.exit(f"{name}: not a JSON object of id -> text")
        for key, text in texts.items():
            if not isinstance(text, str):
                sys.exit(f"{name}: the text of {key!r} is not a string")
            if key in merged:
                sys.exit(f"{name}: {key!r} is already given in {origin[key]}")
            merged[key], origin[key] = text, name
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(merged, f, ensure_ascii=False, indent=0, sort_keys=True)


if __name__ == "__main__":
    main()
