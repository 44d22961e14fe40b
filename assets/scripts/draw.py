"""Drawing helpers: everything is drawn at S times the final size and then
reduced, which gives smooth anti-aliased edges with partial alpha.

Positions and sizes are given in pixels of the 1 x picture. The output scale
OUT says how many pixels of the written picture one of them becomes: 1 for the
pictures of ordinary screens, 2 for their @2x twins, drawn from the same shapes
at twice the resolution (the drawing is reduced by S / OUT instead of S).
"""
import contextlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

S = 4    # drawing scale
OUT = 1  # output scale, set by at_scale()
SCALES = (1, 2)  # the output scales the program ships
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


@contextlib.contextmanager
def at_scale(scale):
    """Draws what runs inside at output scale `scale`, then restores the one before."""
    global OUT
    before = OUT
    OUT = scale
    try:
        yield scale
    finally:
        OUT = before


def scaled_name(name, scale):
    """The file name of a picture at an output scale: face.png, face@2x.png."""
    if scale == 1:
        return name
    stem, dot, ext = name.rpartition(".")
    return f"{stem}@{scale}x.{ext}" if dot else f"{name}@{scale}x"


def font(name, px):
    """A DejaVu font at px pixels of the final picture, for drawing at S times."""
    return ImageFont.truetype(FONT_DIR + name, int(round(px * S)))


def font1x(name, px):
    """A DejaVu font drawn straight at the output size (px pixels of the 1 x picture)."""
    return ImageFont.truetype(FONT_DIR + name, px * OUT)


def blank(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * S, h * S), colour)


def mask(w, h):
    return Image.new("L", (w * S, h * S), 0)


def reduce(img):
    """Big RGBA drawing -> final size, filtered on premultiplied colour."""
    w, h = img.size[0] * OUT // S, img.size[1] * OUT // S
    return img.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")


def box(l, t, r, b):
    """Edges in final pixels -> inclusive box in drawing pixels."""
    return [l * S, t * S, r * S - 1, b * S - 1]


def rrect(m, l, t, r, b, radius, fill=255):
    ImageDraw.Draw(m).rounded_rectangle(box(l, t, r, b), radius=radius * S, fill=fill)
    return m


def ellipse(m, cx, cy, rx, ry=None, fill=255):
    ry = rx if ry is None else ry
    ImageDraw.Draw(m).ellipse(box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill)
    return m


def polygon(m, pts, fill=255):
    ImageDraw.Draw(m).polygon([(x * S, y * S) for x, y in pts], fill=fill)
    return m


def solid(size, colour):
    return Image.new("RGBA", size, tuple(colour[:3]) + (255,))


def vgradient(size, stops):
    """Vertical gradient through colour stops [(pos 0..1, (r,g,b[,a]))]."""
    w, h = size
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        p = y / max(1, h - 1)
        for i in range(len(stops) - 1):
            p0, c0 = stops[i]
            p1, c1 = stops[i + 1]
            if p0 <= p <= p1:
                f = 0 if p1 == p0 else (p - p0) / (p1 - p0)
                c0 = tuple(c0) + ((255,) if len(c0) == 3 else ())
                c1 = tuple(c1) + ((255,) if len(c1) == 3 else ())
                px[0, y] = tuple(int(round(a + (b - a) * f)) for a, b in zip(c0, c1))
                break
    return col.resize((w, h), Image.NEAREST)


def paint(base, m, source):
    """Alpha-composite source (an RGBA image or a colour) through mask m onto base."""
    if isinstance(source, tuple):
        a = source[3] if len(source) == 4 else 255
        source = Image.new("RGBA", base.size, tuple(source[:3]) + (a,))
    layer = source.copy()
    layer.putalpha(ImageChops.multiply(source.getchannel("A"), m))
    base.alpha_composite(layer)
    return base


def blur(m, radius):
    return m.filter(ImageFilter.GaussianBlur(radius * S))


def shift(m, dx, dy):
    return ImageChops.offset(m, int(round(dx * S)), int(round(dy * S)))


def scale_mask(m, factor):
    return m.point(lambda v: int(round(v * factor)))


def subtract(a, b):
    return ImageChops.subtract(a, b)


def intersect(a, b):
    return ImageChops.multiply(a, b)


def union(a, b):
    return ImageChops.lighter(a, b)


def mix(c1, c2, f):
    return tuple(int(round(a + (b - a) * f)) for a, b in zip(c1, c2))


def text_mask(size, xy, text, fnt, anchor="la", spacing=0):
    """Mask of a text drawn at final-pixel position xy (letter spacing in px)."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    x, y = xy[0] * S, xy[1] * S
    if spacing == 0:
        d.text((x, y), text, font=fnt, fill=255, anchor=anchor)
        return m
    widths = [d.textlength(ch, font=fnt) for ch in text]
    total = sum(widths) + spacing * S * (len(text) - 1)
    if anchor[0] == "m":
        x -= total / 2
    for ch, wd in zip(text, widths):
        d.text((x, y), ch, font=fnt, fill=255, anchor="l" + anchor[1])
        x += wd + spacing * S
    return m
