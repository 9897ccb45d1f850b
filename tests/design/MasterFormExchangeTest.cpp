/*
 * Checks how forms, print parameters and text blocks are copied from one master form's tables to
 * another's. The source folder holds one form, number 12, with entries, a field and the
 * definitions they use; the work folder is the target and each test fills it as needed. A taken
 * form number leads to a question, which the tests answer from a script while recording what was
 * asked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "design/MasterFormExchange.h"
#include "design/MasterFormFixture.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using Numbers = std::vector<std::int64_t>;

// The other file's tables (the source of an import) beside the loaded ones.
class MasterFormExchangeTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    other_ = Folder() + "other/";
    std::filesystem::create_directories(ToFsPath(other_));
    CreateDBTTables(other_);
    // Form 12 of the other file: one header entry with its definition, one
    // entry referring to entry 7, one item field with its definition.
    AddOther("CB20", {{"FormNo", 12}, {"FormName", "INVOICE"}, {"HOffset", 3.0}});
    AddOther("CB23", {{"FormNo", 12}, {"SEQ", 1}, {"EntryNo", 5}, {"EntryName", "SRC5"}, {"Type", "E"}});
    AddOther("CB23", {{"FormNo", 12}, {"SEQ", 2}, {"EntryNo", 6}, {"RefEntryNo", 7}, {"Type", "E"}});
    AddOther("CB21", {{"EntryNo", 5}, {"EntryName", "SRC5"}});
    AddOther("CB21", {{"EntryNo", 7}, {"EntryName", "SRC7"}});
    AddOther("CB24",
             {{"FormNo", 12}, {"EntryNo", 5}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}, {"HPos", 40.0}});
    AddOther("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "SRC-F6"}});
  }
  void AddOther(const std::string& table, const test::Columns& columns) {
    Table open(table, other_);
    open.Open();
    open.Append();
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    open.Post();
  }
  std::string Text(const std::string& sql) {
    Query query(Work());
    query.SetSQL(sql);
    query.Open();
    return query.Eof() ? "<none>" : query.Fields(0).AsString();
  }
  // Answers the other-number question from a script, recording what it was shown.
  OtherFormNoQuestion Answers(std::vector<std::optional<int>> answers) {
    // The lambda keeps its own copy of the answers and its place in them, hence mutable. Once the
    // script is used up it returns no number, which cancels the copy, so an unexpected question
    // cannot loop for ever. It writes to asked_ through this and must not outlive the test.
    return [this, answers, next = std::size_t{0}](int formNo, const std::string& name) mutable {
      asked_.push_back(std::to_string(formNo) + " " + name);
      return next < answers.size() ? answers[next++] : std::nullopt;
    };
  }
  std::string other_;
  std::vector<std::string> asked_;
};

TEST_F(MasterFormExchangeTest, AFreeNumberTakesTheFormWithItsEntriesFieldsAndMissingDefinitions) {
  AddRow("CB21", {{"EntryNo", 5}, {"EntryName", "MAIN5"}});
  // The script is empty because a free number must be taken without a question.
  ASSERT_TRUE(CopyFormBetweenFolders(other_, Work(), 12, false, Answers({})));
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(IntColumn("Select `FormNo` From `CB20`"), Numbers({12}));
  EXPECT_EQ(IntColumn("Select `EntryNo` From `CB23` Where `FormNo` = 12 Order by `SEQ`"), Numbers({5, 6}));
  EXPECT_EQ(IntColumn("Select `FieldNo` From `CB24` Where `FormNo` = 12"), Numbers({6}));
  // The loaded master form keeps its own entry 5; the referred 7 and the field come along.
  EXPECT_EQ(Text("Select `EntryName` From `CB21` Where `EntryNo` = 5"), "MAIN5");
  EXPECT_EQ(Text("Select `EntryName` From `CB21` Where `EntryNo` = 7"), "SRC7");
  EXPECT_EQ(Text("Select `FieldName` From `CB22` Where `FieldNo` = 6"), "SRC-F6");
}

TEST_F(MasterFormExchangeTest, ReplacingDefinitionsOverwritesWhatTheLoadedFormHas) {
  AddRow("CB21", {{"EntryNo", 5}, {"EntryName", "MAIN5"}});
  AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "MAIN-F6"}});
  // With the flag set, definitions the target already has are overwritten: entry 5 turns from
  // MAIN5 to SRC5, where the copy without the flag kept MAIN5.
  ASSERT_TRUE(CopyFormBetweenFolders(other_, Work(), 12, true, Answers({})));
  EXPECT_EQ(Text("Select `EntryName` From `CB21` Where `EntryNo` = 5"), "SRC5");
  EXPECT_EQ(Text("Select `FieldName` From `CB22` Where `FieldNo` = 6"), "SRC-F6");
}

// A reference number any form entry of the loaded master form uses counts as
// defined, so its definition stays out unless definitions are replaced.
TEST_F(MasterFormExchangeTest, AReferenceUsedByAnyLoadedFormEntryBringsNoDefinition) {
  // Form 30 uses number 7 although CB21 has no row for it, and that use alone keeps the definition
  // out.
  AddRow("CB23", {{"FormNo", 30}, {"SEQ", 1}, {"EntryNo", 7}, {"Type", "E"}});
  ASSERT_TRUE(CopyFormBetweenFolders(other_, Work(), 12, false, Answers({})));
  EXPECT_EQ(Text("Select `EntryName` From `CB21` Where `EntryNo` = 7"), "<none>");
}

TEST_F(MasterFormExchangeTest, ATakenNumberAsksForAnotherUntilOneIsFree) {
  struct Case {
    const char* Name;
    std::vector<std::optional<int>> Answers;
    Numbers Forms;        // the loaded forms afterwards
    Numbers EntriesOf12;  // the entries of form 12 afterwards
    Numbers EntriesOf15;
  };
  // In the second case 12 is taken, the answer 20 is taken too and leads to a second question, and
  // 15 is free. Answering with the form's own number 12 means overwrite, so its entry 9 gives way
  // to 5 and 6. Without a number nothing is copied.
  const Case cases[] = {
      {"a free number", {15}, {12, 15, 20}, {9}, {5, 6}},
      {"a taken number, then a free one", {20, 15}, {12, 15, 20}, {9}, {5, 6}},
      {"overwrite", {12}, {12, 20}, {5, 6}, {}},
      {"cancel", {std::nullopt}, {12, 20}, {9}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one work folder, so the tables are emptied before the starting rows are
    // added again.
    for (const char* table : {"CB20", "CB21", "CB22", "CB23", "CB24"}) {
      Query clear(Work());
      clear.SetSQL("Delete From `" + std::string(table) + "`");
      clear.ExecSQL();
    }
    AddRow("CB20", {{"FormNo", 12}, {"FormName", "OLD"}});
    AddRow("CB20", {{"FormNo", 20}, {"FormName", "OTHER"}});
    AddRow("CB23", {{"FormNo", 12}, {"SEQ", 1}, {"EntryNo", 9}, {"Type", "E"}});
    asked_.clear();
    // The copy succeeds unless the last answer of the script is the cancel.
    EXPECT_EQ(CopyFormBetweenFolders(other_, Work(), 12, false, Answers(c.Answers)),
              c.Answers.back().has_value());
    // One question for each answer: the copy neither stops early nor asks again after a free
    // number.
    ASSERT_EQ(asked_.size(), c.Answers.size());
    EXPECT_EQ(asked_.front(), "12 OLD");
    if (asked_.size() > 1) {
      // The second question shows the number just answered and the form holding it, not the form
      // being copied.
      EXPECT_EQ(asked_[1], "20 OTHER");
    }
    EXPECT_EQ(IntColumn("Select `FormNo` From `CB20` Order by `FormNo`"), c.Forms);
    EXPECT_EQ(IntColumn("Select `EntryNo` From `CB23` Where `FormNo` = 12 Order by `SEQ`"), c.EntriesOf12);
    EXPECT_EQ(IntColumn("Select `EntryNo` From `CB23` Where `FormNo` = 15 Order by `SEQ`"), c.EntriesOf15);
  }
}

TEST_F(MasterFormExchangeTest, PrintParametersGoOntoMatchingRowsOnly) {
  // Without form 12 in the target there is nothing to put the parameters on; the call reports this
  // and adds no form.
  EXPECT_FALSE(CopyFormPrintParameters(other_, Work(), 12));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "在目的主表單檔找不到 [12]。");
  EXPECT_EQ(IntColumn("Select Count(*) From `CB20`"), Numbers({0}));

  AddRow("CB20", {{"FormNo", 12}, {"FormName", "MINE"}, {"HOffset", 1.0}});
  // This row has the same form, entry, type and field number as the source field but SEQ 3 instead
  // of 1, so the match cannot depend on SEQ.
  AddRow("CB24", {{"FormNo", 12},
                  {"EntryNo", 5},
                  {"SEQ", 3},
                  {"Type", "I"},
                  {"FieldNo", 6},
                  {"FieldName", "KEEP"},
                  {"HPos", 10.0}});
  EXPECT_TRUE(CopyFormPrintParameters(other_, Work(), 12));
  // The position goes from 10 to the source's 40, while the field's name and SEQ stay the target's
  // own.
  EXPECT_EQ(Text("Select `HPos` From `CB24`"), "40");
  EXPECT_EQ(Text("Select `FieldName` From `CB24`"), "KEEP");
  EXPECT_EQ(IntColumn("Select `SEQ` From `CB24`"), Numbers({3}));
  // The form's own HOffset is not carried over: it stays 1 although the source has 3. No entries
  // are added either.
  EXPECT_EQ(Text("Select `HOffset` From `CB20`"), "1");
  EXPECT_EQ(IntColumn("Select Count(*) From `CB23`"), Numbers({0}));
}

TEST_F(MasterFormExchangeTest, BlocksReplaceThoseOfTheSameNameAndUnknownNamesAreSkipped) {
  AddOther("CB25", {{"BlockName", "B1"}, {"Memo", "new"}});
  AddOther("CB25", {{"BlockName", "B2"}, {"Memo", "two"}});
  AddRow("CB25", {{"BlockName", "B1"}, {"Memo", "old"}});
  // The result counts the blocks copied, so NONE is left out of it. B1 is replaced and not added a
  // second time, which leaves two rows.
  EXPECT_EQ(CopyBlocks(other_, Work(), {"B1", "B2", "NONE"}), 2);
  EXPECT_EQ(Text("Select `Memo` From `CB25` Where `BlockName` = 'B1'"), "new");
  EXPECT_EQ(IntColumn("Select Count(*) From `CB25`"), Numbers({2}));
  EXPECT_EQ(ListBlockNames(other_), (std::vector<std::string>{"B1", "B2"}));
}

TEST_F(MasterFormExchangeTest, ListLinesRightAlignTheNumberInSixPlaces) {
  // Two digits get four blanks in front. Seven digits are wider than the field and are printed in
  // full, not cut.
  EXPECT_EQ(FormListLine({12, "INVOICE"}), "    12 INVOICE");
  EXPECT_EQ(FormListLine({1234567, "X"}), "1234567 X");
  // Asserted so that the element below is not read from an empty list.
  ASSERT_EQ(ListMasterForms(other_).size(), 1u);
  EXPECT_EQ(ListMasterForms(other_)[0].FormName, "INVOICE");
}

}  // namespace
}  // namespace vyr
