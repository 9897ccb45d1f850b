// Print positions: millimetres and screen pixels, and the adjust codes that
// move a print item or turn it into an alignment code for the page composer.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// The screen's pixels per inch, asked at each call; the front end installs the
// screen's own value (nullptr goes back to the default of 96).
using ScreenResolutionSource = std::function<int()>;
void InstallScreenResolution(ScreenResolutionSource source);
int ScreenPixelsPerInch();

// Screen pixels of a length in millimetres, rounded.
int MMToPixels(double mm);
double PixelsToMM(double pixels);

// One character at 12 characters an inch.
inline constexpr double kAdjustStepMM = 25.4 / 12;

// The position moved by the first character of the adjust code ("+" one step
// down or right, "-" back), or the composer's alignment code for "*" (-1),
// "C" (-2), "R" (-3), "L" (-4), "l" (-5) and "D" (-6); any other code keeps
// the position.
double AdjustCodeToHPos(const std::string& code, double position);

}  // namespace vyr
