/*
 * Maps four-character role codes to fields: text roles hold a column name such as "F12", number
 * roles an entry number. LoadFieldCodes walks the two code lists, looks each code up in CB2F0 and
 * stores the result in Global.Roles through the same code-to-slot lookup that BodyField and
 * EntryField read with. The code lists, the range checks and the array members of RoleFieldNumbers
 * have to agree, since the loader dereferences the slot of every listed code. FillCB2F0Defaults
 * writes the default rows of such a table.
 */
#include "common/datafile/RoleFields.h"

#include <charconv>

#include "common/Global.h"
#include "common/datafile/RoleTables.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Two digits with a leading zero, so 7 in family "IV" gives "IV07"; number has to lie between 0
// and 99.
std::string Code(const char* family, int number) {
  std::string code(family);
  code += static_cast<char>('0' + number / 10);
  code += static_cast<char>('0' + number % 10);
  return code;
}

// N has to equal the total of the numbers given. One too many makes at() throw; one too few leaves
// an empty code at the end, for which the role lookups return null.
template <std::size_t N>
std::array<std::string, N> MakeCodes(
    std::initializer_list<std::pair<const char*, std::vector<int>>> families) {
  std::array<std::string, N> codes;
  std::size_t i = 0;
  for (const auto& [family, numbers] : families) {
    for (const int number : numbers) codes.at(i++) = Code(family, number);
  }
  return codes;
}

std::vector<int> Range(int first, int last, std::vector<int> extra = {}) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  numbers.insert(numbers.end(), extra.begin(), extra.end());
  return numbers;
}

// The two digits of a role code such as "IV24"; -1 when the code is not a
// family prefix and two digits.
int CodeNumber(std::string_view code, std::string_view& family) {
  // On -1 family stays unset, so callers test the number first. On success family is a view into
  // code and lives no longer than that text.
  if (code.size() != 4 || code[2] < '0' || code[2] > '9' || code[3] < '0' || code[3] > '9') return -1;
  family = code.substr(0, 2);
  return (code[2] - '0') * 10 + (code[3] - '0');
}

// Decides which slots exist before an array is indexed. A number let through here also has to fit
// the array of its family.
bool IsTextRoleNumber(std::string_view family, int n) {
  if (family == "IV") return true;
  if (family == "IY") return n <= 7;
  if (family == "PK") return n <= 29 || n == 99;
  if (family == "ST") return (n >= 20 && n <= 32) || n == 34 || n == 44 || n == 99;
  return false;
}

bool IsNumberRoleNumber(std::string_view family, int n) {
  if (family == "AF") return n <= 15;
  if (family == "ED") return n >= 11 && n <= 38;
  return family == "EY" || family == "EZ";
}

}  // namespace

RoleFieldNumbers::RoleFieldNumbers() {
  AF.fill(-1);
  ED.fill(-1);
  EY.fill(-1);
  EZ.fill(-1);
}

std::string* RoleFieldNumbers::TextRole(std::string_view code) {
  return const_cast<std::string*>(static_cast<const RoleFieldNumbers*>(this)->TextRole(code));
}

// The range check has already ruled out other families, so what is left at the end is ST. "PK30"
// gives null, "PK99" the slot PK[99].
const std::string* RoleFieldNumbers::TextRole(std::string_view code) const {
  std::string_view family;
  const int n = CodeNumber(code, family);
  if (n < 0 || !IsTextRoleNumber(family, n)) return nullptr;
  if (family == "IV") return &IV[n];
  if (family == "IY") return &IY[n];
  if (family == "PK") return &PK[n];
  return &ST[n];
}

int* RoleFieldNumbers::NumberRole(std::string_view code) {
  return const_cast<int*>(static_cast<const RoleFieldNumbers*>(this)->NumberRole(code));
}

const int* RoleFieldNumbers::NumberRole(std::string_view code) const {
  std::string_view family;
  const int n = CodeNumber(code, family);
  if (n < 0 || !IsNumberRoleNumber(family, n)) return nullptr;
  if (family == "AF") return &AF[n];
  if (family == "ED") return &ED[n];
  if (family == "EY") return &EY[n];
  return &EZ[n];
}

std::string RoleFieldNumbers::BodyField(std::string_view code) const {
  const std::string* role = TextRole(code);
  return role ? *role : std::string();
}

int RoleFieldNumbers::EntryField(std::string_view code) const {
  const int* role = NumberRole(code);
  return role ? *role : -1;
}

// The number behind the F: "F160" gives 160. The whole rest has to be digits, so "F12a" gives 0,
// as does a number too large for int. A leading minus is accepted: "F-1" gives -1.
int RoleFieldNumber(std::string_view columnName) {
  if (columnName.size() < 2 || (columnName[0] != 'F' && columnName[0] != 'f')) return 0;
  int number = 0;
  const auto* end = columnName.data() + columnName.size();
  const auto [ptr, ec] = std::from_chars(columnName.data() + 1, end, number);
  return ec == std::errc() && ptr == end ? number : 0;
}

const std::array<std::string, 155>& TextRoleCodes() {
  // 100 IV, 8 IY, 31 PK and 16 ST codes make the 155.
  static const auto codes = MakeCodes<155>({{"IV", Range(0, 99)},
                                            {"IY", Range(0, 7)},
                                            {"PK", Range(0, 29, {99})},
                                            {"ST", Range(20, 32, {34, 44, 99})}});
  return codes;
}

const std::array<std::string, 244>& NumberRoleCodes() {
  // 16 AF, 28 ED, 100 EY and 100 EZ codes make the 244.
  static const auto codes = MakeCodes<244>(
      {{"AF", Range(0, 15)}, {"ED", Range(11, 38)}, {"EY", Range(0, 99)}, {"EZ", Range(0, 99)}});
  return codes;
}

// A FieldNo of 12 is stored as "F12". A missing row clears the variable, so no column of an
// earlier load stays behind.
void LoadTextRole(Table& cb2f0, std::string& variable, std::string_view code) {
  if (cb2f0.Locate("Code", {std::string(code)})) {
    variable = "F" + std::to_string(cb2f0.FieldByName("FieldNo").AsInteger());
  } else {
    variable.clear();
  }
}

void LoadNumberRole(Table& cb2f0, int& variable, std::string_view code) {
  variable = cb2f0.Locate("Code", {std::string(code)})
                 ? static_cast<int>(cb2f0.FieldByName("FieldNo").AsInteger())
                 : -1;
}

namespace {

// The label of the power-of-attorney number: the text in square brackets of
// the note of the declaration's other-matters entry (EY90), else the default.
std::string PowerOfAttorneyLabelFrom(const std::string& database, int entryNo) {
  std::string label = LocalizeWording("長期委任書編號："_b5);
  try {
    Table cb21("CB21", database);
    cb21.SetOpenMode(OpenMode::ReadOnly);
    cb21.Open();
    if (cb21.Locate("EntryNo", {entryNo})) {
      const std::string note = cb21.FieldByName("Note").AsString();
      // Big5Find rather than a plain byte search: the second byte of a Big5 character can have the
      // same value as a bracket.
      const std::size_t open = Big5Find(note, "[");
      const std::size_t close = Big5Find(note, "]");
      // With "x[ab]" open is 1 and close is 4, so the two characters from position 2 are taken. A
      // "]" ahead of the first "[" keeps the default.
      if (open != std::string::npos && close != std::string::npos && open < close) {
        label = note.substr(open + 1, close - open - 1);
      }
    }
  } catch (const DbError&) {
    // A master form without its entry dictionary keeps the default label.
  }
  return label;
}

}  // namespace

// An empty folder means the loaded master form. False means the role table could not be read; the
// label, map mode and IEType are set even then.
bool LoadFieldCodes(const std::string& folder) {
  const std::string database = folder.empty() ? Global.WorkMainPath : folder;
  RoleFieldNumbers& roles = Global.Roles;
  bool loaded = true;
  try {
    Table cb2f0("CB2F0", database);
    cb2f0.SetOpenMode(OpenMode::ReadOnly);
    cb2f0.Open();
    for (const std::string& code : TextRoleCodes()) LoadTextRole(cb2f0, *roles.TextRole(code), code);
    for (const std::string& code : NumberRoleCodes()) LoadNumberRole(cb2f0, *roles.NumberRole(code), code);
  } catch (const DbError&) {
    // Without a readable role table no role has a field.
    const std::string mapMode = roles.FieldMapMode;
    // Drops the roles read before the error too, so a half-loaded map is never left.
    roles = RoleFieldNumbers();
    roles.FieldMapMode = mapMode;
    loaded = false;
  }
  // Export forms print the country of origin from other columns than the
  // import forms that share the master form's defaults.
  if (Global.IEType == "E") {
    // Only a role still on the column named here is moved; a master form that chose another column
    // keeps it.
    if (roles.IV[59] == "F12") roles.IV[59] = "F160";
    if (roles.IV[60] == "F13") roles.IV[60] = "F14";
  }
  // Has to follow the loading, which sets EY[90]; after a failed load that is -1.
  Global.PowerOfAttorneyLabel = PowerOfAttorneyLabelFrom(database, roles.EY[90]);
  roles.FieldMapMode = "O";
  roles.FieldCodesIEType = Global.IEType;
  return loaded;
}

// Rows are appended without emptying the table or looking for existing codes, so it is meant for a
// table that has none yet. Database errors go to the caller.
void FillCB2F0Defaults(const std::string& folder) {
  Table cb2f0("CB2F0", folder);
  cb2f0.Open();
  // Some 500 rows: one transaction instead of one commit per row.
  FindDatabase(folder)->RunInTransaction([&] {
    for (const TParameter& row : ParameterTable()) {
      cb2f0.Append();
      cb2f0.FieldByName("Code").SetAsString(row.Code);
      cb2f0.FieldByName("Type").SetAsString("P");
      cb2f0.FieldByName("Description").SetAsString(LocalizeWording(Utf8ToBig5(row.Description)));
      cb2f0.FieldByName("FieldType").SetAsString(row.BodyLetter);
      cb2f0.FieldByName("FieldNo").SetAsInteger(row.DefaultFieldNo);
      // Parameter rows start switched off; the "F" rows below take their state from DefaultOn.
      cb2f0.FieldByName("DoIt").SetAsBoolean(false);
      cb2f0.Post();
    }
    for (const TFormular& row : FormularTable()) {
      cb2f0.Append();
      cb2f0.FieldByName("Code").SetAsString(row.Code);
      cb2f0.FieldByName("Type").SetAsString("F");
      cb2f0.FieldByName("Description").SetAsString(LocalizeWording(Utf8ToBig5(row.Description)));
      cb2f0.FieldByName("FieldType").SetAsString("F");
      cb2f0.FieldByName("FieldNo").SetAsInteger(row.DefaultParameter);
      cb2f0.FieldByName("DoIt").SetAsBoolean(row.DefaultOn);
      cb2f0.Post();
    }
  });
  cb2f0.Close();
}

}  // namespace vyr
