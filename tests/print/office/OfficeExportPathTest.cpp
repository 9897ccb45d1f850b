#include <gtest/gtest.h>

#include <QImage>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/office/ExcelExport.h"
#include "print/office/OfficeExports.h"
#include "print/office/OfficeParts.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/BatchOutput.h"
#include "support/BiffWorkbook.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Two item forms of three pages each (two items a page) with definition
// sheets, previewed and written through the preview's own export into a
// folder with a blank, under lower-case names.
class OfficeExportPathTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    for (int form = 1; form <= 2; ++form) {
      AddForm(form, form == 1 ? "INV" : "PKG",
              {{"LineHeight", Variant(5.0)},
               {"BodyHeight", Variant(9.0)},
               {"FormType", Variant(std::string("I"))},
               {"ExcelDBName", Variant(std::string(form == 1 ? "inv" : "pkg"))}});
      AddEntry(form, 1,
               {{"Attribute", Variant(std::string("B"))},
                {"Type", Variant(std::string("I"))},
                {"VPos", Variant(100.0)}});
      // A header entry the sheets name; printed far below the items.
      AddEntry(form, 5, {{"Attribute", Variant(std::string("H"))}, {"VPos", Variant(250.0)}});
      AddField(form, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
      AddField(form, 2, {{"HPos", Variant(30.0)}, {"PrintWidth", Variant(0.0)}});
    }
    for (int i = 1; i <= 6; ++i) AddItem(work, {std::to_string(i), "貨品"_b5 + std::to_string(i)});
    PutEntry(work, 5, "AA12345");
    Global.CanExport = true;
    out = SubFolder("out folder");
    hooks.Install(&PrintingHooks::ExportPagesToOffice, ExportOfficeJob);
  }

  std::unique_ptr<TAdjustViewForm> Preview(const std::vector<std::string>& forms) {
    composer = NewComposer(forms);
    composer->CurrentDataFilePath = Folder() + "case1.DBD";
    EXPECT_TRUE(composer->ComposePages());
    auto view = std::make_unique<TAdjustViewForm>(*composer);
    view->ShowPage();
    return view;
  }

  // An Excel export of the form line into the output folder, without a preview.
  OfficeExportJob ExcelJob(const std::string& formRef, const std::string& file) const {
    OfficeExportJob job;
    job.Kind = 6;
    job.FileName = out + file;
    job.FormRef = formRef;
    job.SourceFormFolder = master;
    job.WorkFolder = work;
    return job;
  }

  std::unique_ptr<FormPageComposer> composer;
  std::string out;
  test::ScopedHooks hooks;
};

std::string DocumentText(const pugi::xml_document& document) {
  std::string text;
  for (auto t : document.select_nodes("//w:t")) text += std::string(t.node().text().get()) + "|";
  return text;
}

TEST_F(OfficeExportPathTest, PagesOfAFormAndTheWholeBatchBecomeWordDocuments) {
  auto view = Preview({"INV", "PKG"});
  ASSERT_EQ(view->PageCount, 3);
  // Pages 2 and 3 of three: a break after page 2 only.
  view->ExportPagesByKind(out + "pages.doc", 2, 2, 3);
  pugi::xml_document document;
  ASSERT_TRUE(test::ParsePart(Big5ToUtf8(out + "pages.doc"), "word/document.xml", document));
  EXPECT_EQ(document.select_nodes("//w:br[@w:type='page']").size(), 1u);
  const std::string text = DocumentText(document);
  EXPECT_NE(text.find("貨品3"), std::string::npos) << text;
  EXPECT_NE(text.find("貨品6"), std::string::npos) << text;
  EXPECT_EQ(text.find("貨品1"), std::string::npos) << text;

  // The batch: both forms' six pages in one document, breaks between all.
  // The button's dialog offers the four Word kinds; the second is the
  // text-frame kind.
  SaveDialogRequest asked;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    asked = request;
    return SaveDialogAnswer(out + "batch", 2);
  });
  auto* button = view->findChild<QToolButton*>(QStringLiteral("BatchWordSBtn"));
  EXPECT_TRUE(button->isEnabled());
  button->click();
  InstallSaveDialog(nullptr);
  EXPECT_EQ(asked.Filter, WordKindFilter());
  EXPECT_EQ(std::count(asked.Filter.begin(), asked.Filter.end(), '|'), 7);
  ASSERT_TRUE(test::ParsePart(Big5ToUtf8(out + "batch.DOCX"), "word/document.xml", document));
  EXPECT_EQ(document.select_nodes("//w:br[@w:type='page']").size(), 5u);
  EXPECT_EQ(document.select_nodes("//w:framePr").size() % 6, 0u);
  EXPECT_EQ(view->OutputFiles(), std::vector<std::string>{out + "batch.DOCX"});
}

TEST_F(OfficeExportPathTest, TwoFormsFillTheirSheetsOfOneWorkbook) {
  ExcelSheet inv, pkg;
  inv.Name = "INV";
  inv.Rows[1][1].Text = "報單 <5>"_b5;
  inv.Rows[2][1].Text = "[1]";
  inv.Rows[2][2].Text = "[2]";
  inv.Rows[3][1].Text = "END";
  inv.LastRow = 3, inv.LastColumn = 2;
  pkg.Name = "PKG";
  pkg.Rows[1][1].Text = "[2]";
  pkg.LastRow = pkg.LastColumn = 1;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "IMP.XLSX", {inv, pkg}));

  auto view = Preview({"INV", "PKG"});
  view->ExportPagesByKind(out + "goods list.xlsx", 6, 1, 0);
  view->ChooseForm(1);
  view->ExportPagesByKind(out + "goods list.xlsx", 7, 1, 0);
  ASSERT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  const std::string path = Big5ToUtf8(out + "goods list.xlsx");
  EXPECT_EQ(test::WorkbookSheetNames(path), (std::vector<std::string>{"INV", "PKG"}));
  const auto cells = test::WorkbookCells(path, 1);
  EXPECT_EQ(cells.at("A1"), "s:報單 AA12345");
  EXPECT_EQ(cells.at("A2"), "s:1");
  EXPECT_EQ(cells.at("B7"), "s:貨品6");
  EXPECT_EQ(cells.at("A8"), "s:END");
  EXPECT_EQ(test::WorkbookCells(path, 2).at("A6"), "s:貨品6");
}

// A batch of data files previewed from the file manager is composed in
// numbered folders that are gone once composed: the workbook is filled from
// the shown data file read again, and the preview keeps its pages.
TEST_F(OfficeExportPathTest, ABatchPreviewFillsTheWorkbookFromTheShownDataFile) {
  ExcelSheet inv;
  inv.Name = "INV";
  inv.Rows[1][1].Text = "<5>";
  inv.Rows[2][1].Text = "[2]";
  inv.LastRow = 2, inv.LastColumn = 1;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "IMP.XLSX", {inv}));
  const std::string one = NewWorkingSet("one"), two = NewWorkingSet("two");
  PutEntry(one, 5, "FILE-ONE");
  AddItem(one, {"1", "GOODS-ONE"});
  PutEntry(two, 5, "FILE-TWO");
  AddItem(two, {"1", "GOODS-TWO"});
  AddItem(two, {"2", "GOODS-THREE"});
  ASSERT_TRUE(WriteDataFile(one, Folder() + "one.DBD"));
  ASSERT_TRUE(WriteDataFile(two, Folder() + "two.DBD"));

  composer = NewComposer({"INV"});
  composer->DataFileList = {Folder() + "one.DBD", Folder() + "two.DBD"};
  composer->SetDataFolder(SubFolder("DataX"));
  composer->ComposeOnShow = composer->PreviewJob = true;
  ASSERT_TRUE(composer->ComposePages());
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  view.ChooseDataFile(1);
  ASSERT_TRUE(view.ExportPagesByKind(out + "second.xlsx", 6, 1, 0));
  EXPECT_TRUE(ui->Messages().empty());
  const auto cells = test::WorkbookCells(Big5ToUtf8(out + "second.xlsx"), 1);
  EXPECT_EQ(cells.at("A1"), "s:FILE-TWO");
  EXPECT_EQ(cells.at("A2"), "s:GOODS-TWO");
  EXPECT_EQ(cells.at("A3"), "s:GOODS-THREE");
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "DataXXLS"));
  EXPECT_FALSE(PageRows(*composer, 0, 0).empty());
  EXPECT_FALSE(PageRows(*composer, 1, 0).empty());
}

// The definition's formulas stay formulas: a total over the item block
// grows with the added item rows and moves down below them, so the
// workbook sums the items it holds; the item row's merged cells are merged
// in every added item row too.
TEST_F(OfficeExportPathTest, FormulasAndMergesOfTheDefinitionFollowTheItemRows) {
  ExcelSheet inv;
  inv.Name = "INV";
  inv.Rows[1][1].Text = "NO";
  inv.Rows[2][1].Text = "[1]";
  inv.Rows[2][2].Text = "[2]";
  inv.Rows[4][1].Formula = "SUM(A2:A3)";
  inv.Rows[4][1].IsNumber = true;
  inv.Rows[4][2].Formula = "TODAY()";
  inv.Rows[4][2].IsNumber = true;
  inv.Rows[4][2].Number = 46000;
  inv.Rows[5][1].Formula = "A1&\"-\"&$A$4";
  inv.Rows[5][1].Text = "NO-0";
  inv.Merges = {{2, 2, 2, 3}, {1, 1, 1, 3}};
  inv.LastRow = 5, inv.LastColumn = 3;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "IMP.XLSX", {inv}));

  auto view = Preview({"INV"});
  ASSERT_TRUE(view->ExportPagesByKind(out + "totals.xlsx", 6, 1, 0));
  const std::string path = Big5ToUtf8(out + "totals.xlsx");
  const auto cells = test::WorkbookCells(path, 1);
  EXPECT_EQ(cells.at("A2"), "s:1");
  EXPECT_EQ(cells.at("A7"), "s:6");
  EXPECT_EQ(cells.at("B7"), "s:貨品6");
  pugi::xml_document sheet;
  ASSERT_TRUE(test::ParsePart(path, "xl/worksheets/sheet1.xml", sheet));
  const auto formula = [&](const char* cell) {
    return std::string(
        sheet.select_node(("//c[@r='" + std::string(cell) + "']/f").c_str()).node().text().get());
  };
  EXPECT_EQ(formula("A9"), "SUM(A2:A8)");
  EXPECT_EQ(formula("B9"), "TODAY()");
  EXPECT_EQ(formula("A10"), "A1&\"-\"&$A$9");
  std::vector<std::string> merges;
  for (auto merge : sheet.select_nodes("//mergeCell"))
    merges.push_back(merge.node().attribute("ref").value());
  std::sort(merges.begin(), merges.end());
  EXPECT_EQ(merges,
            (std::vector<std::string>{"A1:C1", "B2:C2", "B3:C3", "B4:C4", "B5:C5", "B6:C6", "B7:C7"}));
}

// An old .XLS definition keeps its formulas as the XLSX one does (a total
// over the item block grows with the added rows, shared formulas and
// references to other sheets included) and its hidden rows and columns;
// an output workbook of the old format is added to, its sheets kept.
TEST_F(OfficeExportPathTest, AnOldXlsDefinitionKeepsItsFormulasAndHiddenRowsInAnOldWorkbook) {
  using test::BiffCell;
  std::string records = test::BiffRecord(0x007D, test::BiffWords({2, 2, 2560, 15, 1, 0}));  // column C hidden
  records += test::BiffRecord(0x0208, test::BiffWords({4, 0, 3, 255, 0, 0, 0x20, 15}));     // row 5 hidden
  // A4 =SUM(A2:A3), B4 =TODAY(), C4 =PACK!A1, D4:E4 the shared =A4, A5 =A1&"-"&$A$4.
  records += test::BiffFormulaCell(
      3, 0, "\x45" + test::BiffWords({1, 2, 0xC000, 0xC000}) + "\x42\x01" + test::BiffWords({4}));
  records += test::BiffFormulaCell(3, 1, "\x41" + test::BiffWords({221}), 46000);
  records += test::BiffFormulaCell(3, 2, "\x5A" + test::BiffWords({0, 0, 0xC000}));
  records += test::BiffFormulaCell(3, 3, "\x01" + test::BiffWords({3, 3}));
  records += test::BiffRecord(
      0x04BC, test::BiffWords({3, 3, 0x0403, 0x0200, 5}) + "\x4C" + test::BiffWords({0, 0xC0FD}));
  records += test::BiffFormulaCell(3, 4, "\x01" + test::BiffWords({3, 3}));
  records +=
      test::BiffFormulaCell(4, 0,
                            "\x44" + test::BiffWords({0, 0xC000}) + std::string("\x17\x01\x00-\x08\x44", 6) +
                                test::BiffWords({3, 0}) + "\x08");
  const std::string globals = test::BiffRecord(0x01AE, test::BiffWords({2, 0x0401})) +
                              test::BiffRecord(0x0017, test::BiffWords({1, 0, 1, 1}));
  WriteFile("IMP.XLS", test::BuildBiffWorkbook({{u"inv",
                                                 {{0, 0, BiffCell::Text, u"NO", 0},
                                                  {1, 0, BiffCell::Text, u"[1]", 0},
                                                  {1, 1, BiffCell::Text, u"[2]", 0}},
                                                 records},
                                                {u"PACK", {{0, 0, BiffCell::Number, {}, 3}}}},
                                               globals));
  // The output workbook holds a sheet with B1 =LEN(A1).
  const std::string target = WriteFile(
      "out folder/totals.xls",
      test::BuildBiffWorkbook(
          {{u"NOTES",
            {{0, 0, BiffCell::Text, u"keep", 0}},
            test::BiffFormulaCell(
                0, 1, "\x44" + test::BiffWords({0, 0xC000}) + "\x41" + test::BiffWords({32}), 4)}}));

  auto view = Preview({"INV"});
  ASSERT_TRUE(view->ExportPagesByKind(target, 6, 1, 0));
  ASSERT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  const std::string path = Big5ToUtf8(target);
  EXPECT_EQ(test::WorkbookSheetNames(path), (std::vector<std::string>{"NOTES", "INV"}));
  EXPECT_EQ(test::WorkbookCells(path, 1).at("A1"), "s:keep");
  const auto cells = test::WorkbookCells(path, 2);
  EXPECT_EQ(cells.at("A2"), "s:1");
  EXPECT_EQ(cells.at("B7"), "s:貨品6");
  pugi::xml_document notes, sheet;
  ASSERT_TRUE(test::ParsePart(path, "xl/worksheets/sheet1.xml", notes));
  ASSERT_TRUE(test::ParsePart(path, "xl/worksheets/sheet2.xml", sheet));
  EXPECT_STREQ(notes.select_node("//c[@r='B1']/f").node().text().get(), "LEN(A1)");
  const auto formula = [&](const char* cell) {
    return std::string(
        sheet.select_node(("//c[@r='" + std::string(cell) + "']/f").c_str()).node().text().get());
  };
  EXPECT_EQ(formula("A9"), "SUM(A2:A8)");
  EXPECT_EQ(formula("B9"), "TODAY()");
  EXPECT_EQ(formula("C9"), "PACK!A1");
  EXPECT_EQ(formula("D9"), "A9");
  EXPECT_EQ(formula("E9"), "B9");
  EXPECT_EQ(formula("A10"), "A1&\"-\"&$A$9");
  EXPECT_STREQ(sheet.select_node("//row[@r='10']").node().attribute("hidden").value(), "1");
  EXPECT_STREQ(sheet.select_node("//col[@min='3']").node().attribute("hidden").value(), "1");
}

// While a page is written, each row shows the page's caption with a row of
// ">" that grows by one and starts again once it fills the status panel.
TEST_F(OfficeExportPathTest, TheWordProgressRowGrowsWithEveryRow) {
  const std::string caption = " 轉換第 1 頁 WORD 檔資料中 "_b5;
  OfficeExportJob job;
  job.Kind = 2;
  job.FileName = out + "progress";
  job.Parts.resize(1);
  job.Parts[0].FromPage = job.Parts[0].PageCount = 1;
  job.ProgressWidth = static_cast<int>(caption.size()) + 2;
  job.LoadPage = [](const OfficeExportJob::Part&, int, ShownPage& page) {
    page.Width = 794;
    for (const int top : {10, 40, 70, 100}) {
      PageText text;
      text.Text = "ROW";
      text.Top = top;
      text.Left = 8;
      page.Texts.push_back(text);
    }
    return true;
  };
  std::vector<std::string> shown;
  job.Status = [&](const std::string& text) {
    shown.push_back(text);
    return false;
  };
  ASSERT_TRUE(ExportOfficeJob(job));
  // A row below the open line closes it and is taken again: seven steps.
  std::vector<std::string> expected;
  for (int step = 0; step < 7; ++step) expected.push_back(caption + (step % 2 ? ">>" : ">"));
  expected.push_back(" 轉換 WORD 完成，資料存檔中 ..."_b5);
  EXPECT_EQ(shown, expected);
}

// The progress names each page by its number in its form, also when the
// export starts at a later page.
TEST_F(OfficeExportPathTest, TheWordProgressNamesThePagesOfTheForm) {
  auto view = Preview({"INV"});
  ASSERT_EQ(view->PageCount, 3);
  std::vector<std::string> captions;
  hooks.Install(&PrintingHooks::ExportPagesToOffice, [&](OfficeExportJob& job) {
    job.Status = [&](const std::string& text) {
      const std::string caption = text.substr(0, text.find_last_not_of('>') + 1);
      if (captions.empty() || captions.back() != caption) captions.push_back(caption);
      return false;
    };
    return ExportOfficeJob(job);
  });
  view->ExportPagesByKind(out + "pages.doc", 2, 2, 3);
  EXPECT_EQ(captions,
            (std::vector<std::string>{" 轉換第 2 頁 WORD 檔資料中 "_b5, " 轉換第 3 頁 WORD 檔資料中 "_b5,
                                      " 轉換 WORD 完成，資料存檔中 ..."_b5}));
}

// A picture of the page goes into the 150-dpi document redrawn by the
// program's own resampler; its work copy does not stay behind.
TEST_F(OfficeExportPathTest, The150DpiDocumentTakesItsPicturesRedrawn) {
  const std::string logo = Folder() + "logo.bmp";
  QImage image(300, 150, QImage::Format_RGB32);
  image.fill(Qt::red);
  image.setDotsPerMeterX(11811), image.setDotsPerMeterY(11811);  // 300 dpi
  ASSERT_TRUE(image.save(QString::fromStdString(Big5ToUtf8(logo)), "BMP"));
  // Named without its folder: looked for in the picture folder.
  Global.UserImagePath = Folder();
  graphics.Pictures["logo.bmp"] = {300, 150, 300, 300};
  AddEntry(1, 7,
           {{"Type", Variant(std::string("B"))},
            {"ImageFile", Variant(std::string("logo.bmp"))},
            {"VPos", Variant(40.0)},
            {"ImageWidth", Variant(0.0)},
            {"ImageHeight", Variant(0.0)}});
  auto view = Preview({"INV"});
  view->ExportPagesByKind(out + "pictures.doc", 5, 1, 1);
  ASSERT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  const std::string path = Big5ToUtf8(out + "pictures.doc");
  pugi::xml_document document;
  ASSERT_TRUE(test::ParsePart(path, "word/document.xml", document));
  ASSERT_EQ(document.select_nodes("//wp:anchor").size(), 1u);
  // 300 px at 300 dpi is an inch wide on the page, the file now 150 px.
  EXPECT_STREQ(document.select_node("//wp:extent").node().attribute("cx").value(), "914400");
  QImage embedded;
  const std::string bytes = test::ZipPartText(path, "word/media/image1.bmp");
  ASSERT_TRUE(
      embedded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
  EXPECT_EQ(embedded.width(), 150);
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(composer->PageFolder())))
    EXPECT_EQ(entry.path().filename().string().find("PrevTempBitmap"), std::string::npos);
}

// The form's own entries and fields with their underlines, the data file's
// units and continuation lines, from the tables the composer reads.
TEST_F(OfficeExportPathTest, CodesTakeTheFormsEntriesUnitsAndContinuationLines) {
  AddEntry(1, 6, {{"Underline", Variant(true)}});
  AddField(1, 12, {{"HPos", Variant(60.0)}});
  {
    Table defs("CB22D", work);
    defs.Open();
    ASSERT_TRUE(defs.Locate("Type;FieldNo", {Variant(std::string("I")), Variant(12)}, {}));
    defs.Edit();
    defs.FieldByName("UnitLength").SetAsInteger(3);
    defs.FieldByName("UnitPosition").SetAsString("R");
    defs.Post();
    Table items("Item", work);
    items.Open();
    items.EmptyTable();
  }
  AddItem(work, {"1", "LINE A", "1,234.5KGS"});
  AddItem(work, {"", "MORE A", ""});
  AddItem(work, {"2", "LINE B", "  12.00SET"});
  PutEntry(work, 5, "AB 1234567890");
  PutEntry(work, 6, "NO _MARK_\r\nSECOND");
  ExcelSheet inv;
  inv.Name = "INV";
  const std::vector<std::string> codes = {"[1]", "[2.C]", "[12.V]", "[12.VA]", "[12.U]"};
  inv.Rows[1][1].Text = "<5.K>";
  inv.Rows[1][2].Text = "<6.L1>";
  inv.Rows[1][3].Text = "<7>";  // not an entry of the form
  for (std::size_t c = 0; c < codes.size(); ++c) inv.Rows[2][static_cast<int>(c) + 1].Text = codes[c];
  inv.Rows[3][1].Text = "END <6.L2>";
  inv.LastRow = 3, inv.LastColumn = 5;
  // Made on Windows: the definition's name in lower case.
  ASSERT_TRUE(WriteExcelSheets(Folder() + "imp.xlsx", {inv}));

  OfficeExportJob job = ExcelJob("INV", "codes.xlsx");
  ASSERT_TRUE(ExportOfficeJob(job)) << (ui->Texts().empty() ? "" : ui->Texts().front());
  const std::string path = Big5ToUtf8(job.FileName);
  EXPECT_EQ(test::WorkbookCells(path, 1), (std::map<std::string, std::string>{{"A1", "s:AB  1234567890"},
                                                                              {"B1", "s:NO MARK"},
                                                                              {"C1", "s:<7>"},
                                                                              {"A2", "s:1"},
                                                                              {"B2", "s:LINE A MORE A"},
                                                                              {"C2", "n:1234.5"},
                                                                              {"D2", "n:1234.5"},
                                                                              {"E2", "s:KGS"},
                                                                              {"A3", "s:2"},
                                                                              {"B3", "s:LINE B"},
                                                                              {"C3", "n:12"},
                                                                              {"D3", "n:12"},
                                                                              {"E3", "s:SET"},
                                                                              {"A4", "s:END SECOND"}}));
  // The underlined word of entry 6 is a run of its own, underlined.
  pugi::xml_document strings;
  ASSERT_TRUE(test::ParsePart(path, "xl/sharedStrings.xml", strings));
  const auto runs = strings.select_nodes("//r[rPr/u]");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_STREQ(runs.first().node().child("t").text().get(), "MARK");
}

// Body fields numbered 100 and above are codes like any other.
TEST_F(OfficeExportPathTest, AFieldNumberedAbove99FillsItsCell) {
  AddField(1, 134, {{"HPos", Variant(60.0)}});
  FindDatabase(work)->AddColumns("Item", {{"F134", FieldKind::String, 4, false}});
  {
    Table items("Item", work);
    items.Open();
    items.EmptyTable();
    items.Append();
    items.FieldByName("F1").SetAsString("1");
    items.FieldByName("F2").SetAsString("GOODS");
    items.FieldByName("F134").SetAsString("HIGH");
    items.Post();
  }
  ExcelSheet inv;
  inv.Name = "INV";
  inv.Rows[1][1].Text = "[2]";
  inv.Rows[1][2].Text = "[134]";
  inv.LastRow = 1, inv.LastColumn = 2;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "IMP.XLSX", {inv}));
  OfficeExportJob job = ExcelJob("INV", "high.xlsx");
  ASSERT_TRUE(ExportOfficeJob(job)) << (ui->Texts().empty() ? "" : ui->Texts().front());
  EXPECT_EQ(test::WorkbookCells(Big5ToUtf8(job.FileName), 1),
            (std::map<std::string, std::string>{{"A1", "s:GOODS"}, {"B1", "s:HIGH"}}));
}

// A sub-form of a library: its rows read from the library, its definition
// workbook named after the library.
TEST_F(OfficeExportPathTest, ALibrarySubFormFillsTheSheetOfItsLibrarysWorkbook) {
  {
    Table forms("CB20", master);
    forms.Open();
    ASSERT_TRUE(forms.Locate("FormName", {Variant(std::string("INV"))}, {}));
    forms.Edit();
    forms.FieldByName("LibraryName").SetAsString("EXTRA");
    forms.Post();
  }
  const std::string folder = SubFolder("library");
  CreateDBLTables(folder);
  const auto append = [&](const char* table, const std::vector<std::pair<const char*, Variant>>& values) {
    Table rows(table, folder);
    rows.Open();
    rows.Append();
    for (const auto& [name, value] : values) rows.FieldByName(name).SetValue(value);
    rows.Post();
  };
  append("CB20L", {{"FormName", Variant(std::string("PL1"))},
                   {"FormNo", Variant(1)},
                   {"PrintForm", Variant(true)},
                   {"FormType", Variant(std::string("I"))},
                   {"ExcelDBName", Variant(std::string("Packing"))}});
  append("CB23L", {{"FormName", Variant(std::string("PL1"))}, {"EntryNo", Variant(5)}});
  append("CB24L", {{"FormName", Variant(std::string("PL1"))}, {"FieldNo", Variant(2)}});
  Global.LibraryFileDate = Global.LibraryFormatDate;
  ASSERT_TRUE(SaveDBLFile(folder, Folder() + "EXTRA.DBL"));
  ExcelSheet packing;
  packing.Name = "PACKING";
  packing.Rows[1][1].Text = "<5>";
  packing.Rows[2][1].Text = "[2]";
  packing.Rows[2][2].Text = "[1]";  // not a field of the sub-form
  packing.LastRow = 2, packing.LastColumn = 2;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "EXTRA.XLSX", {packing}));

  OfficeExportJob job = ExcelJob("INV.PL1", "packing.xlsx");
  ASSERT_TRUE(ExportOfficeJob(job)) << (ui->Texts().empty() ? "" : ui->Texts().front());
  const auto cells = test::WorkbookCells(Big5ToUtf8(job.FileName), 1);
  EXPECT_EQ(cells.at("A1"), "s:AA12345");
  EXPECT_EQ(cells.at("A2"), "s:貨品1");
  EXPECT_EQ(cells.at("A7"), "s:貨品6");
  EXPECT_EQ(cells.at("B2"), "s:[1]");
}

}  // namespace
}  // namespace vyr
