#!/usr/bin/env python3
"""Measures the generated sounds: the loudness plan of the set, the lengths, the joints of the
looping sounds as the game's decoder plays them, and whether a speech recogniser understands
the voice lines.

    sound_test.py <Resources folder> <assets folder>
"""

import array
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

RESOURCES = None
sound = loudness = None

LOOPS = ("sound/ui/water.mp3", "sound/ui/dryer.mp3")
MUSIC_BELOW_VOICES = 6.0
RECOGNISER_MODEL = "/usr/share/pocketsphinx/model/en-us"


def path(relative):
    return os.path.join(RESOURCES, relative)


def voices():
    return [sound.voice_path(stem) for stem in sound.VOICE_LINES]


def clicks():
    return [relative for relative in sound.UI_SOUNDS if relative not in LOOPS]


def seconds(relative):
    result = subprocess.run(["sox", path(relative), "-n", "stat"], check=True, capture_output=True, text=True)
    return float(re.search(r"Length \(seconds\):\s+([\d.]+)", result.stderr).group(1))


class Loudness(unittest.TestCase):
    def test_meter_reads_a_reference_tone(self):
        """A 997 Hz sine peaking at -20 dBFS has a loudness of -23.0 LUFS."""
        with tempfile.TemporaryDirectory() as tmp:
            tone = os.path.join(tmp, "tone.wav")
            subprocess.run(["sox", "-r", "44100", "-n", "-b", "16", tone, "synth", "3", "sine", "997", "vol", "0.1"],
                           check=True)
            self.assertAlmostEqual(loudness.integrated(tone), -23.0, delta=0.1)
            self.assertAlmostEqual(loudness.loudest_100ms(tone), -23.0, delta=0.1)

    def test_voice_lines_share_one_loudness_above_everything(self):
        levels = {relative: loudness.integrated(path(relative)) for relative in voices()}
        quietest, loudest = min(levels.values()), max(levels.values())
        self.assertLessEqual(loudest - quietest, 1.0, f"voice lines from {quietest:.1f} to {loudest:.1f} LUFS")
        for relative in voices():
            self.assertLess(loudness.peak_dbfs(path(relative)), -0.1, f"{relative} clips")
        for relative in sound.MUSIC:
            music = loudness.integrated(path(relative))
            self.assertLessEqual(music, quietest - MUSIC_BELOW_VOICES, f"{relative} at {music:.1f} LUFS")
        for relative in LOOPS:
            loop = loudness.integrated(path(relative))
            self.assertLess(loop, quietest - 3, f"{relative} at {loop:.1f} LUFS")

    def test_clicks_are_even(self):
        levels = {relative: loudness.loudest_100ms(path(relative)) for relative in clicks()}
        spread = max(levels.values()) - min(levels.values())
        self.assertLessEqual(spread, 1.5, " ".join(f"{os.path.basename(r)} {v:.1f}" for r, v in levels.items()))


class Durations(unittest.TestCase):
    def test_lengths_suit_their_use(self):
        kinds = [(voices(), 0.2, 5.0), (clicks(), 0.05, 1.2), (LOOPS, 1.0, 4.0), (list(sound.MUSIC), 20.0, 120.0)]
        for relatives, shortest, longest in kinds:
            for relative in relatives:
                with self.subTest(sound=relative):
                    self.assertTrue(shortest <= seconds(relative) <= longest, f"{seconds(relative):.2f} s")


class GameDecoder:
    """Decodes an MP3 the way the game loads its effects: SDL_mixer's Mix_LoadWAV, mono 16 bit."""

    class Chunk(ctypes.Structure):
        _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_uint8)),
                    ("alen", ctypes.c_uint32), ("volume", ctypes.c_uint8)]

    def __init__(self):
        os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
        self.sdl = ctypes.CDLL("libSDL2-2.0.so.0")
        self.mix = ctypes.CDLL("libSDL2_mixer-2.0.so.0")
        self.sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        self.sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(self.Chunk)
        self.mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(self.Chunk)]
        if self.sdl.SDL_Init(0x10) != 0 or self.mix.Mix_OpenAudio(44100, 0x8010, 1, 1024) != 0:
            raise RuntimeError("SDL audio cannot open")
        self.mix.Mix_Init(0x8)

    def samples(self, file):
        chunk = self.mix.Mix_LoadWAV_RW(self.sdl.SDL_RWFromFile(file.encode(), b"rb"), 1)
        if not chunk:
            raise RuntimeError(f"SDL_mixer cannot decode {file}")
        decoded = array.array("h")
        decoded.frombytes(ctypes.string_at(chunk.contents.abuf, chunk.contents.alen))
        self.mix.Mix_FreeChunk(chunk)
        return decoded

    def close(self):
        self.mix.Mix_CloseAudio()
        self.sdl.SDL_Quit()


def window_levels(samples, width):
    return [(sum(x * x for x in samples[i:i + width]) / width) ** 0.5 for i in range(0, len(samples) - width + 1, width)]


class LoopSeams(unittest.TestCase):
    """A looping sound plays its end straight into its start: around the joint it is as loud as
    anywhere else, with no gap of encoder padding and no step larger than inside the loop."""

    @classmethod
    def setUpClass(cls):
        cls.decoder = GameDecoder()

    @classmethod
    def tearDownClass(cls):
        cls.decoder.close()

    def test_loops_join_without_a_gap_or_a_click(self):
        width = 220  # 5 ms
        for relative in LOOPS:
            with self.subTest(loop=relative):
                samples = self.decoder.samples(path(relative))
                self.assertGreater(len(samples), 44100)
                body = sorted(window_levels(samples, width))
                median = body[len(body) // 2]
                joint = samples[-4410:] + samples[:4410]
                quietest = min(window_levels(joint, width))
                self.assertGreater(quietest, 0.3 * median, f"a gap at the joint: {quietest:.0f} against {median:.0f}")
                steps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
                self.assertLessEqual(abs(samples[0] - samples[-1]), max(steps), "a click at the joint")


def words(text):
    return re.findall(r"[a-z']+", text.lower().replace("make up", "makeup"))


def common_words(reference, heard):
    """The length of the longest run of reference words heard in order (not necessarily adjacent)."""
    table = [[0] * (len(heard) + 1) for _ in range(len(reference) + 1)]
    for i, word in enumerate(reference):
        for j, other in enumerate(heard):
            table[i + 1][j + 1] = table[i][j] + 1 if word == other else max(table[i][j + 1], table[i + 1][j])
    return table[-1][-1]


@unittest.skipUnless(shutil.which("pocketsphinx_continuous") and os.path.isdir(RECOGNISER_MODEL),
                     "the speech recogniser is not installed (scripts/setup installs it)")
class Intelligibility(unittest.TestCase):
    """An English speech recogniser, which knows adult speech only, hears most words of the lines.
    It heard almost none when the voice was pitched up by resampling, formants and all."""

    def heard(self, relative, tmp):
        wav = os.path.join(tmp, "line.wav")
        subprocess.run(["sox", path(relative), "-r", "16000", "-b", "16", "-c", "1", wav], check=True)
        result = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-logfn", os.devnull],
                                check=True, capture_output=True, text=True)
        return result.stdout.strip()

    def test_recogniser_hears_the_lines(self):
        scores, report = [], []
        with tempfile.TemporaryDirectory() as tmp:
            for stem, text in sound.VOICE_LINES.items():
                heard = self.heard(sound.voice_path(stem), tmp)
                scores.append(common_words(words(text), words(heard)) / len(words(text)))
                report.append(f"{text!r} -> {heard!r}")
        understood = sum(score >= 0.5 for score in scores)
        self.assertGreaterEqual(sum(scores) / len(scores), 0.6, "\n".join(report))
        self.assertGreaterEqual(understood, 0.75 * len(scores), "\n".join(report))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    RESOURCES = sys.argv[1]
    sys.path.insert(0, sys.argv[2])
    from salon import loudness, sound  # noqa: E402
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
