"""Particle descriptions as XML property lists, with the texture beside the file and embedded."""

import base64
import gzip
import io
import os
import plistlib

GL_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA = 770, 1, 771


def _colour(prefix, rgba, variance=(0, 0, 0, 0)):
    out = {}
    for channel, value, spread in zip(("Red", "Green", "Blue", "Alpha"), rgba, variance):
        out[f"{prefix}Color{channel}"] = float(value)
        out[f"{prefix}ColorVariance{channel}"] = float(spread)
    return out


def firefly():
    """Warm glowing specks that drift up around the finger."""
    emitter = {
        "maxParticles": 40, "duration": -1.0, "emitterType": 0,
        "particleLifespan": 1.4, "particleLifespanVariance": 0.5,
        "startParticleSize": 34.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "angle": 90.0, "angleVariance": 180.0, "speed": 45.0, "speedVariance": 20.0,
        "gravityx": 0.0, "gravityy": 30.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 14.0, "sourcePositionVariancey": 14.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE, "positionType": 0,
    }
    emitter.update(_colour("start", (1.0, 0.92, 0.45, 1.0), (0.0, 0.08, 0.2, 0.0)))
    emitter.update(_colour("finish", (1.0, 0.55, 0.8, 0.0)))
    return emitter


def emitter(start, finish, startVariance=(0, 0, 0, 0), **values):
    """A gravity emitter: quiet defaults changed by values (property-list key names);
    colours as (r, g, b, a) from 0 to 1."""
    record = {
        "maxParticles": 50, "duration": -1.0, "emitterType": 0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "startParticleSize": 20.0, "startParticleSizeVariance": 0.0,
        "finishParticleSize": 10.0, "finishParticleSizeVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0, "speed": 50.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 4.0, "sourcePositionVariancey": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA, "positionType": 0,
    }
    record.update({key: float(value) if key not in ("maxParticles", "emitterType", "positionType",
                                                    "blendFuncSource", "blendFuncDestination") else value
                   for key, value in values.items()})
    record.update(_colour("start", start, startVariance))
    record.update(_colour("finish", finish))
    return record


def write(out_dir, relative, emitter, texture_image):
    """Writes the property list and its texture picture (same stem, ".png") beside it."""
    stem = os.path.splitext(os.path.basename(relative))[0]
    png = io.BytesIO()
    texture_image.save(png, "PNG", optimize=True)
    document = dict(emitter)
    document["textureFileName"] = stem + ".png"
    document["textureImageData"] = base64.b64encode(gzip.compress(png.getvalue(), 9, mtime=0)).decode("ascii")
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(os.path.join(os.path.dirname(target), stem + ".png"), "wb") as stream:
        stream.write(png.getvalue())
    with open(target, "wb") as stream:
        plistlib.dump(document, stream, fmt=plistlib.FMT_XML, sort_keys=True)
