/*
 * Unpacks colours into three integer channels, computes on them and packs the result again.
 * Shading and blending work on the channels directly, while the contrast functions go through
 * relative luminance, and ReadableTextColor builds on ContrastRatio. No state is kept, so the
 * functions can be called in any order.
 */
#include "common/forms/ColorShades.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vyr {

namespace {

std::array<int, 3> Channels(std::uint32_t color) {
  return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>((color >> 16) & 0xFF)};
}

std::uint32_t FromChannels(const std::array<int, 3>& c) {
  // Without the limit a channel would carry into its neighbour: red 300 would add 1 to green.
  auto limit = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
  return limit(c[0]) + 256 * limit(c[1]) + 65536 * limit(c[2]);
}

// A channel's share of the relative luminance, as sRGB defines it.
double LinearChannel(int channel) {
  const double value = channel / 255.0;
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(std::uint32_t color) {
  const std::array<int, 3> c = Channels(color);
  return 0.2126 * LinearChannel(c[0]) + 0.7152 * LinearChannel(c[1]) + 0.0722 * LinearChannel(c[2]);
}

constexpr double kReadableContrast = 4.5;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

}  // namespace

double ContrastRatio(std::uint32_t first, std::uint32_t second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // The 0.05 keeps the divisor above 0 for black; black on white gives 1.05 / 0.05 = 21. Larger
  // over smaller makes the argument order irrelevant.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::uint32_t ReadableTextColor(std::uint32_t background, std::uint32_t preferred) {
  if (ContrastRatio(background, preferred) >= kReadableContrast) return preferred;
  // The two ratios multiply to 21, so the larger is at least 4.58 and meets the limit on any
  // background. A tie goes to black.
  return ContrastRatio(background, kBlack) >= ContrastRatio(background, kWhite) ? kBlack : kWhite;
}

std::uint32_t BlendColor(std::uint32_t first, std::uint32_t second) {
  const std::array<int, 3> a = Channels(first);
  const std::array<int, 3> b = Channels(second);
  return FromChannels({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
}

std::uint32_t ShadeColor(std::uint32_t color, int amount) {
  std::array<int, 3> c = Channels(color);
  const int smallest = std::min({c[0], c[1], c[2]});
  const int largest = std::max({c[0], c[1], c[2]});
  // One shift for all channels keeps their differences. For channels 10, 100, 200 an amount of 30
  // is cut to 10 (0, 90, 190), and -80 is cut to -55 (65, 155, 255).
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
