// Several data files written into one exchange file: the VYRText blocks one
// after the other, or one VYRXML root holding a DBDData element per file.
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

// A data file as folder + name + ".DBD".
struct ExchangeFileRef {
  std::string Folder, Name;
};

// The lines of the exchange file, how many data files went into them, and
// the export file name the setting's pattern proposed for the first file
// that had one (empty when none did).
struct ExchangeBundle {
  std::vector<std::string> Lines;
  int Written = 0;
  std::string ProposedName;
};

// The saved data files, each read afresh; a file that is missing or cannot
// be read or checked is left out. The XML bundle is closed by
// "</VYRDBDFiles>" and holds the body tables.
ExchangeBundle BuildVYRTextBundle(const std::vector<ExchangeFileRef>& files);
ExchangeBundle BuildVYRXMLBundle(const std::vector<ExchangeFileRef>& files);

// The bytes of a VYRXML file: the Big5 lines joined and converted to UTF-8.
std::string VYRXMLFileBytes(const std::vector<std::string>& lines);

}  // namespace vyr::exchange
