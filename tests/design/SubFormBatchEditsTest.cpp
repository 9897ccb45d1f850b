#include "design/SubFormBatchEdits.h"

#include <gtest/gtest.h>

#include "design/MasterFormFixture.h"
#include "formats/sublibrary/SubLibraryTables.h"

namespace vyr {
namespace {

using Rows = std::vector<std::string>;

// A master form whose item references run 7 -> 8 -> 7, and a library with
// sub-form 101 O'K beside 102 O'K.
class SubFormBatchEditsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    library_ = Folder() + "lib/";
    std::filesystem::create_directories(ToFsPath(library_));
    CreateDBLTables(library_);
    for (const auto& [no, name] : {std::pair{6, "SIX"}, {7, "SEVEN"}, {8, "EIGHT"}})
      AddRow("CB21", {{"EntryNo", no}, {"EntryName", name}});
    AddRow("CB23", {{"FormNo", 1}, {"SEQ", 1}, {"EntryNo", 7}, {"RefEntryNo", 8}});
    AddRow("CB23", {{"FormNo", 1}, {"SEQ", 2}, {"EntryNo", 8}, {"RefEntryNo", 7}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 3}, {"FieldName", "QTY"}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 4}, {"FieldName", "UNIT"}});
    for (int formNo : {101, 102}) {
      AddLibraryRow("CB23L", {{"FormName", "O'K"},
                              {"FormNo", formNo},
                              {"SEQ", 1},
                              {"EntryNo", 5},
                              {"Type", "E"},
                              {"RefEntryNo", 7},
                              {"EntryName", "OLD"}});
      AddLibraryRow("CB23L", {{"FormName", "O'K"},
                              {"FormNo", formNo},
                              {"SEQ", 2},
                              {"EntryNo", 6},
                              {"Type", "E"},
                              {"EntryName", "OLD"}});
      AddLibraryRow("CB24L", {{"FormName", "O'K"},
                              {"FormNo", formNo},
                              {"EntryNo", 20},
                              {"SEQ", 1},
                              {"Type", "I"},
                              {"FieldNo", 3},
                              {"FieldName", "OLD"}});
      AddLibraryRow("CB24L", {{"FormName", "O'K"},
                              {"FormNo", formNo},
                              {"EntryNo", 20},
                              {"SEQ", 2},
                              {"Type", "I"},
                              {"FieldNo", 4},
                              {"FieldName", "TEXT"},
                              {"Attribute", "F"}});
      AddLibraryRow("CB24L", {{"FormName", "O'K"},
                              {"FormNo", formNo},
                              {"EntryNo", 20},
                              {"SEQ", 3},
                              {"Type", "I"},
                              {"FieldNo", 99},
                              {"FieldName", "OLD"}});
    }
  }
  void AddLibraryRow(const std::string& table, const test::Columns& columns) {
    Table open(table, library_);
    open.Open();
    open.Append();
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    open.Post();
  }
  Rows Texts(const std::string& sql) {
    Query query(library_);
    query.SetSQL(sql);
    query.Open();
    Rows rows;
    for (query.First(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    return rows;
  }
  std::string library_;
};

TEST_F(SubFormBatchEditsTest, DictionaryNamesFollowReferencesToTheEndOfACycleAndSpareFixedTexts) {
  EXPECT_EQ(TakeDictionaryNames(library_, Work(), "O'K", 101, "I"), 3);
  // 5 refers to 7, 7 to 8 and 8 back to 7: the walk stops on 8.
  EXPECT_EQ(Texts("Select `EntryName` From `CB23L` Where `FormNo` = 101 Order By `SEQ`"),
            (Rows{"EIGHT", "SIX"}));
  EXPECT_EQ(Texts("Select `FieldName` From `CB24L` Where `FormNo` = 101 Order By `SEQ`"),
            (Rows{"QTY", "TEXT", "OLD"}));
  EXPECT_EQ(Texts("Select `EntryName` From `CB23L` Where `FormNo` = 102 Order By `SEQ`"),
            (Rows{"OLD", "OLD"}))
      << "the sub-form of the same name under another number keeps its names";
}

TEST_F(SubFormBatchEditsTest, FontsAndPrintModesReachEverySubForm) {
  for (int formNo : {101, 102}) AddLibraryRow("CB20L", {{"FormName", "O'K"}, {"FormNo", formNo}});
  SetEveryFormFont(library_, DesignTables::Library, "Courier New", 0);
  EXPECT_EQ(Texts("Select `FontName` || '/' || Coalesce(`FontSize`, 'null') From `CB20L`"),
            (Rows{"Courier New/null", "Courier New/null"}));
  SetFieldPrintModes(library_, DesignTables::Library, "I", 3, "D");
  EXPECT_EQ(Texts("Select Coalesce(`Attribute`, '-') From `CB24L` Order By `FormNo`, `SEQ`"),
            (Rows{"D", "F", "-", "D", "F", "-"}));
}

}  // namespace
}  // namespace vyr
