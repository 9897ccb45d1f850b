/*
 * Checks how a reference such as INVOICE.PL1.PDF(a.pdf) is split, looked up and turned into print
 * settings. Resolve fills templates.Form from the master database or from a packed sub-form
 * library, and ReadParameters then fills Params, the entry views and Fields. The cases write their
 * forms and entries through the fixture first, because both steps depend on that data. One
 * templates object serves a whole case, so a later Resolve replaces the Form of an earlier one.
 */
#include "print/composer/FormTemplates.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"

namespace vyr {
namespace {

using namespace literals;

class FormTemplatesTest : public test::ComposerTest {
 protected:
  // A library EXTRA.DBL of sub-forms PL1 (printed) and PL2 (not printed).
  void WriteLibrary(const std::string& file) {
    // The table is built in a folder of its own and then packed into the single library file that
    // the forms name.
    const std::string folder = SubFolder("library");
    CreateDBLTables(folder);
    Table forms("CB20L", folder);
    forms.Open();
    for (const auto& [name, printed] : {std::pair{"PL1", true}, std::pair{"PL2", false}}) {
      forms.Append();
      forms.FieldByName("FormName").SetAsString(name);
      forms.FieldByName("FormNo").SetAsInteger(1);
      forms.FieldByName("FormDesc").SetAsString(std::string("packing ") + name);
      forms.FieldByName("PrintForm").SetAsBoolean(printed);
      forms.FieldByName("FormType").SetAsString("E");
      forms.Post();
    }
    forms.Close();
    Global.LibraryFileDate = Global.LibraryFormatDate;
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + file));
  }
  bool Resolve(const std::string& line) { return templates.Resolve(line, master, "CB20", work); }

  // The tests fill graphics after this object is built and rely on it seeing those later pictures
  // and missing fonts.
  FormTemplates templates{graphics};
};

TEST_F(FormTemplatesTest, ReferencesResolveInTheMasterFormOrTheNamedLibrary) {
  // "EXTRA" and "EXTRA." both lead to EXTRA.DBL, while "EXT.LIB" keeps its own extension, as the
  // message for OTHER shows.
  AddForm(1, "INVOICE", {{"LibraryName", Variant(std::string("EXTRA"))}});
  AddForm(2, "PACK", {{"LibraryName", Variant(std::string("EXTRA."))}});
  AddForm(3, "OTHER", {{"LibraryName", Variant(std::string("EXT.LIB"))}});
  AddForm(4, "BARE");
  WriteLibrary("EXTRA.DBL");

  ASSERT_TRUE(Resolve("INVOICE"));
  EXPECT_EQ(templates.Form.FormDesc, "INVOICE form");
  EXPECT_FALSE(templates.Form.Library);
  EXPECT_EQ(templates.Form.ExcelDefinition, Big5UpperCase(Folder()) + "IMP.XLS");

  ASSERT_TRUE(Resolve("INVOICE.PL1.PDF(a.pdf)"));
  EXPECT_TRUE(templates.Form.Library);
  EXPECT_EQ(templates.Form.FormName, "PL1");
  EXPECT_EQ(templates.Form.FormDesc, "packing PL1");
  // The device part comes back in capitals, its file name included.
  EXPECT_EQ(templates.Form.Devices, std::vector<std::string>{"PDF(A.PDF)"});
  EXPECT_TRUE(templates.ReadParameters("PL1", 1, false));
  EXPECT_EQ(templates.Params.FormType, "E");
  ASSERT_TRUE(Resolve("PACK.PL1"));
  EXPECT_EQ(templates.Form.ExcelDefinition, Big5UpperCase(Folder()) + "EXTRA.XLS");

  // PL2 is in the library, but its PrintForm is false, so it is reported like a sub-form that does
  // not exist.
  EXPECT_FALSE(Resolve("INVOICE.PL2"));
  EXPECT_FALSE(Resolve("OTHER.PL1"));
  EXPECT_FALSE(Resolve("BARE.PL1"));
  EXPECT_FALSE(Resolve("NOSUCH"));
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{"表單 [INVOICE] 指定的副表單檔 EXTRA.DBL 中的副表單 [PL2] 不存在 !",
                                      "表單 [OTHER] 指定的副表單檔 EXT.LIB 不存在!",
                                      "表單 [BARE] 沒有指定副表單檔 !", "表單 [NOSUCH] 不存在 !"}));
}

TEST_F(FormTemplatesTest, ExcelDefinitionsFollowTheSetting) {
  AddForm(1, "INVOICE");
  // A value naming a file is used as it stands. One ending in a slash is a folder: IMP.XLS is
  // added and the whole path put in capitals. The second Resolve of the same form picks up the
  // changed setting.
  Global.Settings.Texts["ExcelTableDir"] = "/def/all.xls";
  ASSERT_TRUE(Resolve("INVOICE"));
  EXPECT_EQ(templates.Form.ExcelDefinition, "/def/all.xls");
  Global.Settings.Texts["ExcelTableDir"] = "/def/";
  ASSERT_TRUE(Resolve("INVOICE"));
  EXPECT_EQ(templates.Form.ExcelDefinition, "/DEF/IMP.XLS");
}

TEST_F(FormTemplatesTest, PaperComesFromTheFormThePictureOrA4) {
  struct Case {
    bool Landscape;
    std::string Picture;
    double Width, Height;
  };
  // At 300 dots per inch, 2480 pixels make 2480 / 300 * 25.4 = 209.973 mm and 3508 make 297.011
  // mm.
  graphics.Pictures["scan.bmp"] = {2480, 3508, 300, 300};
  const Case cases[] = {{false, "", 210, 297},
                        {true, "", 297, 210},
                        {false, "scan.bmp", 209.973, 297.011},
                        {true, "missing.bmp", 297, 210}};
  int formNo = 1;
  for (const Case& c : cases) {
    const std::string name = "F" + std::to_string(formNo);
    // Zero width and height force the fallback. A new name per case matters too, since reading the
    // same form twice is skipped.
    AddForm(formNo++, name,
            {{"FormWidth", Variant(0.0)},
             {"FormHeight", Variant(0.0)},
             {"Orientation", Variant(c.Landscape)},
             {"ImageFile", Variant(c.Picture)}});
    ASSERT_TRUE(Resolve(name));
    ASSERT_TRUE(templates.ReadParameters(name, 1, false));
    EXPECT_NEAR(templates.Params.FormWidth, c.Width, 0.001) << name;
    EXPECT_NEAR(templates.Params.FormHeight, c.Height, 0.001) << name;
  }
}

TEST_F(FormTemplatesTest, ParametersDefaultsEntriesFieldsAndMissingFonts) {
  AddForm(1, "INVOICE",
          {{"FontName", Variant(std::string())},
           {"FontSize", Variant(static_cast<std::int64_t>(0))},
           {"Continued", Variant()},
           {"BodyHeight", Variant(100.0)},
           {"CombineA", Variant(true)},
           {"CombineB", Variant()},
           {"Note", Variant(std::string("x[onlist+]"))},
           {"NullCondition", Variant(static_cast<std::int64_t>(7))}});
  AddEntry(1, 10001, {{"FontName", Variant(std::string("Gone"))}});
  // An Adjust of "*" drops the entry, and likewise field 12 below: three entries leave one header
  // and one footer, two fields leave one.
  AddEntry(1, 10002, {{"Adjust", Variant(std::string("*"))}});
  AddEntry(1, 10003, {{"Attribute", Variant(std::string("T"))}});
  AddField(1, 2, {{"FontName", Variant(std::string("Gone"))}, {"Note", Variant("加印{A}"_b5)}});
  AddField(1, 12, {{"Adjust", Variant(std::string("*"))}});
  graphics.MissingFonts = {"Gone"};
  Global.Settings.Switches["ToBeContinue"] = true;
  Global.Settings.Switches["ExcludeGoodsNo"] = true;
  ASSERT_TRUE(Resolve("INVOICE"));
  ASSERT_TRUE(templates.ReadParameters("INVOICE", 1, false));
  const FormParameters& p = templates.Params;
  EXPECT_EQ(p.FontName, "細明體"_b5);
  EXPECT_EQ(p.FontSize, 11);
  EXPECT_TRUE(p.Continued);
  // The body loses a sixth of an inch, 4.233 mm, which leaves 95.767 mm.
  EXPECT_NEAR(p.BodyHeight, 100 - 25.4 / 6, 1e-9);
  EXPECT_TRUE(p.OnListPlus);
  EXPECT_EQ(p.NullConditionField, "F7");
  EXPECT_EQ(p.Added[kAddDeclNo], 1);
  EXPECT_EQ(p.Added[kAddGoodsNo], 0);
  EXPECT_EQ(p.Added[kCombineB], kSwitchGrey);
  // 210 mm at 96 dots per inch is 793.7 pixels, rounded to 794.
  EXPECT_EQ(p.PageWidthPx, 794);
  EXPECT_EQ(templates.View(EntryView::Header).size(), 1u);
  EXPECT_EQ(templates.View(EntryView::Footer).size(), 1u);
  ASSERT_EQ(templates.Fields.size(), 1u);
  EXPECT_EQ(templates.Fields[0].AddedPrintNote, "加印{A}"_b5);
  EXPECT_TRUE(templates.HasAddedPrintBlocks);
  EXPECT_EQ(templates.MissingFonts,
            (std::vector<std::string>{"<項次.10001> : Gone"_b5, "[表身.2] : Gone"_b5}));
  // A second reading of the same form is skipped.
  graphics.MissingFonts.clear();
  EXPECT_TRUE(templates.ReadParameters("INVOICE", 1, false));
  EXPECT_FALSE(templates.ReadParameters("NOSUCH", 1, false));
}

TEST_F(FormTemplatesTest, ExtraPagesCountOnlyOnAFormThatPlacesTheirEntry) {
  AddForm(1, "PLACED");
  AddForm(2, "BARE");
  AddEntry(1, test::kExtraPagesEntry, {});
  PutEntry(work, test::kExtraPagesEntry, "2");
  ASSERT_TRUE(Resolve("PLACED"));
  EXPECT_EQ(templates.Form.ExtraPages, 2);
  // The work data still holds "2" here; the count falls back to 0 because form 2 has no such
  // entry.
  ASSERT_TRUE(Resolve("BARE"));
  EXPECT_EQ(templates.Form.ExtraPages, 0);
}

}  // namespace
}  // namespace vyr
