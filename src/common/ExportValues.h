// The value parameters of an export declaration: the foreign and NT$ FOB
// values and the trade promotion fee derived from the invoice total by the
// trade terms, kept in Global.ValueParams.
#pragma once

namespace vyr {

// Computes FOB, NT$ FOB and the trade promotion fee and rewrites their
// texts; nothing happens for an invoice total of 0 or less. With warn, a
// negative FOB (or NT$ FOB with a rate) is shown as a warning.
void ComputeExportFOB(bool warn);

}  // namespace vyr
