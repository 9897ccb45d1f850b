// A send of the trade-facilitation sender in a test: the send log, the
// message counter and the field map in the main database (on both engines),
// and a work folder whose header holds the message's fields.
#pragma once

#include <filesystem>
#include <string>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/ETradeMessageNo.h"
#include "edi/etrade/SendLog.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

// Header fields of the test's work folder.
inline constexpr int kNumberField = 1;
inline constexpr int kKindField = 2;
inline constexpr int kAppNoField = 3;
inline constexpr int kSenderField = 4;
inline constexpr int kCustomerField = 5;
inline constexpr int kInsuranceSenderField = 6;

class SendFixture : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    for (const char* table : {"X000Base", "X202Memo", "XNoMap2", kETradeNoTable})
      db->CreateTable(*TableCatalogue().Find(table));
    context.WorkFolder = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(context.WorkFolder));
    // The work tables of a header-only data file, as the reader makes them.
    FindDatabase(context.WorkFolder)->CreateTable(datafile::EntryDefinition());
    FindDatabase(context.WorkFolder)->CreateTable(datafile::CB22DDefinition());
    context.DataFilePath = Folder() + "files/D001.DBD";
    Global.Roles.EZ[74] = kSenderField;
    Global.Roles.EY[93] = kCustomerField;
    // The same fields serve every message the tests send.
    for (const char* mode : {"X101", "X201", "X301"}) {
      MapKey(mode, mode == std::string("X301") ? 10 : 5, kNumberField);
      MapKey(mode, mode == std::string("X301") ? 5 : 12, kKindField);
    }
    MapKey("XSEA", 10, kNumberField);
    MapKey("XSEA", 5, kKindField);
    MapKey("XSEA", 15, kInsuranceSenderField);
    MapKey("X101", 375, kAppNoField);
    MapKey("X301", 115, kAppNoField);
    hooks.Install(&DataFileHooks::WriteDBDFile, [this](const std::string& folder, const std::string& path,
                                                       bool, bool, bool, bool, bool, bool) {
      ++saves;
      EXPECT_EQ(folder, context.WorkFolder);
      EXPECT_EQ(path, context.DataFilePath);
      return saveSucceeds;
    });
    SetHeader(kSenderField, "12.345.678");
  }

  void MapKey(const std::string& mode, int number, int field) {
    Table map("XNoMap2");
    map.Open();
    map.Append();
    map.FieldByName("Mode").SetAsString(mode);
    map.FieldByName("VYRNo").SetAsInteger(number);
    map.FieldByName("FNo").SetAsString("E" + std::to_string(field));
    map.Post();
  }

  void SetHeader(int field, const std::string& value) {
    ASSERT_TRUE(WriteEntryFieldIn(context.WorkFolder, field, value));
  }
  std::string Header(int field) { return ReadEntryFieldIn(context.WorkFolder, field); }

  void LogMessage(const std::string& msgId) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("Times").SetAsInteger(1);
    log.Post();
  }

  // A column of the log row of a number, as UTF-8.
  std::string LogColumn(const std::string& msgId, const std::string& column) {
    Query row;
    row.SetSQL("Select * From `X000Base` Where `MsgID` = :MsgID");
    row.ParamByName("MsgID").SetAsString(msgId);
    row.Open();
    if (row.IsEmpty()) return "(no row)";
    Field* field = row.FindField(column);
    return field ? Big5ToUtf8(field->AsString()) : "(no column)";
  }

  SendContext context;
  ScopedHooks hooks;
  int saves = 0;
  bool saveSucceeds = true;
};

}  // namespace vyr::test
