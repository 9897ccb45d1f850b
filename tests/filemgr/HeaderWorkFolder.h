// Work folders for tests of routines that read or write data files: one
// with the header tables of a data file over a master-form folder, or the
// program's work folders with its own data-file reader and writer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Global.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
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

// Makes <root>main/ (master forms with their empty tables), <root>work/ and
// <root>source/ the program's work folders and installs the program's own
// data-file reader and writer (the test resets them with
// ResetDataFileServices).
inline void MakeDataFileWorkFolders(const std::string& root) {
  for (const char* folder : {"main/", "work/", "source/"})
    std::filesystem::create_directories(ToFsPath(root + folder));
  Global.WorkRootPath = root;
  Global.WorkMainPath = root + "main/";
  Global.WorkSourcePath = root + "source/";
  InstallDataFileServices();
  EXPECT_TRUE(CreateDBTTables(Global.WorkMainPath));
}

}  // namespace vyr::test
