/*
 * Opens a form's body table behind a row filter and turns stored fields into the text to print.
 * Field and BodyField wrap the current row in a ColumnText function and pass it to PrintFieldValue
 * and PrintBodyFieldValue, which apply the print rules from the global roles and settings and work
 * for any other source of rows too. A closed table or a database error during these reads gives an
 * empty text. The caller moves the cursor through Rows, which needs a successful Open first.
 */
#include "print/composer/PrintData.h"

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/TableWording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

// The number's value is not looked at, so zero passes too.
bool IsItemMarker(const std::string& marker) {
  std::int64_t number = 0;
  return !marker.empty() && TryTextToInt(marker, number);
}

// Defined here because the header only declares Table, and the unique_ptr needs the complete type
// to destroy it.
PrintData::PrintData() = default;
PrintData::~PrintData() = default;

bool PrintData::Open(const std::string& folder, const std::string& table, const std::string& markColumn,
                     bool printTotal, bool headingsLeftOut) {
  Close();
  markColumn_ = markColumn;
  table_ = std::make_unique<Table>(table, folder);
  try {
    table_->Open();
    // Without the mark column no filter is set and every row is seen.
    if (table_->FindField(markColumn)) {
      // The table keeps this function after Open returns, so it captures copies and not
      // references.
      table_->SetOnFilterRecord([markColumn, printTotal, headingsLeftOut](DataSet& row) {
        const std::string mark = Trim(row.FieldByName(markColumn).AsString());
        if (headingsLeftOut && (mark == "B" || mark == "S" || mark == "T")) return false;
        // A "T" row therefore needs printTotal on and headingsLeftOut off.
        return mark != "-" && (printTotal || mark != "T");
      });
      table_->SetFiltered(true);
    }
    table_->First();
    return true;
  } catch (const DbError&) {
    table_.reset();
    return false;
  }
}

void PrintData::Close() {
  if (table_) table_->Close();
  table_.reset();
}

bool PrintData::IsOpen() const { return table_ && table_->Active(); }

std::string PrintFieldValue(const std::string& column, const ColumnText& raw, const std::string& formType,
                            bool printExtraCharges) {
  const std::optional<std::string> stored = raw(column);
  if (!stored) return {};
  std::string value = *stored;
  const std::string& goods = Global.Roles.IV[3];
  if (printExtraCharges && !goods.empty() && SameName(column, goods) && !Global.Roles.IV[58].empty()) {
    const std::string over = Trim(raw(Global.Roles.IV[58]).value_or(std::string()));
    if (!over.empty()) {
      // The overlay replaces character by character and its blanks let the value show: "X YZ" over
      // "AB" first pads to "AB  ", then gives "XBYZ".
      if (value.size() < over.size()) value.resize(over.size(), ' ');
      for (std::size_t i = 0; i < over.size(); ++i) {
        if (over[i] != ' ') value[i] = over[i];
      }
    }
  }
  if (formType == "P" && !Global.Settings.On("PrintSubCNTSymbol") && !Global.Roles.PK[1].empty() &&
      SameName(column, Global.Roles.PK[1])) {
    // Marks are blanked, not removed, so the text keeps its length; the loop ends at the first
    // other character: " #12#3" becomes "  12#3".
    for (char& c : value) {
      if (c == '#')
        c = ' ';
      else if (c != ' ')
        break;
    }
  }
  return value;
}

std::string PrintBodyFieldValue(int fieldNo, const ColumnText& raw, const std::string& formType,
                                bool printExtraCharges) {
  const std::string column = "F" + std::to_string(fieldNo);
  std::string value = PrintFieldValue(column, raw, formType, printExtraCharges);
  if (Global.Settings.On("PrintAdditionCode") && !Global.Roles.IV[14].empty() &&
      SameName(column, Global.Roles.IV[14]) && !Global.Roles.IV[90].empty()) {
    const std::string addition = PrintFieldValue(Global.Roles.IV[90], raw, formType, printExtraCharges);
    // The blank is put in only between two texts, so an empty field prints the addition alone.
    if (!addition.empty()) value = value.empty() ? addition : value + " " + addition;
  }
  return value;
}

ColumnText PrintData::CurrentRowText() const {
  // The function holds this object and its open table, so it must not be kept past either.
  return [this](const std::string& column) -> std::optional<std::string> {
    // Qualified because the member function Field hides the type's name here.
    const vyr::Field* field = table_->FindField(column);
    if (!field) return std::nullopt;
    return field->AsString();
  };
}

bool PrintData::HasColumn(const std::string& column) const {
  return IsOpen() && table_->FindField(column) != nullptr;
}

std::string PrintData::Field(const std::string& column) const {
  // Both ends at once means no rows at all. A cursor merely past the last row is let through here,
  // while Marker returns empty for it.
  if (!IsOpen() || (table_->Eof() && table_->Bof())) return {};
  try {
    return PrintFieldValue(column, CurrentRowText(), FormType, PrintExtraCharges);
  } catch (const DbError&) {
    return {};
  }
}

std::string PrintData::BodyField(int fieldNo) const {
  if (!IsOpen() || (table_->Eof() && table_->Bof())) return {};
  try {
    return PrintBodyFieldValue(fieldNo, CurrentRowText(), FormType, PrintExtraCharges);
  } catch (const DbError&) {
    return {};
  }
}

std::string PrintData::Marker() const {
  if (!IsOpen() || markColumn_.empty() || table_->Eof()) return {};
  try {
    return Trim(GetInheritedFieldValue(*table_, markColumn_));
  } catch (const DbError&) {
    return {};
  }
}

std::string FormRowMarkColumn(const std::string& formType) {
  const RoleFieldNumbers& roles = Global.Roles;
  if (formType == "I" || formType == "T" || formType == "X") return roles.IV[0];
  if (formType == "P") return roles.PK[0];
  return roles.ST[20];
}

}  // namespace vyr
