/*
 * Composes one form into print pages and afterwards fills in what depends on the finished page
 * count. Compose opens the header entries and print rows, lays out the first page and adds pages
 * until the rows, the cars or the pending lines run out. A row bookmark, or a car index with its
 * line counter, carries the position from page to page, while the template parameters may change
 * at each page start. Total-page texts are then updated by query in the stored pages, and page
 * numbers can be written back to the data file. Close releases the tables and deletes the working
 * copy.
 */
#include "print/composer/FormComposition.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableCopies.h"
#include "common/db/WorkTableHelpers.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/messages/ReplyWriteBack.h"
#include "common/printing/PrintUnits.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ColumnWidths.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

using namespace literals;

namespace {

// Whether the text names the number as a whole: form 1 is not listed by
// "12".
bool ListsNumber(const std::string& text, int number) {
  const std::string wanted = std::to_string(number);
  std::string digits;
  // The loop runs one step past the end so that a number closing the text is compared too; the
  // size test comes first, so that step reads no character. For "3,12" and 12, the comma compares
  // "3" and clears it, and the extra step compares "12" and succeeds.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
      continue;
    }
    if (digits == wanted) return true;
    digits.clear();
  }
  return false;
}

}  // namespace

// The formatter's callback holds this object's address and looks up Data at each call, so the
// composition must stay at its address for as long as Formatter is used.
FormComposition::FormComposition(FormPageComposer& composer)
    : Composer(composer),
      Templates(composer.templates_),
      Pages(composer.pages_),
      Writers(composer.pages_, composer.graphics_),
      Formatter(Writers, composer.templates_, [this](int fieldNo) { return Data.BodyField(fieldNo); }) {}

FormComposition::~FormComposition() = default;

// The tables are closed before the copy is deleted, because Data may be reading from that very
// copy. The flags about held rows describe the copy and are reset along with it.
void FormComposition::Close() {
  Data.Close();
  if (Entries) Entries->Close();
  Entries.reset();
  if (CopyMade) {
    DeleteParadoxTable(Composer.workFolder_ + "PrevFrmTempDB.DB");
    CopyMade = false;
    PassRowsHeld = PassRowsChanged = false;
  }
}

void FormComposition::OpenPrintData() {
  const FormParameters& p = Templates.Params;
  MarkColumn = FormRowMarkColumn(p.FormType);
  Data.FormType = p.FormType;
  Data.PrintExtraCharges = p.PMValue;
  SourceTable = BodyTypeTableName(p.FormType);
  // A form without a body block runs no data pass and has no print data.
  if (Templates.View(EntryView::Body).empty() || SourceTable.empty()) return;
  // The passes have to run before the table name is chosen, since CopyMade tells whether they
  // produced a working copy to read from.
  RunDataPasses();
  const std::string table = CopyMade ? std::string("PrevFrmTempDB") : SourceTable;
  // The item-page and quarantine layouts print items only: headings,
  // subtotals and totals would each start an item of their own.
  const std::string& mode = p.BodyPrintMode;
  const bool itemsOnly = mode == "8" || mode == "A" || mode == "B" || mode == "C";
  if (!Data.Open(Composer.workFolder_, table, MarkColumn, p.PrintTotal, itemsOnly)) return;
  // An empty bookmark stands for no rows left; Compose tests it to decide whether another page is
  // needed.
  Resume = Data.Rows().Eof() ? Bookmark() : Data.Rows().GetBookmark();
}

// Sets the state for a page that starts on the named form: the header is on, and the footer is on
// for tailer types "F" and "E". ReadParameters is given the current page count, so the count must
// be raised before this is called.
void FormComposition::UseFormParameters(const std::string& formName) {
  Templates.ReadParameters(formName, Composer.pageCount_, Composer.PreviewJob);
  Writers.SetDefaultFont(Templates.Params.FontName, Templates.Params.FontSize);
  Writers.HOffset = Templates.Params.HOffset;
  Writers.VOffset = Templates.Params.VOffset;
  HeaderOnPage = true;
  FooterOnPage = Templates.Params.TailerType == "F" || Templates.Params.TailerType == "E";
}

// Returns false at the page limit before anything has changed. Otherwise it counts the page,
// closes off the previous one with a continuation line unless the form prints cars, and picks the
// parameters for the new page; LayoutBody does the actual filling.
bool FormComposition::StartNewPage() {
  if (Composer.pageCount_ >= kMostPages) return false;
  ++Composer.pageCount_;
  if (VehicleForm) {
    // Each car starts over on the form's own parameters; its later pages
    // follow the form's next-page rules as any form does.
    if (VehicleLine == 0) {
      // Compose sets VehicleLine to 0 when it moves to another car, which is what leads here. The
      // column widths are measured again because the previous car's later pages may have switched
      // to another form's parameters.
      UseFormParameters(Templates.Form.FormName);
      MeasureBodyColumnWidths(Templates, Data);
      return true;
    }
  } else {
    PlaceContinuationLine(false);
    Table* rows = Data.IsOpen() ? &Data.Rows() : nullptr;
    // The bookmark is taken where the previous page stopped reading. With the rows used up it
    // becomes empty, even though this page may still be needed for pending entries or lines.
    Resume = rows && !rows->Eof() ? rows->GetBookmark() : Bookmark();
  }
  const FormParameters& p = Templates.Params;
  if (!p.NextFormName.empty()) {
    UseFormParameters(p.NextFormName);
  } else {
    // Without a next form the header repeats only for title type "1" and the footer only for
    // tailer type "E". Type "F", switched on for the first page, is therefore off from the second
    // page on.
    HeaderOnPage = p.TitleType == "1";
    FooterOnPage = p.TailerType == "E";
  }
  if (!VehicleForm) {
    for (FieldDefinition& def : Templates.FieldDefs) def.UnitShown = false;
  }
  return true;
}

// Returns false when the car data can't be prepared or the page limit is reached. The steps build
// on each other: entries and print data first, then field definitions and column measurements,
// then the first page, the loop for further pages, and last the texts that need the final count.
bool FormComposition::Compose() {
  const FormParameters& p = Templates.Params;
  Writers.SetDefaultFont(p.FontName, p.FontSize);
  Writers.SetCanvasFont("", false, 0, 0, 0);
  Writers.HOffset = p.HOffset;
  Writers.VOffset = p.VOffset;
  Entries = std::make_unique<Table>("Entry", Composer.workFolder_);
  Entries->SetOpenMode(OpenMode::ReadOnly);
  try {
    Entries->Open();
  } catch (const DbError&) {
    // A form without a readable entry table is still composed; the null pointer makes
    // ReadHeaderEntryLines deliver no lines.
    Entries.reset();
  }
  OpenPrintData();

  Composer.Status(" 讀取表單檔 ........ "_b5);
  VehicleForm = p.BodyPrintMode == "5";
  if (VehicleForm) {
    Vehicles.clear();
    CurrentVehicle = -1;
    VehicleLine = 0;
    // CopyMade is settled by OpenPrintData above. Car forms work from the copy made by the data
    // passes, so without one the form is given up with a message.
    if (!CopyMade) {
      ShowMessageBox("處理車單資料失敗！"_b5, mtInformation, mbOK, 0);
      return false;
    }
    if (!PrepareVehicleNumbers()) return false;
    SelectVehicleFrom(0);
  }
  Composer.Status(" 讀取表單檔細項資料 ........ "_b5);
  Templates.LoadFieldDefinitions(Composer.workFolder_);
  Composer.Status(" 計算表身每欄開始列印位置 ........ "_b5);
  if (!Templates.View(EntryView::Body).empty()) LeftmostBodyX = ComputeBodyTextLeft(Templates, Data, Writers);
  Composer.Status(" 計算表身每欄最寬資料長度 ........ "_b5);
  MeasureBodyColumnWidths(Templates, Data);
  LoadBodyAreaEntries();

  HeaderOnPage = true;
  FooterOnPage = p.TailerType == "F" || p.TailerType == "E";
  Composer.currentPage_ = 1;
  if (p.BodyPrintMode == "4") FillQuantityParts();
  LoadShipMarkEntry();
  LoadContainerEntry();
  OpenItemPageNumbers();
  LayoutBody();
  // Each turn first decides whether the pages so far are enough and only then starts another,
  // since page one was laid out before the loop. Leaving the loop means the form is complete; the
  // page limit leaves the method itself.
  for (;;) {
    Composer.Status(" 處理 "_b5 + Composer.FormRefList[Composer.selectedForm_] + " 表單的第 "_b5 +
                    std::to_string(Composer.currentPage_) + " 頁資料中 ........"_b5);
    const std::string& mode = Templates.Params.BodyPrintMode;
    if (VehicleForm) {
      // A car whose goods lines are all printed gives way to the next one;
      // the form ends with the last car.
      if (CurrentVehicle < 0 || VehicleLine >= Vehicles[CurrentVehicle].GoodsLines.size()) {
        // The zero also tells StartNewPage that a new car begins, so it must be set before the
        // next page is started.
        VehicleLine = 0;
        if (CurrentVehicle < 0 || !SelectVehicleFrom(CurrentVehicle + 1)) break;
      }
      if (!StartNewPage()) return ReportTooManyPages();
      Composer.currentPage_ = Composer.pageCount_;
      LayoutBody();
      continue;
    }
    // For these modes one page is enough when there is at most one item, the rows didn't overflow
    // and fewer than three container numbers were found. Otherwise the general test below decides.
    if ((mode == "A" || mode == "B" || mode == "C") && ItemCount <= 1 && !TooManyRows &&
        Containers.Numbers.size() < 3)
      break;
    // Running out of rows isn't enough to stop: body-area entries or over-page lines still waiting
    // get a further page. The closing line and the last-page mark are written while the last page
    // is still current.
    if ((Resume.empty() || BodyFinished) && !BodyAreaEntriesPending() && !OverPageLinesPending()) {
      PlaceContinuationLine(true);
      WriteLastPageMark();
      break;
    }
    if (!StartNewPage()) return ReportTooManyPages();
    Composer.currentPage_ = Composer.pageCount_;
    if (mode == "A" || mode == "B" || mode == "C") {
      // The numbers are read again, those printed stay printed.
      const int printed = Containers.NumbersDone;
      LoadContainerEntry();
      // The printed count is capped by the list just read, so it can't point past its end: 5
      // printed and 4 now listed gives 4.
      Containers.NumbersDone = std::min(printed, static_cast<int>(Containers.Numbers.size()));
    }
    LayoutBody();
  }
  if (ItemPages) {
    // The item table is closed before the write-back, which packs the work folder into the data
    // file.
    ItemPages->Close();
    ItemPages.reset();
    WriteBackToDataFile();
  }
  // Places the footer on the last page if that page doesn't have it yet. Type "L" gets its footer
  // here, and a one-page form gets one whatever its type. This must come before FinishFormPages,
  // which reads the parameters of the form's first page back in.
  if (!FooterOnPage &&
      (Templates.Params.TailerType == "E" || Templates.Params.TailerType == "L" || Composer.pageCount_ == 1))
    PlaceEntries(EntryView::Footer);
  FinishFormPages();
  Pages.MergeUnderlineRows();
  if (!Templates.MissingFonts.empty()) {
    std::string joined, lines;
    for (const std::string& font : Templates.MissingFonts) {
      joined += (joined.empty() ? "" : ", ") + font;
      lines += "\r\n" + font;
    }
    // The font list is kept for the composer in any case; the message box appears only with the
    // debug setting on.
    Composer.missingFontsText_ = LocalizeWording("此表單用到 Windows 沒有安裝的字型："_b5) + joined;
    if (Global.Settings.On("VYRDebugMode"))
      ShowMessageBox(LocalizeWording("此表單用到 Windows 沒有安裝的字型："_b5) + lines, mtWarning, mbOK, 0);
  }
  Templates.FontCheck = false;
  return true;
}

// The result is false so that Compose can return it directly as its own failure.
bool FormComposition::ReportTooManyPages() const {
  ShowMessageBox("表單 ["_b5 + Templates.Form.FormName + "] 超過 "_b5 + std::to_string(kMostPages) +
                     " 頁，無法排版 !"_b5,
                 mtError, mbOK, 0);
  return false;
}

// Looks from the index onward for a selected car that has an item row, passing over the others.
// When none is left, CurrentVehicle keeps its value and the false result ends the form.
// VehicleCopy is the car's index when the sequence is printed, otherwise -1.
bool FormComposition::SelectVehicleFrom(int index) {
  for (int i = std::max(index, 0); i < static_cast<int>(Vehicles.size()); ++i) {
    if (!Vehicles[i].Selected || Vehicles[i].ItemRow.empty()) continue;
    CurrentVehicle = i;
    VehicleCopy = PrintCarSequence ? i : -1;
    return true;
  }
  return false;
}

void FormComposition::WriteLastPageMark() {
  for (const EntryTemplate* entry : Templates.View(EntryView::TotalMark)) {
    // A role number of zero or less switches the mark off; otherwise the first entry with that
    // number is written and the search ends.
    if (Global.Roles.EZ[52] <= 0 || entry->EntryNo != Global.Roles.EZ[52]) continue;
    std::string note = entry->Note;
    std::vector<std::string> lines;
    LoadCB25Block(note, lines);
    std::string text = lines.empty() ? std::string() : lines.front();
    // One page mark at most is replaced, "#n" being tried before "#N". On page 3, "#n / #t"
    // becomes "3 / #t"; the "#t" is left for FinishFormPages, which finds the row by the
    // "Continue" mark set below.
    for (const char* mark : {"#n", "#N"}) {
      const auto at = Big5Find(text, mark);
      if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(Composer.currentPage_));
        break;
      }
    }
    Writers.SetCanvasFont(entry->FontName, false, entry->FontColor, entry->FontStyle, entry->FontSize);
    Pages.CombineMark = "Continue";
    // The mark goes one line below the end of the body, using the default height when the form
    // gives none.
    const double step = Templates.Params.LineHeight > 0 ? Templates.Params.LineHeight : kDefaultLineHeightMM;
    Pages.InsertTextRow("A", kModeText, text, MMToPixels(BodyCursor + step), MMToPixels(entry->HPos));
    return;
  }
}

void FormComposition::FinishFormPages() {
  const int pages = Composer.pageCount_;
  const int extra = Templates.Form.ExtraPages;
  // Printed totals include the form's extra pages: 3 composed and 2 extra give "5". The data file
  // later gets the composed count alone, here 3.
  const std::string total = std::to_string(pages + extra);
  Composer.jobPageTotal_ += pages;
  // The page table is closed while the queries below read and update it, and is opened again once
  // they are done.
  Pages.Close();
  const std::string folder = Composer.PageFolder();
  const int d = Composer.selectedDataFile_, f = Composer.selectedForm_;
  Query update(folder);
  update.SetSQL(
      "UPDATE `PrevTempView` SET `HPos` = :total, `VPos` = :extra WHERE `DBDIndex` = :d AND `FormIndex` = :f "
      "AND "
      "`Mode` = 1");
  update.ParamByName("total").SetAsInteger(pages + extra);
  update.ParamByName("extra").SetAsInteger(extra);
  update.ParamByName("d").SetAsInteger(d);
  update.ParamByName("f").SetAsInteger(f);
  update.ExecSQL();

  const int pagesEntry = Global.Roles.EY[52], pageOfEntry = Global.Roles.EY[53];
  // Only the rows of the page-count entries and the continuation lines are
  // read; each changed row is written back by its key.
  struct Changed {
    std::vector<Variant> Key;
    std::string Data;
  };
  // Changes are collected first and applied after the reading query has gone out of scope, so no
  // row is updated while the result is still being walked.
  std::vector<Changed> changes;
  {
    Query rows(folder);
    rows.SetSQL(
        "SELECT `PageNo`, `VPos`, `HPos`, `Mode`, `Type`, `Seq`, `CombineID`, `Data` FROM `PrevTempView` "
        "WHERE `DBDIndex` = :d AND `FormIndex` = :f AND (`CombineID` = 'Continue' OR `CombineID` LIKE :pages "
        "OR `CombineID` LIKE :pageOf)");
    rows.ParamByName("d").SetAsInteger(d);
    rows.ParamByName("f").SetAsInteger(f);
    rows.ParamByName("pages").SetAsString(pagesEntry > 0 ? "E" + std::to_string(pagesEntry) + "%" : "");
    rows.ParamByName("pageOf").SetAsString(pageOfEntry > 0 ? "E" + std::to_string(pageOfEntry) + "%" : "");
    rows.Open();
    for (; !rows.Eof(); rows.Next()) {
      const std::string combine = rows.FieldByName("CombineID").AsString();
      std::string data = rows.FieldByName("Data").AsString();
      // The check on the number keeps an unset role, zero or less, from matching a row.
      auto startsWithEntry = [&](int entryNo) {
        return entryNo > 0 && combine.rfind("E" + std::to_string(entryNo), 0) == 0;
      };
      bool changed = false;
      if (startsWithEntry(pagesEntry) && rows.FieldByName("Type").AsString() == "A") {
        data = total;
        changed = true;
      } else if (startsWithEntry(pageOfEntry) && rows.FieldByName("Type").AsString() == "A") {
        // With a total of 5, the row stored for page 2 reads "Page 2 of 5". The page number comes
        // from the row itself, as this runs after all pages are composed.
        data = "Page " + rows.FieldByName("PageNo").AsString() + " of " + total;
        changed = true;
      } else if (combine == "Continue") {
        for (const char* mark : {"#t", "#T"}) {
          const auto at = Big5Find(data, mark);
          if (at != std::string::npos) {
            data.replace(at, 2, total);
            changed = true;
            break;
          }
        }
      }
      if (!changed) continue;
      std::vector<Variant> key;
      for (const char* field : {"PageNo", "VPos", "HPos", "Mode", "Type", "Seq"})
        key.push_back(rows.FieldByName(field).Value());
      changes.push_back({std::move(key), std::move(data)});
    }
  }
  for (const Changed& change : changes) {
    // A row that cannot be changed keeps its old text.
    try {
      Query update(folder);
      update.SetSQL(
          "UPDATE `PrevTempView` SET `Data` = :data WHERE `DBDIndex` = :d AND `FormIndex` = :f AND `PageNo` "
          "= :p "
          "AND `VPos` = :v AND `HPos` = :h AND `Mode` = :m AND `Type` = :t AND `Seq` = :s");
      update.ParamByName("data").SetAsString(change.Data);
      update.ParamByName("d").SetAsInteger(d);
      update.ParamByName("f").SetAsInteger(f);
      // These parameter names must stay in the same order as the key fields collected above, since
      // values are matched to them by position.
      const char* names[] = {"p", "v", "h", "m", "t", "s"};
      for (std::size_t i = 0; i < change.Key.size(); ++i)
        update.ParamByName(names[i]).SetValue(change.Key[i]);
      update.ExecSQL();
    } catch (const DbError&) {
    }
  }
  Pages.Open();
  Pages.PageNo = 1;
  const std::string own = Templates.Form.FormName;
  // Later pages may have left another form's parameters loaded, so the form's own are read again,
  // now with the final page count. The form number tested against the setting below is therefore
  // the form's own.
  Templates.ResetLastRead();
  Templates.ReadParameters(own, pages, Composer.PreviewJob);

  // The page count goes back into the data file when the form places the
  // total-pages entry and the setting lists the form (or lists none).
  if (pagesEntry <= 0) return;
  bool placed = false;
  for (const EntryTemplate& entry : Templates.Entries) {
    // Entries adjusted with "*" don't count as placed, so they alone cause no write-back.
    if (entry.Type == "E" && entry.Adjust != "*" && entry.EntryNo == pagesEntry) placed = true;
  }
  const std::string listed = Global.Settings.Text("TotalPageFormNo");
  if (!placed || (!listed.empty() && !ListsNumber(listed, Templates.Params.FormNo))) return;
  const std::string workFolder = Composer.workFolder_;
  bool ask = false;
  if (Global.HasASKPageTable) {
    try {
      Query firms("");
      firms.SetSQL("SELECT `Code` FROM `ASKPage` WHERE `Code` = :code");
      firms.ParamByName("code").SetAsString(Trim(ReadEntryFieldIn(workFolder, Global.Roles.EY[93])));
      firms.Open();
      ask = !firms.IsEmpty();
    } catch (const DbError&) {
      // If the lookup fails, the count is written without asking, as for a code that isn't in the
      // table.
      ask = false;
    }
  }
  std::int64_t old = -1;
  // A blank or unreadable old count becomes -1, which can't equal a page count, so it is replaced.
  // An equal count returns on the next line and leaves the data file untouched.
  if (!TryTextToInt(Trim(ReadEntryFieldIn(workFolder, pagesEntry)), old)) old = -1;
  if (old == pages) return;
  if (ask) {
    const std::string before = old > 0 ? std::to_string(old) + " 頁"_b5 : "(空白)"_b5;
    if (ShowMessageBox("新的總頁數為 "_b5 + std::to_string(pages) + " 頁，原來頁數為 "_b5 + before + "。"_b5 +
                           "\r\n" + "需要覆寫原資料嗎 ?"_b5,
                       mtConfirmation, mbYes | mbNo, 0) != mrYes)
      return;
  }
  WriteBackToDataFile(pagesEntry, std::to_string(pages));
}

// Puts one entry value, or with no positive field just the work folder's present content, into the
// data file. The file open in the current slot is changed on disk through a scratch folder; any
// other file is saved from the work folder, once its declaration number has been compared.
void FormComposition::WriteBackToDataFile(int field, const std::string& value) {
  const std::string workFolder = Composer.workFolder_;
  const auto setField = [&] {
    // The trimmed comparison avoids a write when the entry already holds the value.
    if (field > 0 && Trim(ReadEntryFieldIn(workFolder, field)) != value)
      WriteEntryFieldIn(workFolder, field, value);
  };
  std::vector<std::string> lines;
  std::string path;
  if (ReadLineFile(AddPathBackslash(workFolder) + "DataName.SYS", lines) && !lines.empty())
    path = Trim(lines[0]);
  const std::string declNo = Trim(ReadEntryFieldIn(workFolder, Global.Roles.EY[39]));
  if (!path.empty() && LocalFileExists(path)) {
    const std::string folder = FolderOfPath(path), name = NameOfPath(path);
    if (IsSlotDataFile(folder, name, Global.CurrentSlot)) {
      // The file open in the editors gets only what printing found, written
      // into the file on disk: the user's unsaved edits stay the user's.
      WriteIntoFileOnDisk(path, declNo, field, value);
      setField();
      return;
    }
    // The declaration number is read from the file unpacked header-only.
    const std::string scratch = Global.WorkProvisionalPath;
    if (scratch.empty()) {
      // Without a scratch folder the number can't be compared, so the path is dropped: the work
      // folder still gets the value, but no file is saved.
      path.clear();
    } else {
      ClearWorkFolder(scratch);
      if (MakeWorkTables(scratch, true, false) && ReadDBDToFolder(path, scratch, true, false) &&
          Trim(ReadEntryFieldIn(scratch, Global.Roles.EY[39])) != declNo)
        path.clear();
      ClearWorkFolder(scratch);
    }
  }
  // The value has to be in the work folder before the save, because the save packs that folder.
  setField();
  if (!path.empty()) SaveFolderToDBD(workFolder, path, false, false, false, true, false, false);
}

void FormComposition::FillQuantityParts() {
  // Every such field has its record, however many the form has.
  QuantityParts.clear();
  for (const BodyFieldParam& field : Templates.Fields) {
    const std::string& part = field.Part;
    if (part != "Q" && part != "S" && part != "@" && part != "T" && part != "&") continue;
    // Fields sharing a Seq get a single record, which keeps the first one's field number: Seq 2,
    // 2, 3 gives two records.
    const bool shared = std::any_of(QuantityParts.begin(), QuantityParts.end(),
                                    [&field](const QuantityPart& record) { return record.Seq == field.Seq; });
    if (shared) continue;
    QuantityParts.push_back({field.Seq, field.FieldNo, false});
  }
}

// ItemPages is set only for body mode "D" on the two named forms, and only if the item table has
// an F134 of size 4. In the other cases it stays null, and both WriteItemPageNumber and the
// write-back in Compose do nothing.
void FormComposition::OpenItemPageNumbers() {
  ItemPages.reset();
  ItemPagesWritten.clear();
  const FormParameters& p = Templates.Params;
  if (p.BodyPrintMode != "D" || (p.FormName != "N5203T" && p.FormName != "NX5105T")) return;
  auto items = std::make_unique<Table>("Item", Composer.workFolder_);
  try {
    items->Open();
    const Field* pages = items->FindField("F134");
    if (pages && pages->Size() == 4) ItemPages = std::move(items);
  } catch (const DbError&) {
  }
}

namespace {

// Pads on the left to four characters, so "7" becomes three spaces and "7", while longer text is
// left alone. Item numbers are looked up in this form and page numbers are stored in it.
std::string RightAlignedItemText(std::string text) {
  return text.size() < 4 ? std::string(4 - text.size(), ' ') + text : text;
}

// The page into F134 of the item's first row; false when it has none or
// the row cannot be written.
bool PutItemPage(Table& items, const std::string& itemNo, int page) {
  try {
    if (!items.Locate("F1", {Variant(RightAlignedItemText(Trim(itemNo)))})) return false;
    items.Edit();
    items.FieldByName("F134").SetAsString(RightAlignedItemText(std::to_string(page)));
    items.Post();
    return true;
  } catch (const DbError&) {
    // Drops the unfinished edit so that the table can be used for the next item.
    items.Cancel();
    return false;
  }
}

}  // namespace

void FormComposition::WriteItemPageNumber(const std::string& itemNo, int page) {
  // Pages that really reached the table are remembered, so that WriteIntoFileOnDisk can repeat
  // them in the file's own item table.
  if (ItemPages && PutItemPage(*ItemPages, itemNo, page)) ItemPagesWritten.emplace_back(itemNo, page);
}

// Unpacks the whole file into the scratch folder, changes it there and packs it again. A positive
// field writes that one entry; otherwise the remembered item pages are written. The file stays as
// it is if unpacking fails, the declaration number differs or nothing changed.
void FormComposition::WriteIntoFileOnDisk(const std::string& path, const std::string& declNo, int field,
                                          const std::string& value) {
  const std::string scratch = Global.WorkProvisionalPath;
  if (scratch.empty() || (field <= 0 && ItemPagesWritten.empty())) return;
  ClearWorkFolder(scratch);
  if (MakeWorkTables(scratch, false, false) && ReadDBDToFolder(path, scratch, false, false) &&
      Trim(ReadEntryFieldIn(scratch, Global.Roles.EY[39])) == declNo) {
    bool written = false;
    if (field > 0) {
      written = Trim(ReadEntryFieldIn(scratch, field)) != value;
      if (written) WriteEntryFieldIn(scratch, field, value);
    } else {
      try {
        // The table lives in this inner block, so it is gone before the folder is packed below.
        Table items("Item", scratch);
        items.Open();
        // PutItemPage stands before the "or" on purpose: the other way round, the first success
        // would skip the remaining items.
        if (items.FindField("F134"))
          for (const auto& [itemNo, page] : ItemPagesWritten)
            written = PutItemPage(items, itemNo, page) || written;
      } catch (const DbError&) {
      }
    }
    if (written) SaveFolderToDBD(scratch, path, false, false, false, true, false, false);
  }
  // The scratch folder is emptied whether or not anything was saved, so no unpacked data stays
  // behind for its next use.
  ClearWorkFolder(scratch);
}

}  // namespace vyr
