/*
 * Builds the small world the composer tests run in: folders, global settings, master form tables
 * and item rows, all below the test folder. SetUp must run first, since the helpers write to the
 * tables it creates. A test then adds forms, entries, fields and items, gets a composer from
 * NewComposer, composes, and reads the page table back with PageRows or PageTexts. The graphics
 * fake answers from lists the test fills in and records the barcodes asked for.
 */
#include "print/composer/ComposerFixture.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

using namespace literals;

bool FakeComposerGraphics::LoadPicture(const std::string& name, bool, PictureInfo& info) {
  const auto found = Pictures.find(name);
  // An unknown name fails and leaves info as the caller had it.
  if (found == Pictures.end()) return false;
  info = found->second;
  return true;
}

// Sizes of zero or less fall back to 15 high and 80 wide, and a printed text adds 24 to the
// height: height 0 and width 0 with text give 39 by 80. Fractions are cut off, so 12.7 without
// text gives 12.
bool FakeComposerGraphics::MakeBarcode(const std::string& text, const std::string& kind,
                                       const std::string& fileName, bool, double height, double width,
                                       bool showText, int& rowHeight, int& rowWidth) {
  Barcodes.push_back(kind + ":" + text);
  rowHeight = static_cast<int>(height > 0 ? height : 15) + (showText ? 24 : 0);
  rowWidth = static_cast<int>(width > 0 ? width : 80);
  // Leaves a file of two bytes under the name asked for, enough to be found but not a picture that
  // can be decoded. The temporary stream closes at the end of the statement, so the file is
  // complete on return.
  std::ofstream(ToFsPath(fileName)) << "BM";
  return true;
}

bool FakeComposerGraphics::FontInstalled(const std::string& name) {
  return std::find(MissingFonts.begin(), MissingFonts.end(), name) == MissingFonts.end();
}

void ComposerTest::SetUp() {
  // The base fixture goes first; the paths below are built on Folder().
  ProgramTest::SetUp();
  master = SubFolder("main");
  work = SubFolder("data");
  preview = SubFolder("preview");
  provisional = SubFolder("provisional");
  Global.WorkRootPath = Folder();
  Global.WorkMainPath = master;
  Global.WorkDataPath = work;
  Global.WorkPreviewPath = preview;
  Global.WorkProvisionalPath = provisional;
  Global.WorkToVYRDBDPath = SubFolder("tovyrdbd");
  Global.MasterFormFolder = Folder();
  Global.MasterFormFile = Folder() + "IMP.DBT";
  Global.LoadedMasterFormPath = Global.MasterFormFile;
  Global.DataIEType = "I";
  // The item columns and entry numbers used by the helpers are tied to their roles here. A test
  // that needs another role sets it itself, as AddCarCertificateForm does.
  Global.Roles.IV[0] = "F1";
  Global.Roles.IV[3] = "F2";
  Global.Roles.EY[39] = kDeclNoEntry;
  Global.Roles.EY[52] = kTotalPagesEntry;
  Global.Roles.EY[53] = kPageOfEntry;
  Global.Roles.EY[93] = kFirmEntry;
  Global.Roles.EZ[14] = kContinueEntry;
  Global.Roles.EZ[40] = kExtraPagesEntry;
  Global.Roles.EZ[52] = kLastPageEntry;
  InstallDataFileServices();
  CreateDBTTables(master);
  Table cb22("CB22", master);
  cb22.Open();
  // Field definitions 1, 2 and 12 match the columns F1, F2 and F12 that AddItem fills.
  const std::vector<std::tuple<int, std::string, int, std::string>> fields = {
      {1, "項次"_b5, 5, "A"}, {2, "貨物名稱"_b5, 30, "W"}, {12, "金額"_b5, 10, "R"}};
  for (const auto& [no, name, length, attribute] : fields) {
    cb22.Append();
    cb22.FieldByName("Type").SetAsString("I");
    cb22.FieldByName("FieldNo").SetAsInteger(no);
    cb22.FieldByName("FieldName").SetAsString(name);
    cb22.FieldByName("FieldLength").SetAsInteger(length);
    cb22.FieldByName("Attribute").SetAsString(attribute);
    cb22.FieldByName("SumMode").SetAsString("X");
    cb22.Post();
  }
  cb22.Close();
  // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
  // without its tables.
  ASSERT_TRUE(MakeWorkTables(work, false, false));
}

// Undoes SetUp in reverse: the data file services go before the base fixture.
void ComposerTest::TearDown() {
  ResetDataFileServices();
  ProgramTest::TearDown();
}

// The path returned ends in a delimiter, so file names can be appended directly. Calling it again
// for an existing folder does no harm.
std::string ComposerTest::SubFolder(const std::string& name) const {
  const std::string folder = Folder() + name + kPathDelim;
  std::filesystem::create_directories(ToFsPath(folder));
  return folder;
}

namespace {

// The defaults are written first and the caller's columns over them, so a column in both ends with
// the caller's value: BodyHeight is 60 by default, but 9 when AddTwoItemForms passes 9. Both maps
// run in key order, not in the order they were written down.
void AppendWith(Table& table, const ColumnValues& defaults, const ColumnValues& columns) {
  table.Append();
  for (const auto& [name, value] : defaults) table.FieldByName(name).SetValue(value);
  for (const auto& [name, value] : columns) table.FieldByName(name).SetValue(value);
  table.Post();
}

}  // namespace

// Adds just the form's own row. What is placed on the form comes from AddEntry and AddField, which
// refer to it by the same formNo.
void ComposerTest::AddForm(int formNo, const std::string& name, const ColumnValues& columns) {
  Table cb20("CB20", master);
  cb20.Open();
  AppendWith(cb20,
             {{"FormNo", Variant(static_cast<std::int64_t>(formNo))},
              {"FormName", Variant(name)},
              {"FormDesc", Variant(name + " form")},
              {"FormWidth", Variant(210.0)},
              {"FormHeight", Variant(297.0)},
              {"BodyHeight", Variant(60.0)},
              {"TitleType", Variant(std::string("1"))},
              {"TailerType", Variant(std::string("E"))},
              {"FormType", Variant(std::string("I"))},
              {"BodyPrintMode", Variant(std::string("1"))},
              {"PrintForm", Variant(true)},
              {"Continued", Variant(false)}},
             columns);
}

// SEQ comes from a counter shared with AddField and never reset within a test, so rows get rising
// numbers in the order they are added, across both tables.
void ComposerTest::AddEntry(int formNo, int entryNo, const ColumnValues& columns) {
  Table cb23("CB23", master);
  cb23.Open();
  AppendWith(cb23,
             {{"FormNo", Variant(static_cast<std::int64_t>(formNo))},
              {"SEQ", Variant(static_cast<std::int64_t>(++seq_))},
              {"EntryNo", Variant(static_cast<std::int64_t>(entryNo))},
              {"Type", Variant(std::string("E"))},
              {"Attribute", Variant(std::string("H"))},
              {"VPos", Variant(10.0)},
              {"HPos", Variant(10.0)},
              {"PrintWidth", Variant(100.0)},
              {"FontName", Variant(std::string("Courier New"))},
              {"FontSize", Variant(static_cast<std::int64_t>(12))}},
             columns);
}

void ComposerTest::AddTwoItemForms() {
  for (int form = 1; form <= 2; ++form) {
    AddForm(form, form == 1 ? "INV" : "PKG", {{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(9.0)}});
    // The body entry must be number 1, because AddField attaches its fields to entry 1 unless told
    // otherwise.
    AddEntry(form, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    // A print width of 0 replaces the default of 40 that AddField would write.
    AddField(form, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
    AddField(form, 2, {{"HPos", Variant(30.0)}, {"PrintWidth", Variant(0.0)}});
  }
}

void ComposerTest::AddCarCertificateForm() {
  AddForm(1, "CAR", {{"LineHeight", Variant(5.0)}, {"BodyPrintMode", Variant(std::string("5"))}});
  AddEntry(1, 1,
           {{"Attribute", Variant(std::string("B"))},
            {"Type", Variant(std::string("I"))},
            {"VPos", Variant(100.0)}});
  AddField(1, 2, {{"HPos", Variant(30.0)}});
  // Names F12 as the column for the numbers, which AddThreeCarCertificate fills through the third
  // value of its rows.
  Global.Roles.IV[15] = "F12";
}

void ComposerTest::AddThreeCarCertificate() {
  AddCarCertificateForm();
  AddItem(work, {"1", "TOYOTA"});
  // The empty marker makes these rows continue the TOYOTA item instead of starting new ones. Each
  // number goes into both F2 and F12.
  for (const char* number : {"ABC1", "ABC2", "ABC3"}) AddItem(work, {"", number, number});
}

// Without an HPos of its own a field stands at 10 + 10 times its number: field 1 at 20, field 2 at
// 30, field 12 at 130. Large field numbers therefore need an explicit position to stay on a page
// 210 wide.
void ComposerTest::AddField(int formNo, int fieldNo, const ColumnValues& columns) {
  Table cb24("CB24", master);
  cb24.Open();
  AppendWith(cb24,
             {{"FormNo", Variant(static_cast<std::int64_t>(formNo))},
              {"EntryNo", Variant(static_cast<std::int64_t>(1))},
              {"SEQ", Variant(static_cast<std::int64_t>(++seq_))},
              {"Type", Variant(std::string("I"))},
              {"FieldNo", Variant(static_cast<std::int64_t>(fieldNo))},
              {"HPos", Variant(10.0 + fieldNo * 10)},
              {"PrintWidth", Variant(40.0)},
              {"FontName", Variant(std::string("Courier New"))},
              {"FontSize", Variant(static_cast<std::int64_t>(12))}},
             columns);
}

void ComposerTest::PutEntry(const std::string& folder, int entryNo, const std::string& text) {
  // A failure here ends this helper but not the calling test, which runs on and is reported as
  // failed.
  ASSERT_TRUE(WriteEntryFieldIn(folder, entryNo, text));
}

std::string ComposerTest::EntryText(const std::string& folder, int entryNo) {
  return ReadEntryFieldIn(folder, entryNo);
}

void ComposerTest::AddItem(const std::string& folder, const std::vector<std::string>& values) {
  Table item("Item", folder);
  item.Open();
  item.Append();
  const char* names[] = {"F1", "F2", "F12"};
  // Values go to F1, F2 and F12 by position. A shorter list leaves the remaining columns unset, as
  // {"1", "TOYOTA"} does with F12, and values after the third are ignored.
  for (std::size_t i = 0; i < values.size() && i < 3; ++i) item.FieldByName(names[i]).SetAsString(values[i]);
  item.Post();
}

bool ComposerTest::WriteDataFile(const std::string& folder, const std::string& path) {
  return datasave::WriteDBDFile(folder, path, false, false, false, false, false, false);
}

std::string ComposerTest::NewWorkingSet(const std::string& name) {
  const std::string folder = SubFolder(name);
  // EXPECT rather than ASSERT, since a function that returns a value cannot use the fatal form.
  // The path is returned even when the tables could not be made.
  EXPECT_TRUE(MakeWorkTables(folder, false, false));
  return folder;
}

// The caller owns the composer and sets further options, such as DataFileList or ComposeOnShow,
// before composing. A.DBD is only a path here; no such file is written.
std::unique_ptr<FormPageComposer> ComposerTest::NewComposer(const std::vector<std::string>& forms) {
  auto composer = std::make_unique<FormPageComposer>(measurer, graphics);
  composer->SourceFormFolder = master;
  composer->FormRefList = forms;
  composer->CurrentDataFilePath = Folder() + "A.DBD";
  return composer;
}

std::vector<std::string> ComposerTest::PageRows(FormPageComposer& composer, int dataFile, int form) {
  // The composer's page table is closed before the same table is opened here a second time,
  // read-only.
  composer.Pages().Close();
  std::vector<std::string> rows;
  Table table("PrevTempView", composer.PageFolder());
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName("DBDIndex").AsInteger() != dataFile ||
        table.FieldByName("FormIndex").AsInteger() != form)
      continue;
    const std::string page = table.FieldByName("PageNo").AsString();
    // A description row on page 1 with HPos 1 and VPos 0 reads "1:desc:1-0"; a row of type A with
    // the data ITEM on page 2 reads "2:A:ITEM". The data is not trimmed, unlike in PageTexts.
    if (table.FieldByName("Mode").AsInteger() == kModePageDesc)
      rows.push_back(page + ":desc:" + table.FieldByName("HPos").AsString() + "-" +
                     table.FieldByName("VPos").AsString());
    else
      rows.push_back(page + ":" + table.FieldByName("Type").AsString() + ":" +
                     table.FieldByName("Data").AsString());
  }
  return rows;
}

// The page comes before the data file and form here, and counts from 1 while those two indexes
// count from 0. A call such as PageTexts(composer, 1) reads the first page of the first form.
std::vector<std::string> ComposerTest::PageTexts(FormPageComposer& composer, int page, int dataFile,
                                                 int form) {
  composer.Pages().Close();
  std::vector<std::string> texts;
  Table table("PrevTempView", composer.PageFolder());
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    // Rows of types other than A are passed over, so an empty result does not mean that the page
    // has no rows.
    if (table.FieldByName("DBDIndex").AsInteger() != dataFile ||
        table.FieldByName("FormIndex").AsInteger() != form ||
        table.FieldByName("PageNo").AsInteger() != page || table.FieldByName("Type").AsString() != "A")
      continue;
    texts.push_back(Trim(table.FieldByName("Data").AsString()));
  }
  return texts;
}

}  // namespace vyr::test
