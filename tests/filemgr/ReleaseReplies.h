// The VAN client's reply table in a test folder: one release for each
// declaration number (form 5116, status C2, 2026-03-05), in the folder the
// program reads replies from.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "support/DbaseFixture.h"

namespace vyr::test {

inline void WriteReleaseReplies(const std::string& folder, const std::vector<std::string>& declNos) {
  const auto padded = [](const std::string& text, std::size_t width) {
    return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
  };
  const std::string edi = folder + "edi/";
  std::filesystem::create_directories(ToFsPath(edi + "Main/"));
  Global.CompanyEdiCount = 1;
  Global.SeaEdition = false;
  Global.AirEdition = true;
  Global.CompanyEdiPaths[0].Folder = edi;
  const std::vector<DbfColumn> columns = {{"DECL_NO", 'C', 14},  {"DOC_TYPE", 'C', 6}, {"DATE_PREP", 'C', 8},
                                          {"TIME_PREP", 'C', 6}, {"CTM_STS", 'C', 3},  {"DTM_DATE", 'C', 6}};
  std::vector<std::string> responses;
  for (const std::string& declNo : declNos)
    responses.push_back(" " + padded(declNo, 14) + padded("5116", 6) + "20260305" + "101010" + "C2 " +
                        "260305");
  std::ofstream(ToFsPath(edi + "Main/RSPNDOCS.DBF"), std::ios::binary) << DbfBytes(0x03, columns, responses);
}

}  // namespace vyr::test
