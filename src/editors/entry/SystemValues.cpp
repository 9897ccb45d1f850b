// System values of the header formulas: dates, counts, the user and the
// data file, containers, exchange rates, numbers and freight values.
#include "editors/entry/SystemValues.h"

#include <exception>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/EntryDates.h"
#include "common/declaration/Containers.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/MandateRemarks.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/messages/ETradeMessageNo.h"
#include "common/printing/PageCounts.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/DeclarationNumbers.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/InsuranceValues.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

using formula::FormulaLine;

// Removes blanks inside the text too, not just at its ends.
std::string WithoutBlanks(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

// The name is compared exactly, in the wording that LocalizeWording currently gives, so a formula
// has to use that same wording.
bool Named(const std::string& name, const std::string& wording) { return name == LocalizeWording(wording); }

// Any option other than U or L, in either case, leaves the value as it is.
std::string CaseOption(const std::string& value, const std::string& option) {
  if (option == "U" || option == "u") return Big5UpperCase(value);
  if (option == "L" || option == "l") return Big5LowerCase(value);
  return value;
}

// Without a print mask in the entry's first line, the date parts are set apart by two blanks. With
// one, the date is fitted into that mask.
std::string DeclarationDate(const std::vector<std::string>& entryLines) {
  const std::string today = DateToDisplayText(Now());
  // Blanks are taken out first so that a mask written as "^ _" is recognized too.
  if (entryLines.empty() || Big5Find(WithoutBlanks(entryLines[0]), "^_") == std::string::npos) {
    // A leading 1 and at least nine characters point to a three-digit year: "113/05/07" gives "113
    // 05  07". The next case cuts after two digits, so "95/05/07" gives "95  05  07".
    if (!today.empty() && today[0] == '1' && today.size() >= 9)
      return today.substr(0, 3) + "  " + today.substr(4, 2) + "  " + today.substr(7, 2);
    if (today.size() >= 8) return today.substr(0, 2) + "  " + today.substr(3, 2) + "  " + today.substr(6, 2);
    return today;
  }
  std::string mask = entryLines[0];
  std::string value;
  const std::string pattern = Global.DateFormatText.empty() ? "eee/mm/dd" : Global.DateFormatText;
  FitDateToPrintMask(FormatROCDate(pattern, Now()), mask, value, -1);
  return value;
}

// Counts the rows whose mark is a positive number, so rows with a blank or other mark do not add
// to the total. A missing mark column and a table that cannot be read both give 0.
int CountItems() {
  try {
    Table items("Item", Global.WorkDataPath);
    items.SetOpenMode(OpenMode::ReadOnly);
    items.Open();
    const std::string markColumn = formula::RowMarkColumn('I');
    Field* mark = items.FindField(markColumn);
    if (!mark) return 0;
    int count = 0;
    for (items.First(); !items.Eof(); items.Next()) {
      std::int64_t number = 0;
      if (TryTextToInt(Trim(mark->AsString()), number) && number > 0) ++count;
    }
    return count;
  } catch (const std::exception&) {
    return 0;
  }
}

// The currency's sign becomes the default unit of the invoice amounts.
void SetAmountUnits(const std::string& currency) {
  try {
    Query sign;
    sign.SetSQL("Select `Code` from `Currency` where `Currency` = :iCurrency");
    sign.ParamByName("iCurrency").SetAsString(currency);
    sign.Open();
    // An unknown currency leaves the units as they were instead of clearing them.
    if (sign.IsEmpty()) return;
    const std::string unit = sign.FieldByName("Code").AsString();
    Table fields("CB22D", Global.WorkDataPath);
    if (!fields.Exists()) return;
    fields.Open();
    for (const char* code : {"IV02", "IV04", "IV32", "IV05", "IV07"})
      SetFieldDefaultUnit(fields, Global.Roles.BodyField(code), unit);
  } catch (const std::exception&) {
    // Without the currency table the units stay.
  }
}

// The rate of the currency on the date; the invoice currency's rate also
// gives the invoice amount fields their unit.
std::string ExchangeRate(int currencyEntry, int dateEntry, bool invoiceCurrency) {
  const std::string currency = WithoutBlanks(ReadWorkEntryField(currencyEntry));
  const std::string date = WithoutBlanks(ReadWorkEntryField(dateEntry));
  // The units are set before the rate is looked up, so they follow the currency even when no rate
  // is found.
  if (invoiceCurrency) SetAmountUnits(currency);
  try {
    return LookupExchangeRate(date, Global.IEType, currency);
  } catch (const std::exception&) {
    return {};
  }
}

// A new consignment tracking number: "TW", the business number in eight
// digits and a time stamp.
std::string TrackingNumber() {
  // Padding in front and keeping the last eight characters gives a fixed width: "123" becomes
  // "00000123", and a longer number loses its beginning.
  std::string business = "00000000" + Trim(ReadWorkEntryField(13100));
  business = business.substr(business.size() - 8);
  const std::string stamp = FormatDateTimeGeneral("yyyymmddhhnnsszzz", Now());
  // The fourth character of the stamp, the last digit of the year, goes in front. With "TW", eight
  // digits and the 17-character stamp the result has 28 characters. The stamp ends in
  // milliseconds, which keeps numbers made one after the other apart.
  return stamp.substr(3, 1) + "TW" + business + stamp;
}

// The open data file: its folder and name, or the first line of the work
// folder's DataName.SYS when that file is there.
std::string OpenDataFilePath() {
  std::vector<std::string> lines;
  const std::string nameFile = AddPathBackslash(Global.WorkDataPath) + "DataName.SYS";
  // A file that is missing, unreadable or blank in its first line leads to the global folder and
  // name instead.
  if (LocalFileExists(nameFile) && LoadTextLines(nameFile, lines) && !lines.empty() &&
      !Trim(lines[0]).empty())
    return Trim(lines[0]);
  return Global.OpenDataFolder + Global.OpenDataName;
}

// The shipment identity ends with the open data file's creation date as the
// file registry holds it (its month and day, the date the order was taken).
std::string ShipmentID() {
  std::string value = "S" + Trim(ReadWorkEntryField(13124)) + "R" + Trim(ReadWorkEntryField(11213)) + "N" +
                      Trim(ReadWorkEntryField(11138)) + "D" + Global.DataCreateMonthDay;
  // Cuts from the front, so the date at the end survives: a value of 35 characters loses its first
  // five.
  if (value.size() > 30) value = value.substr(value.size() - 30);
  return value;
}

// The declaration's pages as the page composer lays them out; "0" when it
// cannot.
std::string DeclarationPages() {
  std::string pages;
  // The pages come back through the last argument.
  ComputeTotalPages("A", Global.WorkDataPath, OpenDataFilePath(), 0, pages);
  return pages;
}

// The mandate remark lines from the domestic-firm row of the importer or
// exporter; a missing table, row or column gives empty values.
std::string MandateRemarkLines() {
  const std::string code = Trim(ReadWorkEntryField(Global.Roles.EY[93]));
  // Without a firm code there is no row to look for, so neither the firm table nor the header is
  // opened.
  if (code.empty()) return {};
  const FirmMandate firm = ReadFirmMandate(code);
  try {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    std::string remarks;
    // The call fills remarks before the condition is decided, and its text is used only when the
    // call reports success.
    return ComposeMandateRemarks(entry, true, firm.Number, firm.Start, firm.End, firm.Boxes, remarks)
               ? remarks
               : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// Works on the row's current position and looks each column up by name, so a table lacking some of
// them can still be read.
FirmMandate ReadMandateOfRow(DataSet& row) {
  FirmMandate firm;
  auto text = [&row](const char* name) {
    Field* field = row.FindField(name);
    return field ? field->AsString() : std::string();
  };
  auto date = [&row](const char* name) {
    Field* field = row.FindField(name);
    // A null or missing date becomes 0, which stands for no date.
    return field && !field->IsNull() ? field->AsDateTime() : TDateTime(0);
  };
  firm.Number = text("AppointNo");
  firm.Boxes = text("AppointBox");
  firm.Start = date("StartDate");
  firm.End = date("EndDate");
  firm.DocId = text("DOCID");
  return firm;
}

// An empty code, a table that is not configured or not there, a missing row and a database error
// all give the same empty result, so callers need no error handling of their own.
FirmMandate ReadFirmMandate(const std::string& code) {
  if (code.empty()) return {};
  try {
    std::shared_ptr<Database> db = FindDatabase("");
    if (Global.TWCOFileName.empty() || !db->TableExists(Global.TWCOFileName)) return {};
    Query row;
    // A table name cannot be bound as a parameter, so it is joined into the statement as the
    // database describes it; the code is bound.
    row.SetSQL("Select * from `" + db->Describe(Global.TWCOFileName).Name + "` where `Code` = :iCode");
    row.ParamByName("iCode").SetAsString(code);
    row.Open();
    if (row.IsEmpty()) return {};
    return ReadMandateOfRow(row);
  } catch (const std::exception&) {
    return {};
  }
}

// Splits the name at its first dot and tries the known names in turn; the rest after the dot is
// the option, whose meaning depends on the name. entryLines matters only for the declaration date,
// which may have to fit a print mask. Some names do more than compute: the invoice exchange rate
// sets field units, and the best IATA value writes entries.
std::string SystemValue(const std::string& fullName, const std::vector<std::string>& entryLines) {
  std::string name = fullName;
  std::string option;
  const std::size_t dot = fullName.find('.');
  if (dot != std::string::npos) {
    name = fullName.substr(0, dot);
    option = fullName.substr(dot + 1);
  }
  // Names in Latin letters tested against this copy match in any case; the others go through Named
  // and must match exactly.
  const std::string upper = Big5UpperCase(name);
  const auto& roles = Global.Roles;
  // Takes off the last four characters, the extension: "ABC.DBD" becomes "ABC". A name of four
  // characters or fewer stays whole.
  const std::string dataName = Global.OpenDataName.size() > 4
                                   ? Global.OpenDataName.substr(0, Global.OpenDataName.size() - 4)
                                   : Global.OpenDataName;
  if (Named(name, "報關日期"_b5)) return DeclarationDate(entryLines);
  if (Named(name, "系統日期"_b5))
    return option.empty() ? DateToDisplayText(Now()) : FormatROCDate(option, Now());
  if (Named(name, "報單頁數"_b5)) return DeclarationPages();
  if (Named(name, "報單項數"_b5)) return std::to_string(CountItems());
  if (Named(name, "使用者"_b5)) return CaseOption(Global.OPName, option);
  if (Named(name, "登入帳號"_b5)) return CaseOption(Global.LoginID, option);
  if (Named(name, "公司簡稱"_b5)) return CaseOption(GetCompanyShortName(), option);
  if (Named(name, "檔案位置"_b5)) return CaseOption(Global.OpenDataFolder + Global.OpenDataName, option);
  if (Named(name, "檔案名稱"_b5)) return CaseOption(dataName, option);
  if (Named(name, "經辦人員"_b5))
    return CaseOption(Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Operator, option);
  if (Named(name, "保額"_b5)) return ComputeInsuredAmount();
  if (Named(name, "保單補充資料"_b5)) return BuildEPolicyText();
  if (Named(name, "第二存放處所"_b5)) return LookupSecondStoragePlace();
  if (Named(name, "貨櫃個數"_b5)) {
    const std::string summary =
        SummarizeContainers(formula::WorkEntryLines(roles.EZ[41]), Big5UpperCase(option));
    // A summary without content is shown as "NIL", so the entry does not stay blank.
    return Trim(summary).empty() ? "NIL" : summary;
  }
  if (Named(name, "貨櫃數量"_b5))
    return std::to_string(CountContainers(formula::WorkEntryLines(roles.EZ[41]), option));
  if (Named(name, "匯率"_b5)) {
    // The option can name other source entries, currency first and date second. "120.340" reads
    // the currency from entry 120 and the date from entry 340; "120" keeps the default date and
    // ".340" the default currency.
    int currency = roles.EY[0];
    int date = roles.EY[23];
    if (!option.empty()) {
      const std::size_t second = option.find('.');
      const int first = TextToIntDef(option.substr(0, second), 0);
      const int then = second == std::string::npos ? 0 : TextToIntDef(option.substr(second + 1), 0);
      if (first > 0) currency = first;
      if (then > 0) date = then;
    }
    return ExchangeRate(currency, date, true);
  }
  if (Named(name, "委任書編號"_b5)) return MandateRemarkLines();
  // Passes false because this currency is not that of the invoice and must leave the invoice units
  // alone.
  if (Named(name, "提單匯率"_b5)) return ExchangeRate(roles.EY[34], roles.EY[23], false);
  if (upper == "ETRADEMESSAGEID") return NewETradeMessageNo(Trim(ReadWorkEntryField(roles.EZ[74])), false);
  if (upper == "SEACARGOMESSAGEID") return NewETradeMessageNo(Trim(ReadWorkEntryField(15660)), false);
  if (Named(name, "申請號碼"_b5) || Named(name, "園區申請號碼"_b5)) return NewApplicationNo(Global.IEType);
  // Takes the full name, so whatever follows the dot reaches the serial number routine unsplit.
  if (Named(name, "序號"_b5)) return NextSerialNo(fullName);
  if (upper == "SHIPMENTID") return ShipmentID();
  if (Named(name, "貨物唯一追蹤號碼"_b5)) return TrackingNumber();
  if (Named(name, "IATA收費單價"_b5)) return IATAChargeValue(1);
  if (Named(name, "IATA收費金額"_b5)) return IATAChargeValue(2);
  // Mode 3 also writes the chargeable weight and the charge into their entries, so evaluating this
  // name changes the header.
  if (Named(name, "IATA收費最佳值"_b5)) return IATAChargeValue(3);
  // An unknown name gives an empty value, and the command then vanishes from the formula text
  // without a message.
  return {};
}

// s is where the command starts in line.Text. Its three characters and one optional blank are
// skipped, and the bracket that follows chooses the source: "<" a system value, "{" a block table.
// Without a bracket or a closing mark the text stays unchanged.
void SystemValueCommand(FormulaLine& line, std::size_t s) {
  std::string& text = line.Text;
  std::size_t open = s + 3;
  if (open < text.size() && text[open] == ' ') ++open;
  if (open >= text.size() || (text[open] != '<' && text[open] != '{')) return;
  // The command ends at the first "}" after it, else at its first ">".
  std::size_t end = Big5Find(text, "}", open);
  if (end == std::string::npos) end = Big5Find(text, ">", open);
  if (end == std::string::npos) return;
  const std::string name = text.substr(open + 1, end - open - 1);
  std::string value;
  if (text[open] == '{') {
    value = BuildBlockTable(name);
  } else {
    value = SystemValue(name, line.Lines);
  }
  std::string after = end + 1 < text.size() ? text.substr(end + 1) : std::string();
  // These values may rightly be missing, and the "|" directly after the command then goes too: an
  // empty IATA value followed by "|KG" leaves "KG". After any other name the "|" stays. The IATA
  // names match by their beginning, the mandate name only as a whole.
  if (value.empty() && !after.empty() && after[0] == '|' &&
      (Named(name, "委任書編號"_b5) || name.rfind(LocalizeWording("IATA"), 0) == 0))
    after.erase(0, 1);
  // text refers to line.Text, so the caller's line is changed in place. What stood before and
  // after the command is kept around the value.
  text = text.substr(0, s) + value + after;
}

}  // namespace vyr
