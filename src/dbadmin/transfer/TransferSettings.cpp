/*
 * Turns a transfer setup into settings text of name=value lines and back. The way back is narrower
 * than the way out: the lists of source and target keys and fields are written but skipped on
 * reading, so a round trip returns only the names, the switches and the two pair lists.
 */
#include "dbadmin/transfer/TransferSettings.h"

#include "common/files/LineFiles.h"

namespace vyr {

namespace {

bool Starts(const std::string& line, const std::string& head) {
  return line.compare(0, head.size(), head) == 0;
}

}  // namespace

// Looks at the field side only; the key lists and the AddByKey switch play no part in the answer.
bool TransferSetupComplete(const TransferSetup& setup) {
  return !setup.SourceFields.empty() && !setup.ObjectFields.empty() && !setup.FieldMap.empty();
}

std::string TransferSettingsText(const TransferSetup& s) {
  std::string text;
  auto line = [&text](const std::string& item) { text += item + "\r\n"; };
  line("[ToDBaseSetting]");
  line("AliasName=" + s.AliasName);
  line("SourceDBase=" + s.SourceDBase);
  line("ObjectDBase=" + s.ObjectDBase);
  // The "No" lines are written in the letter case the old files have.
  line(s.SourceIsCSV ? "SourceIsCSV=Yes" : "SourceisCSV=No");
  line(s.AddByKey ? "AddByKey=Yes" : "AddByKey=No");
  line(s.EmptyDBase ? "EmptyDBase=Yes" : "EmptyDBase=No");
  line(s.AddNewKey ? "AddNewKey=Yes" : "AddnewKey=No");
  // A list becomes one line per item under a repeated name, in list order; an empty list writes no
  // line.
  for (const auto& [name, items] :
       {std::pair{"SourceKey", &s.SourceKeys}, std::pair{"ObjectKey", &s.ObjectKeys},
        std::pair{"KeyMap", &s.KeyMap}, std::pair{"SourceField", &s.SourceFields},
        std::pair{"ObjectField", &s.ObjectFields}, std::pair{"FieldMap", &s.FieldMap}})
    for (const std::string& item : *items) line(std::string(name) + "=" + item);
  return text;
}

// Lines that match no branch are skipped, so a missing switch stays false. A repeated AliasName
// line keeps the last value, while pair lines add up. The offsets are the name's length with its
// equals sign: "KeyMap=A" gives "A", and a bare "KeyMap=" gives an empty entry.
TransferSetup ReadTransferSettings(const std::string& text) {
  TransferSetup s;
  for (const std::string& line : SplitFileLines(text)) {
    if (line == "SourceIsCSV=Yes")
      s.SourceIsCSV = true;
    else if (line == "AddByKey=Yes")
      s.AddByKey = true;
    else if (line == "EmptyDBase=Yes")
      s.EmptyDBase = true;
    else if (line == "AddNewKey=Yes")
      s.AddNewKey = true;
    else if (Starts(line, "AliasName="))
      s.AliasName = line.substr(10);
    else if (Starts(line, "SourceDBase="))
      s.SourceDBase = line.substr(12);
    else if (Starts(line, "ObjectDBase="))
      s.ObjectDBase = line.substr(12);
    else if (Starts(line, "KeyMap"))
      s.KeyMap.push_back(line.size() > 7 ? line.substr(7) : std::string());
    else if (Starts(line, "FieldMap"))
      s.FieldMap.push_back(line.size() > 9 ? line.substr(9) : std::string());
  }
  return s;
}

}  // namespace vyr
