"""Voice lines, background tunes and UI sounds: spoken by festival and hts_engine, shaped with
sox, MP3 by lame, all mastered to one loudness plan.

Every tool runs in repeatable mode (sox -R, constant bit rate, no tags), so the same sources
give the same bytes.

Loudness plan (see loudness.py for the meter): every voice line at VOICE_LUFS integrated, the
music MUSIC_UNDER_VOICE under it, the clicks and short effects at CLICK_LUFS over their loudest
100 ms, the tool loops at LOOP_LUFS integrated.
"""

import array
import math
import os
import random
import subprocess
import tempfile

from . import loudness

VOICE_LUFS = -16.0
MUSIC_UNDER_VOICE = 9.0
CLICK_LUFS = -18.0
LOOP_LUFS = -24.0
PEAK_CEILING_DB = -1.0
LIMITER_HEADROOM = 12.0

# festival reads the text and predicts the phones, their durations and contexts; hts_engine
# speaks them with the same voice model, the pitch raised (half tones) and the voice's spectral
# warping brightened a little, which keeps the formants of real speech instead of shifting them
# with the pitch: a cheerful girl whom a listener (and a speech recogniser) understands.
HTS_VOICE = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"
HALF_TONES_UP = 6
ALL_PASS = 0.48  # the model's own warping is 0.45
PITCH_LIVELINESS = 1.3  # weight of the pitch contour's variance: a livelier tune
VOICE_TEMPO = 1.04  # a little quicker than read aloud, with pitch and formants kept
VOICE_BITRATE = 96

# File stem -> the words spoken. Each line says its own file name's words.
VOICE_LINES = {
    "Ah 1": "Ahh!", "Ah 2": "Aaah, nice!",
    "Can't wait to take a photo": "Can't wait to take a photo!",
    "Do you know the most popular make up style": "Do you know the most popular make up style?",
    "Eye shadow is the most important part of eye makeover": "Eye shadow is the most important part of eye makeover!",
    "I like bubbles": "I like bubbles!",
    "I need perfect hair style": "I need a perfect hair style!",
    "I want to have a SPA": "I want to have a spa!",
    "Let's start to take a photo": "Let's start to take a photo!",
    "Let's wear the beautiful dresses": "Let's wear the beautiful dresses!",
    "Love the shinning liner 1": "Love the shining liner!", "Love the shinning liner 2": "I love the shining liner!",
    "Making up is so exiting 1": "Making up is so exciting!", "Making up is so exiting 2": "Wow, making up is so exciting!",
    "Pimples are gone 1": "Pimples are gone!", "Pimples are gone 2": "Yay, pimples are gone!",
    "That's my dream make up": "That's my dream make up!",
    "Time to get up my eyebrow trim": "Time to get my eyebrow trim!",
    "Time to put on my favorite dress": "Time to put on my favorite dress!",
    "Wow! That's pretty make up": "Wow! That's pretty make up!",
    "Yes, that's my style": "Yes, that's my style!",
    "Awesome": "Awesome!", "Perfect": "Perfect!", "Gorgeous": "Gorgeous!", "Fantastic": "Fantastic!",
    "Um": "Ummm!", "Yeah 1": "Yeah!", "Yeah 2": "Oh yeah!", "Wow": "Wow!",
}

MUSIC = {"sound/bg/be happy.mp3": "happy", "sound/bg/Chasing the Dolphins on the Sea.mp3": "dolphins"}
UI_SOUNDS = ["sound/ui/button_common.mp3", "sound/ui/button_camera.mp3", "sound/ui/magic_zing.mp3",
             "sound/ui/pop.mp3", "sound/ui/water.mp3", "sound/ui/dryer.mp3", "sound/ui/bubbles.mp3",
             "sound/ui/sparkle.mp3"]


def voice_path(stem):
    return f"sound/model/{stem}.mp3"


def _run(args):
    subprocess.run(args, check=True, capture_output=True)


def _sox(*args):
    _run(["sox", "-R", "-D", *map(str, args)])


def _mp3(wav, out_dir, relative, bitrate):
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    _run(["lame", "--silent", "-b", str(bitrate), "-m", "m", "--noreplaygain", wav, target])
    return target


def publish(wav, out_dir, relative, lufs, measure=loudness.integrated, bitrate=64):
    """Masters wav to the loudness and encodes it. The encoder's low-pass takes some treble
    off, so the MP3 is measured as the game decodes it and mastered again if it is off."""
    mastered = wav + ".mastered.wav"
    aim = lufs
    for _ in range(3):
        master(wav, mastered, aim, measure)
        error = lufs - measure(_mp3(mastered, out_dir, relative, bitrate))
        if abs(error) < 0.1:
            return
        aim += error


def _labels(text, target):
    """Full-context phone labels of the text, as festival's voice prepares them for synthesis."""
    quoted = text.replace("\\", "\\\\").replace('"', '\\"')
    script = target + ".scm"
    with open(script, "w", encoding="utf-8") as stream:
        stream.write("(voice_cmu_us_slt_arctic_hts)\n"
                     f'(set! utt (utt.synth (Utterance Text "{quoted}")))\n'
                     f'(hts_dump_feats utt hts_feats_list "{target}")\n')
    _run(["festival", "-b", script])
    if not os.path.exists(target):
        raise RuntimeError(f"festival made no labels for {text!r}")


def master(wav, out, lufs, measure=loudness.integrated):
    """Copies wav to out at the given loudness (by measure). The gain runs with 12 dB of
    headroom into a fast soft-knee limiter that holds the peaks under PEAK_CEILING_DB; the
    loudness is then measured again and the gain corrected, as the limiter takes a little off."""
    knee = PEAK_CEILING_DB - 3.5 - LIMITER_HEADROOM
    curve = f"6:-90,-90,{knee},{knee},0,{PEAK_CEILING_DB - LIMITER_HEADROOM}"
    gain = lufs - measure(wav)
    for _ in range(3):
        _sox(wav, out, "gain", f"{gain - LIMITER_HEADROOM:.3f}", "compand", "0.0005,0.05", curve,
             LIMITER_HEADROOM, -90)
        error = lufs - measure(out)
        if abs(error) < 0.05:
            return
        gain += error


def make_voice(out_dir, stem):
    with tempfile.TemporaryDirectory() as tmp:
        labels, spoken, cut, shaped = (os.path.join(tmp, n) for n in ("line.lab", "spoken.wav", "cut.wav", "shaped.wav"))
        _labels(VOICE_LINES[stem], labels)
        _run(["hts_engine", "-m", HTS_VOICE, "-fm", str(HALF_TONES_UP), "-a", str(ALL_PASS),
              "-jf", str(PITCH_LIVELINESS), "-ow", spoken, labels])
        _sox(spoken, "-r", 44100, "-c", 1, cut, "tempo", "-s", VOICE_TEMPO,
             "silence", 1, 0.02, "0.5%", "reverse", "silence", 1, 0.02, "0.5%", "reverse")
        _sox(cut, shaped, "fade", "q", 0.01, "-0", 0.03, "pad", 0.02, 0.05)
        publish(shaped, out_dir, voice_path(stem), VOICE_LUFS, bitrate=VOICE_BITRATE)


# ---- tunes ---------------------------------------------------------------------------------

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def _freq(midi):
    return round(440.0 * 2 ** ((midi - 69) / 12), 2)


def _midi(name):
    return 12 * (int(name[-1]) + 1) + NOTE[name[0]] + (1 if "#" in name else -1 if "b" in name[1:-1] else 0)


class Tune:
    """A loop of bars: chords (root names), a seeded melody with a repeated opening phrase,
    a walking bass and soft drums, all in steps of one eighth note."""

    def __init__(self, chords, steps_per_bar, step, seed, scale_root, melody_voice, chord_voice,
                 repeat_phrase=4):
        self.chords, self.steps_per_bar, self.step = chords, steps_per_bar, step
        self.rng = random.Random(seed)
        self.scale = [scale_root + o for o in (0, 2, 4, 5, 7, 9, 11)]
        self.melody_voice, self.chord_voice, self.repeat_phrase = melody_voice, chord_voice, repeat_phrase

    def _triad(self, chord):
        root = _midi(chord[0] + ("b" if "b" in chord else "") + "4")
        minor = chord.endswith("m")
        return [root, root + (3 if minor else 4), root + 7]

    def melody(self):
        bars, phrase = [], []
        rhythms = self._rhythms()
        for index, chord in enumerate(self.chords):
            if index % 8 < self.repeat_phrase - 1 and index >= 8 and phrase:
                bars.append(phrase[index % 8])
                continue
            triad = [n + 12 for n in self._triad(chord)]
            notes, current = [], triad[self.rng.randrange(3)]
            for length in rhythms[index % len(rhythms)]:
                choices = triad + [n for n in (t + 12 * k for t in self.scale for k in (1, 2)) if abs(n - current) <= 4]
                current = self.rng.choice(sorted(set(c for c in choices if 64 <= c <= 86)))
                notes.append((current, length))
            if index % 8 == 7 or index == len(self.chords) - 1:
                notes[-1] = (triad[0], notes[-1][1])
            bars.append(notes)
            if index < 8:
                phrase.append(notes)
        return [n for bar in bars for n in bar]

    def _rhythms(self):
        if self.steps_per_bar == 8:
            return [[2, 1, 1, 2, 2], [1, 1, 2, 1, 1, 2], [2, 2, 1, 1, 2], [3, 1, 4]]
        return [[2, 1, 3], [1, 1, 1, 3], [3, 2, 1], [2, 1, 3]]

    def segments_melody(self):
        out = []
        for midi, steps in self.melody():
            d = steps * self.step
            out.append(f"synth {d:.3f} {self.melody_voice} {_freq(midi)} fade q 0.01 {d:.3f} {d * 0.6:.3f}")
        return out

    def segments_chords(self):
        out = []
        for chord in self.chords:
            tones = " ".join(f"{self.chord_voice} {_freq(n)}" for n in self._triad(chord))
            half = self.steps_per_bar // 2 * self.step
            for _ in range(2):
                out.append(f"synth {half:.3f} {tones} fade q 0.02 {half:.3f} {half * 0.5:.3f}")
        return out

    def segments_bass(self):
        out = []
        beat = 2 * self.step
        for chord in self.chords:
            root = self._triad(chord)[0] - 24
            for k in range(self.steps_per_bar // 2):
                note = root + (7 if k % 2 else 0)
                out.append(f"synth {beat:.3f} triangle {_freq(note)} fade q 0.005 {beat:.3f} {beat * 0.5:.3f}")
        return out

    def segments_drums(self):
        out = []
        s = self.step
        for _ in self.chords:
            for k in range(self.steps_per_bar):
                if k % 4 == 0:
                    out.append(f"synth {s:.3f} sine 110-45 fade q 0.002 {s:.3f} {s * 0.8:.3f}")
                elif k % 4 == 2:
                    out.append(f"synth {s:.3f} pinknoise fade q 0.002 {s:.3f} {s * 0.85:.3f} highpass 1500 vol 0.6")
                else:
                    out.append(f"synth {s:.3f} whitenoise fade q 0.001 {s:.3f} {s * 0.9:.3f} highpass 7000 vol 0.25")
        return out


TUNES = {
    "happy": lambda: Tune(["C", "G", "Am", "F"] * 3 + ["C", "G", "F", "G"], 8, 0.25, 3, 60, "pluck", "sine"),
    "dolphins": lambda: Tune(["F", "Dm", "Bb", "C"] * 5 + ["F", "Dm", "Bb", "C"], 6, 0.2, 8, 65, "triangle", "pluck"),
}


def _render_track(path, segments):
    args = ["-r", 44100, "-c", 1, "-n", path]
    for index, segment in enumerate(segments):
        if index:
            args.append(":")
        args.extend(segment.split())
    _sox(*args)


def make_music(out_dir, relative):
    tune = TUNES[MUSIC[relative]]()
    with tempfile.TemporaryDirectory() as tmp:
        tracks = {}
        for name in ("melody", "chords", "bass", "drums"):
            tracks[name] = os.path.join(tmp, name + ".wav")
            _render_track(tracks[name], getattr(tune, "segments_" + name)())
        mix = os.path.join(tmp, "mix.wav")
        _sox("-m", "-v", 0.9, tracks["melody"], "-v", 0.35, tracks["chords"], "-v", 0.6, tracks["bass"],
             "-v", 0.5, tracks["drums"], mix, "norm", -2)
        publish(mix, out_dir, relative, VOICE_LUFS - MUSIC_UNDER_VOICE, bitrate=96)


CLICKS = {
    "button_common": ["synth 0.09 sine 1500-700 fade q 0.002 0.09 0.07"],
    "button_camera": ["synth 0.035 whitenoise fade q 0.001 0.035 0.03 bandpass 3500 1000",
                      "synth 0.05 sine 1 vol 0",
                      "synth 0.07 brownnoise fade q 0.001 0.07 0.06 bandpass 1800 800 vol 0.8"],
    "magic_zing": ["synth 0.6 sine 600-2600 sine 900-3900 fade q 0.01 0.6 0.3 tremolo 22 60",
                   "synth 0.35 pluck 2637 pluck 3136 fade q 0.002 0.35 0.3"],
    "pop": ["synth 0.1 sine 260-980 fade q 0.002 0.1 0.08"],
    "bubbles": ["synth 0.08 sine 500-1400 fade q 0.002 0.08 0.06", "synth 0.12 sine 1 vol 0",
                "synth 0.07 sine 700-1800 fade q 0.002 0.07 0.05", "synth 0.2 sine 1 vol 0",
                "synth 0.09 sine 420-1200 fade q 0.002 0.09 0.07", "synth 0.15 sine 1 vol 0"],
    "sparkle": ["synth 0.25 pluck 2093 fade q 0.002 0.25 0.2", "synth 0.25 pluck 2637 fade q 0.002 0.25 0.2",
                "synth 0.25 pluck 3136 fade q 0.002 0.25 0.2", "synth 0.3 sine 1 vol 0"],
}

# The looping use sounds of the spa and make-up tools. A loop is a whole number of MP3 frames
# long, and its modulations make whole cycles in that time; the end of a longer rendering is
# cross-faded into its start, so the last sample runs on into the first.
MP3_FRAME = 1152
LOOP_SAMPLES = 64 * MP3_FRAME
SEAM_SAMPLES = 4410
LOOPS = {
    "water": lambda length, cycles: [f"synth {length} pinknoise highpass 900 lowpass 6000 "
                                      f"tremolo {cycles(15)} 25"],
    "dryer": lambda length, cycles: [f"synth {length} brownnoise synth {length} sine mix {cycles(301)} "
                                      f"highpass 300 tremolo {cycles(50)} 10"],
}


def _render_loop(path, recipe):
    loop_seconds = LOOP_SAMPLES / 44100
    with tempfile.TemporaryDirectory() as tmp:
        long_wav = os.path.join(tmp, "long.wav")
        _render_track(long_wav, recipe(f"{LOOP_SAMPLES + SEAM_SAMPLES}s",
                                       lambda count: f"{count / loop_seconds:.6f}"))
        samples = array.array("f")
        samples.frombytes(subprocess.run(["sox", "-R", "-D", long_wav, "-t", "raw", "-e", "floating-point",
                                          "-b", "32", "-"], check=True, capture_output=True).stdout)
        loop = samples[:LOOP_SAMPLES]
        for i in range(SEAM_SAMPLES):
            into = math.sin(0.5 * math.pi * i / SEAM_SAMPLES)
            loop[i] = loop[i] * into + samples[LOOP_SAMPLES + i] * math.cos(0.5 * math.pi * i / SEAM_SAMPLES)
        raw = os.path.join(tmp, "loop.f32")
        with open(raw, "wb") as stream:
            stream.write(loop.tobytes())
        _sox("-t", "raw", "-e", "floating-point", "-b", 32, "-r", 44100, "-c", 1, raw, "-b", 16, path)


def make_ui(out_dir, relative):
    stem = os.path.splitext(os.path.basename(relative))[0]
    with tempfile.TemporaryDirectory() as tmp:
        raw, wav = os.path.join(tmp, "raw.wav"), os.path.join(tmp, "ui.wav")
        if stem in LOOPS:
            _render_loop(wav, LOOPS[stem])
            publish(wav, out_dir, relative, LOOP_LUFS)
        else:
            _render_track(raw, CLICKS[stem])
            _sox(raw, wav, "pad", 0, 0.05)
            publish(wav, out_dir, relative, CLICK_LUFS, loudness.loudest_100ms)
