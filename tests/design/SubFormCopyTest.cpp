#include "design/SubFormCopy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using Rows = std::vector<std::string>;

// Two libraries: the source holds 101 INV with one item and one field.
class SubFormCopyTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (std::string* folder : {&from_, &to_}) {
      *folder = Folder() + (folder == &from_ ? "from/" : "to/");
      std::filesystem::create_directories(ToFsPath(*folder));
      CreateDBLTables(*folder);
    }
    AddSubForm(from_, "INV", 101, "SRC");
  }
  static void AddSubForm(const std::string& folder, const std::string& name, int formNo,
                         const std::string& desc) {
    Table forms("CB20L", folder);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormName").SetAsString(name);
    forms.FieldByName("FormNo").SetAsInteger(formNo);
    forms.FieldByName("FormDesc").SetAsString(desc);
    forms.Post();
    Table items("CB23L", folder);
    items.Open();
    items.Append();
    items.FieldByName("FormName").SetAsString(name);
    items.FieldByName("FormNo").SetAsInteger(formNo);
    items.FieldByName("SEQ").SetAsInteger(1);
    items.FieldByName("EntryNo").SetAsInteger(5);
    items.FieldByName("EntryName").SetAsString(desc);
    items.Post();
  }
  // Each sub-form of the receiving library as "number name description
  // items", in key order.
  Rows Received() {
    Query forms(to_);
    forms.SetSQL(
        "Select f.`FormNo`, f.`FormName`, f.`FormDesc`, (Select count(*) From `CB23L` i Where i.`FormName` = "
        "f.`FormName` and i.`FormNo` = f.`FormNo`) From `CB20L` f Order By f.`FormName`, f.`FormNo`");
    forms.Open();
    Rows rows;
    for (forms.First(); !forms.Eof(); forms.Next())
      rows.push_back(forms.Fields(0).AsString() + " " + forms.Fields(1).AsString() + " " +
                     forms.Fields(2).AsString() + " " + forms.Fields(3).AsString());
    return rows;
  }
  SubFormClashQuestion Answers(std::vector<SubFormClashAnswer> answers) {
    return [this, answers, next = std::size_t{0}](int formNo, const std::string& name) mutable {
      asked_.push_back(std::to_string(formNo) + " " + name);
      return next < answers.size() ? answers[next++] : SubFormClashAnswer{};
    };
  }
  std::string from_, to_;
  Rows asked_;
};

TEST_F(SubFormCopyTest, AClashIsAnsweredByRenameOverwriteOrSkip) {
  using A = SubFormClashAnswer;
  const struct {
    const char* Name;
    std::vector<A> Answers;
    bool Copied;
    Rows Received;
    Rows Asked;
  } cases[] = {
      {"rename", {{A::Rename, "INV2"}}, true, {"101 INV OLD 1", "101 INV2 SRC 1"}, {"101 INV"}},
      {"overwrite", {{A::Overwrite, ""}}, true, {"101 INV SRC 1"}, {"101 INV"}},
      {"skip", {{A::Skip, ""}}, false, {"101 INV OLD 1"}, {"101 INV"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    CreateDBLTables(to_);
    AddSubForm(to_, "INV", 101, "OLD");
    asked_.clear();
    EXPECT_EQ(CopySubForm(from_, to_, "INV", 101, Answers(c.Answers)), c.Copied);
    EXPECT_EQ(Received(), c.Received);
    EXPECT_EQ(asked_, c.Asked);
  }
}

TEST_F(SubFormCopyTest, TheSameNameUnderAnotherNumberIsNoClash) {
  AddSubForm(to_, "INV", 102, "OLD");
  EXPECT_TRUE(CopySubForm(from_, to_, "INV", 101, Answers({})));
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(Received(), (Rows{"101 INV SRC 1", "102 INV OLD 1"}));
}

TEST_F(SubFormCopyTest, ARenameToAnotherClashAsksAgainAndOverwritesOnlyThatOne) {
  AddSubForm(to_, "INV", 101, "OLD");
  AddSubForm(to_, "INV2", 101, "OLD2");
  using A = SubFormClashAnswer;
  EXPECT_TRUE(CopySubForm(from_, to_, "INV", 101,
                          Answers({{A::Rename, "INV"}, {A::Rename, "INV2"}, {A::Overwrite, ""}})));
  EXPECT_EQ(asked_, (Rows{"101 INV", "101 INV", "101 INV2"}));
  EXPECT_EQ(Received(), (Rows{"101 INV OLD 1", "101 INV2 SRC 1"}));
}

}  // namespace
}  // namespace vyr
