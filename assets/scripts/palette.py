"""The six colour themes: one palette each, by the word the settings store."""

THEMES = {
    # light, base, dark: the body; accent: lit things (LED, colon, small digits);
    # ink: text printed on the body; led: the lit alarm LED.
    "Marine": dict(light=(150, 222, 246), base=(38, 156, 206), dark=(8, 72, 118),
                   accent=(110, 226, 255), ink=(235, 250, 255), led=(255, 64, 56), colon_ms=70),
    "Pomme": dict(light=(200, 240, 130), base=(118, 188, 48), dark=(46, 104, 18),
                  accent=(176, 255, 96), ink=(250, 255, 235), led=(255, 64, 56), colon_ms=50),
    "Grenadine": dict(light=(246, 128, 136), base=(192, 34, 56), dark=(98, 8, 26),
                      accent=(255, 108, 120), ink=(255, 238, 238), led=(90, 255, 120), colon_ms=50),
    "Violette": dict(light=(214, 180, 246), base=(140, 88, 194), dark=(66, 30, 110),
                     accent=(226, 176, 255), ink=(250, 240, 255), led=(90, 255, 120), colon_ms=50),
    "Ambre": dict(light=(255, 222, 130), base=(238, 160, 36), dark=(146, 80, 8),
                  accent=(255, 204, 84), ink=(255, 250, 232), led=(255, 56, 40), colon_ms=50),
    "Anthracite": dict(light=(138, 143, 150), base=(72, 76, 82), dark=(26, 28, 32),
                       accent=(214, 226, 238), ink=(235, 238, 242), led=(255, 64, 56), colon_ms=50),
}

ORDER = ["Marine", "Pomme", "Grenadine", "Violette", "Ambre", "Anthracite"]
