// The partner documents the trade-facilitation sender writes, by partner
// kind, as one routine the sender's partner hook calls.
#pragma once

#include <string>

namespace vyr {

// Writes the document of the partner kind ("XSVT", "KOVA", "HVMR") from the
// open data file's header (Global.WorkDataPath) to the file. True when
// written; false for a kind without a document; std::runtime_error with a
// Big5 reason when it cannot be written.
bool WritePartnerDocument(const std::string& partner, const std::string& file);

// Installs WritePartnerDocument as ETradePartnerHooks::WritePartnerXML.
void InstallPartnerWriters();

}  // namespace vyr
