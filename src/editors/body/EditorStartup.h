// What the line-item editor reads once when it is created: the clipboard
// kind of the text on the clipboard, the business prefixes of the tariff
// codes, the duty-free rows and whether the HS 2002 map can be offered.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// The kind of a clipboard text: 0 no text, 3 a text with a TAB, 1 a line
// longer than 200 characters; otherwise from the kind of the editor's last
// copy: 1 stays 1, more than one line gives 3, 2 stays 2, else 4.
int ClipboardKindOf(const std::string& text, bool hasText, int lastKind);

// A duty-free row of table TaxFree.
struct TaxFreeRow {
  std::string CCCode, Mode;
  TDateTime StartDate = 0, EndDate = 0;
};

struct EditorReferenceLists {
  // The first two characters of every CCCode of table Business, once each
  // (imports only); BusinessError when a row could not be read.
  std::vector<std::string> BusinessPrefixes;
  bool BusinessError = false;
  // The rows of table TaxFree (not for exports).
  std::vector<TaxFreeRow> TaxFreeRows;
  // Tables HS02To07 and HS02Map7 are both there.
  bool HsMapTables = false;
};

// The first two characters of every CCCode of table Business in folder
// ("" the main database), once each; error is set when a row or the table
// could not be read.
std::vector<std::string> ReadBusinessPrefixes(const std::string& folder, bool& error);

// Reads the lists from the main database in databaseFolder; a table that
// is missing leaves its list empty.
EditorReferenceLists ReadEditorReferenceLists(const std::string& databaseFolder, const std::string& ieType);

}  // namespace vyr
