// Shading of colours for read-only edit boxes and panels. A colour is the
// value red + 256 * green + 65536 * blue.
#pragma once

#include <cstdint>

namespace vyr {

// The colour with every channel moved by the same amount: darker for an
// amount above 0, lighter below 0, no channel leaving 0 to 255.
std::uint32_t ShadeColor(std::uint32_t color, int amount);

// Each channel less the amount; a channel that would go below 0 takes the
// others down less (they are raised by the shortfall), limited to 0 to 255.
std::uint32_t DarkenColor(std::uint32_t color, int amount);

}  // namespace vyr
