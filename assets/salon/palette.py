"""Colours shared by every picture, so the whole game reads as one style."""

OUTLINE = "#7a4a5a"  # soft plum outline used instead of black
WHITE = "#ffffff"
PINK = "#ff8fb8"
PINK_LIGHT = "#ffd1e3"
PINK_DEEP = "#e2557f"
LILAC = "#c9a7ff"
LILAC_LIGHT = "#eadcff"
MINT = "#8fe3c9"
MINT_LIGHT = "#d4f7ea"
SKY = "#9fd8ff"
SKY_LIGHT = "#dff2ff"
SUN = "#ffd86b"
SUN_LIGHT = "#fff2c2"
CORAL = "#ff9f8a"
GOLD = "#ffc94d"
TEXT_DARK = "#6b3a55"

# One entry per girl model (model numbers 1 to 3). Every part is drawn from the same geometry;
# only these colours and the hair style differ.
MODELS = {
    1: {
        "skin": "#ffe1cf", "skin_shade": "#f6c1a8", "skin_line": "#d9957c",
        "hair": "#f7c95c", "hair_light": "#ffe59a", "hair_shade": "#d99a33", "hair_line": "#a8702a",
        "iris": "#4aa8f0", "iris_dark": "#1f5fa8", "brow": "#c68a3a",
        "lips": "#f26d8f", "hair_style": "waves",
        "dress": "#ff9ec4", "dress_light": "#ffd3e5", "dress_shade": "#e86f9f", "dress_dots": "#ffffff",
        "shoes": "#e2557f", "accent": "#ffffff",
    },
    2: {
        "skin": "#f5c9a4", "skin_shade": "#e3a882", "skin_line": "#bb7b5a",
        "hair": "#9a5a32", "hair_light": "#c9854f", "hair_shade": "#6e3c20", "hair_line": "#4f2a17",
        "iris": "#4cc48a", "iris_dark": "#1d7a50", "brow": "#6e3c20",
        "lips": "#ec6a7e", "hair_style": "pigtails",
        "dress": "#b9a1ff", "dress_light": "#e4dbff", "dress_shade": "#8f74e6", "dress_dots": "#fff2c2",
        "shoes": "#8f74e6", "accent": "#ffd86b",
    },
    3: {
        "skin": "#c98b62", "skin_shade": "#a96c47", "skin_line": "#7e4c30",
        "hair": "#3b2a3f", "hair_light": "#6a4f70", "hair_shade": "#24182a", "hair_line": "#170f1b",
        "iris": "#b5742f", "iris_dark": "#6b3f12", "brow": "#24182a",
        "lips": "#e2557f", "hair_style": "bob",
        "dress": "#ffd35c", "dress_light": "#fff0b8", "dress_shade": "#f0a93a", "dress_dots": "#ff8fb8",
        "shoes": "#ff7fa8", "accent": "#ff8fb8",
    },
}
