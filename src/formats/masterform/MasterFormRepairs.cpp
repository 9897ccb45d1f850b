/*
 * Corrects master-form data in steps that follow the reading of the file. RepairDbtRecord changes
 * one record in memory, RepairDbtSection works on the open table of a section, RepairDbtCode
 * adjusts one code record and RepairAfterCodes compares the stored codes with the forms and
 * fields. DbtReadContext carries what was learned between them: CB20 supplies the form numbers and
 * settles PermitRepairs, so it has to be handled before the other sections. The last two functions
 * go over the tables of a folder, and EnsureTaxItemFields relies on the global role field names
 * that RepairDbtCode sets.
 */
#include "formats/masterform/MasterFormRepairs.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/text/Wording.h"
#include "formats/masterform/MasterFormRecords.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool IsField(const DbtRecord& record, std::string_view type, std::int64_t fieldNo) {
  return record.Text("Type") == type && record.Int("FieldNo") == fieldNo;
}

// Whether the record's look-up group was in the file, by the look-up mode as
// read (before any repair).
bool LookupGroupInFile(const DbtRecord& record, const DbtReadContext& context) {
  // Before that date every record carries the group, whatever its mode. From then on a mode of "N"
  // means that it was left out.
  return context.FormatDate < kLookupGroupOptionalFrom || record.Text("LookupMode") != "N";
}

bool Between(double value, double low, double high) { return value >= low && value <= high; }

// An entry formula that starts with the tab stops "^_  ^_  ^_|" lost the
// width of its first column in old designers.
void RepairFormulaTabStops(DbtRecord& record) {
  std::string formula = record.Text("Formular");
  // Only formulas starting with exactly three or five stops before the bar are changed. The first
  // stop "^_" becomes "^__", after which neither pattern matches, so a second pass changes nothing
  // more.
  for (std::string_view stops : {std::string_view("^_  ^_  ^_|"), std::string_view("^_  ^_  ^_  ^_  ^_|")}) {
    if (formula.compare(0, stops.size(), stops) == 0) formula.replace(0, 2, "^__");
  }
  record.Set("Formular", formula);
}

void RepairPermitEntry(DbtRecord& record, const DbtReadContext& context) {
  // This must be settled before the switch: entry 15766 sets LookupMode to "A", after which a
  // group missing from the file would seem to be there.
  const bool group = LookupGroupInFile(record, context);
  // The look-up table and field columns are set only when the file carried the group. The formula,
  // its mode and LookupMode are set regardless.
  switch (record.Int("EntryNo")) {
    case 15764:
      record.Set("FormularMode", "V");
      record.Set("Formular", "//Tx[294]");
      break;
    case 15160: record.Set("Formular", "//E<NX101製造廠商>"_b5); break;
    case 15754: record.Set("Formular", "9"); break;
    case 15766:
      record.Set("LookupMode", "A");
      if (group) {
        record.Set("LookupTable", "Port");
        record.Set("ListField1", "CountryName");
      }
      break;
    case 11223:
      if (group) {
        record.Set("LookupTable", "Port");
        record.Set("LookupField", "Code");
        record.Set("ListField1", "Subdivision");
      }
      break;
    case 15702:
      if (group) record.Set("LookupTable", "VYR111");
      break;
    case 11225:
      if (group) {
        record.Set("LookupField", "Code");
        record.Set("ListField1", "CName");
      }
      break;
    default: break;
  }
}

void RepairBodyField(DbtRecord& record, const DbtReadContext& context) {
  if (IsField(record, "X", 144)) {
    // Only the length 3 and the one old name are replaced, so a field that was given another
    // length or name keeps it.
    if (record.Int("FieldLength") == 3) record.Set("FieldLength", 1);
    if (record.Text("FieldName") == "台瓜生產者"_b5) record.Set("FieldName", "稅則列印選擇"_b5);
  }
  // Field 145 is the row that RepairBodyFieldsSection copies from 144 when the table has none.
  if (IsField(record, "X", 191) && record.Int("ListFieldNo2") == 144) record.Set("ListFieldNo2", 145);
  // The repairs above apply to every file; those below only while PermitRepairs holds.
  if (!context.PermitRepairs) return;

  const bool group = LookupGroupInFile(record, context);
  // This concerns a row of type I, so it has to stand before the return for types other than X.
  // Format dates are compared as text, which gives the right order because they are digits of
  // equal width.
  if (IsField(record, "I", 5) && context.FormatDate >= "0940606") record.Set("ToX2ndNo", 294);
  if (record.Text("Type") != "X") return;
  switch (record.Int("FieldNo")) {
    case 16:
    case 43:
    case 46:
    case 144:
    case 145:
    case 188:
    case 189:
    case 190: record.Set("EnterCopy", true); break;
    case 47:
      record.Set("EnterCopy", true);
      if (group) record.Set("LookupTable", "VYR125");
      break;
    case 5: record.Set("Formular", "#1(5,6,7);#2(0.83613)"); break;
    case 9:
      record.Set("FormularMode", "N");
      // An empty Variant makes the column null instead of giving it an empty text.
      record.Set("Formular", Variant());
      break;
    case 17: record.Set("Formular", "#1(17,6,7);#7(17,294)"); break;
    case 267:
      record.Set("FormularMode", "X");
      record.Set("Formular", "#7(17,294)");
      if (group) {
        record.Set("LookupField", "NCode");
        record.Set("ListField1", "Unit");
        record.Set("ListFieldNo1", 294);
      }
      break;
    case 191:
      record.Set("FieldLength", 4);
      // With the group present, this also clears the ListFieldNo2 that may just have been moved
      // from 144 to 145.
      if (group) {
        record.Set("LookupTable", "VYR126");
        record.Set("LookupField", "Code");
        record.Set("ListField2", Variant());
        record.Set("ListFieldNo2", Variant());
      }
      break;
    case 198:
      if (group) record.Set("LookupTable", "VYR125");
      break;
    default: break;
  }
}

void RepairFormItem(DbtRecord& record) {
  if (record.Int("FormNo") == 15115 && record.Int("EntryNo") == 15790) record.Set("IsM", false);
  // Two barcode sizes of older designers print too narrow for the scanners
  // customs uses.
  if (record.Int("EntryNo") == 16004 &&
      Big5Find(Big5UpperCase(record.Text("EntryName")), "BARCODE") != std::string::npos) {
    const double width = record.Float("ImageWidth");
    const double height = record.Float("ImageHeight");
    // The sizes are floating-point, so each is matched within 0.02: about 68 by 4.8, or about 70
    // by 4. Width and height must belong to the same pair; 68 by 4 is left alone.
    if ((Between(width, 67.98, 68.02) && Between(height, 4.78, 4.82)) ||
        (Between(width, 69.98, 70.02) && Between(height, 3.98, 4.02))) {
      record.Set("ImageWidth", 66.0);
      record.Set("ImageHeight", 6.2);
    }
  }
}

// Runs change on the current row; a row the database refuses is left as it was.
template <typename Change>
void EditRow(Table& table, Change change) {
  // The caller must already have moved the table to the row. A DbError from Edit, the change or
  // Post ends in Cancel and goes no further, so the repairs that follow still run.
  try {
    table.Edit();
    change();
    table.Post();
  } catch (const DbError&) {
    table.Cancel();
  }
}

void RepairEntriesSection(Table& cb21, const DbtReadContext& context) {
  if (Global.IEType == "E" && cb21.Locate("EntryNo", {15762})) {
    const std::string mode = cb21.FieldByName("LookupMode").AsString();
    // The look-up is filled in only while the entry still has this wording, no table, and a mode
    // that is empty or "N". An entry set up in another way keeps its settings.
    if (cb21.FieldByName("EntryName").AsString() == LocalizeWording("申請備註"_b5) &&
        cb21.FieldByName("LookupTable").AsString().empty() && (mode.empty() || mode == "N")) {
      EditRow(cb21, [&] {
        cb21.FieldByName("LookupTable").SetAsString("X101Area");
        cb21.FieldByName("LookupMode").SetAsString("S");
      });
    }
  }
  // RepairFormItemsSection puts this same entry number on form 25115. An entry 15799 that the file
  // already has is not replaced.
  if (context.PermitRepairs && !cb21.Locate("EntryNo", {15799})) {
    DbtRecord entry;
    entry.Set("EntryNo", 15799);
    entry.Set("EntryName", "進出口人傳輸:空白-中,Y:中英"_b5);
    AppendRecord(cb21, entry);
  }
}

void RepairBodyFieldsSection(Table& cb22) {
  // The order of the two searches matters: the second leaves the table on row 144, which is the
  // row RecordOfRow then copies.
  if (!cb22.Locate("Type;FieldNo", {"X", 145}) && cb22.Locate("Type;FieldNo", {"X", 144})) {
    DbtRecord copy = RecordOfRow(cb22);
    copy.Set("FieldNo", 145);
    copy.Set("FieldName", "生產者(列印用)"_b5);
    copy.Set("FieldLength", 4);
    AppendRecord(cb22, copy);
  }
  // Goods descriptions wrap.
  for (const auto& [type, fieldNo] : {std::pair{"I", 4}, {"P", 4}, {"P", 16}, {"S", 4}}) {
    // A field that the table does not have is passed over, not added.
    if (cb22.Locate("Type;FieldNo", {type, fieldNo}))
      EditRow(cb22, [&] { cb22.FieldByName("Attribute").SetAsString("W"); });
  }
}

void RepairFormItemsSection(Table& cb23, const DbtReadContext& context) {
  if (!context.PermitRepairs) return;
  if (cb23.Locate("FormNo;EntryNo", {25115, 11118})) {
    // The row is renumbered in place, so its SEQ and other columns stay. If the database refuses
    // the new number, the row keeps the old one.
    EditRow(cb23, [&] {
      cb23.FieldByName("EntryNo").SetAsInteger(11224);
      cb23.FieldByName("EntryName").SetAsString("裝貨港中文名稱(ECFA)"_b5);
    });
  }
  if (cb23.Locate("FormNo;EntryNo", {25115, 15799})) return;
  std::int64_t seq = 1;
  if (cb23.Locate("FormNo;EntryNo", {25115, 15720})) {
    seq = cb23.FieldByName("SEQ").AsInteger();
    cb23.Next();
    // Aims between entry 15720 and the row after it: SEQ 40 and 60 give 50. With 40 and 41 the
    // integer division gives 40 again, which is already in use. Without entry 15720 the number
    // stays 1.
    if (!cb23.Eof()) seq = (seq + cb23.FieldByName("SEQ").AsInteger()) / 2;
  }
  DbtRecord item;
  item.Set("FormNo", 25115);
  item.Set("SEQ", seq);
  item.Set("EntryNo", 15799);
  item.Set("EntryName", "進出口人傳輸:空白-中,Y:中英"_b5);
  item.Set("Type", "E");
  AppendRecord(cb23, item);  // dropped when that SEQ is taken
}

// Moves the open CB2F0 table to the row of the code; false when it has none.
bool FindCode(Table& cb2f0, std::string_view code) { return cb2f0.Locate("Code", {std::string(code)}); }

void SetItemSumField(const std::string& folder, std::int64_t fieldNo, bool sum) {
  Table cb22("CB22", folder);
  cb22.Open();
  if (cb22.Locate("Type;FieldNo", {"I", fieldNo}))
    EditRow(cb22, [&] { cb22.FieldByName("SumField").SetAsBoolean(sum); });
}

bool ImportThreeDecimals(Table& cb2f0) {
  // The search must succeed before the columns are read, since they belong to whatever row the
  // table stands on. The table is left on FI06 when it is found.
  if (!FindCode(cb2f0, "FI06") || !cb2f0.FieldByName("DoIt").AsBoolean()) return false;
  const std::int64_t fieldNo = cb2f0.FieldByName("FieldNo").AsInteger();
  return fieldNo == 300 || fieldNo == 310;
}

}  // namespace

// The result is false for just two kinds of record: a CB24 record with a negative FormNo and a
// CB25 record without a BlockName. Tables not named here pass unchanged with true.
bool RepairDbtRecord(const std::string& table, DbtRecord& record, DbtReadContext& context) {
  if (table == "CB20") {
    const std::int64_t formNo = record.Int("FormNo");
    // RepairAfterCodes uses this set to find default forms that the file does not contain.
    context.FormNos.insert(formNo);
    // One form of this class anywhere in CB20 is enough. The flag takes effect in
    // RepairDbtSection, once the section is complete.
    if (record.Text("Class") == "簽審"_b5) context.PermitFormSeen = true;
    if (IsMainlandMode() && record.Text("FormName") == "濃縮表"_b5) context.CondensedFormSeen = true;
    // Forms replaced by the single-window forms are neither entered nor printed.
    if (formNo == 15102 || formNo == 15104 || formNo == 15112) {
      record.Set("MasterForm", false);
      record.Set("PrintForm", false);
    }
  } else if (table == "CB21") {
    RepairFormulaTabStops(record);
    if (context.PermitRepairs) RepairPermitEntry(record, context);
  } else if (table == "CB22") {
    RepairBodyField(record, context);
  } else if (table == "CB23") {
    RepairFormItem(record);
  } else if (table == "CB24") {
    if (record.Int("FormNo") < 0) return false;
    record.Set("IsDummy", false);
    if (context.PermitRepairs && record.Int("FormNo") == 25115 && record.Int("EntryNo") == 11004 &&
        IsField(record, "X", 4))
      record.Set("Note", Variant());
  } else if (table == "CB25") {
    if (record.IsNull("BlockName")) return false;
  }
  return true;
}

void RepairDbtSection(const std::string& table, Table& open, DbtReadContext& context) {
  if (table == "CB20") {
    // PermitRepairs can only go from true to false here: it must have been set beforehand and a
    // form of the permit class must have been seen. Later sections and the codes use the result.
    context.PermitRepairs = context.PermitRepairs && context.PermitFormSeen;
  } else if (table == "CB21") {
    RepairEntriesSection(open, context);
  } else if (table == "CB22") {
    RepairBodyFieldsSection(open);
  } else if (table == "CB23") {
    RepairFormItemsSection(open, context);
  }
}

void RepairDbtCode(DbtRecord& code, DbtReadContext& context) {
  const std::string name = code.Text("Code");
  const std::int64_t fieldNo = code.Int("FieldNo");
  const bool oldFile = context.FormatDate < "0890808";
  // Each repair tests the number as read and belongs to a different code, so at most one applies
  // to a record.
  std::int64_t repaired = fieldNo;
  // Replaces a last part of 3 by 2 and keeps the thousands: 15003 becomes 15 * 1000 + 2 = 15002.
  if (name == "FI66" && fieldNo % 1000 == 3) repaired = fieldNo / 1000 * 1000 + 2;
  // In files before 0890808 the numbers 10010 and 10011 change places between EY09 and EY10. Later
  // files keep theirs.
  if (name == "EY09" && oldFile && fieldNo == 10010) repaired = 10011;
  if (name == "EY10" && oldFile && fieldNo == 10011) repaired = 10010;
  if (name == "IV13" && fieldNo == 61) repaired = 0;
  if (name == "IV14" && fieldNo == 62) repaired = 20;
  if (name == "EY43" && fieldNo == 16258) repaired = 16054;
  if (name == "EZ84" && fieldNo == 0) repaired = 12029;
  if (name == "EZ86" && fieldNo == 0) repaired = 12031;
  if (name == "EZ42" && fieldNo == 16023) repaired = 21232;
  if (repaired != fieldNo) code.Set("FieldNo", repaired);

  // The name is built from the repaired number, so 801 gives "F801", and it is set whether or not
  // DoIt is on. EnsureTaxItemFields turns it back into a number.
  if (name == "IV97") Global.IV97FieldName = "F" + std::to_string(repaired);
  if (name == "IV98") Global.IV98FieldName = "F" + std::to_string(repaired);
  const bool on = code.Flag("DoIt");
  if (name == "FI12" && on) Global.TaxFieldsSwitch = context.TaxFields;
  // This only switches the mode on. No branch here resets it, so a value set earlier remains when
  // the conditions fail.
  if (name == "FI06" && on && (repaired == 300 || repaired == 310) &&
      Big5Find(Big5UpperCase(context.FileName), "VYRI") != std::string::npos)
    Global.ThreeDecimalMode = true;
}

void RepairAfterCodes(DbtReadContext& context) {
  // Works on the stored rows, so the codes and CB22 must be in the folder's tables before this
  // runs.
  Table cb2f0("CB2F0", context.Folder);
  cb2f0.Open();
  if (context.PermitRepairs) {
    if (FindCode(cb2f0, "FI69")) EditRow(cb2f0, [&] { cb2f0.FieldByName("DoIt").SetAsBoolean(true); });
    if (FindCode(cb2f0, "FI21")) {
      EditRow(cb2f0, [&] {
        cb2f0.FieldByName("FieldNo").SetAsInteger(1);
        cb2f0.FieldByName("DoIt").SetAsBoolean(true);
      });
    }
    for (const char* code : {"FI57", "FI58"}) {
      if (!FindCode(cb2f0, code)) continue;
      EditRow(cb2f0, [&] {
        // Only a field number of 0 gets the default 100; another number is kept. DoIt is switched
        // on in both cases.
        if (cb2f0.FieldByName("FieldNo").AsInteger() == 0) cb2f0.FieldByName("FieldNo").SetAsInteger(100);
        cb2f0.FieldByName("DoIt").SetAsBoolean(true);
      });
    }
  }

  // Before the summed-field switch, the quantity, weight and amount roles
  // decided which item columns were summed.
  if (context.FormatDate < "0920520") {
    for (const auto& [code, fieldNo] : {std::pair{"IV01", 5}, {"IV09", 17}, {"IV24", 8}, {"IV27", 11}}) {
      if (!FindCode(cb2f0, code)) continue;
      const std::int64_t roleField = cb2f0.FieldByName("FieldNo").AsInteger();
      // A role still on its usual column needs no change. If IV01 points to 8 instead of 5, column
      // 5 stops being summed and column 8 is summed in its place.
      if (roleField == fieldNo) continue;
      SetItemSumField(context.Folder, fieldNo, false);
      SetItemSumField(context.Folder, roleField, true);
    }
  }

  // Default forms that the master form does not have.
  for (const auto& [code, formNo] :
       {std::pair{"AF07", 16008}, {"AF08", 15100}, {"AF10", 15300}, {"AF15", 16001}}) {
    // The code is reset to 0 only when it names exactly this form and the form was not in CB20.
    // AF08 with 15100 becomes 0 if form 15100 is missing, but any other number stays.
    if (context.FormNos.count(formNo) == 0 && FindCode(cb2f0, code) &&
        cb2f0.FieldByName("FieldNo").AsInteger() == formNo)
      EditRow(cb2f0, [&] { cb2f0.FieldByName("FieldNo").SetAsInteger(0); });
  }
  struct Choice {
    const char* Code;
    int First;
    int Second;
  };
  for (const Choice& choice : {Choice{"AF09", 15201, 15202}, Choice{"AF11", 15430, 15440}}) {
    const bool first = context.FormNos.count(choice.First) > 0;
    // A choice is made only when exactly one of the two forms exists and the code is still 0. With
    // 15202 alone, AF09 becomes 15202; with both forms or neither it stays 0.
    const bool second = context.FormNos.count(choice.Second) > 0;
    if (first == second || !FindCode(cb2f0, choice.Code) || cb2f0.FieldByName("FieldNo").AsInteger() != 0)
      continue;
    EditRow(cb2f0, [&] { cb2f0.FieldByName("FieldNo").SetAsInteger(first ? choice.First : choice.Second); });
  }

  // Import master forms with three decimals keep the TWD duty-paid value
  // sent by EDI in a column of its own.
  if (context.FileName.find("VYRI") != std::string::npos && ImportThreeDecimals(cb2f0)) {
    Table cb22("CB22", context.Folder);
    cb22.Open();
    // Field 803 starts as a full copy of field 45, so it takes over every setting except the
    // number and name. Without a field 45 nothing is added.
    if (!cb22.Locate("Type;FieldNo", {"I", 803}) && cb22.Locate("Type;FieldNo", {"I", 45})) {
      DbtRecord copy = RecordOfRow(cb22);
      copy.Set("FieldNo", 803);
      copy.Set("FieldName", LocalizeWording("臺幣完稅價格(EDI)"_b5));
      AppendRecord(cb22, copy);
    }
  }
}

void LocalizeMasterFormTexts(const std::string& folder) {
  static const std::vector<std::pair<const char*, std::vector<const char*>>> kTexts{
      {"CB20", {"FormName", "FormDesc", "Class", "Note"}},
      {"CB21", {"EntryName", "Formular", "Note"}},
      {"CB22", {"FieldName", "Note"}},
      {"CB23", {"EntryName", "Note"}},
      {"CB24", {"FieldName", "Note"}},
      {"CB25", {"BlockName", "Memo", "Note"}}};
  for (const auto& [name, texts] : kTexts) {
    // A named reference, as clang 14 cannot capture a structured binding.
    const std::vector<const char*>& columns = texts;
    try {
      Table table(name, folder);
      table.Open();
      std::vector<Bookmark> rows;
      // The rows are collected before the first edit, so a changed text that moves its row in the
      // table's order cannot make the walk skip or repeat one.
      for (table.First(); !table.Eof(); table.Next()) rows.push_back(table.GetBookmark());
      for (const Bookmark& row : rows) {
        table.GotoBookmark(row);
        // The columns of a row are changed in one edit, so if the database refuses it, the whole
        // row keeps its former texts.
        EditRow(table, [&] {
          for (const char* column : columns) {
            Field& field = table.FieldByName(column);
            field.SetAsString(LocalizeWording(field.AsString()));
          }
        });
      }
    } catch (const DbError&) {
      // A table that cannot be opened keeps its texts.
    }
  }
}

void EnsureTaxItemFields(const std::string& folder) {
  BusyCursor busy;
  // These names come from the codes IV97 and IV98, so RepairDbtCode must have run for them first.
  // A number that is not positive leaves the role out below.
  const int iv97 = RoleFieldNumber(Global.IV97FieldName);
  const int iv98 = RoleFieldNumber(Global.IV98FieldName);
  static const std::array<std::pair<int, const char*>, 18> kTaxFields{{{30, "從價進口稅額"},
                                                                       {34, "從量進口稅額"},
                                                                       {38, "進口稅額(從價)未按內銷比率"},
                                                                       {39, "進口稅額(從量)未按內銷比率"},
                                                                       {40, "進口稅額(從高)未按內銷比率"},
                                                                       {41, "進口稅額(從高)按內銷比率"},
                                                                       {58, "貨物稅稅額"},
                                                                       {64, "推廣貿易服務費"},
                                                                       {67, "商港建設費"},
                                                                       {70, "公賣利益"},
                                                                       {83, "營業稅"},
                                                                       {85, "菸酒稅"},
                                                                       {86, "健康福利捐"},
                                                                       {87, "額外關稅"},
                                                                       {92, "營業稅稅基"},
                                                                       {98, "反傾銷稅"},
                                                                       {103, "臺幣完稅折算價"},
                                                                       {117, "特種貨物及勞務稅金額"}}};
  std::vector<std::pair<int, std::string>> fields;
  for (const auto& [fieldNo, name] : kTaxFields) fields.emplace_back(fieldNo, Utf8ToBig5(name));
  if (iv97 > 0) fields.emplace_back(iv97, "完稅價格未分配值"_b5);
  if (iv98 > 0) fields.emplace_back(iv98, "完稅價格原計算值"_b5);
  try {
    Table cb22("CB22", folder);
    cb22.Open();
    for (const auto& [fieldNo, name] : fields) {
      // The IV97 field has no decimals; the others get 191, the code that WriteDbtRecord turns
      // into 3 for a field with that quirk.
      const int decimal = (iv97 > 0 && fieldNo == iv97) ? 0 : 191;
      if (cb22.Locate("Type;FieldNo", {"I", fieldNo})) {
        EditRow(cb22, [&] {
          Field& length = cb22.FieldByName("FieldLength");
          // The length is only ever raised: 12 becomes 16, while 20 stays. Decimal is overwritten
          // in either case.
          if (length.AsInteger() < 16) length.SetAsInteger(16);
          cb22.FieldByName("Decimal").SetAsInteger(decimal);
        });
        continue;
      }
      // Only a number equal to a role field or to 803 goes on to be added. A listed tax field
      // without a row is skipped.
      if (fieldNo != iv97 && fieldNo != iv98 && fieldNo != 803) continue;
      DbtRecord field;
      field.Set("Type", "I");
      field.Set("FieldNo", fieldNo);
      field.Set("FieldName", name);
      field.Set("FieldLength", 16);
      field.Set("GridWidth", 0);
      field.Set("UnitLength", 0);
      field.Set("Decimal", decimal);
      field.Set("UnitPosition", "X");
      field.Set("Attribute", "R");
      field.Set("SumMode", "A");
      for (const char* transfer : {"TransferNo", "Transfer2ndNo", "ToX1stNo", "ToX2ndNo", "ToX3rdNo",
                                   "ToT1stNo", "ToT2ndNo", "ToT3rdNo"})
        field.Set(transfer, 0);
      // A new field names itself as its source. Columns not set in this block are not part of the
      // record and so are not assigned when it is appended.
      field.Set("SourceNo", fieldNo);
      for (const char* off : {"Hide", "SubTotal", "SuspendFormular", "EnterCopy", "ExitCopy", "AutoEditMode",
                              "KeepBackUnit", "CopyClear", "SumField"})
        field.Set(off, false);
      field.Set("SumLine", true);
      field.Set("UseDOZ", true);
      field.Set("FormularMode", "N");
      field.Set("LookupMode", "N");
      AppendRecord(cb22, field);
    }
  } catch (const DbError&) {
    // Without the field definitions there is nothing to widen.
  }
}

}  // namespace vyr
