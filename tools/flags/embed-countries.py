#!/usr/bin/env python3
"""Writes a C++ source that holds the game's French country table, for the stand-in's country query."""
import json
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        rows = json.load(f)
    text = json.dumps(rows, ensure_ascii=False, separators=(",", ":"))
    with open(target, "w", encoding="utf-8") as f:
        f.write("// Made at build time from the game's French country table; do not edit.\n")
        f.write('#include "standin/CountryTable.h"\n\nnamespace standin {\n\n')
        f.write('const char* const COUNTRY_TABLE = R"json(' + text + ')json";\n\n}  // namespace standin\n')


if __name__ == "__main__":
    main()
