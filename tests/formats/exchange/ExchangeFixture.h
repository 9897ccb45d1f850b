// A master form, an open data file's working set, the work folder Source
// and a program database with the file registry, for the exchange forms.
#pragma once

#include <string>
#include <vector>

#include "formats/datafile/DataFileFixture.h"

namespace vyr::test {

class ExchangeTest : public DataFileTest {
 protected:
  void SetUp() override;

  // A declaration in folder: header texts, two items (the first over two
  // rows) and a packing row.
  void FillDeclaration(const std::string& folder);
  // Saves the working set of folder as a data file at path.
  void SaveDataFile(const std::string& folder, const std::string& path);
  // Reads the data file at path into a fresh working set; the folder.
  std::string LoadDataFile(const std::string& path);
  void SaveLines(const std::vector<std::string>& lines, const std::string& path);
  // The file names of a folder, sorted; the lock file that saves take turns
  // on is left out.
  std::vector<std::string> FilesIn(const std::string& folder) const;

  std::string source, data, out;
  int loads = 0;
};

}  // namespace vyr::test
