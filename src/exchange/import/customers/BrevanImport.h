// A customer's export shipments as three fixed-column text files (invoices,
// invoice details, packing details): each invoice line becomes an export data
// file of its own, named after its invoice key, with its header fields, its
// item rows and its packing rows, and is registered in the file registry.
#pragma once

#include <string>

namespace vyr::exchange {

// The text of the 1-based columns from..to of a line, trimmed; what the line
// holds of them when it ends inside the range.
std::string FixedColumns(const std::string& line, std::size_t from, std::size_t to);

// A packing quantity whose formatted text begins with blanks gets "!" in
// place of the blank just before its first other character.
std::string MarkLeadingBlank(const std::string& text);

// The folders and files the form names.
struct BrevanSettings {
  std::string SourceFolder;
  std::string InvoiceName = "Invoice.txt";
  std::string InvoiceDetailName = "InvoiceDetail.txt";
  std::string PackingName = "Packing.txt";
  std::string PackingDetailName = "PackingDetail.txt";
  std::string DataFolder;
};
BrevanSettings LoadBrevanSettings();
void StoreBrevanSettings(const BrevanSettings& settings);

// The import of the form's OK (the folders get their trailing delimiter):
// checks the folders and files with their messages, writes one data file per
// invoice line and ends with the closing message of CustomerImportReport
// (the invoices' data files not saved, or saved but not registered, are
// named there). Returns the number of data files written; -1 when it stopped
// before writing any.
int ImportBrevanFiles(BrevanSettings& settings);

}  // namespace vyr::exchange
