/*
 * Converts between millimetres and screen pixels at a resolution asked anew on each call, and
 * turns adjust codes into positions or negative alignment codes.
 */
#include "common/printing/PrintUnits.h"

#include <cmath>
#include <utility>

namespace vyr {
namespace {

constexpr int kDefaultScreenPixelsPerInch = 96;

ScreenResolutionSource& ResolutionSource() {
  static ScreenResolutionSource source;
  return source;
}

}  // namespace

void InstallScreenResolution(ScreenResolutionSource source) { ResolutionSource() = std::move(source); }

int ScreenPixelsPerInch() {
  const int ppi = ResolutionSource() ? ResolutionSource()() : kDefaultScreenPixelsPerInch;
  // A source that reports 0 or less falls back to 96, which keeps PixelsToMM from dividing by
  // zero.
  return ppi > 0 ? ppi : kDefaultScreenPixelsPerInch;
}

// At 96 pixels an inch 10 mm is 37.8 pixels and becomes 38.
int MMToPixels(double mm) { return static_cast<int>(std::lround(mm * ScreenPixelsPerInch() / 25.4)); }

double PixelsToMM(double pixels) { return pixels * 25.4 / ScreenPixelsPerInch(); }

double AdjustCodeToHPos(const std::string& code, double position) {
  if (code.empty()) return position;
  switch (code[0]) {
    case '+': return position + kAdjustStepMM;
    case '-': return position - kAdjustStepMM;
    case '*': return -1;
    case 'C': return -2;
    case 'R': return -3;
    case 'L': return -4;
    case 'l': return -5;
    case 'D': return -6;
    default: return position;
  }
}

}  // namespace vyr
