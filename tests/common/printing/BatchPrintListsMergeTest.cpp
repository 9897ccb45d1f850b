/*
 * Checks how an edited batch print list is merged into stored ones, first as plain text and then
 * in the rows of the Customer and FileMgr tables. A list is split into print, import, export and
 * notes sections, and its lines are matched by a key made of form and sub-form without the
 * devices. The merge changes the form sections and keeps the stored notes. The row tests run on
 * SQLite and MariaDB and pick their rows by table, by customer code or by selected keys.
 */
#include "common/printing/BatchPrintListsMerge.h"

#include <gtest/gtest.h>

#include "common/files/TextFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace vyr::literals;
using Lines = std::vector<std::string>;

class BatchListMergeTest : public test::ProgramTest {};

TEST_F(BatchListMergeTest, FormKeysOfLines) {
  // The devices and an empty sub-form are left out of a key, so "A..WORD(...)" and "A" are the
  // same form, while "A.S" is another one. Blanks around the parts are dropped, and a header is
  // its own key.
  const std::pair<std::string, std::string> cases[] = {
      {"A", "A"},
      {"A..WORD(\"x.DOC\";1;2)", "A"},
      {"A.S", "A.S"},
      {"A.S.PDF(\"a.b.PDF\")", "A.S"},
      {" A . S . EPSON(LPT1) ", "A.S"},
      {"[列印表單]"_b5, "[列印表單]"_b5},
  };
  for (const auto& [line, key] : cases) EXPECT_EQ(BatchLineFormKey(line), key) << line;
}

// One stored list and one edited list merged in the ways a user can ask.
TEST_F(BatchListMergeTest, OverlayReplaceAndClearKeepTheNotes) {
  const std::string stored = JoinTextLines({"[列印表單]"_b5, "A", "B", "G2.S1", "", "[進口表單]"_b5, "C",
                                            "[出口表單]"_b5, "[工作附記]"_b5, "call the shipper"});
  // This list differs from the stored one in ways that show the rules apart: A gains a device, B
  // changes its section, G1.S1 shares just the sub-form name with G2.S1, and the note has another
  // text.
  const BatchListSections edited = SplitListSections(
      {"[列印表單]"_b5, "A..WORD(\"*\")", "G1.S1", "[進口表單]"_b5, "B", "[工作附記]"_b5, "edited note"});

  struct Case {
    const char* name;
    std::string memo;
    Lines expected;
  };
  // A replace is a merge into a memo whose form sections were cleared first, so G2.S1 and C, which
  // an overlay keeps, are gone. Forms new to a section go after those already there, as B after C.
  const Case cases[] = {
      // A replaced in place; the other library's S1 kept beside G1.S1; B
      // moved to the import section; the row's own notes kept.
      {"overlay",
       MergeBatchSections(edited, stored),
       {"[列印表單]"_b5, "A..WORD(\"*\")", "G2.S1", "G1.S1", "", "[進口表單]"_b5, "C", "B", "",
        "[出口表單]"_b5, "", "[工作附記]"_b5, "call the shipper"}},
      {"replace",
       MergeBatchSections(edited, ClearBatchFormSections(stored)),
       {"[列印表單]"_b5, "A..WORD(\"*\")", "G1.S1", "", "[進口表單]"_b5, "B", "", "[出口表單]"_b5, "",
        "[工作附記]"_b5, "call the shipper"}},
      {"clear",
       ClearBatchFormSections(stored),
       {"[列印表單]"_b5, "", "[進口表單]"_b5, "", "[出口表單]"_b5, "", "[工作附記]"_b5, "call the shipper"}},
      // A list without any section: every line lands in the print section;
      // a row without notes gets the empty notes header.
      {"headerless row",
       MergeBatchSections(edited, JoinTextLines({"A", "A..PDF(\"*\")", "X"})),
       {"[列印表單]"_b5, "A..WORD(\"*\")", "X", "G1.S1", "", "[進口表單]"_b5, "B", "", "[出口表單]"_b5, "",
        "[工作附記]"_b5}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.memo), c.expected) << c.name;
}

TEST_F(BatchListMergeTest, SectionsOfAnEditedList) {
  // LOOSE stands before the first header and goes to the print section, ahead of P1. The header
  // [其他] is none of the three form headers, so it opens the notes and stays as their first line.
  const BatchListSections sections =
      SplitListSections({"  ", "LOOSE", "[出口表單]"_b5, "E1", "[其他]"_b5, "free", "[列印表單]"_b5, "P1"});
  EXPECT_EQ(sections.Print, (Lines{"[列印表單]"_b5, "LOOSE", "P1"}));
  // The list has no import header; the section gets one all the same.
  EXPECT_EQ(sections.Import, (Lines{"[進口表單]"_b5}));
  EXPECT_EQ(sections.Export, (Lines{"[出口表單]"_b5, "E1"}));
  EXPECT_EQ(sections.Notes, (Lines{"[其他]"_b5, "free"}));
}

TEST_F(BatchListMergeTest, SelectedFileKeys) {
  std::string folder, name, op;
  // The folder holds brackets of its own, so the parts can be told apart only by "[<" and ">]"
  // together.
  ASSERT_TRUE(ParseSelectedFileKey("[</data/客戶[1]/>][<F1>][<amy>]"_b5, folder, name, op));
  EXPECT_EQ(folder, "/data/客戶[1]/"_b5);
  EXPECT_EQ(name + "|" + op, "F1|amy");
  // A key with two parts is refused, and so is a bare path.
  EXPECT_FALSE(ParseSelectedFileKey("[</data/>][<F1>]", folder, name, op));
  EXPECT_FALSE(ParseSelectedFileKey("/data/F1", folder, name, op));
}

// Lists pushed into the customer table and the registry on both engines.
class BatchListRowsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    test::DbEngineTest::SetUp();
    // A skip in the base set-up returns from that function only; without this check the rest would
    // run for a skipped test.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("Customer"));
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    Table customers("Customer");
    customers.Open();
    // The two notes end in different codes, so a memo written to the wrong customer would show.
    for (const char* code : {"C1", "C2"}) {
      customers.Append();
      customers.FieldByName("Code").SetAsString(code);
      customers.FieldByName("ToDoList").SetAsString("[列印表單]\r\nOLD\r\n[工作附記]\r\nnote "_b5 + code);
      customers.Post();
    }
    Table files("FileMgr");
    files.Open();
    // The customer of F2 begins like that of F1 and goes on with text that reads as a condition;
    // the two rows stay apart only if the whole code is compared as a value.
    for (const auto& [name, customer] :
         {std::pair{"F1", "O'NEIL"}, std::pair{"F2", "O'NEIL' OR '1'='1"}, std::pair{"F3", "OTHER"}}) {
      files.Append();
      files.FieldByName("FilePath").SetAsString("/data/");
      files.FieldByName("FileName").SetAsString(name);
      files.FieldByName("OPName").SetAsString("amy");
      files.FieldByName("Customer").SetAsString(customer);
      files.FieldByName("ToDoList").SetAsString("[列印表單]\r\nOLD"_b5);
      files.Post();
    }
  }

  // Without a customer code the target takes in the whole table.
  static BatchListTarget TableTarget(const std::string& table, const std::string& customer = {}) {
    BatchListTarget target;
    target.TableName = table;
    target.CustomerCode = customer;
    return target;
  }

  std::string Memo(const std::string& table, const std::string& keyField, const std::string& key) {
    Query query;
    // A parameter can stand for a value but not for a table or field name, so those two are joined
    // into the text and the key is bound.
    query.SetSQL("Select `ToDoList` From `" + table + "` Where `" + keyField + "` = :key");
    query.ParamByName("key").SetAsString(key);
    query.Open();
    return query.FieldByName("ToDoList").AsString();
  }
};

TEST_P(BatchListRowsTest, PushedListsReadBackMerged) {
  const Lines list{"[列印表單]"_b5, "INV..PDF(\"*\")"};
  // The result is the number of rows written, here both customers.
  EXPECT_EQ(WriteBatchListToRows(list, TableTarget("Customer"), BatchListWrite::Overlay), 2);
  EXPECT_EQ(SplitTextLines(Memo("Customer", "Code", "C2")),
            (Lines{"[列印表單]"_b5, "OLD", "INV..PDF(\"*\")", "", "[進口表單]"_b5, "", "[出口表單]"_b5, "",
                   "[工作附記]"_b5, "note C2"}));

  // Only the rows of the customer whose code holds a quote; the code is a
  // value, never part of the statement.
  EXPECT_EQ(WriteBatchListToRows(list, TableTarget("FileMgr", "O'NEIL"), BatchListWrite::Replace), 1);
  // Element 0 is the header, so the new form has taken the place of OLD.
  EXPECT_EQ(SplitTextLines(Memo("FileMgr", "FileName", "F1"))[1], "INV..PDF(\"*\")");
  EXPECT_EQ(Memo("FileMgr", "FileName", "F2"), "[列印表單]\r\nOLD"_b5);
  EXPECT_EQ(Memo("FileMgr", "FileName", "F3"), "[列印表單]\r\nOLD"_b5);

  // The selected rows of the file manager's list, by their keys; the list
  // stays on its row.
  Table rows("FileMgr");
  rows.Open();
  // The cursor is put on the last row, F3, which is not among the selected ones, so a write that
  // left it on another row would show in the bookmark.
  rows.Last();
  const Bookmark here = rows.GetBookmark();
  BatchListTarget selected;
  selected.What = BatchListTarget::Kind::SelectedRows;
  selected.Rows = &rows;
  // The keys stand one to a line. F9 has no row and is passed over, which leaves a count of 1.
  selected.SelectedKeys = "[</data/>][<F2>][<amy>]\r\n[</data/>][<F9>][<amy>]";
  // Clearing takes nothing from the list, so an empty one is enough.
  EXPECT_EQ(WriteBatchListToRows({}, selected, BatchListWrite::Clear), 1);
  EXPECT_EQ(rows.GetBookmark(), here);
  EXPECT_EQ(SplitTextLines(Memo("FileMgr", "FileName", "F2")),
            (Lines{"[列印表單]"_b5, "", "[進口表單]"_b5, "", "[出口表單]"_b5, ""}));
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchListRowsTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
