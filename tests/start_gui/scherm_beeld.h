// The pixels of a part of the screen as the X server shows them, read
// through the display server's own library straight from the root window:
// what another program (the real Sorvek) has drawn there, at the moment of
// the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace echtprogramma {

struct SchermBeeld {
    int breedte = 0;
    int hoogte = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row

    bool leeg() const { return rgb.empty(); }
    std::uint32_t punt(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(breedte) +
                   static_cast<std::size_t>(x)];
    }
};

// The rectangle of the screen (clipped to it); empty when the display cannot
// be read.
SchermBeeld schermBeeld(int x, int y, int breedte, int hoogte);

}  // namespace echtprogramma
