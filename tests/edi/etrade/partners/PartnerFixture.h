// A work folder whose header the partner documents are read from.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {

class PartnerFixture : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    work = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(work));
    FindDatabase(work)->CreateTable(datafile::EntryDefinition());
  }
  // Header entries given in UTF-8.
  void Header(const std::vector<std::pair<int, std::string>>& values) {
    for (const auto& [entry, text] : values) ASSERT_TRUE(WriteEntryFieldIn(work, entry, Utf8ToBig5(text)));
  }
  // Lines of a document as one UTF-8 text, a line feed after each.
  static std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Big5ToUtf8(line) + "\n";
    return text;
  }
  static std::string FileBytes(const std::string& file) {
    std::ifstream in(ToFsPath(file), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(ToFsPath(file), std::ios::binary) << bytes;
  }

  std::string work;
};

}  // namespace vyr::test
