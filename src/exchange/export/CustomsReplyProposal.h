// The release date and cargo status that the latest customs reply of a
// declaration implies, read from the VAN client's reply table, and the
// header fields of a logistics-centre declaration that hold them.
#pragma once

#include <string>

namespace vyr {

// Changes status, statusTime and releaseDate only when a reply of a known
// type is found for the declaration: the latest one (by preparation date
// and time) decides. 5106 and 5107S mean an error ("002"); 5116S and 5204S
// a release ("003", with the release date). The declaration number is
// compared in code, never put into a query. False when nothing changed.
bool ReadLatestCustomsReply(const std::string& declarationNo, std::string& status, std::string& statusTime,
                            std::string& releaseDate);

// The header fields the reply picker shows, each found by its field code
// (empty when the master form has no such code).
struct CustomsReplyFields {
  std::string Kind;                 // EZ21: SI, SE, AI, AE
  std::string ReleaseDate;          // EZ22
  std::string Status;               // EZ23
  std::string StatusTime;           // EZ24
  std::string FormerDeclarationNo;  // EY54
  std::string Remark;               // EZ25
};
CustomsReplyFields ReadCustomsReplyFields(const std::string& workFolder);

// Writes the release date, the first 3 characters of the status and the
// status time back into the header; a field without a code is skipped.
void WriteCustomsReplyFields(const std::string& workFolder, const std::string& releaseDate,
                             const std::string& status, const std::string& statusTime);

// The declaration number (EY39) of the open data file.
std::string OpenDeclarationNumber(const std::string& workFolder);

}  // namespace vyr
