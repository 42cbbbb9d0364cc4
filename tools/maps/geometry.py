"""Plane geometry for the map generator: outlines as lists of points, their measures, and the
curved ways between two marker places."""
import math


def parse_path(d):
    """The outlines of an SVG path written as `M x,y x,y … Z` (one or more), as point lists."""
    outlines = []
    for part in d.replace("Z", " Z ").split("M")[1:]:
        points = []
        for token in part.replace("Z", " ").split():
            x, y = token.split(",")
            points.append((float(x), float(y)))
        if len(points) >= 3:
            outlines.append(points)
    return outlines


def scaled(outline, k, dx=0.0, dy=0.0):
    return [(x * k + dx, y * k + dy) for x, y in outline]


def path_d(outlines):
    return " ".join("M" + " ".join(f"{x:.1f},{y:.1f}" for x, y in o) + "Z" for o in outlines)


def bounds(outlines):
    xs = [x for o in outlines for x, _ in o]
    ys = [y for o in outlines for _, y in o]
    return min(xs), min(ys), max(xs), max(ys)


def area(outline):
    s = 0.0
    for (x1, y1), (x2, y2) in zip(outline, outline[1:] + outline[:1]):
        s += x1 * y2 - x2 * y1
    return s / 2


def inside(point, outline):
    x, y = point
    hit = False
    for (x1, y1), (x2, y2) in zip(outline, outline[1:] + outline[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def dist_to_outline(point, outline):
    px, py = point
    best = float("inf")
    for (x1, y1), (x2, y2) in zip(outline, outline[1:] + outline[:1]):
        dx, dy = x2 - x1, y2 - y1
        t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(px - x1 - t * dx, py - y1 - t * dy))
    return best


def hash01(*values):
    """A repeatable number in [0, 1) for whole-number inputs."""
    h = 2166136261
    for v in values:
        h = ((h ^ (int(v) & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


def smooth_noise(x, y, seed):
    """Value noise on a unit lattice, smoothly interpolated, in [-1, 1]."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def corner(cx, cy):
        return hash01(cx, cy, seed) * 2 - 1

    top = corner(ix, iy) * (1 - sx) + corner(ix + 1, iy) * sx
    bottom = corner(ix, iy + 1) * (1 - sx) + corner(ix + 1, iy + 1) * sx
    return top * (1 - sy) + bottom * sy


def fractal_noise(x, y, seed, octaves=3):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += smooth_noise(x * 2 ** o, y * 2 ** o, seed + o * 101) * amp
        norm += amp
        amp *= 0.5
    return total / norm


class Way:
    """The curve of a way from marker a to marker b: a quadratic Bézier that bows to one side,
    trimmed so that it starts and ends beside the markers."""

    def __init__(self, a, b, bow, trim):
        self.a, self.b = a, b
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        dx, dy = b[0] - a[0], b[1] - a[1]
        self.length = math.hypot(dx, dy)
        nx, ny = -dy / self.length, dx / self.length
        self.c = (mx + nx * bow * self.length, my + ny * bow * self.length)
        self.t0 = min(0.3, trim / self.length)
        self.t1 = 1 - self.t0

    def point(self, t):
        u = 1 - t
        return (u * u * self.a[0] + 2 * u * t * self.c[0] + t * t * self.b[0],
                u * u * self.a[1] + 2 * u * t * self.c[1] + t * t * self.b[1])

    def tangent(self, t):
        dx = 2 * (1 - t) * (self.c[0] - self.a[0]) + 2 * t * (self.b[0] - self.c[0])
        dy = 2 * (1 - t) * (self.c[1] - self.a[1]) + 2 * t * (self.b[1] - self.c[1])
        return math.degrees(math.atan2(dy, dx))

    def trimmed(self, t):
        """The point at t of the trimmed part of the way (t 0 to 1)."""
        return self.point(self.t0 + (self.t1 - self.t0) * t)

    def trimmed_tangent(self, t):
        return self.tangent(self.t0 + (self.t1 - self.t0) * t)

    def svg_d(self, steps=24):
        pts = [self.trimmed(i / steps) for i in range(steps + 1)]
        return "M" + " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
