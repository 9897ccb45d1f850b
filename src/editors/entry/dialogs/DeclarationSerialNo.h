// Declaration serial numbers drawn from the own firm's counters in Company
// (ASEQ shared, or ISEQ / ESEQ by direction, each with the end of its
// granted range), found by the broker box number of the open data file.
#pragma once

#include <string>

namespace vyr {

class Database;

struct SerialNoRequest {
  std::string BrokerBox;  // the box number of the data file, trimmed
  bool ByVanId = false;   // Company keeps one row per VAN id
  std::string VanId;
  bool Export = false;      // ESEQ when ASEQ is blank; else ISEQ
  bool XmlForm = false;     // a counter may carry one prefix letter
  bool WithPrefix = false;  // XML numbers get the year and box in front
  int Year = 0;             // today's Gregorian year
};

struct SerialNoOutcome {
  bool Issued = false;
  std::string Text;     // the number issued
  std::string Message;  // why nothing was issued, or that the range is used up
};

// Draws the next number: the firm's row is read for update, checked (year,
// counter, range end) and advanced in one transaction, so that two
// workstations never receive one number. The broker box and VAN id must
// match exactly. Nothing is issued or stored on a refusal; the counter's
// last possible value (99999, or 9999 behind a letter) and a number past
// the range end are refused. Database errors reach the caller.
SerialNoOutcome DrawDeclarationSerialNo(Database& db, const SerialNoRequest& request);

// The number for the open data file (box of entry EY83, Global's direction,
// master form and VAN id); a refusal or the range-end notice goes to an
// error box. True with the issued text when a number was drawn.
bool IssueDeclarationSerialNo(bool withPrefix, std::string& issued);

}  // namespace vyr
