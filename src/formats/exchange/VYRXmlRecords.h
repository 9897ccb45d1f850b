// The fixed-column records that VYRXML breaks some header entries into:
// containers, declared pages, additional documents, examination labels,
// shipping identifications and the manufacturers of the trade-facilitation
// messages. The master form's codes say which entries these are.
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

struct EntryRecordContext {
  int ContainerEntry = -1;         // EZ41
  int ContainerGTEntry = -1;       // EZ98
  int ContainerFullEntry = -1;     // EZ99
  int DeclarePageEntry = -1;       // EY70
  bool ContainerStyles = false;    // the entry of EZ73 holds "Y"
  bool ContainerQuantity = false;  // the entry of EZ26 holds "Y"
  int ManufacturerEntry = -1;      // the field of trade key X101120
  int X301ManufacturerEntry = -1;  // the field of trade key X301191
};

// The context of the data file in the work folder.
EntryRecordContext LoadEntryRecordContext(const std::string& folder);

// Appends the records of entry entryNo made from its lines (print mask removed).
void AddEntryRecords(std::vector<std::string>& lines, int entryNo, const std::vector<std::string>& values,
                     const EntryRecordContext& context);

}  // namespace vyr::exchange
