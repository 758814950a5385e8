#!/usr/bin/env python3
"""Draws the program's icon for the desktop's icon theme: the product icon of
the main window (a shield with a keyhole) at the usual hicolor sizes, into
data/icons/hicolor/<n>x<n>/apps/nl.velmora.Sorvek.png.

    python3 scripts/maak_ikonen.py

The drawing is the one of scripts/maak_afbeeldingen.py, rendered on a square
canvas and scaled, so the small and the large icons are the same picture.
"""
import math
import os

import maak_afbeeldingen as ma

MATEN = [16, 22, 24, 32, 48, 64, 128, 256]
NAAM = "nl.velmora.Sorvek.png"
# The product icon is drawn on a 32 x 34 canvas; the square icon is 34 x 34
# with the drawing moved one unit to the right.
ZIJDE = 34.0
VERSCHUIVING = 1.0


class GeschaaldDoek(ma.Doek):
    """A square canvas of n pixels on which the drawing's units are scaled."""

    def __init__(self, n):
        self.f = n / ZIJDE
        super().__init__(n, n)

    def _vul(self, x0, y0, x1, y1, binnen, kleur):
        t = ma.S * self.f
        x0 += VERSCHUIVING
        x1 += VERSCHUIVING
        ix0 = max(0, int(math.floor(x0 * t)))
        iy0 = max(0, int(math.floor(y0 * t)))
        ix1 = min(self.b * ma.S, int(math.ceil(x1 * t)))
        iy1 = min(self.h * ma.S, int(math.ceil(y1 * t)))
        for iy in range(iy0, iy1):
            y = (iy + 0.5) / t
            rij = self.px[iy]
            for ix in range(ix0, ix1):
                x = (ix + 0.5) / t - VERSCHUIVING
                if binnen(x, y):
                    rij[ix] = ma.meng(rij[ix], kleur)


def main():
    hier = os.path.dirname(os.path.abspath(__file__))
    basis = os.path.join(hier, "..", "data", "icons", "hicolor")
    for n in MATEN:
        map_ = os.path.join(basis, "%dx%d" % (n, n), "apps")
        os.makedirs(map_, exist_ok=True)
        with open(os.path.join(map_, NAAM), "wb") as f:
            f.write(ma.product_ikoon(GeschaaldDoek(n)).png())


if __name__ == "__main__":
    main()
