/*
 * Draws the next declaration number from a counter in the Company table and advances that counter
 * in the same transaction. IssueDeclarationSerialNo gathers the request from the open data file
 * and Global, and shows any message; DrawDeclarationSerialNo does the work with no user interface.
 * The stored counter is the number to be given next: it is issued as it stands and written back
 * one higher. Texts are Big5 in the program and converted to UTF-8 at each database binding.
 */
#include "editors/entry/dialogs/DeclarationSerialNo.h"

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/DatabaseErrors.h"
#include "common/declaration/ValueFieldAccess.h"
#include "common/text/NumberTexts.h"
#include "editors/entry/DeclarationNumbers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The counter and range columns the firm's row is read with; a column an
// old table lacks reads as empty.
const char* const kSerialColumns[] = {"AYear", "ASEQ", "ISEQ", "ESEQ", "ASEQEnd", "ISEQEnd", "ESEQEnd"};

// Text that is no number gives 0, which the draw refuses as a counter and takes as no limit for a
// range end.
std::int64_t SerialTextNumber(const std::string& text) {
  std::int64_t value = 0;
  return TryTextToInt(text, value) ? value : 0;
}

// Pads with zeros on the left or keeps only the last digits: 42 at five digits gives 00042, and
// 113 at two gives 13.
std::string SerialDigits(std::int64_t number, std::size_t digits) {
  std::string text = std::to_string(number);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text.substr(text.size() - digits);
}

// Values shares its index with kSerialColumns; slot 0 stays empty because AYear goes into Year.
struct SerialRow {
  bool Found = false;
  std::int64_t Year = 0;
  std::string Values[7];  // kSerialColumns from ASEQ on, index 1 to 6
};

std::string RangeUsedUpMessage(const std::string& end) {
  std::string text = "序號已用完 !"_b5;
  if (!end.empty()) text += "\r\n序號截止範圍是 "_b5 + end;
  return text;
}

}  // namespace

SerialNoOutcome DrawDeclarationSerialNo(Database& db, const SerialNoRequest& request) {
  SerialNoOutcome outcome;
  if (request.BrokerBox.empty()) {
    outcome.Message = "報關行箱號沒有輸入 !"_b5;
    return outcome;
  }
  const TableInfo& info = db.Describe("Company");
  std::string columns;
  std::vector<int> present;
  for (int i = 0; i < 7; ++i) {
    if (info.FieldIndex(kSerialColumns[i]) < 0) continue;
    columns += std::string(columns.empty() ? "" : ", ") + "`" + kSerialColumns[i] + "`";
    // Keeps the original column index of each selected column, since the result is narrower when
    // the table lacks some. Without ASEQ the list begins 0, 2, so the third result column, after
    // BrokerBox and AYear, lands in the ISEQ slot.
    present.push_back(i);
  }
  std::string where = " WHERE `BrokerBox` = ?";
  if (request.ByVanId) where += " AND `VANID` = ?";
  const std::string direction = request.Export ? "出口"_b5 : "進口"_b5;

  RunCounterTransaction(db, [&] {
    // Starting from a blank outcome keeps a repeated run of this body from carrying over an
    // earlier result.
    outcome = SerialNoOutcome{};
    SerialRow row;
    // The firm's own box, else the first row whose box begins with the same
    // three characters; the row found is written by its own box.
    std::string rowBox = request.BrokerBox;
    const auto readRow = [&](const std::string& condition, const std::string& key) {
      if (columns.empty()) return;
      // The dialect's clause for reading with intent to update is added, so that the read and the
      // later UPDATE belong together within the transaction.
      Statement& read = db.Cached("SELECT `BrokerBox`, " + columns + " FROM `" + info.Name + "`" + condition +
                                  db.GetDialect().ForUpdateClause());
      read.Bind(0, DbValue::Text(Big5ToUtf8(key)));
      if (request.ByVanId) read.Bind(1, DbValue::Text(Big5ToUtf8(request.VanId)));
      if (read.Step()) {
        row.Found = true;
        rowBox = read.Column(0).IsNull() ? std::string() : Utf8ToBig5(std::string(read.Column(0).Bytes));
        for (std::size_t c = 0; c < present.size(); ++c) {
          const DbValueView value = read.Column(static_cast<int>(c) + 1);
          if (present[c] == 0)
            row.Year = value.IsNull() ? 0 : value.AsInt64();
          else if (!value.IsNull())
            row.Values[present[c]] = Trim(Utf8ToBig5(std::string(value.Bytes)));
        }
      }
      read.Reset();
    };
    readRow(where, request.BrokerBox);
    if (!row.Found) {
      std::string like = " WHERE `BrokerBox` Like ? Escape '!'";
      if (request.ByVanId) like += " AND `VANID` = ?";
      std::string head;
      for (const char c : request.BrokerBox.substr(0, 3)) {
        // The LIKE wildcards and the escape sign itself are escaped so that they match literally:
        // a box beginning A_1 is searched as A!_1%.
        if (c == '%' || c == '_' || c == '!') head += '!';
        head += c;
      }
      // Sorting makes the choice repeatable when several boxes share the three characters; only
      // the first row is read.
      readRow(like + " ORDER BY `BrokerBox`", head + "%");
    }
    if (!row.Found) {
      outcome.Message = "在公司基本資料中找不到報關行箱號("_b5 + request.BrokerBox + ") !";
      return;
    }
    // A year of 0 means none is stored yet. It passes this check and is filled in by the UPDATE
    // below.
    if (row.Year != 0 && row.Year != request.Year) {
      outcome.Message = "[公司基本資料].[通關連線資料] 內的年度不對 !\r\n請將年度改成 "_b5 +
                        std::to_string(request.Year) + "，並將報關序號重編。"_b5;
      return;
    }
    // A filled ASEQ serves both directions; only when it is blank does the direction choose ISEQ
    // or ESEQ.
    int counter = 1;  // ASEQ
    if (row.Values[1].empty()) counter = request.Export ? 3 : 2;
    const std::string& value = row.Values[counter];
    std::string prefix;
    std::int64_t number = 0;
    // For an XML form, A0123 splits into the letter A and the number 123, and is written back as
    // A0124. In other forms such a text goes whole to the number conversion.
    if (request.XmlForm && !value.empty() && !(value[0] >= '0' && value[0] <= '9')) {
      prefix = value.substr(0, 1);
      number = SerialTextNumber(value.substr(1));
    } else {
      number = SerialTextNumber(value);
    }
    // Refusing here, before any write, leaves the counter as it was.
    if (number <= 0) {
      outcome.Message = direction + "報單序號沒有輸入或其值不是一個正確的數字。"_b5;
      return;
    }
    const std::size_t digits = prefix.empty() ? 5 : 4;
    // Each range end stands three places after its counter, so ISEQ at 2 pairs with ISEQEnd at 5.
    const std::string& end = row.Values[counter + 3];
    std::int64_t last = 0;
    // The end's first character is dropped when the counter has a prefix, so A9999 compares as
    // 9999.
    if (!end.empty()) last = SerialTextNumber(request.XmlForm && !prefix.empty() ? end.substr(1) : end);
    std::string set = "`" + std::string(kSerialColumns[counter]) + "` = ?";
    if (row.Year == 0 && info.FieldIndex("AYear") >= 0) set += ", `AYear` = ?";
    // This uses the exact-match condition even after a LIKE search, which is why the box of the
    // row found is bound and not the one requested.
    Statement& write = db.Cached("UPDATE `" + info.Name + "` SET " + set + where);
    write.Bind(0, DbValue::Text(Big5ToUtf8(prefix + SerialDigits(number + 1, digits))));
    // Counts the bind positions, because the year is optional: the box takes position 1 without it
    // and 2 with it, and the VAN id follows.
    int next = 1;
    if (row.Year == 0 && info.FieldIndex("AYear") >= 0) write.Bind(next++, DbValue::Integer(request.Year));
    write.Bind(next++, DbValue::Text(Big5ToUtf8(rowBox)));
    if (request.ByVanId) write.Bind(next, DbValue::Text(Big5ToUtf8(request.VanId)));
    write.Step();
    write.Reset();
    outcome.Issued = true;
    outcome.Text = prefix + SerialDigits(number, digits);
    // For 2024, box ABC1 and number 00123 this gives 13ABC00123: 2024 less 1911 is 113, cut to its
    // last two digits.
    if (request.XmlForm && request.WithPrefix)
      outcome.Text = SerialDigits(request.Year - 1911, 2) + request.BrokerBox.substr(0, 3) + outcome.Text;
    // A number at or past the end of the granted range is still given; the
    // user is told that the range needs renewing.
    if (last > 0 && number >= last) outcome.Message = RangeUsedUpMessage(end);
  });
  return outcome;
}

bool IssueDeclarationSerialNo(bool withPrefix, std::string& issued) {
  SerialNoRequest request;
  request.BrokerBox = Trim(ReadWorkEntryField(ValueRole("EY83")));
  request.ByVanId = Global.CompanyHasVanId;
  request.VanId = Global.VANID;
  request.Export = Global.IEType == "E";
  request.XmlForm = Global.ValueSwitches.XMLForm;
  request.WithPrefix = withPrefix;
  request.Year = DecodeDate(Now()).Year;
  SerialNoOutcome outcome;
  try {
    outcome = DrawDeclarationSerialNo(*FindDatabase(""), request);
  } catch (const DbError& error) {
    ShowDBEngineError("IssueDeclarationSerialNo", error);
    return false;
  }
  // A message does not mean failure: the range-end notice comes along with an issued number, so
  // the result is taken from Issued.
  if (!outcome.Message.empty()) ShowMessageBox(outcome.Message, mtError, mbOK);
  // A refusal empties the caller's text, whereas a database error returns earlier and leaves it
  // untouched.
  issued = outcome.Text;
  return outcome.Issued;
}

}  // namespace vyr
