// Sources and item files of the X601 split: data files kept as keys on disk
// whose tables stand in memory, a source of three items, and the item rows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/ETradeMessageNo.h"
#include "edi/singlewindow/x601/X601SplitRun.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

using namespace literals;

// Header fields the split and its passes read or write.
inline const int kSplitEntries[] = {13033, 13034, 13035, 15274, 15321, 15336, 15346, 15348, 15512,
                                    15514, 15566, 15568, 15572, 15620, 15624, 10000, 10074};

// Data files as the split sees them: each file on disk holds a key, the
// tables stand in memory under that key, so a byte copy of a file copies
// its tables.
struct StoredFile {
  // Text by entry number, several lines joined by CR LF. After a save, an entry that had no lines
  // has no key here at all.
  std::map<int, std::string> Entry;
  std::vector<std::vector<std::string>> Body;  // F1, F170, F192
};

// Replaces the reading and writing of data files with three hooks over a map. Reading a path looks
// up the key in that file and fills the work folder's tables; saving collects those tables into a
// new StoredFile under a new key. A test stores its source first, then registers it, then examines
// results through FileAt or BodyText.
class X601SplitFixture : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"X000Base", "X601Son1", "X601Son2", "FileMgr", kETradeNoTable})
      db->CreateTable(*TableCatalogue().Find(table));
    Global.WorkSourcePath = Folder() + "Source/";
    Global.WorkReceiverPath = Folder() + "Receiver/";
    data = Folder() + "files/";
    // The folders must exist before the first Store, since std::ofstream creates a file but not
    // its directory.
    for (const std::string& folder : {Global.WorkSourcePath, Global.WorkReceiverPath, data})
      std::filesystem::create_directories(ToFsPath(folder));
    // Points this role at an entry that is also in kSplitEntries, so its value survives a save.
    Global.Roles.EZ[74] = 10074;
    Global.OPName = "ANN";
    hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
      auto work = FindDatabase(folder);
      if (!work->TableExists("Entry")) work->CreateTable(datafile::EntryDefinition());
      for (const char* name : {"eTrade", "Item"})
        if (!work->TableExists(name)) {
          TableDef body;
          body.Name = name;
          // The columns run to F192 because the read and save hooks use it as the highest one.
          for (int i = 1; i <= 192; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 40);
          work->CreateTable(body);
        }
      // Emptied even when the tables already existed: the read hook only appends body rows, so
      // rows of an earlier file would otherwise mix with the next one's.
      for (const char* name : {"Entry", "eTrade", "Item"}) {
        Table table(name, folder);
        table.Open();
        table.EmptyTable();
      }
      return true;
    });
    hooks.Install(&DataFileHooks::ReadDBDToFolder,
                  [this](const std::string& path, const std::string& folder, bool, bool) {
                    const auto stored = files.find(KeyOf(path));
                    // A missing file yields an empty key and, like an unknown key, makes the read
                    // fail before anything is written.
                    if (stored == files.end()) return false;
                    for (const auto& [entry, text] : stored->second.Entry)
                      WriteEntryFieldIn(folder, entry, text);
                    Table body("eTrade", folder);
                    body.Open();
                    for (const auto& row : stored->second.Body) {
                      body.Append();
                      body.FieldByName("F1").SetAsString(row[0]);
                      body.FieldByName("F170").SetAsString(row[1]);
                      body.FieldByName("F192").SetAsString(row[2]);
                      body.Post();
                    }
                    return true;
                  });
    hooks.Install(&DataFileHooks::SaveFolderToDBD, [this](const std::string& folder, const std::string& path,
                                                          bool, bool, bool, bool, bool, bool) {
      StoredFile file;
      // Only the listed entries are kept. A test that checks another header field has to add it to
      // kSplitEntries first, or the saved file will lack it.
      for (int entry : kSplitEntries) {
        std::vector<std::string> lines;
        ReadEntryLinesIn(folder, entry, lines, true);
        for (const std::string& line : lines)
          file.Entry[entry] += (file.Entry[entry].empty() ? "" : "\r\n") + line;
      }
      Table body("eTrade", folder);
      body.Open();
      for (body.First(); !body.Eof(); body.Next())
        file.Body.push_back({body.FieldByName("F1").AsString(), body.FieldByName("F170").AsString(),
                             body.FieldByName("F192").AsString()});
      Store(path, file);
      return true;
    });
  }

  std::string KeyOf(const std::string& path) {
    std::ifstream in(ToFsPath(path));
    std::string key;
    std::getline(in, key);
    return key;
  }
  // Each call takes a fresh key and never changes an earlier StoredFile. If SRC.DBD holds "file1"
  // and a byte copy of it is saved over, the copy then holds "file2" while SRC.DBD still reads the
  // old tables.
  void Store(const std::string& path, const StoredFile& file) {
    const std::string key = "file" + std::to_string(++stored);
    files[key] = file;
    std::ofstream(ToFsPath(path)) << key;
  }
  // The source: items 1, 2 and 5; a heading before 1 and before 5.
  void StoreSource() {
    StoredFile source;
    source.Entry = {{13033, "M01"},   {13034, "MAKER"}, {13035, "ROAD 1"}, {15514, "AB1234567890"},
                    {15620, "2 PCS"}, {10000, "3"},     {15348, "1000.5"}, {10074, "12345678"}};
    source.Body = {{"B", "HEAD-A", ""}, {"1", "APPLE", ""},  {"", "JUICE", ""},
                   {"2", "PEAR", ""},   {"B", "HEAD-B", ""}, {"5", "PLUM", ""}};
    Store(data + "SRC.DBD", source);
  }
  // Registers the source, its document numbers made automatically.
  X601SplitSource Register(const std::string& bigMark) {
    // Set before the add, so that a question asked during the call finds its answer.
    ui->Answer(mrYes);
    EXPECT_TRUE(AddX601SourceFile(data, "SRC"));
    X601SplitSource source;
    EXPECT_TRUE(FindX601Source(data, "src", source));
    source.BigMark = bigMark;
    return source;
  }
  // Returns the stored object itself, so a change made through it shows in every path holding the
  // same key. An unknown key gets an empty StoredFile.
  StoredFile& FileAt(const std::string& path) { return files[KeyOf(path)]; }
  // The body of a stored file as "mark:name" items joined by "|".
  std::string BodyText(const std::string& path) {
    std::string text;
    // The source of StoreSource gives "B:HEAD-A|1:APPLE|:JUICE|2:PEAR|B:HEAD-B|5:PLUM". Only the
    // mark is trimmed; padding in a name stays visible.
    for (const auto& row : FileAt(path).Body) text += (text.empty() ? "" : "|") + Trim(row[0]) + ":" + row[1];
    return text;
  }
  // Sets a column of every item row of the source.
  void SetRows(const char* column, const std::vector<std::string>& values) {
    Table items("X601Son2");
    items.Open();
    std::size_t i = 0;
    // Stops at the shorter of the two: with three rows and two values the third row keeps what it
    // had.
    for (items.First(); !items.Eof() && i < values.size(); items.Next(), ++i) {
      items.Edit();
      items.FieldByName(column).SetAsString(values[i]);
      items.Post();
    }
  }
  // The column's values in the same row order that SetRows fills.
  std::vector<std::string> RowValues(const char* column) {
    Table items("X601Son2");
    items.Open();
    std::vector<std::string> values;
    for (items.First(); !items.Eof(); items.Next()) values.push_back(items.FieldByName(column).AsString());
    return values;
  }

  ScopedHooks hooks;
  std::map<std::string, StoredFile> files;
  // Counts up for the whole test, so no key is used twice.
  int stored = 0;
  std::string data;
};

}  // namespace vyr::test
