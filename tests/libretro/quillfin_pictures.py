"""The core's pictures as the libretro tests read them: PNG files (RetroArch's screenshots, the
desktop's shots) and raw frames, the core's own art pack, and an LCD reader that tells from a
picture which segments are lit and which digits are shown. Standard library only. Coordinates
are device pixels unless named otherwise; a picture at zoom z has z x z frame pixels for each.
"""
import struct
import zlib


class Picture:
    """RGB pixels, rows top first: rgb is bytes of width * height * 3."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def __eq__(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def differences(self, other, limit=5):
        """The first few pixels that differ, for failure messages."""
        if (self.width, self.height) != (other.width, other.height):
            return ["size %dx%d against %dx%d" % (self.width, self.height, other.width, other.height)]
        out = []
        for i in range(0, len(self.rgb), 3):
            if self.rgb[i:i + 3] != other.rgb[i:i + 3]:
                p = i // 3
                out.append("(%d,%d): %s against %s" % (p % self.width, p // self.width,
                                                       tuple(self.rgb[i:i + 3]), tuple(other.rgb[i:i + 3])))
                if len(out) == limit:
                    break
        return out

    @staticmethod
    def from_xrgb8888(data, width, height, pitch):
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = data[y * pitch:y * pitch + width * 4]
            out = rgb[y * width * 3:(y + 1) * width * 3]
            out[0::3] = row[2::4]
            out[1::3] = row[1::4]
            out[2::3] = row[0::4]
            rgb[y * width * 3:(y + 1) * width * 3] = out
        return Picture(width, height, bytes(rgb))


def read_png(path):
    """An 8-bit RGB or RGBA PNG without interlace, as a Picture (alpha dropped)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    at, idat, header = 8, [], None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB(A) PNGs are read (depth %d, colour %d)" % (path, depth, colour))
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xff
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xff
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xff
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if bpp == 4:
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = out[0::4], out[1::4], out[2::4]
        out = rgb
    return Picture(width, height, bytes(out))


def png_complete(path):
    """Whether a PNG file has been written to its end chunk."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return False
    return data[:8] == b"\x89PNG\r\n\x1a\n" and data[-12:-8] == b"\x00\x00\x00\x00" and data[-8:-4] == b"IEND"


class ArtPack:
    """The pictures and sounds built into the core (quillfin-art.pack)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"QFART1\0\0":
            raise ValueError(path + ": not an art pack")
        (count,) = struct.unpack("<I", data[8:12])
        at, self.items = 12, {}
        for _ in range(count):
            n = data[at]
            name = data[at + 1:at + 1 + n].decode("latin-1")
            at += 1 + n
            kind = data[at]
            left, top, width, height, size = struct.unpack("<IIIII", data[at + 1:at + 21])
            at += 21
            body = data[at:at + size]
            if kind == 0:  # runs of RGB pixels: n, r, g, b for n + 1 pixels
                body = b"".join(body[i + 1:i + 4] * (body[i] + 1) for i in range(0, len(body), 4))
            self.items[name] = (kind, left, top, width, height, body)
            at += size


class LcdReader:
    """Reads the LCD off a picture of the device by the core's own one-bit pictures. A segment
    is lit when every ink pixel of its picture is black; a digit place shows the glyph whose
    bars are the black ones of the place."""

    def __init__(self, pack):
        self.ink = {}
        for name, (kind, left, top, width, height, data) in pack.items.items():
            if kind == 1:
                self.ink[name] = [(left + i % width, top + i // width) for i in range(width * height) if data[i]]
        self.glyphs = {d: {(x - 24 * d, y - 280) for x, y in self.ink["Im_Num%d" % d]} for d in range(10)}
        self.places = {1: (326, 232), 2: (346, 232), 3: (373, 232), 4: (393, 232)}
        bars = set().union(*self.glyphs.values())
        # Bar pixels another segment can blacken (A.M. and P.M. reach into place 1) say nothing
        # of the digit: each place is read on the others only.
        others = set()
        for name, ink in self.ink.items():
            if not name.startswith("Im_Num"):
                others.update(ink)
        self.place_bars = {p: {(x, y) for x, y in bars if (px + x, py + y) not in others}
                           for p, (px, py) in self.places.items()}

    @staticmethod
    def _black(pic, zoom, x, y):
        return pic.pixel(x * zoom, y * zoom) == (0, 0, 0)

    def lit(self, pic, name, zoom=1):
        return all(self._black(pic, zoom, x, y) for x, y in self.ink[name])

    def digit(self, pic, place, zoom=1):
        """0..9, " " for an empty place, "?" when the place shows no glyph."""
        px, py = self.places[place]
        bars = self.place_bars[place]
        black = {(x, y) for x, y in bars if self._black(pic, zoom, px + x, py + y)}
        if not black:
            return " "
        for d, glyph in self.glyphs.items():
            if black == glyph & bars:
                return str(d)
        return "?"

    def number(self, pic, zoom=1):
        return "".join(self.digit(pic, p, zoom) for p in (1, 2, 3, 4))

    def score(self, pic, zoom=1):
        """The score on places 2..4, or None when they show no three digits."""
        text = self.number(pic, zoom)[1:]
        return int(text) if text.isdigit() else None

    def man_place(self, pic, zoom=1):
        """The fisherman's place 1..3, or None when none (or more than one) is lit."""
        places = [p for p in (1, 2, 3) if self.lit(pic, "Im_Man%d" % p, zoom)]
        return places[0] if len(places) == 1 else None

    def lit_names(self, pic, zoom=1):
        return sorted(name for name in self.ink if not name.startswith("Im_Num") and self.lit(pic, name, zoom))
