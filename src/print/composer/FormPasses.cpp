// The data passes that rewrite a form's print data before its pages are laid
// out, in their fixed order and under their conditions, and the counts of
// the quarantine forms' items.
//
// Not yet built, and standing in here until their own work lands (this is
// the one place that holds them):
//   - the data passes themselves (vehicle numbers, word wrap and heading
//     underlines, added-print blocks and item lines, goods-name joins, row
//     filters and declaration passes): each runs as a pass that changes
//     nothing;
//   - the multi-line, declaration, packing-list, item-page, application-list
//     and vehicle-certificate body layouts: BodyLayoutFor lays them out as
//     single-line bodies;
//   - the added-print blocks and item lines of header and footer entries
//     (AddEntryPrintBlock, AddEntryPrintItems): they add no lines;
//   - the entries placed in the body area (N, D, M, over-long, L, ship marks
//     and containers): nothing is placed, and they never count as still to
//     print, so that the pages come to an end;
//   - the body and engine numbers of vehicle certificates: PrepareVehicleNumbers
//     takes each item as one car, all selected, with no body number and the
//     item's goods-name rows as its goods lines, and asks nothing.
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableCopies.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

using namespace literals;

namespace {

bool OneOfCodes(const std::string& value, std::initializer_list<const char*> codes) {
  for (const char* code : codes) {
    if (value == code) return true;
  }
  return false;
}

bool IsDeclarationLayout(const std::string& mode) { return OneOfCodes(mode, {"3", "9", "7", "F", "D", "E"}); }
bool IsQuarantineLayout(const std::string& mode) { return OneOfCodes(mode, {"A", "B", "C"}); }

// A pass that is not built yet: the print data stays as it is.
void PendingPass(FormComposition&) {}

}  // namespace

int FormComposition::BodyLayoutFor(const std::string& bodyPrintMode) {
  if (bodyPrintMode == "6") return 2;
  if (bodyPrintMode == "G") return 3;
  if (bodyPrintMode == "H") return 4;
  return 1;
}

bool FormComposition::BodyAreaEntriesPending() const { return false; }

void AddEntryPrintBlock(std::vector<std::string>&, const std::string&) {}
void AddEntryPrintItems(std::vector<std::string>&, const std::string&) {}

bool FormComposition::PrepareVehicleNumbers() {
  Composer.Status(" 處理車單號碼資料中 ........ "_b5);
  const std::string& goods = Global.Roles.IV[3];
  if (Data.IsOpen() && !goods.empty()) {
    Table& rows = Data.Rows();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // The mark as written: a continuation row belongs to the car above.
      const std::string mark = Trim(Data.Field(MarkColumn));
      if (IsItemMarker(mark)) {
        Vehicles.push_back({});
        Vehicles.back().ItemRow = rows.GetBookmark();
      } else if (!mark.empty()) {
        continue;
      }
      if (Vehicles.empty()) continue;
      Vehicles.back().GoodsLines.push_back(TrimRight(Data.Field(goods)));
    }
  }
  if (Vehicles.empty()) {
    ShowMessageBox("沒有車輛車身號碼"_b5, mtInformation, mbOK, 0);
    return false;
  }
  return true;
}

bool FormComposition::MakePrintDataCopy() {
  if (CopyMade) return true;
  const std::string folder = Composer.workFolder_;
  if (!CopyParadoxTable(folder + SourceTable + ".DB", folder + "PrevFrmTempDB.DB")) return false;
  CopyMade = true;
  return true;
}

void FormComposition::RunDataPasses() {
  const FormParameters& p = Templates.Params;
  const std::string& mode = p.BodyPrintMode;
  const std::string& type = p.FormType;
  // A data pass works on the private copy; without one it is skipped.
  auto pass = [this](void (*run)(FormComposition&)) {
    if (MakePrintDataCopy()) run(*this);
  };
  pass(PendingPass);  // print numbers fall back to their defaults
  if (Big5Find(Templates.Form.FormName, "5105") != std::string::npos) pass(PendingPass);
  if (p.Added[kAddBySEQ] == 1) {
    pass(PendingPass);
  } else if (p.Added[kCombineD] == 1 && (type == "I" || type == "S") && IsDeclarationLayout(mode)) {
    pass(PendingPass);
  }
  if (IsQuarantineLayout(mode)) {
    Composer.Status(" 處理檢疫檢驗申請書中 ........ "_b5);
    if (MakePrintDataCopy()) {
      if (p.NullConditionField.empty()) CountPrintItems();
    }
    CheckSinglePageItem();
  } else if (mode == "7" || mode == "E") {
    Composer.Status(" 處理報單資料中(B) ........ "_b5);
    pass(PendingPass);
  } else {
    if (!p.NullConditionField.empty()) pass(PendingPass);
    if (OneOfCodes(mode, {"1", "6", "G", "H"}) && p.PrintLines > 0) pass(PendingPass);
  }
  if (IsDeclarationLayout(mode) || mode == "5") MakePrintDataCopy();
  if ((p.Added[kAddGoodsNo] == 1 || p.Added[kAddBondedNo] == 1 || p.Added[kAddDeclNo] == 1 ||
       p.Added[kAddBrand] == 1 || p.Added[kAddModelNo] == 1 || p.Added[kAddSpecific] == 1 ||
       p.Added[kAddCountry] == 1 || p.Added[kAddOrgName] == 1) &&
      (type == "I" || type == "S" || type == "X"))
    pass(PendingPass);
  if (IsDeclarationLayout(mode) && p.Added[kCombineE] == 1 && (type == "I" || type == "S")) pass(PendingPass);
  if (mode == "9" || mode == "D") pass(PendingPass);
  if (IsDeclarationLayout(mode) && !Global.Settings.On("DeclSheetIncludeSpace")) pass(PendingPass);
  if (Templates.HasAddedPrintBlocks) pass(PendingPass);
  pass(PendingPass);  // wrapped print-data fields
  if (Global.BigBPrintUnderline) pass(PendingPass);
}

void FormComposition::CountPrintItems() {
  ItemCount = 0;
  Table rows(CopyMade ? "PrevFrmTempDB" : SourceTable, Composer.workFolder_);
  rows.SetOpenMode(OpenMode::ReadOnly);
  try {
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string mark = Trim(rows.FieldByName(MarkColumn).AsString());
      if (!mark.empty() && mark != "-" && mark != "B" && mark != "S" && mark != "T") ++ItemCount;
    }
  } catch (const DbError&) {
  }
}

void FormComposition::CheckSinglePageItem() {
  if (ItemCount != 1) return;
  const std::string folder = Composer.workFolder_;
  OneItemFlag = Trim(ReadEntryFieldIn(folder, 10855)) == "N";
  std::int64_t limit = 0;
  if (!TryTextToInt(Trim(ReadEntryFieldIn(folder, 10854)), limit) || limit <= 0) return;
  Table rows(CopyMade ? "PrevFrmTempDB" : SourceTable, folder);
  rows.SetOpenMode(OpenMode::ReadOnly);
  try {
    rows.Open();
    int count = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string mark = Trim(rows.FieldByName(MarkColumn).AsString());
      if (mark.empty()) {
        if (count > 0) ++count;
        continue;
      }
      if (limit < count) {
        TooManyRows = true;
        return;
      }
      std::int64_t number = 0;
      count = TryTextToInt(mark, number) ? 1 : 0;
    }
    // The last block has no marked row after it: it is measured here.
    if (limit < count) TooManyRows = true;
  } catch (const DbError&) {
  }
}

}  // namespace vyr
