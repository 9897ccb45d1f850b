// The steps after the last source line of a sheet body block: collected
// values written down, spacer rows, excluded items, the C1 brand lines,
// re-flowed blocks, header texts copied into every item, the packing marks
// and the rows of an extracted value.
#include "common/datafile/BodyRoutines.h"
#include "common/db/BodyRowCleanup.h"
#include "common/text/QuantityTexts.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/sheet/SheetBodyRun.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

// Reads the header entries first and then walks the body rows, so the header sections must have
// been imported before this body block. An entry that is missing or blank gives an empty text.
void SheetReader::FillEveryItem() {
  if (settings_.FillEveryItem.empty()) return;
  // The last non-empty line of each header entry named.
  std::vector<std::pair<std::string, std::string>> fills;
  {
    Table entry("Entry", context_.WorkFolder);
    entry.Open();
    for (const auto& [entryNo, fieldNo] : settings_.FillEveryItem) {
      std::string last;
      if (entry.Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) {
        const std::string data = entry.FieldByName("Data").AsString();
        std::size_t start = 0;
        for (;;) {
          const std::size_t end = data.find("\r\n", start);
          const std::string line = data.substr(start, end == std::string::npos ? end : end - start);
          if (!Trim(line).empty()) last = line;
          if (end == std::string::npos) break;
          start = end + 2;
        }
      }
      // A field that the body table does not have is left out here, so the loop over the rows can
      // write without asking again.
      if (work_->FindField(SheetFieldName(fieldNo)) != nullptr)
        fills.emplace_back(SheetFieldName(fieldNo), last);
    }
  }
  for (work_->First(); !work_->Eof(); work_->Next()) {
    std::string prefix, unit;
    double key = 0;
    SplitNumberTextEx(ImportCellText(*work_, SheetFieldName(kFillEveryItemKey)), prefix, key, unit, false,
                      false, true);
    // Only rows with a number above zero in the key column count as items; the others are left
    // untouched.
    if (key <= 0) continue;
    work_->Edit();
    for (const auto& [name, text] : fills)
      if (Trim(ImportCellText(*work_, name)).empty()) SetImportCell(*work_, name, text);
    work_->Post();
  }
}

void SheetReader::AddExtractedRows(const BodyRun& run) {
  if (extraction_.Value.empty()) return;
  work_->Open();
  work_->Append();
  SetImportCell(*work_, "F4", extraction_.Value);
  work_->Post();
  // Every imported item but the first is preceded by a row of the value.
  for (int row = work_->RecordCount() - 1; row >= 1; --row) {
    work_->SetRecNo(row);
    if (!SheetCellFilled(*work_, "F1")) continue;
    if (row - 1 <= run.RowsBefore) break;
    work_->Insert();
    SetImportCell(*work_, "F4", extraction_.Value);
    work_->Post();
  }
}

// The side lists and the pending row must be written first, since the passes work on the stored
// rows. The extracted rows come last, so that the passes before do not meet rows that hold nothing
// but F4.
void SheetReader::RunBodyPostPasses(BodyRun& run) {
  FlushSideLists(run);
  PostSheetRow(*work_);
  if (settings_.AddSpaceLine && !run.ItemField.empty()) InsertRowsBetweenItems(*work_, 1, run.ItemField);
  // Needs both the separator and a field number above zero; a field that was set alone deletes
  // nothing.
  if (settings_.ItemSeparator > 0 && settings_.ExcludeField > 0)
    DeleteItemRowsByValue(*work_, settings_.ItemSeparator, settings_.ExcludeField, settings_.ExcludeValue,
                          settings_.ExcludeByValue, settings_.ExcludeToken, settings_.ExcludeByToken);
  if (settings_.DataMode == "C1") FinishC1Items(*work_);
  if (settings_.BlockWrapMode > 0) {
    const std::string field = SheetFieldName(settings_.BlockWrapField);
    const std::vector<std::string> prefixes = settings_.BlockWrapMode == 99
                                                  ? ParsePrefixList(settings_.BlockWrapPrefixes)
                                                  : std::vector<std::string>{};
    // The rows are marked by prefix before the merge, which is given the same prefix list. The
    // modes 1 to 3 go to the merge with an empty list.
    if (settings_.BlockWrapMode == 99) MarkRowsByPrefix(*work_, field, prefixes);
    MergeContinuationRows(*work_, settings_.BlockWrapMode, field, prefixes);
  }
  FillEveryItem();
  if (settings_.ReferenceModePackages && run.Type == 'P') {
    for (int row = 1; row <= work_->RecordCount(); ++row) {
      work_->SetRecNo(row);
      if (SheetWholeNumber(ImportCellText(*work_, "F1")) <= 0) continue;
      MoveMarkValueUp(*work_, "F6");
      // The row is set again so that the second move starts from the same row as the first,
      // wherever the first has left the table.
      work_->SetRecNo(row);
      MoveMarkValueUp(*work_, "F8");
    }
  }
  AddExtractedRows(run);
  work_->Close();
}

}  // namespace vyr
