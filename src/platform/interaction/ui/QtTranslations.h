// Qt's own texts (the buttons of message boxes, the file dialog, the grid's
// navigator) in the program's language.
#pragma once

#include <string>

class QTranslator;

namespace vyr {

// Loads Qt's translations for the locale's country code ("86": simplified
// Chinese, any other: traditional Chinese, the program's home) from Qt's
// translations folder and installs them in the application, which owns
// them. Null when they are not installed (Qt then speaks English).
QTranslator* InstallQtTranslations(const std::string& countryCode);

}  // namespace vyr
