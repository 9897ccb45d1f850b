/*
 * Shades colours by splitting them into three channels, shifting these as signed numbers and
 * packing them again. The signed step lets a channel pass below 0 or above 255 in between;
 * FromChannels clamps it on the way back.
 */
#include "common/ColorShades.h"

#include <algorithm>
#include <array>

namespace vyr {

namespace {

std::array<int, 3> Channels(std::uint32_t color) {
  // Red sits in the lowest byte; bits above the third byte are dropped.
  return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>((color >> 16) & 0xFF)};
}

std::uint32_t FromChannels(const std::array<int, 3>& c) {
  auto limit = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
  return limit(c[0]) + 256 * limit(c[1]) + 65536 * limit(c[2]);
}

}  // namespace

std::uint32_t ShadeColor(std::uint32_t color, int amount) {
  std::array<int, 3> c = Channels(color);
  const int smallest = std::min({c[0], c[1], c[2]});
  const int largest = std::max({c[0], c[1], c[2]});
  // The shift stops where the first channel reaches its limit, which keeps the differences between
  // channels. For 200, 100, 50 an amount of 80 is cut to 50 and gives 150, 50, 0; an amount of -80
  // is cut to -55 and gives 255, 155, 105.
  const int shift = amount > 0 ? std::min(smallest, amount) : std::max(amount, largest - 255);
  for (int& channel : c) channel -= shift;
  return FromChannels(c);
}

std::uint32_t DarkenColor(std::uint32_t color, int amount) {
  std::array<int, 3> c = Channels(color);
  for (int& channel : c) channel -= amount;
  const int smallest = std::min({c[0], c[1], c[2]});
  if (smallest < 0)
    for (int& channel : c) channel += channel < 0 ? -smallest : smallest;
  return FromChannels(c);
}

}  // namespace vyr
