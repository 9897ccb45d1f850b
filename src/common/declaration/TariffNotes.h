// Tariff control notes: the import and export regulations of a tariff code
// written as readable notes, the currency and FOB check before printing, the
// question whether to save, and the check digit of an 11-digit tariff code.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// A control code of the authorities (table PRODUCT), in table order.
struct TCCCRule {
  std::string IEType;  // "I" or "E"
  std::string Code;
  int Length = 0;
  std::string Summary;
};

// A mode letter of tariff codes (table CR), in table order.
struct TCRRule {
  std::string Code;
  int Length = 0;
  std::string Description;
};

// The program-wide rule lists and the state of the notes.
struct TariffNoteState {
  std::vector<TCCCRule> ControlRules;
  std::vector<TCRRule> ModeRules;
  std::string LastCode;           // the tariff code noted last
  bool DonthintRecovery = false;  // setting: no recycling notes
  bool OnSaveQuery = true;        // setting: ask before saving changes
};
TariffNoteState& TariffNotes();

// Reads the rule lists from PRODUCT and CR of the program database; a missing
// table leaves its list empty.
void LoadTariffRules();

// The notes of the current row of a CCCode dataset (see the fields CCCode,
// Mode, ImportControl1..6, ExportControl1..6). recovery "N" looks the
// recycling marks up in table Recovery. Empty notes when the code is the one
// noted last, unless always is set. width is the line width in bytes.
void CollectTariffControlNotes(DataSet& tariffRow, std::string recovery, std::string goods, int width,
                               bool withHeading, bool always, bool currentTypeOnly, std::string& notes);

// 2 when the currency (EY00) and the FOB value in NT$ (EY10) are entered or
// the declaration type (EY27) begins with "T"; otherwise the user's answer
// (1 OK stops, 5 Ignore goes on).
int CheckCurrencyAndFOBEntered(DataSet& entry);

// 6 without asking unless the data changed and OnSaveQuery is on; then the
// answer 6, 7 or 2.
int AskSaveChanges(bool dataChanged);

// True for 11 characters, ten digits and the right check digit.
bool ValidateCCCCode(const std::string& code);

}  // namespace vyr
