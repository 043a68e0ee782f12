#!/usr/bin/env python3
"""Draws the background artwork embedded in the program: the three crossfeed layers, the four hero wave
artworks and the logo mark. Everything is computed from fixed formulas and a fixed pseudo-random sequence,
so a run always writes the same files.

The pictures are painted in two hue families, a deep violet-blue (darker) and a magenta-pink (lighter),
at least 30 degrees apart, because the recolourer moves exactly those two families to the theme's two
accents. Greys and near-black stay as they are apart from brightness.

Usage: make_background_art.py [output folder]   (default: resources/backgrounds next to this repository)
"""

import math
import os
import struct
import sys
import zlib

VIOLET = (0.70, 0.86)   # hue, saturation of the darker family
PINK = (0.84, 0.80)     # hue, saturation of the lighter family


def hsv(h, s, v):
    h = (h % 1.0) * 6.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return r, g, b


def byte(x):
    return 0 if x <= 0 else 255 if x >= 1 else int(x * 255 + 0.5)


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return ((self.state >> 16) & 0x7FFF) / 32768.0


def write_png(path, width, height, rows, alpha):
    """rows: list of bytearrays, RGB or RGBA. Each row is stored with the Up filter (the first with none),
    which keeps smooth artwork small."""
    channels = 4 if alpha else 3
    raw = bytearray()
    previous = bytes(width * channels)
    for index, row in enumerate(rows):
        if index == 0:
            raw.append(0)
            raw += row
        else:
            raw.append(2)
            raw += bytes((a - b) & 255 for a, b in zip(row, previous))
        previous = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))
    print(f"{path}: {width} x {height}, {os.path.getsize(path)} bytes")


def quantise(v, steps=48):
    return round(v * steps) / steps


# ---------------------------------------------------------------------------------------------------------
# Crossfeed layers, 1520 x 1354

CW, CH = 1520, 1354


def crossfeed_base():
    """Opaque: a near-black field with a violet glow low on the left, a pink glow high on the right and two
    soft beams that cross in the middle."""
    rows = []
    for y in range(CH):
        fy = y / CH
        row = bytearray()
        for x in range(CW):
            fx = x / CW
            g1 = math.exp(-(((fx - 0.28) / 0.34) ** 2 + ((fy - 0.70) / 0.30) ** 2))
            g2 = math.exp(-(((fx - 0.74) / 0.30) ** 2 + ((fy - 0.30) / 0.26) ** 2))
            d1 = abs((fy - 0.15) - 0.7 * (fx - 0.0)) / 1.22
            d2 = abs((fy - 0.85) + 0.7 * (fx - 0.0)) / 1.22
            b1 = math.exp(-(d1 / 0.05) ** 2) * 0.5
            b2 = math.exp(-(d2 / 0.05) ** 2) * 0.5
            violet = 0.55 * g1 + b1
            pink = 0.6 * g2 + b2
            r1, g_1, bl1 = hsv(VIOLET[0], VIOLET[1], 0.62 * violet)
            r2, g_2, bl2 = hsv(PINK[0], PINK[1], 0.95 * pink)
            base = 0.035
            row += bytes((byte(base + r1 + r2), byte(base * 0.6 + g_1 + g_2), byte(base * 1.4 + bl1 + bl2)))
        rows.append(row)
    return rows


def crossfeed_middle():
    """Transparent: two sine bands, one per channel, that swap sides and cross twice."""
    rows = []
    for y in range(CH):
        row = bytearray()
        for x in range(CW):
            fx = x / CW
            ya = CH * (0.5 + 0.28 * math.sin(fx * 2 * math.pi))
            yb = CH * (0.5 - 0.28 * math.sin(fx * 2 * math.pi))
            ia = math.exp(-((y - ya) / 38.0) ** 2)
            ib = math.exp(-((y - yb) / 38.0) ** 2)
            a = quantise(max(ia, ib) * 0.55, 128)
            if a <= 0:
                row += b"\0\0\0\0"
                continue
            mix = quantise(ib / (ia + ib), 32)
            vr, vg, vb = hsv(VIOLET[0], VIOLET[1], 0.55)
            pr, pg, pb = hsv(PINK[0], PINK[1], 0.95)
            row += bytes((byte(vr + (pr - vr) * mix), byte(vg + (pg - vg) * mix), byte(vb + (pb - vb) * mix), byte(a)))
        rows.append(row)
    return rows


def crossfeed_top():
    """Transparent: a light dust of pale specks and two faint arcs, drawn in near-white."""
    alpha = [[0.0] * CW for _ in range(CH)]
    random = Lcg(20231)
    for _ in range(1400):
        cx, cy = random.next() * CW, random.next() * CH
        radius = 1.0 + 2.5 * random.next()
        strength = 0.15 + 0.45 * random.next()
        for yy in range(int(cy - radius - 1), int(cy + radius + 2)):
            for xx in range(int(cx - radius - 1), int(cx + radius + 2)):
                if 0 <= xx < CW and 0 <= yy < CH:
                    d = math.hypot(xx - cx, yy - cy)
                    alpha[yy][xx] = max(alpha[yy][xx], strength * max(0.0, 1.0 - d / (radius + 0.5)))
    for centre, radius in (((0.1, 1.2), 0.95), ((0.95, -0.2), 0.8)):
        cx, cy, r = centre[0] * CW, centre[1] * CH, radius * CW
        for step in range(6000):
            angle = step / 6000 * 2 * math.pi
            px, py = cx + r * math.cos(angle), cy + r * math.sin(angle)
            for dy in (-1, 0, 1):
                xx, yy = int(px), int(py) + dy
                if 0 <= xx < CW and 0 <= yy < CH:
                    alpha[yy][xx] = max(alpha[yy][xx], 0.22 if dy == 0 else 0.08)
    rows = []
    for y in range(CH):
        row = bytearray()
        for a in alpha[y]:
            row += bytes((244, 240, 255, byte(a))) if a > 0 else b"\0\0\0\0"
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------------------------------------
# Hero artworks: transparent above, a dark violet body below, pink light on the crests.

def colour_pixel(light, body):
    """light: 0..1 strength of the pink highlights; body: 0..1 opacity of the violet body."""
    light = min(1.0, light)
    body = min(1.0, body)
    a = max(light, body)
    if a <= 0.004:
        return b"\0\0\0\0"
    mix = quantise(light / a, 16)
    vr, vg, vb = hsv(VIOLET[0], VIOLET[1], 0.42)
    pr, pg, pb = hsv(PINK[0], PINK[1], 0.98)
    r = vr + (pr - vr) * mix
    g = vg + (pg - vg) * mix
    b = vb + (pb - vb) * mix
    return bytes((byte(r), byte(g), byte(b), byte(quantise(a, 64))))


def hero_wave_band():
    """3510 x 477: nine flowing lines over a body that fills below the lowest line."""
    w, h = 3510, 477
    lines = []
    for k in range(9):
        lines.append((0.40 + 0.05 * k, 26 + 6 * k, 0.0016 + 0.00023 * k, 1.3 * k, 0.00061 + 0.00009 * k, 0.7 * k))
    light = [bytearray() for _ in range(h)]
    heights = [[0.0] * len(lines) for _ in range(w)]
    for x in range(w):
        for k, (base, amp, f1, p1, f2, p2) in enumerate(lines):
            heights[x][k] = h * base - 120 + amp * math.sin(x * f1 + p1) + 0.6 * amp * math.sin(x * f2 + p2)
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            hs = heights[x]
            strength = 0.0
            for k, yk in enumerate(hs):
                d = (y - yk) / (1.6 + 0.25 * k)
                if -4 < d < 4:
                    strength = max(strength, math.exp(-d * d) * (0.55 + 0.05 * k))
            lowest = hs[-1]
            body = 0.0 if y < lowest else min(1.0, (y - lowest) / 110.0) * 0.9
            row += colour_pixel(strength, body)
        rows.append(row)
    del light
    return w, h, rows


def hero_ripples():
    """2688 x 721: flattened ripple rings around a point in the upper half; the hero placement sinks the
    lower third of the picture below the canvas edge."""
    w, h = 2688, 721
    cx, cy = w * 0.5, h * 0.30
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            dx, dy = (x - cx), (y - cy) / 0.32
            r = math.sqrt(dx * dx + dy * dy)
            ring = r / 46.0
            frac = ring - math.floor(ring)
            line = math.exp(-((frac - 0.5) / 0.09) ** 2) * max(0.0, 1.0 - r / 1500.0) ** 0.5
            body = max(0.0, min(1.0, (y - h * 0.30) / (h * 0.35))) * 0.85 * max(0.0, 1.0 - r / 1900.0)
            row += colour_pixel(line, body)
        rows.append(row)
    return w, h, rows


def hero_terrain():
    """2688 x 752: a ridge line over a perspective grid, in the upper part of the picture that the hero
    placement keeps above the canvas edge."""
    w, h = 2688, 752
    horizon = h * 0.30
    ridge = [horizon - 40 - 90 * abs(math.sin(x * 0.0031 + 0.4)) - 40 * abs(math.sin(x * 0.0117 + 1.7))
             - 18 * math.sin(x * 0.041) for x in range(w)]
    vx = w * 0.5
    rows = []
    for y in range(h):
        row = bytearray()
        depth = (y - horizon) / (h - horizon) if y > horizon else 0.0
        for x in range(w):
            top = ridge[x]
            if y < top:
                row += b"\0\0\0\0"
                continue
            edge = math.exp(-((y - top) / 2.2) ** 2) * 0.9
            body = 0.35 + 0.55 * min(1.0, (y - top) / 160.0)
            grid = 0.0
            if depth > 0:
                z = 1.0 / (depth + 0.06)
                fz = z - math.floor(z)
                grid = max(grid, math.exp(-((min(fz, 1 - fz)) / (0.05 * depth + 0.01)) ** 2) * depth)
                u = (x - vx) / (depth * w * 0.5 + 1e-6) * 8.0
                fu = u - math.floor(u)
                grid = max(grid, math.exp(-(min(fu, 1 - fu) / 0.045) ** 2) * min(1.0, depth * 2))
            row += colour_pixel(max(edge, grid * 0.75), body)
        rows.append(row)
    return w, h, rows


def hero_pulse():
    """3038 x 1248: rounded level bars rising from the bottom, shaped by two slow pulses."""
    w, h = 3038, 1248
    pitch, bar = 38, 24
    heights = []
    for i in range(w // pitch + 1):
        c = i * pitch + pitch / 2
        env = math.exp(-((c - w * 0.32) / 420) ** 2) + 0.8 * math.exp(-((c - w * 0.71) / 520) ** 2)
        ripple = 0.55 + 0.45 * math.sin(i * 0.9) * math.sin(i * 0.23 + 1.0)
        heights.append(120 + h * 0.62 * env * ripple)
    rows = []
    for y in range(h):
        row = bytearray()
        up = h - y
        for x in range(w):
            i = x // pitch
            local = x - i * pitch - (pitch - bar) / 2
            bh = heights[i]
            if 0 <= local < bar and up <= bh:
                t = up / bh
                edge = min(local, bar - 1 - local)
                soft = min(1.0, (edge + 1) / 2.0)
                row += colour_pixel(soft * t ** 3 * 0.95, soft * (0.55 + 0.4 * (1 - t)))
            else:
                row += b"\0\0\0\0"
        rows.append(row)
    return w, h, rows


# ---------------------------------------------------------------------------------------------------------

LOGO = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 255.94 53.4" width="255.94" height="53.4">
  <title>Brisolan mark</title>
  <g id="mark" fill="#C315FF">
    <path d="M26.7 0.3 C41.4 0.3 53.1 12.2 53.1 26.7 C53.1 41.3 41.3 53.1 26.7 53.1 C12.1 53.1 0.3 41.3 0.3 26.7 C0.3 12.2 12.1 0.3 26.7 0.3 Z M26.7 7.6 C16.1 7.6 7.6 16.1 7.6 26.7 C7.6 37.3 16.1 45.8 26.7 45.8 C37.3 45.8 45.8 37.3 45.8 26.7 C45.8 16.1 37.3 7.6 26.7 7.6 Z M17.2 14.6 L26.2 14.6 C32.4 14.6 35.3 17.1 35.3 21.0 C35.3 23.6 33.9 25.3 31.7 26.1 C34.6 26.8 36.4 28.9 36.4 32.0 C36.4 36.4 33.1 39.2 26.8 39.2 L17.2 39.2 Z M22.6 19.0 L22.6 24.3 L25.9 24.3 C28.6 24.3 29.8 23.4 29.8 21.6 C29.8 19.9 28.6 19.0 25.9 19.0 Z M22.6 28.4 L22.6 34.8 L26.4 34.8 C29.5 34.8 30.9 33.7 30.9 31.6 C30.9 29.5 29.5 28.4 26.4 28.4 Z"/>
  </g>
  <g id="wordmark" fill="#FFFFFF">
    <path d="M66 14 L74 14 C78 14 80 16 80 19 C80 21 79 22 77 23 C80 23.6 81 25.5 81 28 C81 31.5 78.5 34 74 34 L66 34 Z M70 18 L70 22 L73.5 22 C75.2 22 76 21.3 76 20 C76 18.7 75.2 18 73.5 18 Z M70 26 L70 30 L74 30 C75.8 30 76.8 29.2 76.8 28 C76.8 26.8 75.8 26 74 26 Z"/>
    <path d="M85 20 L89 20 L89 22.5 C90 20.8 91.6 19.8 94 19.8 L94 23.8 C90.8 23.8 89 25 89 28.5 L89 34 L85 34 Z"/>
    <rect x="97" y="20" width="4" height="14"/>
    <rect x="97" y="14" width="4" height="4"/>
    <path d="M104 30 C106 31.4 108 32 110 32 C111.6 32 112.4 31.5 112.4 30.7 C112.4 28.4 104.6 29.6 104.6 24.2 C104.6 21.5 107 19.8 110.4 19.8 C112.6 19.8 114.6 20.4 116 21.3 L114.6 24.2 C113.2 23.4 111.8 23 110.4 23 C109 23 108.4 23.5 108.4 24.1 C108.4 26.3 116.2 25 116.2 30.3 C116.2 33 113.8 34.3 110 34.3 C107.6 34.3 105.2 33.6 103.4 32.4 Z"/>
    <path d="M126 19.8 C130.4 19.8 133.4 22.8 133.4 27 C133.4 31.2 130.4 34.2 126 34.2 C121.6 34.2 118.6 31.2 118.6 27 C118.6 22.8 121.6 19.8 126 19.8 Z M126 23.4 C123.9 23.4 122.6 24.9 122.6 27 C122.6 29.1 123.9 30.6 126 30.6 C128.1 30.6 129.4 29.1 129.4 27 C129.4 24.9 128.1 23.4 126 23.4 Z"/>
    <rect x="136.5" y="13" width="4" height="21"/>
    <path d="M150 19.8 C154.4 19.8 156.6 22 156.6 26 L156.6 34 L152.8 34 L152.8 32.4 C151.8 33.6 150.4 34.2 148.6 34.2 C145.6 34.2 143.8 32.6 143.8 30.2 C143.8 27.6 145.8 26.2 149.6 26.2 L152.6 26.2 C152.6 24.4 151.4 23.4 149.4 23.4 C147.8 23.4 146.2 23.9 145.2 24.8 L143.9 22 C145.4 20.6 147.8 19.8 150 19.8 Z M149.8 28.8 C148.2 28.8 147.6 29.4 147.6 30.2 C147.6 31 148.4 31.6 149.6 31.6 C151 31.6 152.2 30.9 152.6 29.6 L152.6 28.8 Z"/>
    <path d="M160.5 20 L164.3 20 L164.3 21.6 C165.4 20.4 167 19.8 168.8 19.8 C172 19.8 174.4 21.8 174.4 26 L174.4 34 L170.4 34 L170.4 26.6 C170.4 24.4 169.4 23.4 167.8 23.4 C165.8 23.4 164.5 24.6 164.5 27.2 L164.5 34 L160.5 34 Z"/>
  </g>
  <g id="descriptor" fill="#D3D3D3">
    <rect x="182" y="24" width="73.9" height="2"/>
    <rect x="182" y="29" width="48" height="2"/>
  </g>
</svg>
"""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "backgrounds")
    os.makedirs(out, exist_ok=True)
    only = set(sys.argv[2:])

    def wanted(name):
        return not only or name in only

    if wanted("logo"):
        with open(os.path.join(out, "brisolan_logo_mark.svg"), "w", encoding="utf-8") as f:
            f.write(LOGO)
    if wanted("crossfeed"):
        write_png(os.path.join(out, "crossfeed_base.png"), CW, CH, crossfeed_base(), False)
        write_png(os.path.join(out, "crossfeed_middle.png"), CW, CH, crossfeed_middle(), True)
        write_png(os.path.join(out, "crossfeed_top.png"), CW, CH, crossfeed_top(), True)
    for name, make in (("hero_wave_band", hero_wave_band), ("hero_ripples", hero_ripples),
                       ("hero_terrain", hero_terrain), ("hero_pulse", hero_pulse)):
        if wanted(name):
            w, h, rows = make()
            write_png(os.path.join(out, name + ".png"), w, h, rows, True)


if __name__ == "__main__":
    main()
