#!/usr/bin/env python3
"""Draws the main window's own small pictures and writes them as PNG bytes
into a C++ source (toepassing/vensters/sorvekAfbeeldingenData.cpp).

Only the pictures that the GTK icon theme has no fitting icon for are drawn
here; the others come from wxArtProvider at run time. The drawing is plain
geometry (discs, rings, polygons, thick lines, a 3x5 pixel font) rendered with
4x4 supersampling, so the script needs nothing but the Python standard
library.

    python3 scripts/maak_afbeeldingen.py            # rewrite the C++ source
    python3 scripts/maak_afbeeldingen.py --png DIR  # also write the PNG files
"""
import math
import os
import struct
import sys
import zlib

S = 4  # supersampling factor per axis


class Doek:
    """An RGBA canvas drawn at S times the final resolution."""

    def __init__(self, b, h):
        self.b, self.h = b, h
        self.px = [[(0, 0, 0, 0)] * (b * S) for _ in range(h * S)]

    def _vul(self, x0, y0, x1, y1, binnen, kleur):
        ix0 = max(0, int(math.floor(x0 * S)))
        iy0 = max(0, int(math.floor(y0 * S)))
        ix1 = min(self.b * S, int(math.ceil(x1 * S)))
        iy1 = min(self.h * S, int(math.ceil(y1 * S)))
        for iy in range(iy0, iy1):
            y = (iy + 0.5) / S
            rij = self.px[iy]
            for ix in range(ix0, ix1):
                x = (ix + 0.5) / S
                if binnen(x, y):
                    rij[ix] = meng(rij[ix], kleur)

    def rechthoek(self, x0, y0, x1, y1, kleur, r=0.0):
        def binnen(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            if r <= 0:
                return True
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self._vul(x0, y0, x1, y1, binnen, kleur)

    def ellips(self, cx, cy, rx, ry, kleur):
        self._vul(cx - rx, cy - ry, cx + rx, cy + ry,
                  lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, kleur)

    def schijf(self, cx, cy, r, kleur):
        self.ellips(cx, cy, r, r, kleur)

    def ring(self, cx, cy, r_buiten, r_binnen, kleur, van=None, tot=None):
        """A ring, optionally only between two angles (degrees, 0 = right,
        counter-clockwise as seen on screen)."""
        def binnen(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if not (r_binnen * r_binnen <= d <= r_buiten * r_buiten):
                return False
            if van is None:
                return True
            hoek = math.degrees(math.atan2(cy - y, x - cx)) % 360
            return (hoek - van) % 360 <= (tot - van) % 360
        self._vul(cx - r_buiten, cy - r_buiten, cx + r_buiten, cy + r_buiten, binnen, kleur)

    def veelhoek(self, punten, kleur):
        xs = [p[0] for p in punten]
        ys = [p[1] for p in punten]

        def binnen(x, y):
            c = False
            n = len(punten)
            for i in range(n):
                xa, ya = punten[i]
                xb, yb = punten[(i + 1) % n]
                if (ya > y) != (yb > y):
                    xs_ = xa + (y - ya) * (xb - xa) / (yb - ya)
                    if x < xs_:
                        c = not c
            return c
        self._vul(min(xs), min(ys), max(xs), max(ys), binnen, kleur)

    def lijn(self, x0, y0, x1, y1, dikte, kleur):
        half = dikte / 2.0
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9

        def binnen(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= half * half
        self._vul(min(x0, x1) - half, min(y0, y1) - half,
                  max(x0, x1) + half, max(y0, y1) + half, binnen, kleur)

    def tekst(self, x, y, woord, schaal, kleur, afstand=1):
        for letter in woord:
            patroon = LETTERS[letter]
            for ry, regel in enumerate(patroon):
                for rx, teken in enumerate(regel):
                    if teken == "#":
                        self.rechthoek(x + rx * schaal, y + ry * schaal,
                                       x + (rx + 1) * schaal, y + (ry + 1) * schaal, kleur)
            x += (len(patroon[0]) + afstand) * schaal

    def png(self):
        rauw = bytearray()
        for y in range(self.h):
            rauw.append(0)
            for x in range(self.b):
                r = g = bl = a = 0.0
                for sy in range(S):
                    rij = self.px[y * S + sy]
                    for sx in range(S):
                        pr, pg, pb, pa = rij[x * S + sx]
                        fa = pa / 255.0
                        r += pr * fa
                        g += pg * fa
                        bl += pb * fa
                        a += fa
                if a > 0:
                    kleur = (round(r / a), round(g / a), round(bl / a), round(255 * a / (S * S)))
                else:
                    kleur = (0, 0, 0, 0)
                rauw.extend(kleur)

        def blok(soort, data):
            return (struct.pack(">I", len(data)) + soort + data
                    + struct.pack(">I", zlib.crc32(soort + data) & 0xFFFFFFFF))
        kop = struct.pack(">IIBBBBB", self.b, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + blok(b"IHDR", kop)
                + blok(b"IDAT", zlib.compress(bytes(rauw), 9)) + blok(b"IEND", b""))


def meng(onder, boven):
    """Source-over compositing of one opaque or translucent colour; a None
    colour clears the subpixel."""
    if boven is None:
        return (0, 0, 0, 0)
    if len(boven) == 3:
        return (boven[0], boven[1], boven[2], 255)
    a = boven[3] / 255.0
    ao = onder[3] / 255.0
    uit = a + ao * (1 - a)
    if uit <= 0:
        return (0, 0, 0, 0)
    kan = [round((boven[i] * a + onder[i] * ao * (1 - a)) / uit) for i in range(3)]
    return (kan[0], kan[1], kan[2], round(uit * 255))


LETTERS = {
    "C": ["###", "#..", "#..", "#..", "###"],
    "S": ["###", "#..", "###", "..#", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "e": ["...", "###", "###", "#..", "###"],
    "l": ["#", "#", "#", "#", "#"],
    "m": [".....", "####.", "#.#.#", "#.#.#", "#.#.#"],
    "o": ["...", "###", "#.#", "#.#", "###"],
    "r": ["..", "##", "#.", "#.", "#."],
    "a": ["...", "###", "..#", "###", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
}

ZWART = (30, 30, 30)
WIT = (255, 255, 255)
BLAUW = (40, 100, 200)
DONKERBLAUW = (20, 50, 120)
ROOD = (210, 40, 40)
GROEN = (30, 150, 60)
GOUD = (235, 180, 30)
ORANJE = (240, 140, 30)
GRIJS = (120, 120, 120)


def oog(n):
    d = Doek(n, n)
    m = n / 2.0
    boven = [(m + (m - 1) * math.cos(t), m - n * 0.32 * math.sin(t))
             for t in [math.pi * i / 16 for i in range(17)]]
    onder = [(m + (m - 1) * math.cos(t), m + n * 0.32 * math.sin(t))
             for t in [math.pi * i / 16 for i in range(16, -1, -1)]]
    d.veelhoek(boven + onder[1:-1], ZWART)
    binnen = [(m + (m - 2.5) * math.cos(t), m - n * 0.25 * math.sin(t))
              for t in [math.pi * i / 16 for i in range(17)]]
    binnen += [(m + (m - 2.5) * math.cos(t), m + n * 0.25 * math.sin(t))
               for t in [math.pi * i / 16 for i in range(15, 0, -1)]]
    d.veelhoek(binnen, WIT)
    d.schijf(m, m, n * 0.22, BLAUW)
    d.schijf(m, m, n * 0.1, ZWART)
    d.schijf(m - n * 0.06, m - n * 0.06, n * 0.04, WIT)
    return d


def kompas(n):
    d = Doek(n, n)
    m = n / 2.0
    d.schijf(m, m, m - 0.5, DONKERBLAUW)
    d.schijf(m, m, m - 2.0, (90, 170, 240))
    for i in range(12):
        t = math.radians(i * 30)
        d.lijn(m + (m - 3.5) * math.cos(t), m + (m - 3.5) * math.sin(t),
               m + (m - 2.2) * math.cos(t), m + (m - 2.2) * math.sin(t), 0.8, WIT)
    r = m - 4
    b = n * 0.09
    d.veelhoek([(m + r * 0.7, m - r * 0.7), (m + b, m + b), (m - b, m - b)], ROOD)
    d.veelhoek([(m - r * 0.7, m + r * 0.7), (m + b, m + b), (m - b, m - b)], WIT)
    d.schijf(m, m, n * 0.04, ZWART)
    return d


def document(d, x0, y0, x1, y1):
    v = (x1 - x0) * 0.3
    d.veelhoek([(x0, y0), (x1 - v, y0), (x1, y0 + v), (x1, y1), (x0, y1)], GRIJS)
    d.veelhoek([(x0 + 1, y0 + 1), (x1 - v - 0.4, y0 + 1), (x1 - 1, y0 + v + 0.4),
                (x1 - 1, y1 - 1), (x0 + 1, y1 - 1)], WIT)
    d.veelhoek([(x1 - v, y0), (x1 - v, y0 + v), (x1, y0 + v)], (200, 200, 200))


def man_met_boek():
    d = Doek(32, 32)
    d.schijf(16, 7, 5, (230, 170, 120))
    d.ring(16, 7, 5, 4, (160, 100, 60))
    # open book held in front of the body
    d.veelhoek([(2, 15), (16, 18), (30, 15), (30, 29), (16, 31), (2, 29)], DONKERBLAUW)
    d.veelhoek([(3.5, 16.5), (15.4, 19), (15.4, 29.5), (3.5, 27.5)], WIT)
    d.veelhoek([(16.6, 19), (28.5, 16.5), (28.5, 27.5), (16.6, 29.5)], WIT)
    for i in range(3):
        y = 21 + i * 2.5
        d.lijn(5.5, y, 13.5, y + 1.3, 0.8, GRIJS)
        d.lijn(18.5, y + 1.3, 26.5, y, 0.8, GRIJS)
    return d


def hand_met_pen():
    d = Doek(32, 32)
    d.lijn(4, 28, 20, 28, 1.2, GRIJS)
    # the pen, tip at the lower left
    d.veelhoek([(6, 26), (9, 19), (24, 4), (28, 8), (13, 23)], GOUD)
    d.veelhoek([(24, 4), (26, 2), (30, 6), (28, 8)], ROOD)
    d.veelhoek([(6, 26), (9, 19), (13, 23)], (240, 210, 170))
    d.veelhoek([(6, 26), (7.3, 23), (9, 24.7)], ZWART)
    d.lijn(9, 19, 24, 4, 0.8, (180, 130, 20))
    return d


def opmerkingen():
    d = Doek(32, 32)
    d.rechthoek(2, 4, 30, 22, DONKERBLAUW, r=4)
    d.veelhoek([(7, 20), (7, 29), (15, 20)], DONKERBLAUW)
    d.rechthoek(3.5, 5.5, 28.5, 20.5, WIT, r=3)
    d.veelhoek([(8.5, 20), (8.5, 26), (13.5, 20)], WIT)
    for i, lengte in enumerate([18, 14, 10]):
        y = 9 + i * 4
        d.lijn(7, y, 7 + lengte, y, 1.6, GRIJS)
    return d


def product_ikoon(d=None):
    """The shield with a keyhole; drawn on d (32 x 34 units) when given."""
    d = d or Doek(32, 34)
    schild = [(16, 1), (29, 5), (28.5, 18), (24, 26), (16, 33), (8, 26), (3.5, 18), (3, 5)]
    d.veelhoek(schild, DONKERBLAUW)
    binnen = [(16, 3.5), (26.5, 6.8), (26, 17.5), (22.2, 24.6), (16, 30.2),
              (9.8, 24.6), (6, 17.5), (5.5, 6.8)]
    d.veelhoek(binnen, BLAUW)
    d.schijf(16, 14, 4.5, GOUD)
    d.veelhoek([(13.8, 16), (18.2, 16), (19.5, 25), (12.5, 25)], GOUD)
    d.schijf(16, 14, 1.8, DONKERBLAUW)
    d.lijn(16, 15, 16, 21.5, 1.6, DONKERBLAUW)
    return d


def logo():
    d = Doek(74, 23)
    d.rechthoek(0.5, 0.5, 73.5, 22.5, (250, 245, 225), r=4)
    d.ring(6.5, 11.5, 5, 3.2, GOUD)
    d.schijf(6.5, 11.5, 1.6, DONKERBLAUW)
    d.tekst(15, 3, "Velmora", 2, DONKERBLAUW, afstand=1)
    d.lijn(15, 18.5, 70, 18.5, 1.2, GOUD)
    return d


def zoek_updates():
    d = Doek(24, 24)
    d.ring(12, 12, 10, 7, GROEN, van=120, tot=60)
    d.veelhoek([(17, 1.5), (23, 8.5), (14.5, 9.5)], GROEN)
    d.lijn(12, 7, 12, 15, 2.2, DONKERBLAUW)
    d.veelhoek([(8.5, 13), (15.5, 13), (12, 17.5)], DONKERBLAUW)
    return d


def csv(uit):
    d = Doek(25, 25)
    document(d, 5, 1, 21, 24)
    d.tekst(6.8, 11, "CSV", 1.2, GROEN, afstand=0.6)
    if uit:
        d.lijn(10, 6, 22, 6, 2, ORANJE)
        d.veelhoek([(20, 2.5), (24.8, 6), (20, 9.5)], ORANJE)
    else:
        d.lijn(3, 6, 14, 6, 2, BLAUW)
        d.veelhoek([(12, 2.5), (16.8, 6), (12, 9.5)], BLAUW)
    return d


def slot_document():
    d = Doek(25, 25)
    document(d, 2, 1, 17, 22)
    for i in range(4):
        d.lijn(5, 7 + i * 3, 14, 7 + i * 3, 1, GRIJS)
    d.ring(18.5, 14, 4, 2.5, GRIJS, van=0, tot=180)
    d.lijn(14.5, 14, 14.5, 16, 1.5, GRIJS)
    d.lijn(22.5, 14, 22.5, 16, 1.5, GRIJS)
    d.rechthoek(13, 16, 24, 24, GOUD, r=1.2)
    d.schijf(18.5, 19.5, 1.3, ZWART)
    return d


def praatwolk():
    d = Doek(25, 25)
    d.ellips(12.5, 10.5, 11.5, 8.5, ORANJE)
    d.veelhoek([(5, 15), (3, 23.5), (12, 17)], ORANJE)
    d.ellips(12.5, 10.5, 10, 7, (255, 235, 200))
    for i, lengte in enumerate([12, 9]):
        y = 8.5 + i * 4
        d.lijn(7, y, 7 + lengte, y, 1.5, ORANJE)
    return d


def parasol():
    d = Doek(24, 24)
    segmenten = 6
    for i in range(segmenten):
        van = 180 * i / segmenten
        tot = 180 * (i + 1) / segmenten
        d.ring(12, 12, 11, 0, ROOD if i % 2 == 0 else WIT, van=van, tot=tot)
    d.ring(12, 12, 11, 10.2, ROOD, van=0, tot=180)
    d.lijn(12, 12, 12, 22, 1.6, (110, 70, 30))
    d.ring(10, 22, 2, 0.8, (110, 70, 30), van=180, tot=360)
    d.lijn(1, 23.2, 23, 23.2, 1.2, GOUD)
    return d


def bezem():
    d = Doek(25, 25)
    d.lijn(22, 2, 11, 14, 2.2, (140, 90, 40))
    d.veelhoek([(8.5, 12), (14, 17), (9, 24), (1, 16.5)], GOUD)
    for i in range(4):
        t = i / 3.0
        d.lijn(4 + 4 * t, 14.5 + 3 * t, 1.8 + 6.5 * t, 17 + 6 * t, 0.7, (180, 130, 20))
    d.lijn(8.5, 12, 14, 17, 1.8, ROOD)
    return d


def sleutel():
    d = Doek(25, 25)
    d.ring(7, 12.5, 6, 2.5, GOUD)
    d.lijn(12.5, 12.5, 24, 12.5, 3, GOUD)
    d.rechthoek(18, 12.5, 20.5, 18, GOUD)
    d.rechthoek(21.5, 12.5, 24, 16.5, GOUD)
    d.ring(7, 12.5, 6, 5.3, (180, 130, 20))
    return d


def taal():
    d = Doek(24, 24)
    d.schijf(10, 10, 9, BLAUW)
    d.ring(10, 10, 9, 8, DONKERBLAUW)
    d.ellips(10, 10, 3.5, 8.5, (90, 170, 240))
    d.ellips(10, 10, 2.5, 8, BLAUW)
    d.lijn(1.5, 10, 18.5, 10, 1, (90, 170, 240))
    d.lijn(3, 5.5, 17, 5.5, 0.8, (90, 170, 240))
    d.lijn(3, 14.5, 17, 14.5, 0.8, (90, 170, 240))
    d.rechthoek(13, 12, 24, 24, WIT, r=2)
    d.rechthoek(13.8, 12.8, 23.2, 23.2, ORANJE, r=1.5)
    d.tekst(15.5, 14, "A", 1.6, WIT)
    return d


# resource name (as the window looks it up) -> drawing
AFBEELDINGEN = [
    ("../../../../grafisch/ikonen/32x32/icons8-man_reading_a_book.png", man_met_boek),
    ("../../../../grafisch/ikonen/32x32/icons8-hand_with_pen.png", hand_met_pen),
    ("../../../../grafisch/ikonen/32x32/icons8-eye.png", lambda: oog(32)),
    ("../../../../grafisch/ikonen/32x32/icons8-comments.png", opmerkingen),
    ("../../../../grafisch/ikonen/32x32/icons8-safari32.png", lambda: kompas(32)),
    ("../ikoon/Sorvek_zeerklein.png", product_ikoon),
    ("../../../../grafisch/afbeeldingen/Velmora_zeerklein.jpg", logo),
    ("../../../../grafisch/ikonen/24x24/icons8-contact_info24.png", zoek_updates),
    ("../../../../grafisch/ikonen/24x24/icons8-export_csv24.png", lambda: csv(True)),
    ("../../../../grafisch/ikonen/24x24/icons8-import_csv24.png", lambda: csv(False)),
    ("../../../../grafisch/ikonen/24x24/icons8-lease24.png", slot_document),
    ("../../../../grafisch/ikonen/24x24/icons8-chat_bubble24.png", praatwolk),
    ("../../../../grafisch/ikonen/24x24/icons8-beach_umbrella24.png", parasol),
    ("../../../../grafisch/ikonen/24x24/icons8-housekeeper24.png", bezem),
    ("../../../../grafisch/ikonen/24x24/icons8-credit_control.png", lambda: oog(24)),
    ("../../../../grafisch/ikonen/24x24/icons8-safari_24.png", lambda: kompas(24)),
    ("../../../../grafisch/ikonen/24x24/icons8-key_security24.png", sleutel),
    ("../../../../grafisch/ikonen/24x24/icons8-language24.png", taal),
]


def main():
    hier = os.path.dirname(os.path.abspath(__file__))
    uitvoer = os.path.join(hier, "..", "toepassing", "vensters", "sorvekAfbeeldingenData.cpp")
    png_map = None
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        png_map = sys.argv[2]
        os.makedirs(png_map, exist_ok=True)

    regels = [
        "// Generated by scripts/maak_afbeeldingen.py: the main window's own small",
        "// pictures as complete PNG files. Do not edit; change the script and run it.",
        '#include "toepassing/vensters/sorvekAfbeeldingen.h"',
        "",
        "namespace sorvekafbeeldingen {",
        "namespace {",
    ]
    tabel = []
    for i, (naam, teken) in enumerate(AFBEELDINGEN):
        data = teken().png()
        if png_map:
            with open(os.path.join(png_map, os.path.basename(naam).rsplit(".", 1)[0] + ".png"), "wb") as f:
                f.write(data)
        regels.append("const unsigned char afbeelding%d[] = {" % i)
        for j in range(0, len(data), 16):
            regels.append("    " + ", ".join("0x%02x" % b for b in data[j:j + 16]) + ",")
        regels.append("};")
        tabel.append('    {"%s", afbeelding%d, sizeof(afbeelding%d)},' % (naam, i, i))
    regels.append("}  // namespace")
    regels.append("")
    regels.append("const EigenAfbeelding eigenAfbeeldingen[] = {")
    regels.extend(tabel)
    regels.append("};")
    regels.append("const size_t aantalEigenAfbeeldingen = sizeof(eigenAfbeeldingen) / sizeof(eigenAfbeeldingen[0]);")
    regels.append("")
    regels.append("}  // namespace sorvekafbeeldingen")
    with open(uitvoer, "w") as f:
        f.write("\n".join(regels) + "\n")


if __name__ == "__main__":
    main()
