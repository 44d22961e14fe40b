"""The face background of one theme: a rounded desk clock, 202 x 140."""
from PIL import Image, ImageFilter

import layout as L
from draw import (S, blank, blur, ellipse, font, intersect, mask, mix, paint, reduce,
                  rrect, scale_mask, shift, subtract, text_mask, union, vgradient)

BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def _rr(box, grow=0.0):
    l, t, r, b, rad = box
    return rrect(mask(L.FACE_W, L.FACE_H), l - grow, t - grow, r + grow, b + grow, max(0.5, rad + grow))


def lcd_shape(grow=0.0):
    """The time window and the alarm window below it as one glass, with the
    inner corners where they meet rounded off (a morphological closing)."""
    m = union(_rr(L.LCD, grow), _rr(L.LCD_TAB, grow))
    k = 4 * S + 1
    return m.filter(ImageFilter.MaxFilter(k)).filter(ImageFilter.MinFilter(k))


def glass_colours(t):
    top = mix(t["dark"], BLACK, 0.55)
    bottom = mix(t["dark"], BLACK, 0.78)
    return top, bottom


def make_face(t):
    W, H = L.FACE_W, L.FACE_H
    img = blank(W, H)
    size = img.size

    body = _rr(L.BODY)
    feet = mask(W, H)
    for f in L.FEET:
        feet = union(feet, _rr(f))
    # Soft drop shadow of body and feet, a contact shadow under the feet
    paint(img, scale_mask(blur(shift(union(body, feet), 1.5, 3.5), 2.6), 0.55), BLACK)
    paint(img, scale_mask(blur(shift(feet, 0, 2.5), 1.2), 0.5), BLACK)
    # Feet: dark, with a faint top light
    paint(img, feet, vgradient(size, [(0.80, mix(t["dark"], BLACK, 0.2)), (0.93, mix(t["dark"], BLACK, 0.55))]))

    # Body: outline, then the gradient fill one pixel inside it
    paint(img, body, mix(t["dark"], BLACK, 0.35))
    inner = _rr(L.BODY, -1.0)
    paint(img, inner, vgradient(size, [(0.0, t["light"]), (0.42, t["base"]), (0.92, mix(t["base"], t["dark"], 0.7))]))
    # Rim light along the top and a darker rim along the bottom
    rim_top = subtract(inner, shift(_rr(L.BODY, -1.0), 0, 1.2))
    paint(img, scale_mask(rim_top, 0.75), WHITE)
    rim_bottom = subtract(inner, shift(_rr(L.BODY, -1.0), 0, -1.5))
    paint(img, scale_mask(rim_bottom, 0.45), BLACK)
    # Gloss over the upper part of the body
    gloss = rrect(mask(W, H), 8, 4, 190, 44, 14)
    paint(img, intersect(gloss, inner),
          vgradient(size, [(0.0, WHITE + (110,)), (0.31, WHITE + (14,)), (0.32, WHITE + (0,)), (1.0, WHITE + (0,))]))

    # LCD window: engraved bezel, dark glass, inner shadow and a reflection
    lcd = lcd_shape()
    bezel = lcd_shape(2.0)
    paint(img, scale_mask(subtract(shift(bezel, 0, 1.0), bezel), 0.6), WHITE)
    paint(img, bezel, vgradient(size, [(0.1, mix(t["dark"], BLACK, 0.45)), (0.7, mix(t["dark"], BLACK, 0.1))]))
    g_top, g_bottom = glass_colours(t)
    paint(img, lcd, vgradient(size, [(0.12, g_top), (0.68, g_bottom)]))
    paint(img, scale_mask(subtract(lcd, blur(shift(lcd, 0.0, 2.2), 1.2)), 0.8), BLACK)
    sheen = mask(W, H)
    from draw import polygon
    polygon(sheen, [(24, 19), (96, 19), (66, 70), (24, 70)])
    paint(img, scale_mask(intersect(blur(sheen, 0.6), lcd), 0.07), WHITE)
    # The small fixed colon of the alarm time
    for cx, cy in L.SMALL_COLON_DOTS:
        paint(img, ellipse(mask(W, H), cx, cy, 1.05), t["accent"] + (215,))

    # Speaker grille
    g = L.GRILLE
    holes, lips = mask(W, H), mask(W, H)
    for y in g["rows"]:
        for x in g["cols"]:
            ellipse(lips, x + 0.35, y + 0.6, g["r"])
            ellipse(holes, x, y, g["r"])
    paint(img, scale_mask(subtract(lips, holes), 0.55), WHITE)
    paint(img, holes, mix(t["dark"], BLACK, 0.6))

    # Alarm strip: LED socket and the switch's slot
    cx, cy = L.LED_CENTRE
    paint(img, scale_mask(ellipse(mask(W, H), cx, cy + 0.7, L.LED_R + 1.6), 0.55), WHITE)
    paint(img, ellipse(mask(W, H), cx, cy, L.LED_R + 1.4), mix(t["dark"], BLACK, 0.3))
    led_off = ellipse(mask(W, H), cx, cy, L.LED_R)
    paint(img, led_off, vgradient(size, [(0.55, mix(t["dark"], BLACK, 0.55)), (0.63, mix(t["led"], t["dark"], 0.78))]))
    paint(img, scale_mask(ellipse(mask(W, H), cx - 1.2, cy - 1.6, 1.3, 0.9), 0.35), WHITE)
    slot = rrect(mask(W, H), *L.SWITCH_SLOT)
    paint(img, scale_mask(subtract(shift(slot, 0, 1.0), slot), 0.6), WHITE)
    paint(img, slot, vgradient(size, [(0.52, mix(t["dark"], BLACK, 0.35)), (0.65, mix(t["base"], t["dark"], 0.6))]))
    paint(img, scale_mask(subtract(slot, shift(slot, 0, 1.2)), 0.5), BLACK)

    # Maker's mark, pressed into the body under the grille
    f = font("DejaVuSans-Bold.ttf", 6.2)
    mark = text_mask(size, (167.5, 81.5), "DORVANE", f, anchor="mm", spacing=0.6)
    paint(img, scale_mask(shift(mark, 0, 0.6), 0.55), WHITE)
    paint(img, scale_mask(mark, 0.7), mix(t["dark"], BLACK, 0.25))
    return reduce(img)


def glass_at(face, x, y):
    return face.getpixel((x, y))
