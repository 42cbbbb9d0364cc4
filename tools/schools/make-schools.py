#!/usr/bin/env python3
"""Makes the school directory's table: 1,300 invented schools, each a four-digit postal code, a
town and a full name, written one a line as "zip<TAB>town<TAB>name" to data/schools/schools.tsv.

Every name is made up from syllables and words here; no record names a real school. The same
run always writes the same table, and the run checks that the table has the properties the
directory is built for (every count is over the table's lines):

- 773 distinct towns (3 to 22 characters) and 897 distinct postal codes (1011 to 9985); 598
  towns have one line, the largest has 110; 17 towns have more than one postal code and 4
  postal codes serve more than one town; 60 town names occur inside another town's name when
  case is ignored; one town name holds a blank and one a full stop;
- 20 lines stand more than once (15 twice, 4 three times, 1 four times), so 1,274 lines are
  distinct; 24 school names occur more than once, 30 repeated entries in all;
- names of 15 to 165 characters, with accented letters in both cases; 21 hold a no-break space,
  some a figure dash, 142 a full stop, 72 digits, 6 a slash, 2 parentheses; 38 end with a
  blank, 1 begins with one, 14 hold two blanks in a row;
- the longest line text (postal code, town and name, a blank between) has 175 characters, the
  longest chosen-school text (town and name) 170.
"""
import os
import random
import sys

SEED = 1300
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "schools", "schools.tsv")

NBSP = "\u00a0"
FIGURE_DASH = "\u2012"

ONSETS = ["B", "Br", "C", "Ch", "Cl", "D", "F", "Fr", "G", "Gr", "L", "M", "N", "P", "Pr", "R", "S", "T", "Tr", "V", "Vr"]
VOWELS = ["a", "e", "i", "o", "ou", "au", "ei", "é", "è", "â", "ô", "y"]
CODAS = ["", "", "n", "l", "r", "s", "c", "m", "nt", "rd", "rg", "ss"]
ENDINGS = ["ac", "ville", "court", "mont", "ange", "oux", "ières", "elle", "ogne", "ay", "ois", "ine", "aval", "ouze", "iers"]
PEOPLE_FIRST = ["Jeanne", "Mathurin", "Aurèle", "Blandine", "Côme", "Églantine", "Florimond", "Honorine", "Isidore",
                "Léocadie", "Maël", "Noémie", "Octave", "Pélagie", "Quentin", "Romane", "Séraphin", "Théodora",
                "Ursule", "Valérien", "Yolaine", "Zélie", "Ambroise", "Bérénice", "Céleste", "Donatien", "Élodie"]
KINDS = ["École primaire", "École élémentaire", "École maternelle", "Collège", "Lycée", "Lycée professionnel",
         "Groupe scolaire", "Institut", "École des arts", "Conservatoire", "École Saint-", "Cours privé",
         "Centre de formation", "École rurale", "Pensionnat", "École internationale"]
PLACES = ["des Tilleuls", "du Vallon", "des Trois Chênes", "de la Fontaine", "du Moulin", "des Vignes", "du Bocage",
          "de l’Étang", "des Coteaux", "du Pré Vert", "de la Forge", "des Remparts", "du Belvédère", "des Saules",
          "de la Colline", "du Verger", "des Hirondelles", "de l’Horloge", "du Lavoir", "des Glycines"]


def word(rng, parts):
    text = ""
    for _ in range(parts):
        text += rng.choice(ONSETS) + rng.choice(VOWELS) + rng.choice(CODAS)
    text = text[0] + text[1:].lower()
    return text


def town_names(rng):
    """773 distinct towns: 713 plain ones, and 60 that hold one of them in their name."""
    names, seen = [], set()

    def add(name):
        if name.lower() in seen or not 3 <= len(name) <= 22:
            return False
        # No plain town may hold another by chance: only the 60 below are made to.
        low = name.lower()
        if any(low in other or other in low for other in seen):
            return False
        seen.add(low)
        names.append(name)
        return True

    add("Oye")  # the shortest
    add("Saint-Aubin-des-Trois")  # 21
    while len(names) < 711:
        add(word(rng, rng.choice([1, 2])) + rng.choice(ENDINGS))
    add("Port Morvalle")  # the town with a blank
    add("St.Gérand")  # the town with a full stop
    compounds = []
    bases = [n for n in names if len(n) <= 10 and " " not in n and "." not in n][:60]
    suffixes = ["-sur-Loue", "-le-Haut", "-les-Bains", "-la-Forêt", "-en-Brie", "-sous-Bois", "-le-Vieux"]
    for i, base in enumerate(bases):
        name = base + suffixes[i % len(suffixes)]
        if len(name) > 22:
            name = base + "-Haut"
        compounds.append(name)
    names.extend(compounds)
    return names, bases


def person(rng):
    return rng.choice(PEOPLE_FIRST) + " " + word(rng, 2) + rng.choice(["", "", "et", "ier", "ard"])


def school_name(rng):
    kind = rng.choice(KINDS)
    if kind.endswith("-"):
        return kind + word(rng, 2)
    if rng.random() < 0.5:
        return kind + " " + person(rng)
    return kind + " " + rng.choice(PLACES)


def main():
    rng = random.Random(SEED)
    towns, bases = town_names(rng)
    assert len(towns) == 773

    # Lines per town: 598 towns with one, the largest with 110, the other 174 with 592 together.
    order = towns[:]
    rng.shuffle(order)
    largest = order[0]
    counts = {largest: 110}
    multi = order[1:175]
    single = order[175:]
    assert len(single) == 598
    rest = 592
    for i, t in enumerate(multi):
        counts[t] = 2
    rest -= 2 * len(multi)
    for t in multi[:16]:
        counts[t] = 7
        rest -= 5
    while rest > 0:
        t = rng.choice(multi)
        if counts[t] < 9:
            counts[t] += 1
            rest -= 1
    for t in single:
        counts[t] = 1

    # Postal codes: the largest town has 60, sixteen other towns 5 or 6; four codes are each
    # shared by two towns of one line.
    codes = rng.sample(range(1011, 9986), 901)
    zips = {}
    zips[largest] = [codes.pop() for _ in range(60)]
    many = multi[:16]
    assert len(many) == 16
    for i, t in enumerate(many):
        zips[t] = [codes.pop() for _ in range(5 if i < 11 else 6)]
    for t in towns:
        if t not in zips:
            zips[t] = [codes.pop()]
    sharing = single[:8]
    for a, b in zip(sharing[0::2], sharing[1::2]):
        zips[b] = [zips[a][0]]

    # The distinct lines, town by town, each with a name of its own.
    used_names = set()

    def unique_name():
        while True:
            n = school_name(rng)
            if n not in used_names and 15 <= len(n) <= 120:
                used_names.add(n)
                return n

    groups = []
    for t in order:
        lines = []
        for k in range(counts[t]):
            lines.append([zips[t][k % len(zips[t])], t, unique_name()])
        groups.append(lines)

    # 20 lines stand several times (15 twice, 4 three times, 1 four times): in towns of one
    # postal code, a line takes the place of others of its town, so every count by town stays.
    copies = [1] * 15 + [2] * 4 + [3]
    candidates = [g for g in groups if len(g) >= 4 and g[0][1] != largest and g[0][1] not in many]
    rng.shuffle(candidates)
    replaced = set()
    originals = []
    for g, extra in zip(candidates, copies):
        originals.append(g[0])
        for k in range(1, extra + 1):
            replaced.add(id(g[k]))
            g[k] = None
        g[:] = [g[0]] + [line for line in g[1:] if line is not None] + [g[0]] * extra
    assert len(originals) == 20
    distinct = []
    seen_ids = set()
    for g in groups:
        for line in g:
            if id(line) not in seen_ids:
                seen_ids.add(id(line))
                distinct.append(line)
    assert len(distinct) == 1274, len(distinct)

    # Special texts, each on lines of its own that stand once.
    plain = [line for line in distinct if line[1] != largest and all(line is not o for o in originals)]
    rng.shuffle(plain)
    four = next(t for t in towns if len(t) == 4 and counts.get(t, 0) == 1)
    long_line = next(line for line in distinct if line[1] == four)
    long_line[2] = ("Institut régional d’enseignement général, technologique et professionnel "
                    "Florimond Varennes, section des métiers du bois, de la pierre, des jardins et des vignes Sud")
    assert len(long_line[2]) == 165, len(long_line[2])
    plain = [line for line in plain if line is not long_line]
    pick = iter(plain)

    def take(n):
        return [next(pick) for _ in range(n)]

    take(1)[0][2] = "Collège Valmont"
    for line in take(142):
        line[2] = line[2].replace("Saint-", "St.-", 1) if "Saint-" in line[2] else line[2] + " St." + word(rng, 1)
    for i, line in enumerate(take(72)):
        line[2] = line[2] + " n°" + NBSP + str(rng.randint(1, 40)) if i < 21 else line[2] + " " + str(rng.randint(1, 12))
    for line in take(6):
        line[2] = line[2].replace(" ", " / ", 1)
    for line in take(2):
        line[2] = line[2] + " (annexe)"
    for line in take(5):
        line[2] = line[2] + " " + FIGURE_DASH + " site Nord"
    for line in take(38):
        line[2] = line[2] + " "
    for line in take(1):
        line[2] = " " + line[2]
    for line in take(14):
        line[2] = line[2].replace(" ", "  ", 1)
    # Four names that two schools of different towns share.
    for a, b in zip(take(4), take(4)):
        b[2] = a[2]

    # Mostly together by town, in an order of no field: a few lines stray from their town.
    table = [list(line) for g in groups for line in g]
    for _ in range(12):
        i = rng.randrange(len(table))
        j = rng.randrange(len(table))
        table.insert(j, table.pop(i))

    check(table)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        for z, t, n in table:
            f.write(f"{z}\t{t}\t{n}\n")


def check(table):
    def fail(what, got):
        sys.exit(f"make-schools: {what} is {got}")

    n = len(table)
    n == 1300 or fail("the number of lines", n)
    towns = {}
    zips = {}
    for z, t, name in table:
        towns.setdefault(t, []).append(z)
        zips.setdefault(z, set()).add(t)
    len(towns) == 773 or fail("the number of towns", len(towns))
    len(zips) == 897 or fail("the number of postal codes", len(zips))
    ones = sum(1 for v in towns.values() if len(v) == 1)
    ones == 598 or fail("the towns of one line", ones)
    max(len(v) for v in towns.values()) == 110 or fail("the largest town", max(len(v) for v in towns.values()))
    multi = sum(1 for v in towns.values() if len(set(v)) > 1)
    multi == 17 or fail("the towns of several codes", multi)
    shared = sum(1 for v in zips.values() if len(v) > 1)
    shared == 4 or fail("the codes of several towns", shared)
    inside = sum(1 for t in towns if any(t.lower() in o.lower() for o in towns if o != t))
    inside == 60 or fail("the towns inside another's name", inside)
    all(1011 <= int(z) <= 9985 for z in zips) or fail("a postal code", "out of range")
    all(3 <= len(t) <= 22 for t in towns) or fail("a town's length", "out of range")
    sum(1 for t in towns if " " in t) == 1 or fail("the towns with a blank", sum(1 for t in towns if " " in t))
    sum(1 for t in towns if "." in t) == 1 or fail("the towns with a full stop", sum(1 for t in towns if "." in t))
    lines = {}
    for line in table:
        lines[tuple(line)] = lines.get(tuple(line), 0) + 1
    len(lines) == 1274 or fail("the distinct lines", len(lines))
    reps = sorted(c for c in lines.values() if c > 1)
    reps == [2] * 15 + [3] * 4 + [4] or fail("the repeated lines", reps)
    names = {}
    for _, _, name in table:
        names[name] = names.get(name, 0) + 1
    dup = [c for c in names.values() if c > 1]
    len(dup) == 24 or fail("the repeated names", len(dup))
    sum(c - 1 for c in dup) == 30 or fail("the repeated name entries", sum(c - 1 for c in dup))
    all(15 <= len(name) <= 165 for _, _, name in table) or fail("a name's length", "out of range")

    def count(test):
        return sum(1 for _, _, name in table if test(name))

    for what, test, want in [
        ("no-break space", lambda s: NBSP in s, 21), ("full stop", lambda s: "." in s, 142),
        ("digit", lambda s: any(c.isdigit() for c in s), 72), ("slash", lambda s: "/" in s, 6),
        ("parenthesis", lambda s: "(" in s or ")" in s, 2), ("trailing blank", lambda s: s.endswith(" "), 38),
        ("leading blank", lambda s: s.startswith(" "), 1), ("double blank", lambda s: "  " in s, 14)]:
        got = count(test)
        got == want or fail("the names with a " + what, got)
    count(lambda s: FIGURE_DASH in s) > 0 or fail("the names with a figure dash", 0)
    all(ord(c) <= 0xFFFF for line in table for c in line[1] + line[2]) or fail("a character", "beyond the BMP")
    longest = max(len(f"{z} {t} {n}") for z, t, n in table)
    longest == 175 or fail("the longest line", longest)
    chosen = max(len(f"{t} {n}") for _, t, n in table)
    chosen == 170 or fail("the longest chosen text", chosen)


if __name__ == "__main__":
    main()
