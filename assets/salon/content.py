"""The catalogue: every file the generator makes, grouped into jobs. Adding a picture or a voice
line is one entry here (plus its drawing function); hair styles, make-up colours, eyes,
jewellery and garments come from the lists of makeup.py and dress.py."""

from . import backdrop, dress, girls, makeup, particle, screens as sc, sound, spa

MODELS = (1, 2, 3)
PUBLIC = sc.UI + "public/"


def pictures():
    """relative path -> (function, arguments) returning an SVG document."""
    table = {}
    for n in MODELS:
        for relative, _ in girls.half_body_parts(n) + girls.full_body_parts(n):
            table[relative] = (_girl_part, (n, relative))
        table[f"content/home/model{n}_1.png"] = (girls.standing_girl_svg, (n,))
    table.update({
        "content/pemo_loading/loading_bg.jpg": (sc.loading_bg, ()),
        "content/pemo_loading/loading_pemo.png": (sc.loading_pemo, ()),
        "content/pemo_loading/point.png": (sc.dot, ("#ff6fa5", 10)),
        "content/point_1.png": (sc.dot, ("#ff6fa5", 22)),
        "content/point_2.png": (sc.dot, ("#f2d4e2", 22)),
        "content/bg/bg_home.png": (sc.bg_home, ()),
        "content/bg/bg5.png": (sc.bg_photo, (5,)),
        "content/bg/bg6.png": (sc.bg_photo, (6,)),
        "studio/ui/studio_ui/dress/table.png": (sc.tile, ()),
        "content/makeup/border.png": (sc.border, ()),
        sc.UI + "home/title.png": (sc.title_logo, ()),
        sc.UI + "home/choose_your_model.png": (sc.hint_banner, ("Choose your model!",)),
        sc.UI + "home/btn_play.png": (sc.pill_button, ("Play", "#5fd38a")),
        sc.UI + "home/btn_play_pressed.png": (sc.pill_button, ("Play", "#4cb874", 300, 110, True)),
        sc.UI + "popup/popup_bg.png": (sc.popup_box, ()),
        sc.UI + "popup/btn_yes.png": (sc.pill_button, ("Yes", "#5fd38a", 190, 90)),
        sc.UI + "popup/btn_yes_pressed.png": (sc.pill_button, ("Yes", "#4cb874", 190, 90, True)),
        sc.UI + "popup/btn_no.png": (sc.pill_button, ("No", "#ff7fa8", 190, 90)),
        sc.UI + "popup/btn_no_pressed.png": (sc.pill_button, ("No", "#e2557f", 190, 90, True)),
        sc.UI + "show/frame.png": (sc.photo_frame, ()),
        sc.UI + "show/btn_photo2.png": (sc.round_button, ("camera", "#6fb8ff", 130)),
        sc.UI + "show/btn_photo2_pressed.png": (sc.round_button, ("camera", "#4f98e0", 130, True)),
        PUBLIC + "music_off.png": (sc.mute_cross, ()),
    })
    for name, icon, colour in (("public_btn_back", "back", "#ffa24f"), ("public_btn_next", "next", "#5fd38a"),
                               ("public_btn_more", "more", "#b98cff"), ("public_btn_close", "close", "#ff7fa8"),
                               ("btn_bg", "backdrop", "#6fb8ff"), ("btn_save", "save", "#5fd38a"),
                               ("btn_music", "music", "#ff9ec4")):
        table[PUBLIC + name + ".png"] = (sc.round_button, (icon, colour))
        table[PUBLIC + name + "_pressed.png"] = (sc.round_button, (icon, colour, 96, True))
    table[dress.UI + "btn_back.png"] = (sc.round_button, ("back", "#ff7fa8", 80))
    for stage_pictures in (spa.pictures(), makeup.pictures(), dress.pictures()):
        table.update(stage_pictures)
    return table


def _girl_part(n, relative):
    return dict(girls.half_body_parts(n) + girls.full_body_parts(n))[relative]


def sounds():
    """relative path -> (function name in sound, argument)."""
    table = {sound.voice_path(stem): ("make_voice", stem) for stem in sound.VOICE_LINES}
    table.update({relative: ("make_music", relative) for relative in sound.MUSIC})
    table.update({relative: ("make_ui", relative) for relative in sound.UI_SOUNDS})
    return table


def previews():
    """Pictures for the contact sheets only: each girl's portrait assembled from its parts."""
    return {f"previews/portrait_model{n}.png": (girls.portrait_preview_svg, (n,)) for n in MODELS}


ARMATURES = {"backdrop": backdrop, "spa": spa, "makeup": makeup, "dress": dress}
CONFIGS = {spa.CONFIG: spa.config, makeup.CONFIG: makeup.config}


def atlases():
    """Atlas file -> name of its armature module in ARMATURES."""
    return {module.FOLDER + atlas: name for name, module in ARMATURES.items() for atlas in module.ATLASES}


def particles():
    """relative path -> (emitter values, texture SVG function, its arguments)."""
    table = {"particle/firefly.plist": (particle.firefly(), sc.glow, (32, "#fff2a0"))}
    for relative, (values, texture, args) in spa.PARTICLES.items():
        table[relative] = (particle.emitter(**values), texture, args)
    table.update(dress.particles())
    return table
FONTS = {"fonts/Quicksand-Medium.ttf": "Quicksand-Medium.ttf", "fonts/Quicksand-Bold.ttf": "Quicksand-Bold.ttf"}
