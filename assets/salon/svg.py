"""A small SVG builder: gradients with unique ids, shapes with the house outline, text."""

from . import palette


def _attrs(**kw):
    return " ".join(f'{k.rstrip("_").replace("_", "-")}="{v}"' for k, v in kw.items() if v is not None)


class Svg:
    """One SVG document of w x h points, y down, whose top edge is at y = top; elements and
    definitions are appended in order."""

    def __init__(self, w, h, top=0):
        self.w, self.h, self.top = w, h, top
        self._defs, self._body, self._count = [], [], 0

    def uid(self, stem):
        self._count += 1
        return f"{stem}{self._count}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        self._defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                          + _stops(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        focus = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
        self._defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{focus}>'
                          + _stops(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def blur(self, deviation):
        fid = self.uid("bl")
        self._defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                          f'<feGaussianBlur stdDeviation="{deviation}"/></filter>')
        return f"url(#{fid})"

    def clip(self, shape):
        cid = self.uid("cp")
        self._defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def mask(self, hidden, shown=None):
        """A mask that shows everything (or only the shapes `shown`, drawn white) except the
        shapes `hidden` (drawn black); shapes are SVG element strings."""
        mid = self.uid("mk")
        keep = (f'<g fill="#fff" stroke="#fff">{"".join(shown)}</g>' if shown
                else '<rect x="-4000" y="-4000" width="8000" height="8000" fill="#fff"/>')
        self._defs.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="-4000" y="-4000" width="8000" '
                          f'height="8000">{keep}<g fill="#000" stroke="#000">{"".join(hidden)}</g></mask>')
        return f"url(#{mid})"

    def add(self, *elements):
        self._body.extend(elements)

    def open_group(self, **kw):
        self._body.append(f"<g {_attrs(**kw)}>")

    def close_group(self):
        self._body.append("</g>")

    def text(self, x, y, content, size, fill, weight="bold", anchor="middle", stroke=None,
             stroke_width=0, family="Quicksand"):
        outline = ""
        if stroke:
            outline = (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
                       f'font-weight="{weight}" text-anchor="{anchor}" fill="{stroke}" '
                       f'stroke="{stroke}" stroke-width="{stroke_width}" stroke-linejoin="round">'
                       f"{_escape(content)}</text>")
        self._body.append(outline + f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
                          f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}">'
                          f"{_escape(content)}</text>")

    def document(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 {self.top} {self.w} {self.h}"><defs>{"".join(self._defs)}</defs>'
                + "".join(self._body) + "</svg>")


def _stops(stops):
    out = []
    for offset, colour, *opacity in stops:
        alpha = f' stop-opacity="{opacity[0]}"' if opacity else ""
        out.append(f'<stop offset="{offset}" stop-color="{colour}"{alpha}/>')
    return "".join(out)


def _escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def path(d, fill, stroke=palette.OUTLINE, width=5, **kw):
    return f'<path d="{d}" {_attrs(fill=fill, stroke=stroke, stroke_width=width, stroke_linejoin="round", stroke_linecap="round", **kw)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=palette.OUTLINE, width=5, **kw):
    return f'<ellipse {_attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=width, **kw)}/>'


def circle(cx, cy, r, fill, stroke=palette.OUTLINE, width=5, **kw):
    return f'<circle {_attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=width, **kw)}/>'


def rect(x, y, w, h, rx, fill, stroke=palette.OUTLINE, width=5, **kw):
    return f'<rect {_attrs(x=x, y=y, width=w, height=h, rx=rx, fill=fill, stroke=stroke, stroke_width=width, **kw)}/>'


def star_path(cx, cy, outer, inner, points=5, rotation=-90):
    import math
    coords = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180 / points)
        coords.append(f"{cx + radius * math.cos(angle):.1f} {cy + radius * math.sin(angle):.1f}")
    return "M " + " L ".join(coords) + " Z"


def heart_path(cx, cy, size):
    s = size / 100
    return (f"M {cx} {cy + 35 * s} C {cx - 60 * s} {cy - 5 * s} {cx - 45 * s} {cy - 55 * s} {cx} {cy - 25 * s} "
            f"C {cx + 45 * s} {cy - 55 * s} {cx + 60 * s} {cy - 5 * s} {cx} {cy + 35 * s} Z")
