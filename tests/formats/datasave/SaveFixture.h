// A work folder with an Entry table, a data folder and a content writer that
// stands in for the data-file format: it writes the signature and the
// declaration number, or fails, as a test asks.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {

// Gives save tests a small world of their own: SetUp points the Global paths into the test's
// folder, builds the Entry table and installs a replacement for WriteDBDContent. A save under test
// then reaches that hook, which reads the declaration number back from the folder it is handed.
// Tests steer it through badSignatureWrites and writerFails, and compare Contents with Saved.
inline constexpr int kDeclNoEntry = 10010;
inline constexpr int kDeclTypeEntry = 10027;

// The bytes of a data-file string: 16-bit length and the text.
inline std::string StoredString(const std::string& text) { return DbdBytes().Str(text).Bytes(); }

class SaveFixture : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkRootPath = Folder() + "work/";
    Global.DatabasePath = Folder() + "db/";
    work = Global.WorkRootPath + "Data/";
    data = Folder() + "data/";
    for (const std::string& folder : {work, data, Global.DatabasePath})
      std::filesystem::create_directories(ToFsPath(folder));
    Global.Roles.EY[39] = kDeclNoEntry;
    Global.Roles.EY[27] = kDeclTypeEntry;
    TableDef entry;
    entry.Name = "Entry";
    entry.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
    // The table must exist before the next line can store the declaration number that later saves
    // write out.
    FindDatabase(work)->CreateTable(entry);
    WriteEntryFieldIn(work, kDeclNoEntry, "AA  1234567890");

    hooks.Install(&DataSaveServices::WriteDBDContent,
                  [this](const std::string& folder, FileHandle handle, bool, const std::string&) {
                    ++writes;
                    seenLockedByUser.push_back(Global.LockedByUser);
                    const std::string signature = badSignatureWrites > 0 ? "NOTADATAFL" : "MORVEKDATA";
                    // Counts down per call: with badSignatureWrites at 1 the first write carries
                    // the wrong signature and the second the right one. Both signatures have ten
                    // characters, so only the text differs, not the length.
                    if (badSignatureWrites > 0) --badSignatureWrites;
                    const std::string bytes =
                        StoredString(signature) + StoredString(ReadEntryFieldIn(folder, kDeclNoEntry));
                    // With writerFails set nothing is written, yet the handle is still closed
                    // below, because this hook ends the handle's use on either outcome.
                    const bool ok = !writerFails && WriteAllBytes(handle, bytes.data(), bytes.size());
                    close(handle);
                    return ok;
                  });
  }
  void TearDown() override {
    // The installed lambda captures this, so it goes before the base class takes the test down.
    hooks.Reset();
    ProgramTest::TearDown();
  }

  static std::string Contents(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  std::string Saved(const std::string& declNo) const {
    return StoredString("MORVEKDATA") + StoredString(declNo);
  }
  std::string ReadWriteLog() const { return Contents(Folder() + "ReadWriteFile.Log"); }

  std::string work, data;
  int writes = 0;
  int badSignatureWrites = 0;
  bool writerFails = false;
  std::vector<bool> seenLockedByUser;
  ScopedHooks hooks;
};

}  // namespace vyr::test
