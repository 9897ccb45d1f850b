/*
 * Fills that take values from an editor's tables: a fee option from the entry, item or package
 * counts for the file registry, the customs section with the largest value, and the vertical line
 * of the body rows. They do not call one another. Field names come mostly from Global.Roles, and a
 * missing key field leaves the fill undone. The row walks run inside a BatchUpdate and end on the
 * first row.
 */
#include "editors/body/AfterSumFills.h"

#include <array>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/ImportValues.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// An inclusive range of four-digit tariff headings, compared as text.
struct CustomsSection {
  const char* From;
  const char* To;
  const char* Name;  // UTF-8
};

constexpr std::array<CustomsSection, 6> kCustomsSections{{
    {"0101", "3899", "一課一股"},
    {"3900", "7199", "一課二股"},
    {"7200", "8499", "一課三股"},
    {"8501", "8538", "二課一股"},
    {"8539", "8999", "二課二股"},
    {"9000", "9799", "二課三股"},
}};

// Text order equals number order for four digits: "85389000" gives "8538" and index 3, while
// "8500" lies between two ranges and gives -1, as does an empty code.
int SectionIndexOf(const std::string& tariffCode) {
  const std::string head = Trim(tariffCode).substr(0, 4);
  for (std::size_t i = 0; i < kCustomsSections.size(); ++i)
    if (head >= kCustomsSections[i].From && head <= kCustomsSections[i].To) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Without an entry table the switch keeps its value; an empty option turns it off.
void ReadSmallPromotionFeeOption(BodyEditor& editor) {
  if (editor.EntryTable == nullptr) return;
  const std::string option = Trim(ReadEntryField(*editor.EntryTable, 10935));
  Global.ValueSwitches.SmallPromotionFee = option == "Y" || option == "y";
}

// Type "I" updates the item count and "P" the package count, each only if the registry has that
// column.
void UpdateRegistryCounts(BodyEditor& editor) {
  if (Global.OpenDataName.empty()) return;
  const std::string path = Global.OpenDataFolder + Global.OpenDataName;
  if (editor.CurBodyType() == "I" && Global.FileMgrHas.ItemNo)
    UpdateFileMgrItemNoFromTable(editor.DataTable(), path);
  else if (editor.CurBodyType() == "P" && Global.FileMgrHas.PAKGNo)
    UpdateFileMgrPAKGNoFromTable(editor.DataTable(), path);
}

std::string CustomsSectionOf(const std::string& tariffCode) {
  const int index = SectionIndexOf(tariffCode);
  return index < 0 ? std::string() : Utf8ToBig5(kCustomsSections[static_cast<std::size_t>(index)].Name);
}

// Adds up the row values per section and writes the section with the highest total to EY87.
// Returns the text written, or an empty string when nothing was.
std::string SetCustomsSectionEntry(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const std::string tariff = Global.Roles.BodyField("IV25");
  const std::string converted = Global.Roles.BodyField("IV85");
  const bool hasConverted = !converted.empty() && body.FindField(converted) != nullptr;
  const int fi06 = editor.Switches.Parameter("FI06");
  const std::string amount =
      editor.Switches.Active("FI06") && (fi06 == 300 || fi06 == 310) && body.FindField("F803") != nullptr
          ? std::string("F803")
          : Global.Roles.BodyField("IV44");
  if (tariff.empty() || body.FindField(tariff) == nullptr) return {};
  std::array<double, kCustomsSections.size()> totals{};
  {
    BatchUpdate batch(editor);
    for (body.First(); !body.Eof(); body.Next()) {
      const int section = SectionIndexOf(editor.GetFieldText(tariff));
      if (section < 0) continue;
      double value = hasConverted ? ValueNumber(editor.GetFieldText(converted)) : 0;
      // Decided row by row: a converted value that is missing, zero or negative gives way to the
      // amount field.
      if (value <= 0) value = ValueNumber(editor.GetFieldText(amount));
      totals[static_cast<std::size_t>(section)] += value;
    }
    body.First();
  }
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < totals.size(); ++i)
    if (totals[i] > totals[chosen]) chosen = i;
  if (totals[chosen] <= 0 || editor.EntryTable == nullptr) return {};
  DataSet* entry = editor.EntryTable;
  // Stays 0 without a date, a rate or a positive header value, and the section is then written
  // without a size.
  double usd = 0;
  if (const std::string date = ReadEntryDateText(*entry, Global.Roles.EntryField("EY23"));
      !Trim(date).empty()) {
    try {
      if (const double rate = ValueNumber(LookupExchangeRate(date, Global.IEType, "USD")); rate > 0)
        usd = HeaderNumber(entry, "EY68") / rate;
    } catch (const DbError&) {
      // Without the rates the section goes in without its size.
    }
  }
  double limit = HeaderNumber(entry, "EZ27");
  // An amount equal to the limit counts as small: 160000 at a rate of 32 is 5000, not above 5000.
  if (limit == 0) limit = 5000;
  std::string text = Utf8ToBig5(kCustomsSections[chosen].Name);
  if (usd > 0) text += usd > limit ? "/大單"_b5 : "/小單"_b5;
  text = LocalizeWording(text);
  WriteEntryField(*entry, Global.Roles.EntryField("EY87"), text);
  return text;
}

bool FillVerticalLine(BodyEditor& editor) {
  const std::string type = editor.CurBodyType();
  const char* role = type == "I" ? "IV99" : type == "P" ? "PK99" : type == "S" ? "ST99" : nullptr;
  if (role == nullptr) return false;
  const std::string name = Global.Roles.BodyField(role);
  DataSet& body = editor.DataTable();
  Field* field = name.empty() ? nullptr : body.FindField(name);
  if (field == nullptr) return false;
  // The line character takes two bytes in Big5.
  if (field->Size() < 2) {
    if (editor.ShowMessages) ShowMessageBox("垂直線檔寬不夠 !"_b5, mtError, mbOK);
    return false;
  }
  BatchUpdate batch(editor);
  for (body.First(); !body.Eof(); body.Next()) {
    // Rows marked "T" get an empty field instead of the line.
    const bool totalRow = Trim(GetInheritedFieldValue(body, editor.RowMarkField())) == "T";
    try {
      body.Edit();
      field->SetAsString(totalRow ? std::string() : "│"_b5);
      body.Post();
    } catch (const DbError&) {
      body.Cancel();
      break;
    }
  }
  body.First();
  return true;
}

}  // namespace vyr
