// Tally and textile operations over the rows of body type P.
#include "editors/formula/TallyOperations.h"

#include <array>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowWalk.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/EntryParameters.h"
#include "editors/formula/PackingOperations.h"
#include "editors/formula/TallyTexts.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Fills quantity and weight fields of packing rows from numbers written in their descriptions.
// PackingTally reads plain number lists and PackingTextile reads size counts weighted with
// per-size weights; a description field marked SumLine is evaluated row by row, otherwise the rows
// of an item are summed into its first row. PackingTallyConversion derives a new description from
// one above and then runs PackingTally. After writing, the helpers run follow-up formula
// operations, and since these and the row walks can move the table's cursor, the code sets the row
// again before it continues.
enum TallyKind { kTallyQuantity = 0, kTallyNet = 1, kTallyGross = 2 };

struct TallyKindFields {
  const char* Role;
  int Operation;
};
// The entries stand in the order of TallyKind, because a kind is used directly as the index.
constexpr std::array<TallyKindFields, 3> kTallyKinds{{{"PK03", 11}, {"PK04", 12}, {"PK06", 14}}};

// Callers take a Value of zero or less as a description without a tally and leave such a row
// alone.
struct TallyReading {
  double Value = 0;
  int Count = 0;
  TallyKind Kind = kTallyQuantity;
};

bool IsTotalHeadingOrSubtotal(const std::string& mark) { return mark == "T" || mark == "B" || mark == "S"; }

// Only a browsing table is switched to edit, so an edit or insert already under way continues with
// its pending values.
void EditPackingRow(DataSet& body) {
  if (body.State() == DataSetState::Browse) body.Edit();
}

void PostPackingRow(DataSet& body) {
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
}

// The description without decoration: "*" and "+" as blanks, "( )" groups
// left out.
std::string PlainTallyText(const std::string& text) {
  // Nested groups are tracked by depth, so "10*5(A(B))+3" becomes "10 5 3". An opening parenthesis
  // that is never closed drops the rest of the text, while a stray closing one is kept.
  std::string plain;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A two-byte character is copied or skipped as a whole, so its second byte is never examined
    // as a character of its own.
    if (IsBig5LeadByte(c) && i + 1 < text.size()) {
      if (depth == 0) plain.append(text, i, 2);
      ++i;
      continue;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      plain += c == '*' || c == '+' ? ' ' : c;
    }
  }
  return plain;
}

TallyReading ReadTallyDescription(const std::string& description, char separator) {
  TallyReading reading;
  const std::string plain = PlainTallyText(description);
  std::string numbers;
  const int multiplier = ReadTallyMultiplier(plain, numbers, separator);
  // The multiplier scales the value but not Count. For a multiplier of 2 and numbers adding up to
  // 50, Value is 100.
  reading.Value = multiplier * SumTallyNumbers(numbers, separator, reading.Count);
  const std::string upper = Big5UpperCase(plain);
  // Net weight is tested first, so a text with both marks counts as net. The search uses the plain
  // text, so a mark inside parentheses has no effect.
  reading.Kind = upper.find("N.W.") != std::string::npos   ? kTallyNet
                 : upper.find("G.W.") != std::string::npos ? kTallyGross
                                                           : kTallyQuantity;
  return reading;
}

// The value with the field's own unit: "#" in a subtotal field, "@" per
// carton when the item has several.
void WriteCartonValue(BodyFormula& f, const std::string& field, double value, int cartons,
                      bool subtotalMark) {
  std::string unit;
  f.FieldNumber(field, &unit);
  // The subtotal mark wins over the carton mark. In an item of 3 cartons, 120 with unit PCE is
  // written as "@120PCE", or as "#120PCE" if the field is a subtotal field and the caller allows
  // the mark.
  const std::string lead = subtotalMark && f.Editor().LoadFieldAttributes(field).SubTotal ? "#"
                           : cartons > 1                                                  ? "@"
                                                                                          : "";
  f.WriteFormatted(field, lead + FloatToPlainText(value) + unit);
}

void WriteCount(BodyFormula& f, const std::string& countField, int count) {
  if (countField.empty()) return;
  const std::string unit = f.Editor().LoadFieldAttributes(countField).DefaultUnit;
  f.WriteFormatted(countField, std::to_string(count) + unit);
}

// The rows of the current item: from the nearest row with a carton number
// at or above the current one to the row before the next carton number.
struct ItemRows {
  int First = 1, Last = 1;
};

// With carton numbers in rows 4 and 7 and the cursor on row 6, the result is rows 4 to 6. If no
// row above has a number, the item starts at row 1. The search moves the cursor and does not
// restore it, so callers must set the row themselves.
ItemRows CurrentItemRows(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  const std::string cartonField = f.RoleField("PK01");
  ItemRows rows;
  rows.First = body.RecNo();
  while (rows.First > 1 && Trim(editor.GetFieldText(cartonField)).empty()) body.SetRecNo(--rows.First);
  rows.Last = rows.First;
  while (rows.Last < body.RecordCount()) {
    body.SetRecNo(rows.Last + 1);
    if (!Trim(editor.GetFieldText(cartonField)).empty()) break;
    ++rows.Last;
  }
  return rows;
}

// Without this test a whole-table recompute would evaluate the same item again for each of its
// continuation rows.
bool WalkWholeItem(BodyFormula& f) {
  // In the whole-table recompute only rows that start an item run the walk.
  return !f.PackingRecompute || !Trim(f.Editor().GetFieldText(f.RoleField("PK01"))).empty();
}

// Each row keeps its own result here. The operation belonging to the kind runs last, once the new
// value is in the field.
void TallyRow(BodyFormula& f, const std::string& description, char separator, const std::string& countField) {
  BodyEditor& editor = f.Editor();
  if (IsTotalHeadingOrSubtotal(Trim(editor.GetFieldText(editor.RowMarkField())))) return;
  const TallyReading reading = ReadTallyDescription(editor.GetFieldText(description), separator);
  if (reading.Value <= 0) return;
  EditPackingRow(editor.DataTable());
  editor.MarkNoteRow(f.RoleField("PK01"));
  const TallyKindFields& kind = kTallyKinds[reading.Kind];
  WriteCartonValue(f, f.RoleField(kind.Role), reading.Value, CountItemCartons(f), true);
  if (reading.Kind == kTallyQuantity) WriteCount(f, countField, reading.Count);
  f.ExecFormularOp(kind.Operation, {});
}

// Sums each kind separately over the item and stores the totals in its first row. Readings of 20
// and 30 as quantities and 15 as net weight leave 50 in the quantity field and 15 in the net field
// of that row.
void TallyItem(BodyFormula& f, const std::string& description, char separator,
               const std::string& countField) {
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  RowWalk walk(body);
  const ItemRows rows = CurrentItemRows(f);
  std::array<double, 3> sums{};
  int count = 0;
  for (int row = rows.First; row <= rows.Last; ++row) {
    body.SetRecNo(row);
    const std::string mark = Trim(editor.GetFieldText(editor.RowMarkField()));
    if (IsTotalHeadingOrSubtotal(mark)) continue;
    const TallyReading reading = ReadTallyDescription(editor.GetFieldText(description), separator);
    if (reading.Value <= 0) continue;
    sums[reading.Kind] += reading.Value;
    if (reading.Kind == kTallyQuantity) count += reading.Count;
    // The amount now counts in the first row's total, so an unmarked continuation row gives up its
    // own figure to avoid appearing twice. A row with a mark keeps its figure although it was
    // added.
    if (row > rows.First && mark.empty()) {
      editor.SetFieldText(f.RoleField(kTallyKinds[reading.Kind].Role), "");
      if (!countField.empty()) editor.SetFieldText(countField, "");
      // The cleared row is posted before the loop moves the cursor on.
      PostPackingRow(body);
    }
  }
  body.SetRecNo(rows.First);
  for (std::size_t kind = 0; kind < kTallyKinds.size(); ++kind) {
    // A kind without any reading keeps whatever the first row already holds.
    if (sums[kind] <= 0) continue;
    EditPackingRow(body);
    editor.MarkNoteRow(f.RoleField("PK01"));
    WriteCartonValue(f, f.RoleField(kTallyKinds[kind].Role), sums[kind], CountItemCartons(f), true);
    f.ExecFormularOp(kTallyKinds[kind].Operation, {});
    // The operation may leave the cursor on another row, and the next kind must again be written
    // to the first one.
    body.SetRecNo(rows.First);
  }
  if (sums[kTallyQuantity] > 0) {
    EditPackingRow(body);
    WriteCount(f, countField, count);
  }
}

void LoadTextileWeights(BodyFormula& f, TextileArrays& arrays) {
  // Resetting comes before the early return, so without an entry table or a configured weights
  // entry the caller works with default arrays instead of old ones.
  arrays = TextileArrays{};
  DataSet* entry = f.Editor().EntryTable;
  const int weightsEntry = Global.Roles.EY[45];
  if (entry == nullptr || weightsEntry <= 0) return;
  std::string unused;
  // The difference is optional and counts as 0 when no entry number is configured for it.
  const double difference = Global.Roles.EY[46] > 0 ? ReadEntryValue(entry, Global.Roles.EY[46], unused) : 0;
  std::vector<std::string> lines;
  ReadEntryLines(*entry, weightsEntry, lines, true);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  LoadTextileCartonWeights(arrays, text, difference);
}

struct TextileReading {
  double Quantity = 0, Net = 0, NetNet = 0;
};

// ReadSizeCounts refills the counts in arrays, which is why the parameter is not const. With
// multiplier 2, counts 5 and 3 and net weights 200 and 250, Quantity is 10 + 6 = 16 and Net is
// 2000 + 1500 = 3500.
TextileReading ReadTextileDescription(TextileArrays& arrays, const std::string& description) {
  TextileReading reading;
  const int multiplier = ReadSizeCounts(arrays, description);
  for (int i = 0; i < TextileArrays::kMaxSizes; ++i) {
    const double count = multiplier * arrays.Counts[static_cast<std::size_t>(i)];
    reading.Quantity += count;
    reading.Net += count * arrays.NetWeight[static_cast<std::size_t>(i)];
    reading.NetNet += count * arrays.NetNetWeight[static_cast<std::size_t>(i)];
  }
  return reading;
}

void WriteTextile(BodyFormula& f, const TextileReading& reading, double divisor) {
  const int cartons = CountItemCartons(f);
  // Without cartons nothing is written, and the old values stay.
  if (cartons <= 0) return;
  EditPackingRow(f.Editor().DataTable());
  const std::array<std::pair<const char*, double>, 3> values{
      {{"PK03", reading.Quantity}, {"PK04", reading.Net / divisor}, {"PK05", reading.NetNet / divisor}}};
  for (const auto& [role, value] : values) {
    const std::string field = f.RoleField(role);
    // A result of zero empties the field, so figures from an earlier description do not linger.
    if (value > 0)
      WriteCartonValue(f, field, value, cartons, false);
    else
      f.Editor().SetFieldText(field, "");
  }
  // The operations start only after all three fields are written, and each begins on the same row
  // because the cursor is put back after it.
  for (const int operation : {11, 12, 13}) {
    const int row = f.Editor().DataTable().RecNo();
    f.ExecFormularOp(operation, {});
    f.Editor().DataTable().SetRecNo(row);
  }
}

}  // namespace

void PackingTally(BodyFormula& f) {
  if (f.Editor().CurBodyType() != "P") return;
  const std::string description = f.RoleField("PK16");
  if (description == "F0") return;
  const char separator = f.Args.Given(0) && f.Args.Number[0] == 1 ? '+' : ' ';
  // The second argument is the number of the field that receives the count; without it the name
  // stays empty and no count is written.
  const int countNo = f.Args.FieldOr(1, 0);
  const std::string countField = countNo > 0 ? "F" + std::to_string(countNo) : std::string();
  if (f.Editor().LoadFieldAttributes(description).SumLine)
    TallyRow(f, description, separator, countField);
  else if (WalkWholeItem(f))
    TallyItem(f, description, separator, countField);
}

void PackingTextile(BodyFormula& f) {
  if (f.Editor().CurBodyType() != "P") return;
  const std::string description = f.RoleField("PK15");
  if (description == "F0") return;
  // The divisor scales weights only. With the default of 1000 a net sum of 3500 is written as 3.5;
  // a zero or negative argument also falls back to the default.
  const double divisor = f.Args.Given(0) && f.Args.Number[0] > 0 ? f.Args.Number[0] : 1000;
  TextileArrays arrays;
  LoadTextileWeights(f, arrays);
  BodyEditor& editor = f.Editor();
  if (editor.LoadFieldAttributes(description).SumLine) {
    if (IsTotalHeadingOrSubtotal(Trim(editor.GetFieldText(editor.RowMarkField())))) return;
    WriteTextile(f, ReadTextileDescription(arrays, editor.GetFieldText(description)), divisor);
    return;
  }
  if (!WalkWholeItem(f)) return;
  DataSet& body = editor.DataTable();
  TextileReading sum;
  {
    RowWalk walk(body);
    const ItemRows rows = CurrentItemRows(f);
    for (int row = rows.First; row <= rows.Last; ++row) {
      body.SetRecNo(row);
      if (IsTotalHeadingOrSubtotal(Trim(editor.GetFieldText(editor.RowMarkField())))) continue;
      const TextileReading reading = ReadTextileDescription(arrays, editor.GetFieldText(description));
      sum.Quantity += reading.Quantity;
      sum.Net += reading.Net;
      sum.NetNet += reading.NetNet;
    }
    // The sum belongs in the item's first row, and WriteTextile writes wherever the cursor stands.
    body.SetRecNo(rows.First);
    WriteTextile(f, sum, divisor);
  }
}

void PackingTallyConversion(BodyFormula& f) {
  if (f.Editor().CurBodyType() != "P") return;
  const std::string conversion = f.RoleField("PK17");
  const std::string description = f.RoleField("PK16");
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  const int row = body.RecNo();
  // The first row has no description above it to convert.
  if (conversion == "F0" || description == "F0" || row <= 1) return;
  std::string prefix, label;
  const double value = f.FieldNumber(conversion, &label, &prefix);
  // The conversion field must hold exactly one operator and a positive number, for example prefix
  // "*" and value 2; anything else leaves the description untouched.
  if (value <= 0 || prefix.size() != 1 || std::string("+-*/").find(prefix[0]) == std::string::npos) return;
  // Pending input is posted before the search for a description moves the cursor off this row.
  PostPackingRow(body);
  std::string above;
  // Blank descriptions are passed over, so the nearest filled one above is the operand, even if it
  // belongs to an earlier item.
  for (int r = row - 1; r >= 1 && above.empty(); --r) {
    body.SetRecNo(r);
    above = Trim(editor.GetFieldText(description));
  }
  body.SetRecNo(row);
  if (above.empty()) return;
  // The new description must be in place before PackingTally runs, since that reads the amounts
  // from it.
  editor.SetFieldText(description, ApplyTallyArithmetic(prefix[0], Trim(label), above, value));
  PackingTally(f);
}

}  // namespace vyr
