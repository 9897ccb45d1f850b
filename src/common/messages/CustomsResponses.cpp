/*
 * Looks up the newest customs response to a declaration in the response tables of the company EDI
 * folders. The configured folders are narrowed to those that hold the table, and each is filtered
 * and sorted in turn until one has a matching row. List order decides between folders, so a newer
 * response in a later folder is not considered.
 */
#include "common/messages/CustomsResponses.h"

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "platform/legacy/DbaseTable.h"
#include "platform/legacy/LegacyRowSelection.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

constexpr const char* kResponseTable = "RSPNDOCS.DBF";

// The response folders of the company EDI folders that hold the table.
std::vector<std::string> ResponseFolders() {
  std::vector<std::string> folders;
  for (const std::string& folder : CompanyEdiFolders()) {
    const std::string trimmed = Trim(folder);
    if (trimmed.empty()) continue;
    const std::string main = AddPathBackslash(trimmed) + "Main/";
    if (LocalFileExists(main + kResponseTable)) folders.push_back(main);
  }
  return folders;
}

bool ReadStatusFrom(const std::string& folder, const std::string& declNo, std::string& status,
                    TDateTime& statusDate) {
  std::string error;
  auto table = OpenDbaseTable(folder + kResponseTable, error);
  if (!table) return false;
  std::vector<std::string> kinds;
  // The filter below reads exactly two entries, or none when every kind is accepted. SeaEdition is
  // tested first and wins if both are set.
  if (Global.SeaEdition) {
    kinds = {"5116S", "5204S"};
  } else if (Global.AirEdition) {
    kinds = {"5116", "5204"};
  }
  const auto keep = [&](const LegacyRow& row) {
    if (row.Text("DECL_NO") != declNo) return false;
    if (kinds.empty()) return true;
    const std::string kind = row.Text("DOC_TYPE");
    return kind == kinds[0] || kind == kinds[1];
  };
  std::vector<LegacyRow> rows;
  // Newest first, with the time deciding within a day. A failed read and an empty result both send
  // the caller to the next folder, with its outputs untouched.
  if (!SelectLegacyRows(*table, keep, {{"DATE_PREP", true}, {"TIME_PREP", true}}, rows, error) ||
      rows.empty()) {
    return false;
  }
  status = rows.front().Text("CTM_STS");
  statusDate = 0;
  // 240315 becomes 20240315; anything after the eight characters is cut off.
  ParseDateText(("20" + rows.front().Text("DTM_DATE")).substr(0, 8), statusDate);
  return true;
}

}  // namespace

std::vector<std::string> CompanyEdiFolders() {
  std::vector<std::string> folders;
  // Bounded by the list size too, so a larger count cannot index past its end.
  for (int i = 0; i < Global.CompanyEdiCount && i < static_cast<int>(Global.CompanyEdiPaths.size()); ++i)
    folders.push_back(Global.CompanyEdiPaths[i].Folder);
  return folders;
}

bool ReadCustomsResponseStatus(const std::string& declNo, std::string& status, TDateTime& statusDate) {
  for (const std::string& folder : ResponseFolders()) {
    if (ReadStatusFrom(folder, declNo, status, statusDate)) return true;
  }
  return false;
}

bool FindResponseDocsFolder(std::string& folder) {
  const std::vector<std::string> folders = ResponseFolders();
  if (folders.empty()) return false;
  folder = folders.front();
  return true;
}

}  // namespace vyr
