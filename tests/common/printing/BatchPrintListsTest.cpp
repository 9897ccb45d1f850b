/*
 * Checks batch print lists from a single line up to the stored memo. A line splits into its form
 * and devices, and a device's arguments into target, pages and the rest; a memo splits into form
 * sections and notes, which are joined again on saving. Other tests cover the filter by the data
 * file's type and the editing of a list box. The last ones save lists to customer and file rows on
 * both engines and read them back. Answers to questions have to be set with ui->Answer before the
 * call that asks.
 */
#include "common/printing/BatchPrintLists.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace vyr::literals;
using Lines = std::vector<std::string>;

class BatchPrintLinesTest : public test::ProgramTest {};

TEST_F(BatchPrintLinesTest, FormLinesSplitIntoFormAndDevices) {
  Lines devices;
  // The "." of a file name inside the parentheses does not split.
  EXPECT_EQ(SplitBatchEntry("INV..WORD(C:\\out\\inv.DOC;1;2;)", devices, false), "INV");
  ASSERT_EQ(devices.size(), 1u);
  std::string from, to, target, rest;
  // The arguments are parted at ";" with the file first: target, from, to and whatever is left.
  // The last ";" has nothing after it, so the rest is empty.
  SplitFileTarget(ExtractParenArgs(devices[0]), from, to, target, rest);
  EXPECT_EQ(target, "C:\\out\\inv.DOC");
  EXPECT_EQ(from, "1");
  EXPECT_EQ(to, "2");
  EXPECT_EQ(rest, "");

  // A sub-form of a library, a quoted file name, a printer with a dot in
  // its name (quoted with its arguments) and a printer-font printer.
  EXPECT_EQ(SplitBatchEntry(" LIB . PACK . pdf(\"a b.pdf\";3) .\"HP.Laser(1;2;3)\". epson(LPT2;1;9;x;y)",
                            devices, true),
            "LIB.PACK");
  ASSERT_EQ(devices.size(), 3u);
  // With true as the last argument the devices come back in capitals, file names included; the
  // call above passed false and kept "inv.DOC" as written.
  EXPECT_EQ(devices[0], "PDF(\"A B.PDF\";3)");
  // The splitting itself leaves the case alone and takes the quotes off the file name.
  SplitFileTarget(ExtractParenArgs("PDF(\"a b.pdf\";3)"), from, to, target, rest);
  EXPECT_EQ(target, "a b.pdf");
  EXPECT_EQ(from, "3");
  EXPECT_EQ(devices[1], "HP.LASER(1;2;3)");
  std::string copies;
  // A printer has no target in front: its three places are from, to and copies.
  SplitPrintRange(ExtractParenArgs(devices[1]), from, to, copies);
  EXPECT_EQ(from + "|" + to + "|" + copies, "1|2|3");
  // Here the port comes first, and what follows the two page places stays together as "X;Y".
  SplitDeviceTarget(ExtractParenArgs(devices[2]), from, to, target, rest);
  EXPECT_EQ(target + "|" + from + "|" + to + "|" + rest, "LPT2|1|9|X;Y");

  EXPECT_EQ(SplitBatchEntry("FORM.", devices, false), "FORM");
  // The three devices of the earlier call are gone: the list is emptied even when the line names
  // no device.
  EXPECT_TRUE(devices.empty());
  EXPECT_EQ(SplitBatchEntry("", devices, false), "");
  // Places that are not given come back empty, so values left from an earlier call do not remain.
  SplitPrintRange("5", from, to, copies);
  EXPECT_EQ(from + "|" + to + "|" + copies, "5||");
  // Text without parentheses is returned whole.
  EXPECT_EQ(ExtractParenArgs("WORD"), "WORD");
}

TEST_F(BatchPrintLinesTest, SectionsAndNotesOfAMemo) {
  Lines forms;
  // Lines are trimmed, blank ones dropped and the two missing headers added, so the result has the
  // three form sections in their fixed order.
  CollectBatchFormSections({"[列印表單]"_b5, " INV..PDF(a.pdf)", "", "PACK"}, forms);
  EXPECT_EQ(forms, (Lines{"[列印表單]"_b5, "INV..PDF(a.pdf)", "PACK", "[進口表單]"_b5, "[出口表單]"_b5}));

  // A form under two sections is kept once, under the first; notes are left out.
  const Lines memo{"[進口表單]"_b5, "INV", "[工作附記]"_b5, "call the client", "", "[出口表單]"_b5,
                   "INV",           "BL"};
  forms.clear();
  CollectBatchFormSections(memo, forms);
  EXPECT_EQ(forms, (Lines{"[進口表單]"_b5, "INV", "[出口表單]"_b5, "BL"}));
  Lines notes;
  // The notes run up to the next form header and keep their blank line, unlike the form sections.
  ExtractBatchNonFormLines(memo, notes);
  EXPECT_EQ(notes, (Lines{"[工作附記]"_b5, "call the client", ""}));

  // A blank line closes each form section, an empty one too, and the notes come last.
  EXPECT_EQ(ComposeBatchPrintMemo({"[列印表單]"_b5, "INV", "[進口表單]"_b5, "[出口表單]"_b5},
                                  {"[工作附記]"_b5, "note"}),
            "[列印表單]\r\nINV\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]\r\nnote\r\n"_b5);
}

TEST_F(BatchPrintLinesTest, FilterByTheDataFilesType) {
  const Lines list{"[列印表單]"_b5, "ALL", "[進口表單]"_b5, "IMP", "", "[出口表單]"_b5, "EXP"};
  // The type "I" takes the lines under the print and import headers, "E" those under print and
  // export. Headers and blank lines are left out.
  Global.DataIEType = "I";
  Lines lines;
  FilterBatchPrintList(list, lines);
  EXPECT_EQ(lines, (Lines{"ALL", "IMP"}));
  Global.DataIEType = "E";
  lines.clear();
  FilterBatchPrintList(list, lines);
  EXPECT_EQ(lines, (Lines{"ALL", "EXP"}));
  lines.clear();
  FilterBatchPrintList({"A", " ", "B"}, lines);  // no headers: every line
  EXPECT_EQ(lines, (Lines{"A", "B"}));
}

TEST_F(BatchPrintLinesTest, EditingTheList) {
  BatchListBox box{{"[列印表單]"_b5, "INV..PDF(a.pdf)", "[進口表單]"_b5, "[出口表單]"_b5}, -1};
  bool changed = false;
  ui->Answer(mrYes);
  // The form is compared without its devices, so "INV" matches "INV..PDF(a.pdf)".
  AddBatchFormLine(box, "INV", changed);  // already there: selected, not added
  EXPECT_EQ(box.ItemIndex, 1);
  EXPECT_FALSE(changed);
  EXPECT_EQ(ui->Texts().back(), "INV表單已存在！");

  box.ItemIndex = 0;  // the first header takes the new form under it
  AddBatchFormLine(box, "PACK", changed);
  EXPECT_EQ(box.Items[1], "PACK");
  EXPECT_EQ(box.ItemIndex, 1);
  EXPECT_TRUE(changed);

  // The items are now the print header, PACK, INV, the import header and the export header. Index
  // 3 is the import header, and going in before it makes BL the last form of the print section.
  box.ItemIndex = 3;  // another header: before it
  AddBatchFormLine(box, "BL", changed);
  EXPECT_EQ(box.Items[3], "BL");

  // The last line is the export header. Going in before it would put CO in the import section;
  // appending puts it under export.
  box.ItemIndex = static_cast<int>(box.Items.size()) - 1;
  ui->Answer(mrOk);  // the last line: [Ok] appends
  AddBatchFormLine(box, "CO", changed);
  EXPECT_EQ(box.Items.back(), "CO");
  changed = false;
  box.ItemIndex = static_cast<int>(box.Items.size()) - 1;
  ui->Answer(mrCancel);
  AddBatchFormLine(box, "XX", changed);
  EXPECT_FALSE(changed);

  DeleteBatchFormLine(box, changed);  // "CO"
  EXPECT_TRUE(changed);
  EXPECT_EQ(box.Items.back(), "[出口表單]"_b5);
  // The deleted line was the last one, so the selection moves up with the end of the list and
  // stays a valid index.
  EXPECT_EQ(box.ItemIndex, static_cast<int>(box.Items.size()) - 1);
  // Cleared by hand, so the true left by the deletion above cannot pass for a result of the next
  // call.
  changed = false;
  DeleteBatchFormLine(box, changed);  // a header stays
  EXPECT_FALSE(changed);

  box.ItemIndex = 1;
  SetBatchFormDevices(box, changed);  // no device dialog installed: unchanged
  EXPECT_FALSE(changed);
  // The dialog hook edits the line in place, and its true makes the new text replace the selected
  // item.
  InstallBatchDeviceDialogHook([](std::string& line) {
    line += "..PDF(p.pdf)";
    return true;
  });
  SetBatchFormDevices(box, changed);
  InstallBatchDeviceDialogHook(nullptr);
  EXPECT_EQ(box.Items[1], "PACK..PDF(p.pdf)");
  EXPECT_TRUE(changed);

  // With nothing selected the deletion ends in a message to the user.
  box.ItemIndex = -1;
  ui->Answer(mrYes);
  DeleteBatchFormLine(box, changed);
  EXPECT_EQ(ui->Texts().back(), "沒有選擇要刪除的批次表單");
}

class BatchPrintListsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    test::DbEngineTest::SetUp();
    // A skip in the base set-up does not end this function, so it has to stop here itself.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("Customer"));
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    Table customers("Customer");
    customers.Open();
    customers.Append();
    customers.FieldByName("Code").SetAsString("C1");
    // The memo has no import and export headers, which lets the tests see them added, and a note
    // that has to outlive a save.
    customers.FieldByName("ToDoList").SetAsString("[列印表單]\r\nINV\r\n\r\n[工作附記]\r\nkeep me\r\n"_b5);
    customers.Post();
    Table files("FileMgr");
    files.Open();
    files.Append();
    files.FieldByName("FilePath").SetAsString("/data/it's/");
    files.FieldByName("FileName").SetAsString("F1");
    files.FieldByName("OPName").SetAsString("amy");
    files.Post();
  }
};

TEST_P(BatchPrintListsTest, SavedListsReadBackWithTheirNotes) {
  Lines forms;
  // A customer code picks a Customer row; with an empty one, the folder, file name and user pick
  // the FileMgr row.
  ASSERT_TRUE(ReadBatchPrintList(forms, "C1", "", "", ""));
  EXPECT_EQ(forms, (Lines{"[列印表單]"_b5, "INV", "[進口表單]"_b5, "[出口表單]"_b5}));
  // Index 3 is the export header, so IMP goes in before it and ends up under import.
  forms.insert(forms.begin() + 3, "IMP");
  ui->Answer(mrYes);
  // With false as the last argument the user is asked, and the answer mrYes is returned once the
  // list is saved. The forms carry no notes, so "keep me" below must come from the stored memo.
  EXPECT_EQ(SaveBatchPrintList(forms, "C1", "", "", "", false), mrYes);
  Table customers("Customer");
  customers.Open();
  EXPECT_EQ(
      customers.FieldByName("ToDoList").AsString(),
      "[列印表單]\r\nINV\r\n\r\n[進口表單]\r\nIMP\r\n\r\n[出口表單]\r\n\r\n[工作附記]\r\nkeep me\r\n"_b5);

  // A data file's list, found by its registry row (a quote in the folder is
  // a value like any other).
  EXPECT_EQ(SaveBatchPrintList({"[列印表單]"_b5, "BL"}, "", "/data/it's/", "F1", "amy", true), mrYes);
  ASSERT_TRUE(ReadBatchPrintList(forms, "", "/data/it's/", "F1", "amy"));
  EXPECT_EQ(forms, (Lines{"[列印表單]"_b5, "BL", "[進口表單]"_b5, "[出口表單]"_b5}));
  // File name and user are the same, but the folder differs, so no row is found.
  EXPECT_FALSE(ReadBatchPrintList(forms, "", "/data/", "F1", "amy"));

  ui->Answer(mrNo);  // not saved when the user says no
  EXPECT_EQ(SaveBatchPrintList({"X"}, "C1", "", "", "", false), mrNo);
}

TEST_P(BatchPrintListsTest, ASaveThatWritesNothingIsReported) {
  // No customer has this code, so no row is written. The true saves without a question, which is
  // why the error is the only message counted below.
  EXPECT_EQ(SaveBatchPrintList({"[列印表單]"_b5, "INV"}, "NOSUCH", "", "", "", true), kBatchListNotSaved);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
  EXPECT_EQ(ui->Texts()[0], "批次列印的程序無法儲存 !\r\nNOSUCH");

  // The same holds for a data file without a registry row: no mrYes, and one more message.
  EXPECT_NE(SaveBatchPrintList({"INV"}, "", "/elsewhere/", "F9", "amy", true), mrYes);
  EXPECT_EQ(ui->Messages().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchPrintListsTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
