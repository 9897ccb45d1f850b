// A work folder with the header tables of a data file, over a master-form
// folder holding the form table they are made from, for tests of routines
// that write a data file's header.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Global.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr::test {

// Makes <root>main/ (the master-form folder) and <root>work/ with its work
// tables; returns the work folder.
inline std::string MakeHeaderWorkFolder(const std::string& root) {
  const std::string master = root + "main/", work = root + "work/";
  std::filesystem::create_directories(ToFsPath(master));
  std::filesystem::create_directories(ToFsPath(work));
  Global.WorkMainPath = master;
  Table cb22("CB22", master);
  cb22.Definition = MasterFormTableDef("CB22");
  cb22.CreateTable();
  EXPECT_TRUE(datafile::MakeWorkTables(work, true, true));
  return work;
}

}  // namespace vyr::test
