"""A loudness meter for the sound set: K-weighted mean square in gated 400 ms blocks (the
broadcast integrated loudness, in LUFS), and the loudest 100 ms of a short sound.

sox decodes the file and applies the two K-weighting filters; the blocks are summed here.
"""

import array
import math
import subprocess

RATE = 44100
_HEADROOM = 0.5  # the shelf filter adds up to 4 dB: halve the signal so that sox never clips


def _biquads(rate):
    """The K-weighting pre-filter (a high shelf) and RLB high-pass as sox biquad arguments."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q, vh = 0.7071752369554196, 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    highpass = [1, -2, 1, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return shelf, highpass


def k_weighted(path):
    """The file's samples, mono at RATE, K-weighted and at half scale."""
    shelf, highpass = _biquads(RATE)
    args = ["sox", "-R", "-D", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", str(RATE),
            "-", "vol", str(_HEADROOM), "biquad", *map(repr, shelf), "biquad", *map(repr, highpass)]
    samples = array.array("f")
    samples.frombytes(subprocess.run(args, check=True, capture_output=True).stdout)
    return samples


def _lufs(mean_square):
    return -0.691 + 10 * math.log10(max(mean_square / _HEADROOM ** 2, 1e-20))


def _segment_powers(samples, length):
    return [sum(x * x for x in samples[start:start + length]) / length
            for start in range(0, len(samples) - length + 1, length)]


def integrated(path):
    """Integrated loudness in LUFS: 400 ms blocks every 100 ms, blocks under -70 LUFS and then
    those 10 LU under the mean of the rest left out. A sound shorter than one block is measured
    whole."""
    samples = k_weighted(path)
    segments = _segment_powers(samples, RATE // 10)
    if len(segments) < 4:
        return _lufs(sum(x * x for x in samples) / max(len(samples), 1))
    blocks = [sum(segments[i:i + 4]) / 4 for i in range(len(segments) - 3)]
    loud = [b for b in blocks if _lufs(b) > -70]
    if not loud:
        return -70.0
    threshold = _lufs(sum(loud) / len(loud)) - 10
    gated = [b for b in loud if _lufs(b) > threshold]
    return _lufs(sum(gated) / len(gated))


def loudest_100ms(path):
    """The loudness of the loudest 100 ms window (10 ms steps), the measure of a click: it
    counts a short sound's energy against a tenth of a second, as the ear integrates it."""
    samples = k_weighted(path)
    segments = _segment_powers(samples, RATE // 100)
    if len(segments) < 10:
        return _lufs(sum(x * x for x in samples) / (RATE // 10))
    return max(_lufs(sum(segments[i:i + 10]) / 10) for i in range(len(segments) - 9))


def peak_dbfs(path):
    """The largest sample of the file in dB under full scale."""
    result = subprocess.run(["sox", "-R", "-D", path, "-n", "stats"], check=True, capture_output=True, text=True)
    for line in result.stderr.splitlines():
        if line.startswith("Pk lev dB"):
            return float(line.split()[-1])
    raise ValueError(f"sox stats gave no peak for {path}")
