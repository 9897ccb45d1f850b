// The pictures of the about box and the splash form: the program's icon, and
// a logo file loaded into a label.
#pragma once

#include <QColor>
#include <QPixmap>

#include <string>

class QLabel;

namespace vyr {

// The program's 32 x 32 icon.
QPixmap ProgramIconPixmap();

// A platform colour number (0x00BBGGRR) as a QColor.
QColor PlatformColour(int colour);

// Loads the picture file (Big5 path) into the label; a file that cannot be
// loaded leaves the label empty. True when a picture was loaded.
bool LoadPictureInto(QLabel* label, const std::string& file);

}  // namespace vyr
