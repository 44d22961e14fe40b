"""The small per-theme pictures: panel, LED, alarm switch, colon animation."""
from PIL import Image

import draw
import layout as L
from draw import (S, blank, blur, ellipse, font, intersect, mask, mix, paint, reduce,
                  rrect, scale_mask, shift, subtract, text_mask, vgradient, polygon)

BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def make_panel(t):
    w, h = 151, 101
    img = blank(w, h)
    size = img.size
    outer = rrect(mask(w, h), 0.5, 0.5, 150.5, 100.5, 10)
    inner = rrect(mask(w, h), 1.5, 1.5, 149.5, 99.5, 9)
    paint(img, outer, mix(t["light"], WHITE, 0.3))
    paint(img, inner, vgradient(size, [(0.0, mix(t["dark"], BLACK, 0.15)), (1.0, mix(t["dark"], BLACK, 0.62))]))
    gloss = rrect(mask(w, h), 3, 3, 148, 14, 8)
    paint(img, intersect(gloss, inner), vgradient(size, [(0.0, WHITE + (60,)), (0.14, WHITE + (0,)), (1.0, WHITE + (0,))]))
    # A thin engraved line between the settings and the two buttons
    line = rrect(mask(w, h), 16, 62.6, 135, 63.4, 0.2)
    paint(img, scale_mask(shift(line, 0, 0.8), 0.25), WHITE)
    paint(img, scale_mask(line, 0.5), BLACK)
    return reduce(img)


def make_led(t):
    w, h = 24, 28
    img = blank(w, h)
    cx, cy = L.LED_CENTRE[0] - 15, L.LED_CENTRE[1] - 65
    r = L.LED_R
    led = t["led"]
    # Light thrown around the socket, then the lit dome and its hot centre
    paint(img, scale_mask(blur(ellipse(mask(w, h), cx, cy, r + 2.0), 2.6), 0.95), led + (255,))
    paint(img, ellipse(mask(w, h), cx, cy, r + 0.3), mix(led, BLACK, 0.35))
    paint(img, blur(ellipse(mask(w, h), cx, cy + 0.2, r - 0.8), 0.8), led)
    paint(img, blur(ellipse(mask(w, h), cx, cy + 0.3, r - 2.2), 0.9), mix(led, WHITE, 0.7))
    paint(img, ellipse(mask(w, h), cx - 1.2, cy - 1.8, 1.3, 0.85), WHITE + (230,))
    return reduce(img)


def make_switch(t):
    w, h = 38, 13
    img = blank(w, h)
    size = img.size
    outer = rrect(mask(w, h), 0.5, 0.5, 37.5, 12.5, 6)
    inner = rrect(mask(w, h), 1.5, 1.5, 36.5, 11.5, 5)
    paint(img, outer, mix(t["dark"], BLACK, 0.35))
    paint(img, inner, vgradient(size, [(0.0, mix(t["light"], WHITE, 0.35)), (0.5, t["base"]), (1.0, mix(t["base"], t["dark"], 0.6))]))
    paint(img, intersect(inner, rrect(mask(w, h), 2, 1.5, 36, 6, 3)), WHITE + (70,))
    # Bell
    bell = mask(w, h)
    polygon(bell, [(3.6, 9.0), (4.6, 8.0), (4.8, 5.4), (5.9, 3.9), (7.3, 3.9), (8.4, 5.4), (8.6, 8.0), (9.6, 9.0)])
    ellipse(bell, 6.6, 3.7, 0.75)
    ellipse(bell, 6.6, 9.7, 0.95)
    ink = t["ink"]
    paint(img, scale_mask(shift(bell, 0, 0.7), 0.5), mix(t["dark"], BLACK, 0.3))
    paint(img, bell, ink)
    f = font("DejaVuSansCondensed-Bold.ttf", 6.9)
    txt = text_mask(size, (23.4, 6.8), "ALARM", f, anchor="mm", spacing=0.25)
    paint(img, scale_mask(shift(txt, 0, 0.7), 0.55), mix(t["dark"], BLACK, 0.3))
    paint(img, txt, ink)
    return reduce(img)


def colon_frames(t, face):
    """The two colon frames (lit, dim) as RGBA, exact to the face behind them."""
    ax, ay = L.COLON_AT
    w, h = L.COLON_SIZE
    frames = []
    for lit in (True, False):
        img = blank(w, h)
        for cx, cy in L.COLON_DOTS:
            x, y = cx - ax, cy - ay
            dot = ellipse(mask(w, h), x, y, L.COLON_R)
            if lit:
                paint(img, scale_mask(blur(dot, 0.9), 0.45), t["accent"] + (255,))
                paint(img, dot, t["accent"])
                paint(img, ellipse(mask(w, h), x - 0.5, y - 0.6, 0.9), mix(t["accent"], WHITE, 0.6))
            else:
                paint(img, scale_mask(dot, 0.16), t["accent"] + (255,))
        frames.append(reduce(img))
    return frames


def colon_gif(t, face, path):
    """colon.gif: each frame blended onto the face behind it; pixels that the
    dots do not touch are transparent."""
    k = draw.OUT
    ax, ay = L.COLON_AT[0] * k, L.COLON_AT[1] * k
    w, h = L.COLON_SIZE[0] * k, L.COLON_SIZE[1] * k
    behind = face.crop((ax, ay, ax + w, ay + h))
    frames = []
    for fr in colon_frames(t, face):
        over = behind.copy()
        over.alpha_composite(fr)
        rgb = over.convert("RGB")
        pal = rgb.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
        palette = (pal.getpalette() + [0] * 768)[:255 * 3] + [255, 0, 255]
        out = Image.new("P", (w, h))
        out.putpalette(palette)
        src, alpha, dst = pal.load(), fr.getchannel("A").load(), out.load()
        for yy in range(h):
            for xx in range(w):
                dst[xx, yy] = src[xx, yy] if alpha[xx, yy] >= 8 else 255
        frames.append(out)
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=t["colon_ms"] * 10,
                   loop=0, transparency=255, disposal=2, optimize=False)
