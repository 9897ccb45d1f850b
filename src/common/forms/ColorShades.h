// Shading of colours for read-only edit boxes and panels, and the contrast
// of text on a background. A colour is the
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

// The contrast ratio of two colours by their relative luminance, from 1
// (the same) to 21 (black on white).
double ContrastRatio(std::uint32_t first, std::uint32_t second);

// The text colour to use on a background: the preferred one when it stands
// out enough for normal text (a ratio of 4.5), otherwise black or white,
// whichever stands out more.
std::uint32_t ReadableTextColor(std::uint32_t background, std::uint32_t preferred);

// The colour halfway between two colours, channel by channel.
std::uint32_t BlendColor(std::uint32_t first, std::uint32_t second);

}  // namespace vyr
