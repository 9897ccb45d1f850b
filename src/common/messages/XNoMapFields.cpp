/*
 * Turns element keys into data-file fields or fixed-width positions by reading rows of the table
 * XNoMap2. A key is split into Mode, element number and sub-name, its row is located in an open
 * row set, and the field or position is taken from that row. The Query functions use the row set
 * behind SharedXNoMapQuery while one is installed and otherwise open their own for the call; the
 * Lookup functions rely on the shared one alone. LoadETradeFieldNumbers installs such a set while
 * it fills the cache Global.ETradeFields.
 */
#include "common/messages/XNoMapFields.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The key's row in rows (the XNoMap2 rows of one Mode, or more); false when
// the key holds "," or has no row.
bool LocateKey(DataSet& rows, const std::string& key, std::string& subName) {
  if (key.find(',') != std::string::npos) return false;
  std::string mode;
  int number = -1;
  SplitXNoMapKey(key, mode, subName, number);
  return rows.Locate("Mode;VYRNo", {Variant(mode), Variant(static_cast<std::int64_t>(number))});
}

// The result starts as the key itself, a non-empty FNo replaces it, and a matching alternative
// overrides FNo. With NOs 2, ANo1 "X5.I" and ANo2 "X7.E", the sub-name "E" gives "X7".
std::string FieldFromRows(DataSet& rows, const std::string& key) {
  std::string result = key;
  std::string subName;
  if (!LocateKey(rows, key, subName)) return result;
  const std::string fno = rows.FieldByName("FNo").AsString();
  if (!fno.empty()) result = fno;
  if (subName.empty()) return result;
  // NOs is held to 0 to 5, so no column beyond ANo5 is asked for, whatever the row says.
  const int count = std::clamp(static_cast<int>(rows.FieldByName("NOs").AsInteger()), 0, 5);
  for (int i = 1; i <= count; ++i) {
    const std::string alternative = rows.FieldByName("ANo" + std::to_string(i)).AsString();
    const std::size_t point = alternative.find('.');
    if (point == std::string::npos) continue;
    if (Trim(alternative.substr(point + 1)) == subName) return Trim(alternative.substr(0, point));
  }
  return result;
}

// startPos and dataLen are written once the row is found; without a row they keep the caller's
// values.
bool PositionFromRows(DataSet& rows, const std::string& key, int& startPos, int& dataLen) {
  std::string subName;
  if (!LocateKey(rows, key, subName)) return false;
  startPos = static_cast<int>(rows.FieldByName("StartPos").AsInteger());
  dataLen = static_cast<int>(rows.FieldByName("DataLen").AsInteger());
  return true;
}

// Opens the rows of the key's Mode in the program database for one look-up.
void OpenModeRows(Query& query, const std::string& key) {
  // The Mode must be cut from the key as SplitXNoMapKey cuts it, or LocateKey would search the
  // rows of another Mode.
  query.SetSQL("Select * From `XNoMap2` Where `Mode` = :iMode");
  query.ParamByName("iMode").SetAsString(key.substr(0, 4));
  query.Open();
}

}  // namespace

// The result is a reference, so assigning to it installs or removes the shared row set. Whoever
// installs a set must take it out again before destroying it.
DataSet*& SharedXNoMapQuery() {
  static DataSet* query = nullptr;
  return query;
}

// "X101272.I" gives Mode "X101", number 272 and sub-name "I". Without ".I" the sub-name follows
// Global.IEType, so the same key can lead to another field when that changes.
void SplitXNoMapKey(const std::string& key, std::string& mode, std::string& subName, int& number) {
  std::string head = key;
  const std::size_t point = key.find('.');
  if (point != std::string::npos) {
    subName = key.substr(point + 1);
    head = key.substr(0, point);
  } else {
    subName = Global.IEType;
  }
  mode = head.substr(0, 4);
  std::int64_t value = -1;
  // A head of four characters or fewer has no number part; the size test also keeps substr(4) from
  // throwing on a shorter one.
  number = head.size() > 4 && TryTextToInt(Trim(head.substr(4)), value) ? static_cast<int>(value) : -1;
}

std::string LookupXNoMapField(const std::string& key) {
  DataSet* shared = SharedXNoMapQuery();
  if (!shared || key.find(',') != std::string::npos) return key;
  return FieldFromRows(*shared, key);
}

std::string QueryXNoMapField(const std::string& key) {
  // This path lies outside the try, so an exception from the shared rows passes to the caller,
  // while one from the query below gives the empty text.
  if (SharedXNoMapQuery()) return LookupXNoMapField(key);
  if (key.find(',') != std::string::npos) return key;
  try {
    Query query;
    OpenModeRows(query, key);
    return FieldFromRows(query, key);
  } catch (const std::exception&) {
    return {};
  }
}

int XNoMapKeyToFieldNo(const std::string& key) {
  const std::string field = QueryXNoMapField(key);
  std::int64_t number = -1;
  // The empty text left by a database error is caught by the size test and gives -1; a field "X12"
  // gives 12.
  if (field.size() < 2 || !TryTextToInt(field.substr(1), number)) return -1;
  return static_cast<int>(number);
}

std::string XNoMapKeyToFieldName(const std::string& key) {
  const int number = XNoMapKeyToFieldNo(key);
  // A key without a row still gets a name from its own digits, such as "F501280" for "X501280";
  // LoadETradeFieldNumbers tests for that name.
  return number > 0 ? "F" + std::to_string(number) : Global.Roles.BodyField("IV00");
}

bool LookupXNoMapPosition(const std::string& key, int& startPos, int& dataLen) {
  DataSet* shared = SharedXNoMapQuery();
  return shared && PositionFromRows(*shared, key, startPos, dataLen);
}

bool QueryXNoMapPosition(const std::string& key, int& startPos, int& dataLen) {
  if (SharedXNoMapQuery()) return LookupXNoMapPosition(key, startPos, dataLen);
  if (key.find(',') != std::string::npos) return false;
  try {
    Query query;
    OpenModeRows(query, key);
    return PositionFromRows(query, key, startPos, dataLen);
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The rows of every Mode the keys name, read in one query and shared by the
// look-ups while it lives (each look-up would otherwise read its Mode's rows
// again); without it, or where the query fails, each look-up reads its own.
class SharedModeRows {
 public:
  explicit SharedModeRows(const std::vector<std::string>& keys) : before_(SharedXNoMapQuery()) {
    // A set installed by an outer owner stays in use, and nothing is read here.
    if (before_) return;
    std::vector<std::string> modes;
    for (const std::string& key : keys)
      if (std::find(modes.begin(), modes.end(), key.substr(0, 4)) == modes.end())
        modes.push_back(key.substr(0, 4));
    std::string list;
    // Each Mode gets its own parameter: two Modes give ":iMode0, :iMode1".
    for (std::size_t i = 0; i < modes.size(); ++i) list += (i ? ", :iMode" : ":iMode") + std::to_string(i);
    try {
      query_.SetSQL("Select * From `XNoMap2` Where `Mode` In (" + list + ")");
      for (std::size_t i = 0; i < modes.size(); ++i)
        query_.ParamByName("iMode" + std::to_string(i)).SetAsString(modes[i]);
      query_.Open();
      // Installed after Open has succeeded; on an exception the pointer stays null.
      SharedXNoMapQuery() = &query_;
    } catch (const std::exception&) {
    }
  }
  // The destructor body runs before query_ is destroyed, so the shared pointer never outlives the
  // rows it points to.
  ~SharedModeRows() { SharedXNoMapQuery() = before_; }
  SharedModeRows(const SharedModeRows&) = delete;
  SharedModeRows& operator=(const SharedModeRows&) = delete;

 private:
  DataSet* before_;
  Query query_;
};

}  // namespace

void LoadETradeFieldNumbers() {
  if (!Global.XNoMap2Found) return;
  static const std::vector<std::string> kNamedKeys = {
      "X101275", "X101315", "X101280", "X101285", "X201370", "X301252", "X303112",
      "X401250", "X501280", "X601292", "X101290", "X201390", "X301275", "X301280",
      "X301320", "X303125", "X401265", "X401270", "X601305", "X601310", "X601350"};
  std::vector<std::string> keys = kNamedKeys;
  keys.insert(keys.end(), {"X101120", "X301191"});
  // This must stay a named object, since a temporary would withdraw the shared rows before the
  // look-ups below.
  const SharedModeRows rows(keys);
  GlobalState::TETradeFieldCache& cache = Global.ETradeFields;
  // Empty after a database error; a key without a row gives its own first letter, "X".
  cache.BodyType = QueryXNoMapField("X101275").substr(0, 1);
  cache.X101120FieldNo = XNoMapKeyToFieldNo("X101120");
  cache.X301191FieldNo = XNoMapKeyToFieldNo("X301191");
  // Emptied first, so that a second load does not add the pairs again.
  cache.Names.clear();
  for (const std::string& key : kNamedKeys) {
    std::string name = XNoMapKeyToFieldName(key);
    // Maps from before the X501 message knew its item field default to F120.
    if (key == "X501280" && name == "F501280") name = "F120";
    cache.Names.emplace_back(key, name);
  }
}

}  // namespace vyr
