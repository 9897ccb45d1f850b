/*
 * Runs PushBatchList against a real database, once for each engine, and reads the stored lists
 * back by SQL. The fixture lays down one customer and two file rows, and the test puts its answers
 * on ui before each push, in the order the questions come. The pushes share one edit object and
 * the same rows, so each step starts from what the one before it left and cannot be reordered.
 */
#include "print/dialogs/BatchListPush.h"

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

// A customer's list edited and pushed to the registry rows, answering the
// questions as a user would.
class BatchListPushTest : public test::DbEngineTest {
 protected:
  // A skip raised in the base set-up returns only from that function, so it is checked here before
  // db is used.
  void SetUp() override {
    test::DbEngineTest::SetUp();
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("Customer"));
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    Table customers("Customer");
    customers.Open();
    customers.Append();
    customers.FieldByName("Code").SetAsString("C1");
    customers.FieldByName("ToDoList").SetAsString("[列印表單]\r\nOLD"_b5);
    customers.Post();
    Table files("FileMgr");
    files.Open();
    for (const char* name : {"F1", "F2"}) {
      files.Append();
      files.FieldByName("FilePath").SetAsString("/data/");
      files.FieldByName("FileName").SetAsString(name);
      files.FieldByName("OPName").SetAsString("amy");
      files.FieldByName("Customer").SetAsString("C1");
      // The "[工作附記]" part stands for the user's own notes, which every push below must leave in
      // place.
      files.FieldByName("ToDoList").SetAsString("[列印表單]\r\nA\r\n[工作附記]\r\nmine"_b5);
      files.Post();
    }
    edit.CustomerMode = true;
    edit.CustomerCode = "C1";
    edit.RowFound = true;
  }
  // Table and field names cannot be bound as parameters, so they are joined into the text; the key
  // is bound.
  std::string Memo(const std::string& table, const std::string& keyField, const std::string& key) {
    Query query;
    query.SetSQL("Select `ToDoList` From `" + table + "` Where `" + keyField + "` = :key");
    query.ParamByName("key").SetAsString(key);
    query.Open();
    return query.FieldByName("ToDoList").AsString();
  }
  BatchListEdit edit;
};

TEST_P(BatchListPushTest, QuestionsDecideHowAndWhere) {
  EXPECT_FALSE(CustomerFilesPushable("未定"_b5));
  EXPECT_FALSE(CustomerFilesPushable(""));
  EXPECT_TRUE(CustomerFilesPushable("C1"));

  // The own changed list is saved first, trailing blank lines dropped;
  // Cancel then writes nowhere else.
  edit.Lines = {"[列印表單]"_b5, "A..PDF(\"*\")", "", ""};
  edit.Changed = true;
  ui->Answer(mrCancel);
  // The result counts the file rows written; saving the customer's own list is not part of it,
  // hence 0.
  EXPECT_EQ(PushBatchList(edit, BatchListPush::CustomerFiles), 0);
  EXPECT_FALSE(edit.Changed);
  EXPECT_EQ(SplitTextLines(Memo("Customer", "Code", "C1"))[1], "A..PDF(\"*\")");
  EXPECT_EQ(Memo("FileMgr", "FileName", "F1"), "[列印表單]\r\nA\r\n[工作附記]\r\nmine"_b5);

  // Overlay (OK) into the customer's files.
  ui->Answer(mrOk);
  // Both F1 and F2 belong to C1, hence 2.
  EXPECT_EQ(PushBatchList(edit, BatchListPush::CustomerFiles), 2);
  // The print part is replaced, the two missing headings are added, each part ends with a blank
  // line and the notes follow unchanged.
  EXPECT_EQ(SplitTextLines(Memo("FileMgr", "FileName", "F2")),
            (Lines{"[列印表單]"_b5, "A..PDF(\"*\")", "", "[進口表單]"_b5, "", "[出口表單]"_b5, "",
                   "[工作附記]"_b5, "mine"}));

  // A list without forms clears the chosen rows, after both questions.
  Table rows("FileMgr");
  rows.Open();
  // Only the address is kept, so the table must outlive the push.
  edit.FileMgrDataSet = &rows;
  // The key gives path, name and operator in that order, which picks F1 alone.
  edit.SelectedFileKeys = "[</data/>][<F1>][<amy>]";
  edit.Lines = {"[列印表單]"_b5, "[進口表單]"_b5};
  ui->Answer(mrYes);
  ui->Answer(mrYes);
  EXPECT_EQ(PushBatchList(edit, BatchListPush::ChosenFiles), 1);
  EXPECT_EQ(SplitTextLines(Memo("FileMgr", "FileName", "F1")),
            (Lines{"[列印表單]"_b5, "", "[進口表單]"_b5, "", "[出口表單]"_b5, "", "[工作附記]"_b5, "mine"}));
  // F2 was not chosen and still holds the list from the overlay.
  EXPECT_EQ(SplitTextLines(Memo("FileMgr", "FileName", "F2"))[1], "A..PDF(\"*\")");
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchListPushTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
