// Master forms for the tests: a small master form built in a work folder,
// files written record by record through the layout (for cases our own
// writer never produces, such as the UTF-8 variant), and table dumps.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/masterform/MasterFormLayout.h"

namespace vyr::test {

// Every row of the seven tables, one text per row ("column=value;..."), in
// key order.
std::map<std::string, std::vector<std::string>> DumpMasterForm(const std::string& folder);

// The seven tables with the built-in codes and a few rows in every table
// that use the format's special cases: a combined print form, a designer
// placeholder row, items and fields that end at the end marker, a memo of
// 2049 bytes, the designer's decimal code 191 and the renamed switch FM41.
void BuildMasterForm(const std::string& folder);

// Appends a row to a table of the folder.
void AddRow(const std::string& folder, const std::string& table, const DbtRecord& record);

// Writes a file with the signature and date and the given records per table
// (tables not given are empty), texts marked UTF-8 in the layout converted
// to UTF-8 when utf8Texts is true.
void WriteDbtFixture(const std::string& path, const std::string& signature, const std::string& date,
                     const std::map<std::string, std::vector<DbtRecord>>& tables, bool utf8Texts = false);

// Writes the tables of the folder as WriteDbtFixture does.
void WriteFolderAsFixture(const std::string& folder, const std::string& path, const std::string& signature,
                          const std::string& date, bool utf8Texts);

std::string FileBytes(const std::string& path);

// Runs save while files may grow to limitBytes only, so that a write beyond
// fails as on a full disk; save's result.
bool WithFileSizeLimit(std::size_t limitBytes, const std::function<bool()>& save);

// The column of the row the keys locate in a table of the folder, or the
// text "<no row>" when there is none.
Variant RowValue(const std::string& folder, const std::string& table, const std::string& keys,
                 const std::vector<Variant>& values, const std::string& column);
int RowCount(const std::string& folder, const std::string& table);

}  // namespace vyr::test
