"""Pictures of the main window's own controls, menu, donation panels, cursor, icon."""
import os

from PIL import Image, ImageDraw

import draw
from draw import (S, blank, blur, ellipse, font, font1x, intersect, mask, mix, paint,
                  polygon, reduce, rrect, scale_mask, shift, subtract, text_mask, vgradient)
from icon import make_icons
from pngutil import save_png

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
FUCHSIA = (255, 0, 255)


def line(m, pts, width, fill=255):
    d = ImageDraw.Draw(m)
    d.line([(x * S, y * S) for x, y in pts], fill=fill, width=int(round(width * S)), joint="curve")
    r = width * S / 2
    for x, y in (pts[0], pts[-1]):
        d.ellipse([x * S - r, y * S - r, x * S + r, y * S + r], fill=fill)
    return m


def round_button(w, h, cx, cy, r):
    img = blank(w, h)
    paint(img, scale_mask(blur(ellipse(mask(w, h), cx, cy + 0.6, r), 0.5), 0.45), BLACK)
    paint(img, ellipse(mask(w, h), cx, cy, r), (235, 240, 245, 200))
    inner = ellipse(mask(w, h), cx, cy, r - 0.9)
    paint(img, inner, vgradient(img.size, [(0.0, (92, 98, 110)), (1.0, (22, 24, 30))]))
    paint(img, intersect(inner, ellipse(mask(w, h), cx, cy - r * 0.55, r * 0.75, r * 0.45)), WHITE + (60,))
    return img


def make_close():
    w, h = 13, 13
    img = round_button(w, h, 6.5, 6.3, 6.0)
    cross = mask(w, h)
    line(cross, [(4.4, 4.2), (8.6, 8.4)], 1.35)
    line(cross, [(8.6, 4.2), (4.4, 8.4)], 1.35)
    paint(img, cross, WHITE)
    return reduce(img)


def make_menu():
    w, h = 12, 13
    img = round_button(w, h, 6.0, 6.3, 5.6)
    tri = polygon(mask(w, h), [(3.4, 5.1), (8.6, 5.1), (6.0, 8.3)])
    paint(img, tri, WHITE)
    return reduce(img)


def make_preview():
    """A small loudspeaker with a play arrow: listen to the sound."""
    w, h = 16, 17
    img = blank(w, h)
    spk = polygon(mask(w, h), [(1.5, 6.3), (4.2, 6.3), (8.0, 2.8), (8.0, 14.2), (4.2, 10.7), (1.5, 10.7)])
    paint(img, scale_mask(shift(spk, 0.5, 0.8), 0.6), BLACK)
    paint(img, spk, vgradient(img.size, [(0.0, WHITE), (1.0, (190, 200, 215))]))
    waves = mask(w, h)
    d = ImageDraw.Draw(waves)
    for r in (3.0, 5.6):
        d.arc(box_c(8.4, 8.5, r), start=-50, end=50, fill=255, width=int(1.3 * S))
    paint(img, scale_mask(shift(waves, 0.4, 0.7), 0.6), BLACK)
    paint(img, waves, (150, 240, 130))
    return reduce(img)


def box_c(cx, cy, r):
    return [(cx - r) * S, (cy - r) * S, (cx + r) * S, (cy + r) * S]


def make_chooser():
    """A folder holding a note: choose the sound file."""
    w, h = 16, 16
    img = blank(w, h)
    back = rrect(mask(w, h), 1.0, 2.5, 7.5, 6.0, 1.0)
    rrect(back, 1.0, 4.0, 15.0, 14.5, 1.2)
    paint(img, scale_mask(shift(back, 0.5, 0.8), 0.55), BLACK)
    paint(img, back, (176, 120, 24))
    front = polygon(mask(w, h), [(1.0, 14.5), (2.6, 6.6), (15.6, 6.6), (14.6, 14.5)])
    paint(img, front, vgradient(img.size, [(0.35, (255, 224, 120)), (0.95, (236, 168, 40))]))
    note = mask(w, h)
    ellipse(note, 8.0, 11.9, 1.45, 1.15)
    line(note, [(9.2, 11.6), (9.2, 7.6)], 0.9)
    line(note, [(9.2, 7.6), (11.2, 8.6)], 0.9)
    paint(img, note, (70, 40, 10))
    return reduce(img)


def stop_frames():
    """The stop indicator: a red 'STOP' plate with a ringing bell; the bell
    swings and the plate pulses."""
    w, h = 42, 16
    frames = []
    f = font("DejaVuSansCondensed-Bold.ttf", 9.6)
    for i, (tilt, bright) in enumerate([(-1, 1.0), (1, 1.0), (-1, 0.25), (1, 0.25)]):
        img = blank(w, h)
        size = img.size
        plate = rrect(mask(w, h), 0.5, 0.5, 41.5, 15.5, 4)
        inner = rrect(mask(w, h), 1.5, 1.5, 40.5, 14.5, 3)
        top = mix((120, 10, 10), (255, 80, 70), bright)
        bottom = mix((70, 0, 0), (170, 10, 16), bright)
        paint(img, plate, (40, 0, 0))
        paint(img, inner, vgradient(size, [(0.0, top), (1.0, bottom)]))
        paint(img, intersect(inner, rrect(mask(w, h), 2, 1.5, 40, 7, 2.5)), WHITE + (int(70 * bright),))
        bx, by = 8.2, 8.0
        bell = bell_mask(w, h, bx, by, 16 * tilt)
        paint(img, scale_mask(shift(bell, 0.4, 0.7), 0.6), (50, 0, 0))
        paint(img, bell, (255, 226, 110))
        if bright > 0.9:
            rings = mask(w, h)
            d = ImageDraw.Draw(rings)
            for r in (5.6, 7.0):
                if tilt > 0:
                    d.arc(box_c(bx, by - 0.5, r), start=-55, end=-5, fill=255, width=int(0.8 * S))
                else:
                    d.arc(box_c(bx, by - 0.5, r), start=185, end=235, fill=255, width=int(0.8 * S))
            paint(img, intersect(rings, inner), (255, 226, 110, 200))
        txt = text_mask(size, (27.0, 8.3), "STOP", f, anchor="mm", spacing=0.3)
        paint(img, scale_mask(shift(txt, 0.4, 0.7), 0.6), (50, 0, 0))
        paint(img, txt, WHITE if bright > 0.9 else (255, 215, 210))
        frames.append(reduce(img))
    return frames


def bell_mask(w, h, bx, by, angle):
    """A small bell centred on bx, by, swung by angle degrees."""
    m = mask(w, h)
    polygon(m, [(bx - 4.0, by + 3.6), (bx - 2.9, by + 2.6), (bx - 2.7, by - 0.9), (bx - 1.4, by - 2.8),
                (bx + 1.4, by - 2.8), (bx + 2.7, by - 0.9), (bx + 2.9, by + 2.6), (bx + 4.0, by + 3.6)])
    ellipse(m, bx, by - 3.3, 0.85)
    ellipse(m, bx, by + 4.5, 1.15)
    return m.rotate(angle, resample=Image.BICUBIC, center=(bx * S, (by - 3.3) * S))


def gif_from_rgba(frames, path, duration, matte):
    """Animated GIF from RGBA frames: edges are blended onto matte, pixels of
    low alpha become the transparent colour."""
    out = []
    for fr in frames:
        flat = Image.new("RGBA", fr.size, matte + (255,))
        flat.alpha_composite(fr)
        pal = flat.convert("RGB").quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
        palette = (pal.getpalette() + [0] * 768)[:255 * 3] + [255, 0, 255]
        p = Image.new("P", fr.size)
        p.putpalette(palette)
        src, a, dst = pal.load(), fr.getchannel("A").load(), p.load()
        for y in range(fr.height):
            for x in range(fr.width):
                dst[x, y] = src[x, y] if a[x, y] >= 110 else 255
        out.append(p)
    out[0].save(path, save_all=True, append_images=out[1:], duration=duration, loop=0,
                transparency=255, disposal=2, optimize=False)


def donation_plate():
    w, h = 156, 106
    img = blank(w, h)
    outer = rrect(mask(w, h), 0, 0, 156, 106, 12)
    inner = rrect(mask(w, h), 1.6, 1.6, 154.4, 104.4, 10.5)
    ring = rrect(mask(w, h), 3.4, 3.4, 152.6, 102.6, 9)
    ring_in = rrect(mask(w, h), 4.2, 4.2, 151.8, 101.8, 8.3)
    paint(img, outer, (200, 204, 210))
    paint(img, inner, BLACK)
    paint(img, scale_mask(subtract(ring, ring_in), 0.35), (200, 204, 210))
    plate = reduce(img)
    # Fully opaque inside the outline: the soft edge is kept only on the rim.
    a = plate.getchannel("A").point(lambda v: 255 if v >= 128 else (0 if v < 8 else v))
    plate.putalpha(a)
    return plate


def write_lines(img, lines):
    d = ImageDraw.Draw(img)
    for y, text, bold, colour in lines:
        f = font1x("DejaVuSansCondensed-Bold.ttf" if bold else "DejaVuSans.ttf", 10 if bold else 9)
        d.text((78 * draw.OUT, y * draw.OUT), text, font=f, fill=colour, anchor="mm")


def heart(img, cx, cy, r, colour):
    """A small heart drawn onto the plate, at S times and reduced."""
    w, h = img.width // draw.OUT, img.height // draw.OUT
    big = blank(w, h)
    m = mask(w, h)
    ellipse(m, cx - r * 0.5, cy - r * 0.25, r * 0.55)
    ellipse(m, cx + r * 0.5, cy - r * 0.25, r * 0.55)
    polygon(m, [(cx - r * 1.02, cy - 0.05 * r), (cx + r * 1.02, cy - 0.05 * r), (cx, cy + r * 1.05)])
    paint(big, m, vgradient(big.size, [(0.0, mix(colour, WHITE, 0.35)), (1.0, colour)]))
    paint(big, intersect(m, ellipse(mask(w, h), cx - r * 0.55, cy - r * 0.45, r * 0.22, r * 0.15)), WHITE + (170,))
    img.alpha_composite(reduce(big))


def make_donation_ask():
    img = donation_plate()
    heart(img, 28, 80, 7, (255, 90, 110))
    write_lines(img, [
        (17, "Do you enjoy Dorvane?", True, WHITE),
        (34, "Tell me so in an e-mail,", False, WHITE),
        (46, "or help it live on", False, WHITE),
        (58, "with a donation.", False, WHITE),
    ])
    return img


def make_donation_remind():
    img = donation_plate()
    heart(img, 28, 81, 7, (79, 167, 255))
    write_lines(img, [
        (17, "Dorvane is donation-ware.", True, WHITE),
        (34, "It is free to try, but a", False, WHITE),
        (46, "donation, even a small one,", False, WHITE),
        (58, "is expected. Thank you!", False, WHITE),
    ])
    return img


def make_launch(lit):
    w, h = 16, 16
    img = blank(w, h)
    frame = rrect(mask(w, h), 0.5, 1.0, 15.5, 11.5, 1.2)
    screen = rrect(mask(w, h), 2.0, 2.5, 14.0, 10.0, 0.4)
    stand = polygon(mask(w, h), [(6.2, 11.5), (9.8, 11.5), (10.6, 13.6), (5.4, 13.6)])
    base = rrect(mask(w, h), 3.5, 13.4, 12.5, 15.0, 0.6)
    grey = not lit
    paint(img, stand, (90, 90, 96) if lit else (150, 150, 150))
    paint(img, base, (60, 62, 70) if lit else (128, 128, 128))
    paint(img, frame, (48, 50, 58) if lit else (120, 120, 120))
    if lit:
        paint(img, screen, vgradient(img.size, [(0.15, (120, 200, 255)), (0.65, (30, 100, 200))]))
    else:
        paint(img, screen, vgradient(img.size, [(0.15, (215, 215, 215)), (0.65, (170, 170, 170))]))
    arrow = polygon(mask(w, h), [(4.0, 5.3), (8.0, 5.3), (8.0, 3.6), (11.6, 6.3), (8.0, 9.0), (8.0, 7.3), (4.0, 7.3)])
    paint(img, scale_mask(shift(arrow, 0.4, 0.5), 0.5), BLACK)
    paint(img, arrow, (40, 210, 60) if lit else (236, 236, 236))
    if grey:
        pass
    small = reduce(img)
    # On fuchsia, which the menu treats as transparent; edges blended onto a
    # light menu grey so that no pink fringe shows.
    out = Image.new("RGBA", small.size, FUCHSIA + (0,))
    po, ps = out.load(), small.load()
    for y in range(small.height):
        for x in range(small.width):
            r, g, b, a = ps[x, y]
            if a >= 96:
                k = a / 255
                po[x, y] = tuple(int(round(c * k + 240 * (1 - k))) for c in (r, g, b)) + (255,)
    return out


def make_hand_cursor():
    """White pointing hand with a black outline, index finger up, its tip at
    (12, 5): a cursor, so every pixel is either opaque or clear."""
    w, h = 32, 32
    fill = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(fill)
    d.rectangle([12, 5, 13, 17], fill=255)           # index finger
    d.rectangle([15, 10, 16, 17], fill=255)          # middle finger
    d.rectangle([18, 11, 19, 17], fill=255)          # ring finger
    d.rectangle([21, 13, 22, 18], fill=255)          # little finger
    d.polygon([(12, 18), (22, 18), (22, 22), (20, 26), (14, 26), (12, 23)], fill=255)  # palm
    d.polygon([(7, 14), (8, 14), (12, 18), (12, 23), (11, 23), (7, 16)], fill=255)     # thumb
    inside = fill.load()
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for y in range(h):
        for x in range(w):
            if inside[x, y]:
                px[x, y] = (255, 255, 255, 255)
            elif any(0 <= x + dx < w and 0 <= y + dy < h and inside[x + dx, y + dy]
                     for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                px[x, y] = (0, 0, 0, 255)
    return img


def write_all(d, scale=1):
    """The pictures of the folder ui at the output scale in force (draw.at_scale).
    The hand cursor is pixel art for the desktop's own cursor size and the
    256 x 256 icon is already large: both exist at 1 x only; the 64 x 64 icon
    has its 128 x 128 twin."""
    def name(file):
        return os.path.join(d, draw.scaled_name(file, scale))

    save_png(make_close(), name("close.png"))
    save_png(make_menu(), name("menu.png"))
    save_png(make_preview(), name("preview.png"))
    save_png(make_chooser(), name("chooser.png"))
    gif_from_rgba(stop_frames(), name("stop.gif"), 250, (120, 120, 120))
    save_png(make_donation_ask(), name("donation_ask.png"))
    save_png(make_donation_remind(), name("donation_remind.png"))
    save_png(make_launch(True), name("launch_on.png"))
    save_png(make_launch(False), name("launch_off.png"))
    big, small, small_2x = make_icons()
    if scale == 1:
        save_png(make_hand_cursor(), name("hand_cursor.png"))
        save_png(big, name("icon-256.png"))
        save_png(small, name("icon.png"))
    elif scale == 2:
        save_png(small_2x, name("icon.png"))
