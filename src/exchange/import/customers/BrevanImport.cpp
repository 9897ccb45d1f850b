/*
 * Turns the lines of an invoice text into export data files, joining in the detail and packing
 * lines that carry the same keys. ImportBrevanFiles checks folders and names, loads the three
 * texts whole and passes the invoice lines one by one to ImportInvoice. That builds the file in
 * the tables of the shared work folder, saves it, clears the folder and registers the result. Item
 * rows must be written before packing rows, because the TINVData records gathered on the way
 * supply the packing rows with a quantity and the invoice key.
 */
#include "exchange/import/customers/BrevanImport.h"

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "exchange/import/customers/CustomerDataFiles.h"
#include "formats/datasave/SecondaryFolders.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

// One invoice-detail line of the current invoice, for the packing rows.
struct TINVData {
  // OrderNo and PartNo together find the record for a packing line; F6 holds the quantity already
  // formatted for the item field.
  std::string OrderNo, PartNo, F6, InvoiceKey;
};

// Right-aligned to four places: 7 becomes "   7", while 12345 keeps its five digits.
std::string ItemNumber(int number) {
  std::string text = std::to_string(number);
  return text.size() < 4 ? std::string(4 - text.size(), ' ') + text : text;
}

// The quantity text for a field by its loaded definition; empty for a field
// without one and for an empty text.
std::string FormatQuantityForField(const BodyFieldAttributes& defs, int fieldNo, const std::string& text) {
  const int index = defs.IndexOfFieldNo(fieldNo);
  if (index < 0 || Trim(text).empty()) return {};
  const BodyFieldAttribute& def = defs.At(index);
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(text, prefix, number, unit);
  // A unit on the right takes its own share of the field: length 12 with a unit length of 3 leaves
  // 9 as the width.
  const int width = def.FieldLength - (def.UnitPosition == "R" ? def.UnitLength : 0);
  return QuantityText(prefix, unit, def.Decimal, number, width, "");
}

int FieldLength(const BodyFieldAttributes& defs, int fieldNo, int fallback) {
  const int index = defs.IndexOfFieldNo(fieldNo);
  return index < 0 ? fallback : defs.At(index).FieldLength;
}

// A width of 0, as when F4 has no definition, gives no pieces, and AppendTextRows then writes no
// description rows.
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> pieces;
  if (width > 0) WrapTextBig5(text, width, pieces, true, true, false);
  return pieces;
}

void Set(DataSet& table, int fieldNo, const std::string& value) {
  // A field the table does not have is passed over silently.
  if (Field* field = table.FindField("F" + std::to_string(fieldNo))) {
    try {
      field->SetAsString(value);
    } catch (const DbError&) {
      // A field that refuses its value is left; the import goes on.
    }
  }
}

void AppendRow(Table& table, int fieldNo, const std::string& value) {
  table.Append();
  Set(table, fieldNo, value);
  table.Post();
}

// The part number and description rows after a numbered row.
void AppendTextRows(Table& table, const std::string& part, const std::string& description, int width) {
  // These rows carry F4 only and no number, so they read as continuations of the numbered row
  // above them.
  if (!part.empty()) AppendRow(table, 4, part);
  if (!description.empty())
    for (const std::string& piece : Wrapped(description, width)) AppendRow(table, 4, piece);
}

// A file named by the form: as given when it exists, else in the source folder.
bool ResolveSourceFile(const std::string& label, std::string& name, const std::string& sourceFolder) {
  if (LocalFileExists(name)) return true;
  // The folder must already end with its delimiter; ImportBrevanFiles sees to that. On success the
  // name is replaced by the full path for the later loading.
  if (LocalFileExists(sourceFolder + name)) {
    name = sourceFolder + name;
    return true;
  }
  ShowMessageBox(LocalizeWording("找不到 "_b5) + label + " !\r\n" + name, mtWarning, mbOK);
  return false;
}

void WriteInvoiceRows(Table& item, const std::vector<std::string>& details, const std::string& key,
                      const std::string& fileName, const BodyFieldAttributes& defs,
                      std::vector<TINVData>& invoice) {
  // The item table starts with a "B" row whose F4 shows the start of the file name: "AB123.DBD"
  // gives "---AB---". AppendRow has already posted the row, so it is opened again for F4.
  AppendRow(item, 1, "B");
  item.Last();
  item.Edit();
  Set(item, 4, "---" + std::string(Big5SafeHead(fileName, 2)) + "---");
  item.Post();
  const int width4 = FieldLength(defs, 4, 0);
  int number = 0;
  for (const std::string& line : details) {
    // The whole detail text is searched for each invoice, so its lines need not be grouped by key.
    // Only matching lines raise the number, which keeps the numbering free of gaps.
    if (FixedColumns(line, 1, 10) != key) continue;
    const std::string order = FixedColumns(line, 19, 38);
    const std::string part = FixedColumns(line, 59, 78);
    const std::string description = FixedColumns(line, 79, 128);
    item.Append();
    Set(item, 1, ItemNumber(++number));
    Set(item, 998, key);
    Set(item, 4, "ORDER NO. " + order);
    Set(item, 2, order);
    Set(item, 5, FormatQuantityForField(defs, 5, FixedColumns(line, 129, 135)));
    // The formatted text is kept because it goes into F6 here and later, through the invoice list,
    // into F64 of the packing row.
    const std::string f6 = FormatQuantityForField(defs, 6, FixedColumns(line, 136, 150));
    Set(item, 6, f6);
    Set(item, 7, FormatQuantityForField(defs, 7, FixedColumns(line, 151, 165)));
    Set(item, 14, FixedColumns(line, 216, 217));
    item.Post();
    invoice.push_back({order, part, f6, key});
    AppendTextRows(item, part, description, width4);
  }
}

// The packing key comes from columns 100 to 111 of the invoice line and is compared with columns 1
// to 12 of each packing line, both trimmed.
void WritePackingRows(Table& packing, const std::vector<std::string>& details, const std::string& packingKey,
                      const BodyFieldAttributes& defs, const std::vector<TINVData>& invoice) {
  const int width4 = FieldLength(defs, 4, 0);
  const int width16 = FieldLength(defs, 16, 0);
  int number = 0;
  for (const std::string& line : details) {
    if (FixedColumns(line, 1, 12) != packingKey) continue;
    const std::string order = FixedColumns(line, 13, 32);
    const std::string part = FixedColumns(line, 108, 127);
    const std::string description = FixedColumns(line, 128, 177);
    const std::string marks = FixedColumns(line, 43, 72);
    packing.Append();
    Set(packing, 1, ItemNumber(++number));
    Set(packing, 3, order);
    Set(packing, 4, order);
    Set(packing, 19, marks);
    // Without marks, F91 takes columns 73 to 85 instead; F2 below takes the same start but runs to
    // column 87.
    Set(packing, 91, marks.empty() ? FixedColumns(line, 73, 85) : marks);
    Set(packing, 2, FixedColumns(line, 73, 87));
    Set(packing, 5, MarkLeadingBlank(FormatQuantityForField(defs, 5, FixedColumns(line, 192, 198))));
    Set(packing, 6, MarkLeadingBlank(FormatQuantityForField(defs, 6, FixedColumns(line, 214, 228))));
    Set(packing, 8, MarkLeadingBlank(FormatQuantityForField(defs, 8, FixedColumns(line, 244, 258))));
    Set(packing, 9, FixedColumns(line, 259, 278));
    // The first record with the same order and part number wins, so a pair occurring twice in the
    // invoice gives its first quantity. Without a match, F64 and F998 are not set.
    for (const TINVData& item : invoice) {
      if (item.OrderNo != order || item.PartNo != part) continue;
      Set(packing, 64, FormatQuantityForField(defs, 64, item.F6));
      Set(packing, 998, item.InvoiceKey);
      break;
    }
    Set(packing, 50, part);
    Set(packing, 995, FixedColumns(line, 1, 2));
    packing.Post();
    // The numbered row is the last one at this moment, so the count is its record number. It must
    // be taken before the text rows are appended behind it.
    const int remembered = packing.RecordCount();
    AppendTextRows(packing, part, description, width4);
    // The description also goes into F16, spread over the rows from the
    // numbered one on when it is longer than the field.
    std::vector<std::string> pieces{description};
    // Without a defined length for F16, the description stays in one piece and is set whole on the
    // numbered row.
    if (width16 > 0 && static_cast<int>(description.size()) > width16) pieces = Wrapped(description, width16);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // With the numbered row at 5, the part number at 6 and the description at 7 and 8, three
      // pieces go into rows 5, 6 and 7. A piece beyond the last row gets a new row holding F16
      // only.
      const int recNo = remembered + static_cast<int>(i);
      if (recNo <= packing.RecordCount()) {
        packing.SetRecNo(recNo);
        packing.Edit();
      } else {
        packing.Append();
      }
      Set(packing, 16, pieces[i]);
      packing.Post();
    }
  }
}

// What became of the invoices' data files, for the closing message.
struct InvoiceOutcomes {
  // Files named in Unregistered are counted here as well, since they were saved.
  int Written = 0;
  std::vector<std::string> Unsaved, Unregistered;
};

// One invoice line into its data file, noted in outcomes. A line whose
// number cannot name a file has been refused with its own message.
void ImportInvoice(const std::string& line, const BrevanSettings& settings,
                   const std::vector<std::string>& details, const std::vector<std::string>& packingDetails,
                   InvoiceOutcomes& outcomes) {
  const std::string key = FixedColumns(line, 1, 10);
  if (!CheckImportedFileName(key)) return;
  const std::string source = AddPathBackslash(Global.WorkSourcePath);
  // The folder already ends with its delimiter, so the key can follow directly.
  const std::string path = settings.DataFolder + key + ".DBD";
  // An invoice whose work folder cannot be prepared is reported like one that could not be saved,
  // and the run goes on with the next line.
  if (!StartImportWorkFolder(source)) {
    outcomes.Unsaved.push_back(path);
    return;
  }
  // An existing data file is loaded first, so that header entries not written below can be carried
  // over; a new one gets the new-file formulas instead.
  const bool existing = LocalFileExists(path);
  if (existing) datasave::ReadDBDToFolder(path, source, false, false);
  if (!existing) RunNewFileFormulas(source);

  TDateTime date = 0;
  // Without a readable date, entry 16020 is left as it is and the file is registered with date 0.
  const bool dated = ParseDateText(FixedColumns(line, 11, 18), date, false);
  const std::string customer = FixedColumns(line, 27, 30);
  {
    // The tables live only inside this block, so they are gone before the folder is saved and
    // cleared.
    Table entry("Entry", source);
    Table item("Item", source);
    Table packing("Packing", source);
    entry.Open();
    item.Open();
    packing.Open();
    // Rows loaded from an existing file are dropped, so importing the same invoice again replaces
    // its rows instead of doubling them.
    item.EmptyTable();
    packing.EmptyTable();
    WriteEntryField(entry, 11142, key);
    if (dated) WriteEntryField(entry, 16020, "^__  ^_  ^_\r\n" + FormatDateTokens("eee  mm  dd", date));
    WriteEntryField(entry, 11144, FixedColumns(line, 19, 26));
    WriteEntryField(entry, 13090, customer);
    WriteEntryField(entry, 16008, FixedColumns(line, 31, 32));
    WriteEntryField(entry, 10030, FixedColumns(line, 100, 111));

    BodyFieldAttributes defs;
    std::vector<TINVData> invoice;
    defs.Load("I", source);
    WriteInvoiceRows(item, details, key, key + ".DBD", defs, invoice);
    // The definitions are loaded again for packing because the same field number can have another
    // length there. The invoice list is complete by now, as WritePackingRows needs it.
    defs.Load("P", source);
    WritePackingRows(packing, packingDetails, FixedColumns(line, 100, 111), defs, invoice);
  }
  Global.SaveOriginTag = "Brevan.OkBtnClick";
  const bool saved = datasave::SaveFolderToDBD(source, path, false, true, false, true, false, false);
  // Clearing comes before the result is tested, so a failed save does not leave its tables to the
  // next invoice.
  ClearWorkFolder(source);
  if (!saved) {
    outcomes.Unsaved.push_back(path);
    return;
  }
  // Registration follows a successful save only. When it fails, the file stays and still counts as
  // written.
  if (!RegisterExportDataFile({settings.DataFolder, key, customer, true, dated ? date : 0}))
    outcomes.Unregistered.push_back(path);
  ++outcomes.Written;
}

}  // namespace

// Columns count bytes. From "ABCDEFGH", 3 to 5 gives "CDE" and 7 to 12 gives "GH". A start past
// the end is answered with an empty text first, because substr would throw for a position beyond
// the line.
std::string FixedColumns(const std::string& line, std::size_t from, std::size_t to) {
  if (from < 1 || from > line.size() || to < from) return {};
  return Trim(line.substr(from - 1, to - from + 1));
}

// "   12" becomes "  !12", so the length does not change. Text that is empty, all blanks or
// without a leading blank comes back as it is.
std::string MarkLeadingBlank(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos || first == 0) return text;
  std::string marked = text;
  marked[first - 1] = '!';
  return marked;
}

BrevanSettings LoadBrevanSettings() {
  BrevanSettings settings;
  // Only a stored text that is not empty replaces the default, so the file names set in
  // BrevanSettings and the user files folder hold until something is stored.
  const auto read = [](const char* key, std::string& value) {
    const std::string stored = ReadSystemINI("System", key);
    if (!stored.empty()) value = stored;
  };
  settings.SourceFolder = UserFilesFolder();
  settings.DataFolder = UserFilesFolder();
  read("BrevanTextSrcPath", settings.SourceFolder);
  read("BrevanInvoiceName", settings.InvoiceName);
  read("BrevanInvoiceDetail", settings.InvoiceDetailName);
  read("BrevanPackingName", settings.PackingName);
  read("BrevanPackingDetail", settings.PackingDetailName);
  read("BrevanObjDBDPath", settings.DataFolder);
  return settings;
}

// The keys must stay the same as those LoadBrevanSettings reads, or a stored choice is not found
// again.
void StoreBrevanSettings(const BrevanSettings& settings) {
  WriteSystemINI("System", "BrevanTextSrcPath", settings.SourceFolder, false);
  WriteSystemINI("System", "BrevanInvoiceName", settings.InvoiceName, false);
  WriteSystemINI("System", "BrevanInvoiceDetail", settings.InvoiceDetailName, false);
  WriteSystemINI("System", "BrevanPackingName", settings.PackingName, false);
  WriteSystemINI("System", "BrevanPackingDetail", settings.PackingDetailName, false);
  WriteSystemINI("System", "BrevanObjDBDPath", settings.DataFolder, false);
}

int ImportBrevanFiles(BrevanSettings& settings) {
  // The delimiters come first because names are later appended to the folders directly. The
  // caller's settings are changed too and are stored in this form.
  settings.SourceFolder = AddPathBackslash(settings.SourceFolder);
  settings.DataFolder = AddPathBackslash(settings.DataFolder);
  if (!FolderExists(settings.SourceFolder)) {
    ShowMessageBox(LocalizeWording("找不到原始文字檔資料夾 !"_b5) + "\r\n" + settings.SourceFolder, mtWarning,
                   mbOK);
    return -1;
  }
  if (!FolderExists(settings.DataFolder)) {
    ShowMessageBox(LocalizeWording("找不到DBD 資料檔資料夾 !"_b5) + "\r\n" + settings.DataFolder, mtWarning,
                   mbOK);
    return -1;
  }
  // Copies are resolved to full paths, so the settings stored at the end keep the names as the
  // user gave them.
  std::string invoiceFile = settings.InvoiceName, detailFile = settings.InvoiceDetailName,
              packingFile = settings.PackingDetailName;
  // The checks stop at the first file not found, so the user sees one message at a time.
  if (!ResolveSourceFile("Invoice 檔名"_b5, invoiceFile, settings.SourceFolder) ||
      !ResolveSourceFile("InvoiceDetail", detailFile, settings.SourceFolder) ||
      !ResolveSourceFile("PackingDetail", packingFile, settings.SourceFolder))
    return -1;
  std::vector<std::string> invoices, details, packingDetails;
  // All three texts are in memory before the first data file is written, so an unreadable one ends
  // the run with nothing changed in the data folder.
  if (!LoadTextLines(invoiceFile, invoices) || !LoadTextLines(detailFile, details) ||
      !LoadTextLines(packingFile, packingDetails)) {
    ShowMessageBox(LocalizeWording("讀取原始文字檔時發生錯誤 !"_b5), mtWarning, mbOK);
    return -1;
  }
  InvoiceOutcomes outcomes;
  for (const std::string& line : invoices)
    if (!Trim(line).empty()) ImportInvoice(line, settings, details, packingDetails, outcomes);
  // The settings are stored once the invoice lines have been worked through, even if some could
  // not be saved; the early returns above leave the stored ones alone.
  StoreBrevanSettings(settings);
  const bool complete = outcomes.Unsaved.empty() && outcomes.Unregistered.empty();
  ShowMessageBox(CustomerImportReport("下列發票的資料檔無法儲存，沒有匯入："_b5, outcomes.Unsaved,
                                      outcomes.Unregistered, {}),
                 complete ? mtInformation : mtWarning, mbOK);
  // A run in which no invoice could be saved returns 0, which differs from the -1 of a run stopped
  // by the checks.
  return outcomes.Written;
}

}  // namespace vyr::exchange
