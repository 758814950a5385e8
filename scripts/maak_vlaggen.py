#!/usr/bin/env python3
"""Draws the 24 x 24 flag pictures of the language choice and writes them as
embedded PNG data to toepassing/vlaggen.cpp. Run from the repository root."""
import math
import struct
import zlib

W = H = 24
WHITE, RED, BLUE = (255, 255, 255), (206, 17, 38), (0, 56, 168)


def canvas(colour=WHITE):
    return [[colour for _ in range(W)] for _ in range(H)]


def horizontal(*colours):
    img = canvas()
    for y in range(H):
        img[y] = [colours[min(len(colours) - 1, y * len(colours) // H)]] * W
    return img


def vertical(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    img = canvas()
    for x in range(W):
        pos, acc = x * total / W, 0
        for c, w in zip(colours, weights):
            acc += w
            if pos < acc:
                break
        for y in range(H):
            img[y][x] = c
    return img


def disc(img, cx, cy, r, colour):
    for y in range(H):
        for x in range(W):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = colour


def star(img, cx, cy, r, colour, points=5, inner=0.4, rot=-math.pi / 2):
    poly = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = rot + i * math.pi / points
        poly.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    fill_poly(img, poly, colour)


def fill_poly(img, poly, colour):
    for y in range(H):
        for x in range(W):
            px, py, inside = x + 0.5, y + 0.5, False
            j = len(poly) - 1
            for i in range(len(poly)):
                xi, yi = poly[i]
                xj, yj = poly[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                img[y][x] = colour


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            img[y][x] = colour


def line(img, x0, y0, x1, y1, width, colour):
    for y in range(H):
        for x in range(W):
            px, py = x + 0.5, y + 0.5
            dx, dy = x1 - x0, y1 - y0
            t = max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
            if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                img[y][x] = colour


def netherlands():
    return horizontal(RED, WHITE, BLUE)


def germany():
    return horizontal((0, 0, 0), (221, 0, 0), (255, 206, 0))


def england():
    img = canvas((1, 33, 105))
    line(img, 0, 0, W, H, 5, WHITE)
    line(img, W, 0, 0, H, 5, WHITE)
    line(img, 0, 0, W, H, 2, RED)
    line(img, W, 0, 0, H, 2, RED)
    rect(img, 9, 0, 15, H, WHITE)
    rect(img, 0, 8, W, 16, WHITE)
    rect(img, 10, 0, 14, H, RED)
    rect(img, 0, 10, W, 14, RED)
    return img


def france():
    return vertical((0, 35, 149), WHITE, (237, 41, 57))


def spain():
    img = horizontal((170, 21, 27), (241, 191, 0), (241, 191, 0), (170, 21, 27))
    return img


def portugal():
    img = vertical((0, 102, 0), (255, 0, 0), weights=[2, 3])
    disc(img, 9.6, 12, 4, (255, 204, 0))
    disc(img, 9.6, 12, 2.5, (255, 0, 0))
    return img


def israel():
    img = canvas()
    rect(img, 0, 3, W, 6, (0, 56, 184))
    rect(img, 0, 18, W, 21, (0, 56, 184))
    for rot in (-math.pi / 2, math.pi / 2):
        tri = [(12 + 5 * math.cos(rot + k * 2 * math.pi / 3), 12 + 5 * math.sin(rot + k * 2 * math.pi / 3))
               for k in range(3)]
        for i in range(3):
            line(img, *tri[i], *tri[(i + 1) % 3], 1.2, (0, 56, 184))
    return img


def italy():
    return vertical((0, 146, 70), WHITE, (206, 43, 55))


def sweden():
    img = canvas((0, 106, 167))
    rect(img, 7, 0, 11, H, (254, 204, 0))
    rect(img, 0, 10, W, 14, (254, 204, 0))
    return img


def japan():
    img = canvas()
    disc(img, 12, 12, 6, (188, 0, 45))
    return img


def china():
    img = canvas((238, 28, 37))
    star(img, 5, 5, 3.5, (255, 255, 0))
    for cx, cy in ((10, 2), (12, 4.5), (12, 7.5), (10, 10)):
        star(img, cx, cy, 1.2, (255, 255, 0))
    return img


def taiwan():
    img = canvas((254, 0, 0))
    rect(img, 0, 0, 12, 12, (0, 0, 149))
    star(img, 6, 6, 4.5, WHITE, points=12, inner=0.6)
    disc(img, 6, 6, 2.2, (0, 0, 149))
    disc(img, 6, 6, 1.8, WHITE)
    return img


def korea():
    img = canvas()
    disc(img, 12, 12, 5.5, (205, 46, 58))
    for y in range(H):
        for x in range(W):
            if (x + 0.5 - 12) ** 2 + (y + 0.5 - 12) ** 2 <= 5.5 ** 2 and y + 0.5 > 12 + 0.3 * (x - 12):
                img[y][x] = (0, 71, 160)
    for x0, y0 in ((2, 3), (19, 3), (2, 17), (19, 17)):
        rect(img, x0, y0, x0 + 3, y0 + 4, (0, 0, 0))
    return img


def russia():
    return horizontal(WHITE, (0, 57, 166), (213, 43, 30))


FLAGS = [("Dutch", netherlands), ("German", germany), ("English", england), ("French", france),
         ("Spanish", spain), ("Portuguese", portugal), ("Hebrew", israel), ("Italian", italy),
         ("Swedish", sweden), ("Japanese", japan), ("Chinese (China mainland)", china),
         ("Chinese (Taiwan)", taiwan), ("Korean", korea), ("Russian", russia)]


def png(img):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = ["// Generated by scripts/maak_vlaggen.py: the 24 x 24 flag pictures of the",
           "// language choice, as PNG data, in image-list order.",
           '#include "toepassing/vlaggen.h"', "", "namespace {"]
    for i, (name, draw) in enumerate(FLAGS):
        data = png(draw())
        out.append(f"// {name}")
        out.append(f"const unsigned char vlag{i}[] = {{")
        for k in range(0, len(data), 16):
            out.append("    " + ", ".join(f"0x{b:02x}" for b in data[k:k + 16]) + ",")
        out.append("};")
    out.append("}  // namespace")
    out.append("")
    out.append("const VlagAfbeelding vlagAfbeeldingen[aantalVlaggen] = {")
    for i in range(len(FLAGS)):
        out.append(f"    {{vlag{i}, sizeof vlag{i}}},")
    out.append("};")
    with open("toepassing/vlaggen.cpp", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
