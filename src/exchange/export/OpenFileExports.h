// The open data file written out from the main window: as VYRText or
// VYRXML beside the saved file, and as the customer's item-text file ("#"
// head, "+" items, "~" between fields) for sending.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// What an export did: the file written, or why nothing was.
struct OpenFileExportResult {
  bool Ok = false;
  std::string File;
  std::string Error;
};

// The saved data file folder + name + ".DBD" as VYRText in folder + name +
// ".TXT", or as VYRXML (with its body tables, UTF-8) in folder + name +
// ".XML". A file the writer cannot read, or a save that fails, leaves no
// file and says why.
OpenFileExportResult ExportSavedVYRText(const std::string& folder, const std::string& name);
OpenFileExportResult ExportSavedVYRXML(const std::string& folder, const std::string& name);

// The open data file (folder + name) as VYRXML or VYRText to be sent: read
// from the open working tables, unsaved changes included. The file is named
// by the pattern of VYRXMLFileName / VYRTextFileName when set, else after
// the data file, with the ending .XML / .TXT; a bare name goes into the
// folder VYRXMLFilePath / VYRTextFilePath when set, else the data file's.
OpenFileExportResult ExportOpenVYRExchange(bool xml, const std::string& folder, const std::string& name);

// One row of the working item table, by column name.
struct ItemTextRow {
  std::string F901, F902, F10, F903, F904, F905, F5, F6, F7;
};

// The ten head values as header fields 11142, 13096, 11150, 11116, 11144,
// 11166, 11120 ... hold them (in the order of the head line).
struct ItemTextHead {
  std::string InvoiceNo, Exporter, Seller, Field11116, Date11144, Discharge, Field11166, Terms, Currency,
      Amount;
};

// The lines of the item-text file: the head line, one "+" line per item
// (a row whose F902 is a positive whole number, its description joined over
// the continuation rows after it), "*" after the last line.
std::vector<std::string> BuildItemTextLines(const ItemTextHead& head, const std::vector<ItemTextRow>& rows);

// The head of the open data file's working Entry table and the rows of its
// working Item table (a column the table lacks reads empty).
ItemTextHead ReadItemTextHead();
std::vector<ItemTextRow> ReadItemTextRows(const std::string& workFolder);

// Builds the item-text file of the open data file and saves it as file.
OpenFileExportResult ExportItemTextFile(const std::string& file);

}  // namespace vyr
