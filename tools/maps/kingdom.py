"""Draws the outlines of an imaginary kingdom: a large island of nineteen areas and an isle off
its coast, with the shores of two foreign lands at the edges of the sea.

The land is a noisy blob on a fine grid; each cell of it goes to the nearest of the area seeds,
measured through a warped plane so that borders wander like real ones. Outlines are traced
along the cells' edges, their corners shaken by a function of the corner alone and thinned the
same way, so that two areas sharing a border trace exactly the same line."""
import math
from collections import deque

from geometry import fractal_noise, hash01

CELL = 8.0
COLS, ROWS = 150, 112  # 1200 x 896 map units
SEA, FOREIGN = 0, -1
SEED = 7

# Seeds of the nineteen mainland areas, in grid cells, roughly north-west to south-east, and the
# isle's centre.
SEEDS = [(38, 22), (60, 16), (84, 15), (106, 24), (27, 42), (50, 37), (73, 35), (96, 42),
         (118, 46), (32, 62), (55, 56), (78, 56), (100, 63), (40, 82), (62, 76), (84, 78),
         (106, 82), (56, 96), (80, 97)]
ISLE = (128, 95)


def _mainland(cx, cy):
    x, y = (cx - 72) / 58.0, (cy - 57) / 46.0
    angle = math.atan2(y, x)
    r = math.hypot(x, y)
    edge = 1 + 0.10 * math.sin(3 * angle + 0.7) + 0.07 * math.sin(5 * angle + 2.1)
    edge += 0.16 * fractal_noise(cx / 14.0, cy / 14.0, SEED, 4)
    return r < edge


def _isle(cx, cy):
    x, y = (cx - ISLE[0]) / 8.0, (cy - ISLE[1]) / 12.0
    return math.hypot(x, y) < 1 + 0.25 * fractal_noise(cx / 5.0, cy / 5.0, SEED + 3, 3)


def _shore(cx, cy, rx, ry, seed):
    """A coast of a foreign land whose middle lies beyond the edge of the map: a noisy ellipse."""
    points = []
    for k in range(220):
        a = 2 * math.pi * k / 220
        r = 1 + 0.08 * fractal_noise(math.cos(a) * 6 + 20, math.sin(a) * 6 + 20, seed, 5)
        points.append((cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r))
    return points


FOREIGN_SHORES = [(1900, -420, 720, 700, SEED + 9), (-760, 1420, 820, 560, SEED + 10)]


def _labels():
    grid = [[SEA] * COLS for _ in range(ROWS)]
    for cy in range(ROWS):
        for cx in range(COLS):
            if _isle(cx, cy):
                grid[cy][cx] = 20
            elif _mainland(cx, cy):
                wx = cx + 7 * fractal_noise(cx / 11.0, cy / 11.0, SEED + 5, 3)
                wy = cy + 7 * fractal_noise(cx / 11.0 + 40, cy / 11.0, SEED + 6, 3)
                best = min(range(len(SEEDS)), key=lambda i: (SEEDS[i][0] - wx) ** 2 + (SEEDS[i][1] - wy) ** 2)
                grid[cy][cx] = best + 1
    _keep_largest_parts(grid)
    return grid


def _components(grid, label):
    seen, parts = set(), []
    for cy in range(ROWS):
        for cx in range(COLS):
            if grid[cy][cx] != label or (cx, cy) in seen:
                continue
            part, queue = [], deque([(cx, cy)])
            seen.add((cx, cy))
            while queue:
                x, y = queue.popleft()
                part.append((x, y))
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < COLS and 0 <= ny < ROWS and (nx, ny) not in seen and grid[ny][nx] == label:
                        seen.add((nx, ny))
                        queue.append((nx, ny))
            parts.append(part)
    return parts


def _keep_largest_parts(grid):
    """Each area keeps its largest piece; stray pieces join the area they touch most, or the sea."""
    for label in range(1, 21):
        parts = sorted(_components(grid, label), key=len, reverse=True)
        for part in parts[1:]:
            votes = {}
            for x, y in part:
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < COLS and 0 <= ny < ROWS and grid[ny][nx] not in (label,):
                        votes[grid[ny][nx]] = votes.get(grid[ny][nx], 0) + 1
            land = {k: v for k, v in votes.items() if k > 0}
            new = max(land, key=land.get) if land else SEA
            for x, y in part:
                grid[y][x] = new


def _corner_labels(grid, ix, iy):
    out = set()
    for cx, cy in ((ix - 1, iy - 1), (ix, iy - 1), (ix - 1, iy), (ix, iy)):
        out.add(grid[cy][cx] if 0 <= cx < COLS and 0 <= cy < ROWS else SEA)
    return out


def _corner_point(grid, ix, iy):
    jx = (hash01(ix, iy, 11) - 0.5) * 0.7
    jy = (hash01(ix, iy, 12) - 0.5) * 0.7
    return ((ix + jx) * CELL, (iy + jy) * CELL)


def _keep_corner(grid, ix, iy):
    if len(_corner_labels(grid, ix, iy)) >= 3:
        return True
    return hash01(ix, iy, 13) < 0.45


def _trace(grid, label):
    """The outlines of the cells of `label`, each a list of points, clockwise on screen."""
    edges = {}
    for cy in range(ROWS):
        for cx in range(COLS):
            if grid[cy][cx] != label:
                continue
            for (ax, ay), (bx, by), (nx, ny) in (
                    ((cx, cy), (cx + 1, cy), (cx, cy - 1)), ((cx + 1, cy), (cx + 1, cy + 1), (cx + 1, cy)),
                    ((cx + 1, cy + 1), (cx, cy + 1), (cx, cy + 1)), ((cx, cy + 1), (cx, cy), (cx - 1, cy))):
                other = grid[ny][nx] if 0 <= nx < COLS and 0 <= ny < ROWS else SEA
                if other != label:
                    edges.setdefault((ax, ay), []).append((bx, by))
    outlines = []
    while edges:
        start = next(iter(edges))
        loop, at = [start], start
        while True:
            nexts = edges[at]
            nxt = nexts.pop()
            if not nexts:
                del edges[at]
            if nxt == start:
                break
            loop.append(nxt)
            at = nxt
        kept = [c for c in loop if _keep_corner(grid, *c)] or loop
        if len(kept) >= 3:
            outlines.append([_corner_point(grid, *c) for c in kept])
    return outlines


def _marker_place(grid, label):
    """The cell of the area farthest from its border, as a point."""
    cells = [(x, y) for y in range(ROWS) for x in range(COLS) if grid[y][x] == label]
    depth = {c: 0 for c in cells}
    queue = deque()
    for x, y in cells:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if not (0 <= nx < COLS and 0 <= ny < ROWS) or grid[ny][nx] != label:
                depth[(x, y)] = 1
                queue.append((x, y))
                break
    while queue:
        x, y = queue.popleft()
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if n in depth and depth[n] == 0:
                depth[n] = depth[(x, y)] + 1
                queue.append(n)
    cx = sum(x for x, _ in cells) / len(cells)
    cy = sum(y for _, y in cells) / len(cells)
    best = max(cells, key=lambda c: (depth[c] - 0.04 * math.hypot(c[0] - cx, c[1] - cy), -c[1]))
    return ((best[0] + 0.5) * CELL, (best[1] + 0.5) * CELL)


def _neighbours(grid):
    pairs = set()
    for cy in range(ROWS):
        for cx in range(COLS):
            a = grid[cy][cx]
            if a <= 0:
                continue
            for nx, ny in ((cx + 1, cy), (cx, cy + 1)):
                if nx < COLS and ny < ROWS:
                    b = grid[ny][nx]
                    if b > 0 and b != a:
                        pairs.add((min(a, b), max(a, b)))
    return pairs


def build():
    """The kingdom: {areas: [{area, outlines, marker, neighbours}], foreign: outlines, size}."""
    grid = _labels()
    pairs = _neighbours(grid)
    areas = []
    markers = {n: _marker_place(grid, n) for n in range(1, 21)}
    # The isle is reached by sea from the nearest mainland area.
    nearest = min(range(1, 20), key=lambda n: math.dist(markers[n], markers[20]))
    pairs.add((nearest, 20))
    for n in range(1, 21):
        areas.append({
            "area": n,
            "outlines": _trace(grid, n),
            "marker": markers[n],
            "neighbours": sorted(b if a == n else a for a, b in pairs if n in (a, b)),
        })
    return {"areas": areas, "foreign": [_shore(*shore) for shore in FOREIGN_SHORES], "size": (COLS * CELL, ROWS * CELL),
            "sea_links": [(nearest, 20)]}
