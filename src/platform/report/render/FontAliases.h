// The fonts the program's reports and forms name (細明體, 標楷體, Courier New,
// Times New Roman ...) mapped to the fonts installed here (AR PL UMing/UKai,
// Noto CJK, DejaVu), and QFonts made from the program's font settings.
#pragma once

#include <QFont>
#include <QStringList>

#include <string>
#include <string_view>

#include "platform/report/TextMeasurer.h"

class QPaintDevice;

namespace vyr {

// The installed families to set a font name in, best first; Chinese text
// always finds a CJK family at the end of the list.
QStringList FontFamiliesFor(const std::string& big5Name);

// True when the font itself or one of the families it is mapped to is
// installed (the Chinese fallbacks do not count).
bool FontAvailable(const std::string& big5Name);

// A QFont of the setting for a paint device, at scale device pixels to the
// dot (96 an inch); the size keeps its fraction on any resolution.
QFont ReportQFont(const FontSpec& font, double scale, double deviceDpi);

// The platform's colour number (0x00BBGGRR) as a QColor; system colours
// (negative numbers) print black.
QColor ReportQColor(int color);

// A Big5 text as Qt draws and measures it. Text of plain ASCII, most of what
// reports and forms print, is taken byte for byte without converting.
QString ReportQText(std::string_view big5);

}  // namespace vyr
