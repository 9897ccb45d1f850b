// The EDI sending dialog the editors open for their data file: its EDI
// folder or box choice, the data file and customer shown, and what OK says.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct DirectSendingChoice {
  bool BoxMode = false;
  std::vector<std::string> Entries;
  int Index = -1;        // the entry chosen at the start; -1 for none
  std::string FileName;  // the open data file without folder and extension
  std::string Customer;  // the importer or exporter of its header
};

// In box mode the boxes and companies, the one of the header's broker box
// chosen; else the non-empty EDI folders, the first chosen.
DirectSendingChoice PrepareDirectSending();

// OK of the dialog: without a box chosen in box mode asks for one (false:
// the dialog stays); otherwise tells that the data file's message is not sent
// from here (true: the dialog closes).
bool ConfirmDirectSending(const DirectSendingChoice& choice, int chosenIndex);

}  // namespace vyr
