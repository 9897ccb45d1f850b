#include "filemgr/RegistryRowFromDBD.h"

#include <cmath>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/dates/Dates.h"
#include "common/db/TableRoutines.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/registry/RegistryFilters.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "filemgr/DataFileWalk.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsDateColumn(const std::string& column) {
  return column == "AppDate" || column == "CreateDate" || column == "IEDate" || column == "SendDate" ||
         column == "ImportDate";
}

bool HasBig5(const std::string& text) {
  for (char c : text)
    if (IsBig5LeadByte(c)) return true;
  return false;
}

// Blanks outside double quotes go.
std::string WithoutBlanksOutsideQuotes(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) continue;
    out += c;
  }
  return out;
}

// Writes text into a column of the row, cut to its width; an empty text
// clears it. A column the row lacks, or that refuses, is left alone.
void SetRowColumn(DataSet& rows, const std::string& column, const std::string& text, bool wrap = false) {
  Field* field = column.empty() ? nullptr : rows.FindField(column);
  if (!field) return;
  try {
    if (text.empty()) {
      field->Clear();
      return;
    }
    std::string value = text;
    const int width = field->Size();
    if (width > 0 && static_cast<int>(value.size()) > width) {
      const std::string wrapped = wrap || HasBig5(value) ? FirstWrappedLine(value, width, true, false) : "";
      value = wrapped.empty() ? std::string(Big5SafeHead(value, static_cast<std::size_t>(width))) : wrapped;
    }
    field->SetAsString(value);
  } catch (const DbError&) {
  }
}

void SetRowNumber(DataSet& rows, const std::string& column, const std::string& line, bool whole) {
  Field* field = rows.FindField(column);
  if (!field) return;
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(line, prefix, number, suffix);
  try {
    if (number <= 0)
      field->Clear();
    else if (whole)
      field->SetAsInteger(static_cast<std::int64_t>(std::llround(number)));
    else
      field->SetAsFloat(number);
  } catch (const DbError&) {
  }
}

std::string RowText(DataSet& rows, const char* column) {
  Field* field = rows.FindField(column);
  return field ? field->AsString() : std::string();
}

// The declaration types that belong to the other side of the work.
bool ExportDeclType(const std::string& type) {
  return !type.empty() && std::string("B1/B2/B8/D1/D5/D9/F4/F5/G3/G5/").find(type + "/") != std::string::npos;
}
bool ImportDeclType(const std::string& type) {
  return !type.empty() && std::string("B6/D2/D7/D8/F1/F2/F3/G1/G2/G7/").find(type + "/") != std::string::npos;
}

// The item number a row mark holds, 0 when it holds none.
int ItemNumberOf(const std::string& mark) {
  std::int64_t number = 0;
  if (mark.empty() || mark.size() > 9 || mark.find_first_not_of("0123456789") != std::string::npos ||
      !TryTextToInt(mark, number))
    return 0;
  return static_cast<int>(number);
}

// The goods-name mode of the master form's switch FI50 (its parameter, 1 to
// 4), 0 when the switch is off, suspended or names another mode: 1 and 2
// take the first item's or B row's goods name, 3 and 4 the first item's
// only; 1 and 3 keep a name the row already has.
int GoodsNameMode() {
  const FieldDefNo fi50 = GetFieldDefNo("FI50");
  if (!IsFormulaActive(fi50.DoIt, "FI50")) return 0;
  return fi50.FieldNo >= 1 && fi50.FieldNo <= 4 ? fi50.FieldNo : 0;
}

class RowFromHeader {
 public:
  RowFromHeader(DataSet& rows, bool readCreateDate) : rows_(rows), readCreateDate_(readCreateDate) {}

  void IEType(const std::string& type) {
    const std::string trimmed = Trim(type);
    if (trimmed.empty()) return;
    const std::string current = RowText(rows_, "IEType");
    if (current != "X" && current != "Y" && current != "T") SetRowColumn(rows_, "IEType", trimmed);
    result_.IEType = trimmed;
    fileNamesType_ = true;
  }

  void Entry(int entryNo, const std::string& value) {
    if (!customerReset_) ResetCustomer();
    const FileMgrFieldOfEntry columns = EntryNoToFileMgrField(entryNo, result_.IEType);
    const std::string& column = columns.Column;
    if (column.empty()) return;
    const std::vector<std::string> lines = TextToLines(value);
    const std::string first = lines.empty() ? std::string() : lines.front();
    if (column == "AppNo") {
      SetRowColumn(rows_, column, RegistryDeclNo(lines));
    } else if (IsDateColumn(column)) {
      if (column == "CreateDate" && !readCreateDate_) return;
      std::string text = lines.size() == 1 ? lines[0] : lines.size() > 1 ? lines[1] : std::string();
      if (text.find('/') != std::string::npos && text.find(':') != std::string::npos)
        text = text.substr(0, text.find(' '));
      text = Big5ReplaceAll(text, " ", "");
      TDateTime date = 0;
      Field* field = rows_.FindField(column);
      if (!field) return;
      try {
        if (!text.empty() && ParseDateText(text, date) && date > 0)
          field->SetAsDateTime(date);
        else
          field->Clear();
      } catch (const DbError&) {
      }
    } else if (column == "TotalQTY" || column == "ContainerNo") {
      SetRowNumber(rows_, column, first, true);
    } else if (column == "NetWeight" || column == "TaxAmount" || column == "GrossWeight") {
      SetRowNumber(rows_, column, first, false);
    } else if (column == "AppType") {
      SetRowColumn(rows_, column, first);
      const std::string type = Trim(first);
      if (result_.IEType == "I" && ExportDeclType(type)) FlipIEType("E");
      if (result_.IEType == "E" && ImportDeclType(type)) FlipIEType("I");
    } else if (lines.empty()) {
      SetRowColumn(rows_, column, {});
      SetRowColumn(rows_, columns.NoteColumn, {});
    } else if (column == "Customer" || column == "Shipper") {
      Party(column, first);
      SetRowColumn(rows_, columns.NoteColumn, first);
    } else if (column == "Stock" || column == "CustomNo") {
      const std::string text = WithoutBlanksOutsideQuotes(first);
      SetRowColumn(rows_, column, text, true);
      SetRowColumn(rows_, columns.NoteColumn, text, true);
    } else {
      SetRowColumn(rows_, column, first);
      SetRowColumn(rows_, columns.NoteColumn, first);
    }
  }

  void Finish(bool read) {
    if (read && !customerReset_) ResetCustomer();
    result_.Read = read;
    if (!read) return;
    const std::string type = Trim(RowText(rows_, "AppType"));
    if (type.empty() || type[0] == 'X') return;
    // The code table says which side a declaration type belongs to.
    try {
      Query codes(MainDatabaseName());
      codes.SetSQL("Select * from `VYR02` Where (`Code` = :iCode)");
      codes.ParamByName("iCode").SetAsString(type);
      codes.Open();
      if (codes.IsEmpty()) return;
      const std::string side =
          type == "L1" || fileNamesType_ ? result_.IEType : codes.FieldByName("IEType").AsString();
      if (!side.empty()) SetRowColumn(rows_, "IEType", side);
    } catch (const DbError&) {
    }
  }

  FileMgrRowRead& Result() { return result_; }

 private:
  void ResetCustomer() {
    customerReset_ = true;
    SetRowColumn(rows_, "Customer", LocalizeWording("未定"_b5));
  }
  void FlipIEType(const std::string& type) {
    result_.IEType = type;
    SetRowColumn(rows_, "IEType", type);
  }
  // The customer short name and the shipper: the master form's own shipper
  // field wins; without it the customer also fills the shipper.
  void Party(const std::string& column, const std::string& text) {
    const bool ownShipper = Global.Roles.EZ[77] > 0;
    if (column == "Shipper") {
      if (ownShipper) SetRowColumn(rows_, "Shipper", text);
      return;
    }
    const std::string customer = Trim(text);
    if (ownShipper || !Global.FileMgrHas.Shipper) {
      SetRowColumn(rows_, "Customer", customer);
      return;
    }
    SetRowColumn(rows_, "Shipper", text);
    const std::string current = RowText(rows_, "Customer");
    if (current.empty() || current == LocalizeWording("未定"_b5)) SetRowColumn(rows_, "Customer", customer);
  }

  DataSet& rows_;
  bool readCreateDate_;
  bool customerReset_ = false;
  bool fileNamesType_ = false;
  FileMgrRowRead result_;
};

}  // namespace

std::string AddF10Value(const std::string& joined, const std::string& value) {
  if (value.empty()) return joined;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t end = joined.find('/', start);
    const std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == value) return joined;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return joined.empty() ? value : joined + "/" + value;
}

std::string RegistryDeclNo(const std::vector<std::string>& lines) {
  std::string value;
  if (lines.size() == 1)
    value = lines[0].find("^_") == std::string::npos ? lines[0] : std::string();
  else if (lines.size() > 1)
    value = lines[1];
  if (value.size() > 14) {
    value = Big5ReplaceAll(value, " ", "");
    if (value.size() == 12) value = value.substr(0, 2) + "  " + value.substr(2);
  }
  return value;
}

FileMgrRowRead ReadFileMgrRowFromDBD(DataSet& rows, const std::string& path, bool readCreateDate) {
  RowFromHeader filler(rows, readCreateDate);
  filler.Result().IEType = RowText(rows, "IEType");
  const bool f10 = rows.FindField("F10Value") != nullptr;
  std::string f10Values;
  DataFileVisitor visitor;
  visitor.IEType = [&](const std::string& type) { filler.IEType(type); };
  visitor.Entry = [&](int entryNo, const std::string& value) { filler.Entry(entryNo, value); };
  const int goodsNameMode = GoodsNameMode();
  // Modes 1 and 3 keep a goods name the row already has.
  bool descriptionTaken =
      (goodsNameMode == 1 || goodsNameMode == 3) && !Trim(RowText(rows, "Description")).empty();
  if (goodsNameMode == 0) descriptionTaken = true;
  // Item fields are found by name: a data file's item table holds its own
  // form's fields in the order of their numbers, so a place counted from the
  // left names another field on each form. The item number and the goods
  // name are the fields the master form gives those roles, as when the save
  // records the goods name; without a master form the first column is taken
  // for the item number.
  const std::string markColumn = Global.Roles.BodyField("IV00");
  const std::string nameColumn = Global.Roles.BodyField("IV03");
  int row = 0;
  std::string rowMark, goodsName;
  // A row's goods name counts once its mark is known, whichever comes first.
  const auto endRow = [&] {
    if (!descriptionTaken && !goodsName.empty() &&
        (ItemNumberOf(rowMark) > 0 || (rowMark == "B" && goodsNameMode <= 2))) {
      SetRowColumn(rows, "Description", goodsName);
      descriptionTaken = true;
    }
    rowMark.clear();
    goodsName.clear();
  };
  visitor.Tables[0] = f10 || goodsNameMode > 0;
  visitor.Cell = [&](int, int cellRow, int column, const std::string& name, const std::string& value) {
    if (cellRow != row) {
      endRow();
      row = cellRow;
    }
    if (f10 && Big5SameText(name, "F10")) f10Values = AddF10Value(f10Values, Trim(value));
    if (markColumn.empty() ? column == 0 : Big5SameText(name, markColumn)) {
      rowMark = Trim(value);
      if (const int number = ItemNumberOf(rowMark); number > 0) filler.Result().LastItemNo = number;
    }
    if (!nameColumn.empty() && Big5SameText(name, nameColumn)) goodsName = Trim(value);
  };
  const bool read = WalkDataFile(path, visitor);
  endRow();
  filler.Finish(read);
  if (read && f10) SetRowColumn(rows, "F10Value", f10Values);
  return filler.Result();
}

bool UpdateFileMgrRowFromDBD(DataSet& rows, const std::string& path, std::string& ieType) {
  const auto fillAndPost = [&] {
    if (rows.State() == DataSetState::Browse) rows.Edit();
    ieType = ReadFileMgrRowFromDBD(rows, path, false).IEType;
    rows.Post();
  };
  std::vector<Variant> key;
  try {
    key = {rows.FieldByName("FilePath").AsString(), rows.FieldByName("FileName").AsString(),
           rows.FieldByName("OPName").AsString()};
    fillAndPost();
    return true;
  } catch (const DbError&) {
    rows.Cancel();
  }
  if (key.empty()) return false;
  // Someone else changed the row since it was read: read it afresh and fill
  // it once more; a second failure gives up.
  try {
    rows.Close();
    rows.Open();
    if (!rows.Locate("FilePath;FileName;OPName", key)) return false;
    fillAndPost();
    return true;
  } catch (const DbError&) {
    if (rows.Active()) rows.Cancel();
    return false;
  }
}

void FillImportedFileMgrRow(DataSet& rows, const std::string& path, bool, std::string& opName) {
  std::string ieType;
  if (UpdateFileMgrRowFromDBD(rows, path, ieType)) opName = rows.FieldByName("OPName").AsString();
}

bool RegisterDBDFileFromHeader(const std::string& path) {
  const DataFilePathParts parts = SplitRegistryPath(path);
  try {
    Query rows(MainDatabaseName());
    OpenListedRowsOfFile(rows, parts.Folder, parts.Name);
    if (rows.IsEmpty()) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString(parts.Folder);
      rows.FieldByName("FileName").SetAsString(parts.Name);
    } else {
      rows.Edit();
    }
    if (!ReadFileMgrRowFromDBD(rows, path, true).Read) {
      rows.Cancel();
      return false;
    }
    if (Trim(rows.FieldByName("OPName").AsString()).empty())
      rows.FieldByName("OPName").SetAsString(LocalizeWording("管理員"_b5));
    rows.Post();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
