"""Seven-segment digits, the clock's LCD look, as masks drawn at S times."""
from draw import S, polygon

DIGIT_SEGMENTS = {
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def segment_polygons(left, top, width, height, thick, gap, slant):
    """The seven segments as polygons in final pixels, leaning right by slant
    (pixels of x per pixel of y above the middle)."""
    h2 = thick / 2
    x0, x1 = left + h2, left + width - h2
    y0, ym, y1 = top + h2, top + height / 2, top + height - h2

    def horiz(y):
        a, b = x0 + gap, x1 - gap
        return [(a, y), (a + h2, y - h2), (b - h2, y - h2), (b, y), (b - h2, y + h2), (a + h2, y + h2)]

    def vert(x, ya, yb):
        a, b = ya + gap, yb - gap
        return [(x, a), (x + h2, a + h2), (x + h2, b - h2), (x, b), (x - h2, b - h2), (x - h2, a + h2)]

    segs = {
        "a": horiz(y0), "g": horiz(ym), "d": horiz(y1),
        "f": vert(x0, y0, ym), "b": vert(x1, y0, ym),
        "e": vert(x0, ym, y1), "c": vert(x1, ym, y1),
    }
    mid = top + height / 2
    return {k: [(x + slant * (mid - y), y) for x, y in pts] for k, pts in segs.items()}


def digit_masks(m_lit, m_ghost, digit, geom):
    """Draws the lit segments of digit into m_lit and the unlit ones into m_ghost."""
    polys = segment_polygons(**geom)
    for name, pts in polys.items():
        polygon(m_lit if name in DIGIT_SEGMENTS[digit] else m_ghost, pts)
