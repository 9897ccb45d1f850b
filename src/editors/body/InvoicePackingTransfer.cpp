/*
 * Copies rows between the invoice items and the packing list, into whichever of the two the editor
 * has open, along the field pairs given by TransferNo and Transfer2ndNo. TransferInvoicePacking
 * first gathers pairs, user choices and the source columns in memory, and a cancel up to that
 * point leaves the definitions and copied rows untouched. Then it adjusts field definitions, loads
 * the target attributes from them, optionally empties the body and lets TransferCopier append the
 * rows. That order matters: the copier formats by the attributes loaded, and the pairs, their
 * sizes and the row marks must stay aligned by index.
 */
#include "editors/body/InvoicePackingTransfer.h"

#include <algorithm>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/PackingOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// A field definition of the master form as the transfer reads it.
struct TransferFieldDef {
  std::string Type;
  int FieldNo = 0;
  std::string FieldName;
  int TransferNo = 0;
  int Transfer2ndNo = 0;
};

// A source field copied into a target field of the body edited.
struct TransferPair {
  std::string Source, Target;
  bool Numeric = false;
  TCellParam TargetAttr;
  std::vector<std::string> Values;  // the source column, row by row
  int ConsumedRow = -1;             // the row whose value an "@" took
};

// A missing or null field reads as 0, which for the two transfer numbers means no target.
int TransferIntOf(DataSet& set, const char* name) {
  Field* field = set.FindField(name);
  return field == nullptr || field->IsNull() ? 0 : static_cast<int>(field->AsInteger());
}

// Works on copies so that later searches by type and number leave the editor's definition cursor
// alone; the scan's own movement is undone at the end.
std::vector<TransferFieldDef> ReadTransferDefs(DataSet& defs) {
  std::vector<TransferFieldDef> rows;
  const int keep = defs.RecNo();
  for (defs.First(); !defs.Eof(); defs.Next())
    rows.push_back({Trim(defs.FieldByName("Type").AsString()), TransferIntOf(defs, "FieldNo"),
                    Trim(defs.FieldByName("FieldName").AsString()), TransferIntOf(defs, "TransferNo"),
                    TransferIntOf(defs, "Transfer2ndNo")});
  if (keep > 0) defs.SetRecNo(keep);
  return rows;
}

// The pointer refers into defs and holds only while that vector is unchanged.
const TransferFieldDef* FindTransferDef(const std::vector<TransferFieldDef>& defs, const std::string& type,
                                        int fieldNo) {
  for (const TransferFieldDef& def : defs)
    if (def.Type == type && def.FieldNo == fieldNo) return &def;
  return nullptr;
}

// "[欄位 n 名稱]", the number alone when the target has no definition.
std::string TransferTargetLabel(const std::vector<TransferFieldDef>& defs, const std::string& type, int no) {
  std::string label = std::to_string(no);
  if (const TransferFieldDef* def = FindTransferDef(defs, type, no)) label += " " + def->FieldName;
  return "[欄位 "_b5 + label + "]";
}

// "裝箱單的 [名稱] 欄位" or "發票的 [名稱] 欄位".
std::string TransferFieldDescription(const std::vector<TransferFieldDef>& defs, const std::string& type,
                                     const std::string& field) {
  std::string name;
  if (const TransferFieldDef* def = FindTransferDef(defs, type, BodyFieldNumber(field)))
    name = def->FieldName;
  return (type == "P" ? "裝箱單的 "_b5 : "發票的 "_b5) + "[" + name + "] 欄位"_b5;
}

// The choices dialog; without its form the user is told it is missing.
bool AskTransferSelection(TransferSelectionDialog& dialog) {
  // Without the dialog the answer equals a cancel, so the callers stop the transfer.
  if (!InstalledBodyToolHooks().IPSelection) {
    ShowMessageBox(CommandUnavailableText("資料互傳選項"_b5, false), mtInformation, mbOK);
    return false;
  }
  return ShowTransferSelectionDialog(dialog) == kDialogOK;
}

// Two pairs writing one target: the question which source wins, asked when
// some source row holds both values. Pairs of the losing source are
// dropped; false on Cancel.
bool SettleTransferConflict(std::vector<TransferPair>& pairs, const std::vector<TransferFieldDef>& defs,
                            const std::string& source, const std::string& target) {
  for (std::size_t i = 0; i < pairs.size(); ++i)
    for (std::size_t j = i + 1; j < pairs.size(); ++j) {
      // The same source twice on one target is no conflict, as both would write the same value.
      if (pairs[i].Target != pairs[j].Target || pairs[i].Source == pairs[j].Source) continue;
      const TransferPair& one = pairs[i];
      const TransferPair& two = pairs[j];
      bool both = false;
      // Both columns were read from the same table row by row, so they have equal length and one
      // index serves both.
      for (std::size_t row = 0; row < one.Values.size() && !both; ++row)
        both = !Trim(one.Values[row]).empty() && !Trim(two.Values[row]).empty();
      if (!both) return true;
      const std::string d1 = TransferFieldDescription(defs, source, one.Source);
      const std::string d2 = TransferFieldDescription(defs, source, two.Source);
      const std::string dt = TransferFieldDescription(defs, target, one.Target);
      const std::string question =
          "從 "_b5 + d1 + "\r\n" + "及 "_b5 + d2 + "，"_b5 + "\r\n" + "傳輸資料至 "_b5 + dt + "。"_b5 +
          "\r\n\r\n" + "請決定..."_b5 + "\r\n" + "按 [是] 鍵，使用 "_b5 + d1 + "傳輸，"_b5 + "\r\n" +
          "按 [確定]  鍵，使用 "_b5 + d2 + "傳輸，"_b5 + "\r\n" + "按 [取消] 鍵，取消傳輸。"_b5;
      const int answer = ShowMessageBox(question, mtConfirmation, mbYes | mbOK | mbCancel);
      if (answer != mrYes && answer != mrOk) return false;
      // Every pair of the losing source goes, including one that leads to a different target.
      const std::string dropped = answer == mrYes ? two.Source : one.Source;
      pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                 [&](const TransferPair& pair) { return pair.Source == dropped; }),
                  pairs.end());
      return true;
    }
  return true;
}

bool IsNumericTransferAttribute(const std::string& attribute) { return attribute == "R" || attribute == "m"; }

// Turns the gathered columns into body rows. A target row is appended only when a source row
// yields its first value that is not blank, so empty source rows leave no trace unless
// KeepBlankRows is set. Editor, pairs, memory and marks are held by reference and must outlive the
// copier, and SourceSizes must have one entry per pair before CopyRows runs.
class TransferCopier {
 public:
  TransferCopier(BodyEditor& editor, std::vector<TransferPair>& pairs, const std::string& source,
                 const TransferMemory& memory, const std::vector<std::string>& marks)
      : editor_(editor),
        body_(editor.DataTable()),
        pairs_(pairs),
        source_(source),
        memory_(memory),
        marks_(marks) {}

  bool RowMarkTarget = false;
  bool KeepBlankRows = false;
  bool AssignedNetWeight = false;  // FI36 with 10, 11 or 12 into the items
  std::vector<int> SourceSizes;    // per pair

  void CopyRows() {
    const std::string netWeight = Global.Roles.BodyField("IV24");
    const std::string noteField = Global.Roles.BodyField(source_ == "P" ? "PK03" : "IV01");
    const int rows = static_cast<int>(marks_.size());
    for (int row = 0; row < rows; ++row) {
      const std::string mark = Trim(marks_[static_cast<std::size_t>(row)]);
      // Rows marked "T" or "S" are left out before anything is appended, even with KeepBlankRows.
      if (mark == "T" || mark == "S") continue;
      appended_ = false;
      if (KeepBlankRows) AppendRow();
      for (std::size_t p = 0; p < pairs_.size(); ++p) {
        TransferPair& pair = pairs_[p];
        const std::string value = SourceValue(pair, row, rows);
        // A blank value is not written, so when two pairs share a target the later one cannot wipe
        // out what the earlier one wrote.
        if (Trim(value).empty()) continue;
        AppendRow();
        WriteValue(pair, value, netWeight, SourceSizes[p]);
        // A blank mark is never copied, being a blank value, so an unmarked source row with a note
        // gets its "N" here, and only when the mark field is itself a target.
        if (RowMarkTarget && editor_.CurBodyType() == "I" && pair.Target == noteField && mark.empty())
          editor_.SetFieldText(editor_.RowMarkField(), "N");
      }
      // A wrapped text has already posted the row inside WriteValue; the state check avoids a
      // second post when nothing is pending.
      if (appended_ && (body_.State() == DataSetState::Insert || body_.State() == DataSetState::Edit))
        PostRow();
    }
  }

 private:
  void AppendRow() {
    // May be called for every value; after the first call in a source row it does nothing, which
    // keeps all values of that row together.
    if (appended_) return;
    body_.Append();
    appended_ = true;
  }

  // A blank row kept for a blank source row is stored as it is: the editor
  // would otherwise take an untouched row appended at the end out again.
  void PostRow() {
    if (!editor_.IsUntouchedAppendedRow()) {
      body_.Post();
      return;
    }
    // The handler is taken off for this one post and put back on both paths, so a failed post does
    // not leave the editor without it.
    const DataSetEvent beforePost = body_.Events.BeforePost;
    body_.Events.BeforePost = nullptr;
    try {
      body_.Post();
    } catch (...) {
      body_.Events.BeforePost = beforePost;
      throw;
    }
    body_.Events.BeforePost = beforePost;
  }

  // The value of the pair's source in the row. In a numeric field the first
  // "#" goes, and "@" takes the next row's value as it stands, which then
  // counts as used.
  std::string SourceValue(TransferPair& pair, int row, int rows) const {
    std::string value = pair.Values[static_cast<std::size_t>(row)];
    if (!pair.Numeric) return value;
    // With "@" in row 0 and "12" in row 1, row 0 delivers "12" and row 1 nothing, so the quantity
    // is not counted twice.
    if (pair.ConsumedRow == row) return {};
    if (const std::size_t hash = value.find('#'); hash != std::string::npos) value[hash] = ' ';
    // An "@" in the last row has no following value to take and stays in the text.
    if (value.find('@') != std::string::npos && row + 1 < rows) {
      value = pair.Values[static_cast<std::size_t>(row + 1)];
      pair.ConsumedRow = row + 1;
    }
    return value;
  }

  void WriteValue(const TransferPair& pair, std::string text, const std::string& netWeight, int sourceSize) {
    const TCellParam& attr = pair.TargetAttr;
    // Applies only from the invoice to the packing list, and only to numeric targets other than
    // the mark field; the prefixes must be in place before FormatFieldText sees the text.
    if (source_ == "I" && pair.Target != editor_.RowMarkField() &&
        IsNumericTransferAttribute(attr.Attribute)) {
      if (!text.empty() && text[0] == '+') text[0] = ' ';
      if (attr.SubTotal) text = "#" + text;
      std::string prefix, suffix;
      double number = 0;
      // A positive number gets a leading "!": "+12" first becomes " 12", then "!12" when no
      // subtotal sign was added. Zero and texts without a number stay as they are.
      if (memory_.PerCarton) {
        SplitNumberText(text, prefix, number, suffix);
        if (number > 0) text = "!" + Trim(text);
      }
    }
    if (attr.Attribute != "W") {
      text = editor_.FormatFieldText(text, pair.Target);
      // Must follow the formatting, which settles the first character: a net weight formatted as "
      // 12.5" is stored as "+12.5". A text filling its first place is left alone.
      if (AssignedNetWeight && pair.Target == netWeight && !text.empty() && text[0] == ' ') text[0] = '+';
      editor_.SetFieldText(pair.Target, text);
      return;
    }
    // Wrapping needs a target narrower than the source field and a text longer than the target.
    // With target 30 and source 50, a text of 40 bytes is wrapped and one of 25 is written whole;
    // a FieldLength of 0 turns wrapping off.
    if (attr.FieldLength <= 0 || attr.FieldLength >= sourceSize ||
        static_cast<int>(text.size()) <= attr.FieldLength) {
      editor_.SetFieldText(pair.Target, text);
      return;
    }
    // A long text continues on rows appended below, each posted.
    std::vector<std::string> lines;
    WrapTextBig5(text, attr.FieldLength, lines, true, false, false);
    if (lines.empty()) return;
    editor_.SetFieldText(pair.Target, lines.front());
    if (body_.State() == DataSetState::Insert || body_.State() == DataSetState::Edit) body_.Post();
    // The record number is kept because the continuation rows move the cursor. Going back at the
    // end lets the remaining pairs of this source row write beside the first line, not beside the
    // last.
    const int first = body_.RecNo();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      body_.Append();
      editor_.SetFieldText(pair.Target, lines[i]);
      body_.Post();
    }
    body_.SetRecNo(first);
  }

  BodyEditor& editor_;
  DataSet& body_;
  std::vector<TransferPair>& pairs_;
  std::string source_;
  const TransferMemory& memory_;
  const std::vector<std::string>& marks_;
  bool appended_ = false;
};

// The packing-list roles whose subtotal flag the transfer's choice sets.
bool IsPackingTotalField(const std::string& field) {
  for (const char* role : {"PK03", "PK04", "PK05", "PK06", "PK07"})
    if (!field.empty() && Global.Roles.BodyField(role) == field) return true;
  return false;
}

// Changes the data file's own definition, so the choice outlasts this transfer. A field without a
// definition there is passed over silently.
void SetPackingSubtotalFlag(BodyEditor& editor, const std::string& field, bool on) {
  DataSet* defs = editor.FileFieldDefs;
  if (defs == nullptr || !defs->Active()) return;
  if (!defs->Locate("Type;FieldNo",
                    {Variant(std::string("P")), Variant(static_cast<std::int64_t>(BodyFieldNumber(field)))}))
    return;
  defs->Edit();
  defs->FieldByName("SubTotal").SetAsBoolean(on);
  defs->Post();
}

}  // namespace

// Brings the target field's number format in line with the source's and returns true only when the
// definition was written. The data file's definitions must be open.
bool CopyTransferAttributes(BodyEditor& editor, int fi36Parameter, const std::string& sourceType,
                            const std::string& sourceField, const std::string& targetField,
                            const std::string& targetType) {
  DataSet* defs = editor.FileFieldDefs;
  if (defs == nullptr || !defs->Active()) return false;
  const TCellParam from = ReadCellParam(defs, editor.FieldDefs, sourceType, sourceField, -1);
  const TCellParam to = ReadCellParam(defs, editor.FieldDefs, targetType, targetField, -1);
  // Equal settings end here, so an unneeded write to the definition table is avoided.
  if (from.Decimal == to.Decimal && from.UseDOZ == to.UseDOZ && from.UnitLength == to.UnitLength &&
      from.DefaultUnit == to.DefaultUnit)
    return false;
  const int targetNo = BodyFieldNumber(targetField);
  // Field 6 of the packing list and field 8 of the items keep their own settings whatever the
  // parameter says.
  if ((targetType == "P" && targetNo == 6) || (targetType == "I" && targetNo == 8)) return false;
  // Parameters 0 and 10 copy decimals and units, 2 and 12 the decimals only, 1 and 11 the units
  // only; other values copy nothing.
  const bool decimals =
      fi36Parameter == 0 || fi36Parameter == 2 || fi36Parameter == 10 || fi36Parameter == 12;
  const bool units = fi36Parameter == 0 || fi36Parameter == 1 || fi36Parameter == 10 || fi36Parameter == 11;
  if (!decimals && !units) return false;
  if (!defs->Locate("Type;FieldNo", {Variant(targetType), Variant(static_cast<std::int64_t>(targetNo))}))
    return false;
  defs->Edit();
  if (decimals) defs->FieldByName("Decimal").SetAsInteger(from.Decimal);
  if (units) {
    defs->FieldByName("UseDOZ").SetAsBoolean(from.UseDOZ);
    defs->FieldByName("DefaultUnit").SetAsString(from.DefaultUnit);
    defs->FieldByName("UnitLength").SetAsInteger(from.UnitLength);
  }
  defs->Post();
  return true;
}

bool TransferInvoicePacking(BodyEditor& editor, const std::string& dataFolder, TransferMemory& memory) {
  const std::string target = editor.CurBodyType();
  if (editor.ReadOnlyData || (target != "I" && target != "P") || editor.FieldDefs == nullptr) return false;
  const std::string source = target == "I" ? "P" : "I";
  DataSet& body = editor.DataTable();
  // A row still being edited is stored first, so that the transfer starts from a body with no
  // pending changes.
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();

  Table sourceTable(source == "P" ? "Packing" : "Item", dataFolder);
  try {
    sourceTable.Open();
  } catch (const DbError&) {
    ShowMessageBox((source == "P" ? "找不到裝箱單資料，無法互傳 !"_b5 : "找不到發票資料，無法互傳 !"_b5),
                   mtError);
    return false;
  }

  // The pairs and the user's choices, before anything changes.
  const std::vector<TransferFieldDef> defs = ReadTransferDefs(*editor.FieldDefs);
  std::vector<TransferPair> pairs;
  bool rowMarkTarget = false;
  bool asked = false;
  bool clearFirst = false;
  bool perCarton = memory.PerCarton;
  int subtotal = TransferSelectionDialog::AsFieldParameter;
  const auto addPair = [&](int sourceNo, int targetNo) {
    TransferPair pair;
    pair.Source = "F" + std::to_string(sourceNo);
    pair.Target = "F" + std::to_string(targetNo);
    if (pair.Target == editor.RowMarkField()) rowMarkTarget = true;
    pairs.push_back(std::move(pair));
  };
  // The carton answers count only from the invoice; in the other direction perCarton keeps the
  // remembered value.
  const auto takeCartonPart = [&](const TransferSelectionDialog& dialog) {
    clearFirst = dialog.ClearFirst;
    if (source == "I") {
      perCarton = dialog.PerCarton;
      subtotal = dialog.SubtotalChoice;
    }
  };
  for (const TransferFieldDef& def : defs) {
    // The limit is tested before a definition adds up to two pairs, so 302 is the highest possible
    // count.
    if (def.Type != source || pairs.size() >= 301) continue;
    int first = def.TransferNo;
    int second = def.Transfer2ndNo;
    // A field with two targets brings up the dialog once for itself. The answers so far are its
    // presets, and the last dialog's values for clearing, cartons and subtotals hold for the whole
    // transfer.
    if (first != 0 && second != 0) {
      TransferSelectionDialog dialog;
      dialog.FromText = "從 ["_b5 + def.FieldName + "] 傳至"_b5;
      dialog.Target1Text = TransferTargetLabel(defs, target, first);
      dialog.Target2Text = TransferTargetLabel(defs, target, second);
      dialog.ClearFirst = clearFirst;
      dialog.CartonPartEnabled = source == "I";
      dialog.PerCarton = perCarton;
      dialog.SubtotalChoice = subtotal;
      if (!AskTransferSelection(dialog)) return false;
      asked = true;
      takeCartonPart(dialog);
      // A target left unticked becomes 0 and gets no pair; with both unticked the field is not
      // transferred.
      if (!dialog.Target1) first = 0;
      if (!dialog.Target2) second = 0;
    }
    if (first != 0) addPair(def.FieldNo, first);
    if (second != 0) addPair(def.FieldNo, second);
  }
  // No field had two targets, but the carton choices are still needed, so the dialog opens with
  // its field part disabled.
  if (source == "I" && !asked) {
    TransferSelectionDialog dialog;
    dialog.FieldPartEnabled = false;
    dialog.PerCarton = perCarton;
    dialog.ClearFirst = clearFirst;
    if (!AskTransferSelection(dialog)) return false;
    asked = true;
    takeCartonPart(dialog);
  }
  // Reached only from the packing list to the items when no dialog was shown; clearing is then the
  // one open question.
  if (!asked) {
    const int answer = ShowMessageBox("是否先清空再傳 ?"_b5, mtInformation, mbYes | mbNo | mbCancel);
    if (answer != mrYes && answer != mrNo) return false;
    clearFirst = answer == mrYes;
  }

  // The source columns; a field the source lacks drops its pair.
  std::vector<std::string> marks;
  {
    Field* markField = sourceTable.FindField(editor.RowMarkField());
    // Adds one entry per source row even when the mark field is missing, because CopyRows takes
    // its number of rows from this list.
    for (sourceTable.First(); !sourceTable.Eof(); sourceTable.Next())
      marks.push_back(markField != nullptr ? markField->AsString() : std::string());
  }
  std::vector<int> sourceSizes;
  for (auto pair = pairs.begin(); pair != pairs.end();) {
    Field* field = sourceTable.FindField(pair->Source);
    if (field == nullptr) {
      pair = pairs.erase(pair);
      continue;
    }
    for (sourceTable.First(); !sourceTable.Eof(); sourceTable.Next())
      pair->Values.push_back(field->AsString());
    ++pair;
  }
  if (!SettleTransferConflict(pairs, defs, source, target)) return false;
  // Collected only after missing fields and losing sources are gone, so index p means the same
  // pair in both lists.
  for (TransferPair& pair : pairs) sourceSizes.push_back(sourceTable.FindField(pair.Source)->Size());

  // From here on the body and the field definitions change.
  memory.PerCarton = perCarton;
  if (target == "P") {
    ForgetPerCartonChoices();
    AllowMixedLastCartons();
  }
  // Lives until the function returns and so spans the definition changes, the clearing and the
  // copying.
  BatchUpdate batch(editor);
  const bool fi36 = editor.Switches.Active("FI36");
  const int fi36Parameter = editor.Switches.Parameter("FI36");
  if (fi36)
    for (const TransferPair& pair : pairs)
      CopyTransferAttributes(editor, fi36Parameter, source, pair.Source, pair.Target, target);
  // Amounts per carton override the subtotal answer: the flag is switched off for the packing
  // total fields that receive numbers.
  if (perCarton) subtotal = TransferSelectionDialog::NoSubtotal;
  for (TransferPair& pair : pairs) {
    const TCellParam from = ReadCellParam(editor.FileFieldDefs, editor.FieldDefs, source, pair.Source, -1);
    // Numeric follows the source field's attribute and governs how "#" and "@" are read;
    // WriteValue tests the target's attribute separately.
    pair.Numeric = IsNumericTransferAttribute(from.Attribute);
    if (pair.Numeric && subtotal != TransferSelectionDialog::AsFieldParameter && target == "P" &&
        IsPackingTotalField(pair.Target))
      SetPackingSubtotalFlag(editor, pair.Target, subtotal == TransferSelectionDialog::UseSubtotal);
  }
  // The definitions may just have changed, so cached attributes are dropped before TargetAttr is
  // loaded; the copier would otherwise format with the old decimals, units or subtotal flags.
  editor.ClearAttributeCache();
  for (TransferPair& pair : pairs) pair.TargetAttr = editor.LoadFieldAttributes(pair.Target);

  // The source values are already in memory and the questions answered, so nothing but the copying
  // remains once the old rows are deleted.
  if (clearFirst)
    while (!body.IsEmpty()) {
      body.First();
      body.Delete();
    }

  TransferCopier copier(editor, pairs, source, memory, marks);
  copier.RowMarkTarget = rowMarkTarget;
  copier.KeepBlankRows = Global.Settings.On("KeepSpaceLine");
  copier.AssignedNetWeight =
      fi36 && target == "I" && (fi36Parameter == 10 || fi36Parameter == 11 || fi36Parameter == 12);
  copier.SourceSizes = sourceSizes;
  copier.CopyRows();
  if (!body.IsEmpty()) body.First();
  return true;
}

void InstallInvoicePackingTransfer() {
  InstallHook(&BodyToolHooks::TransferInvoicePacking, [](BodyEditor& editor) {
    // Static, so the per-carton answer is shared by all editors and serves as the preset until the
    // program ends.
    static TransferMemory memory;
    return TransferInvoicePacking(editor, Global.WorkDataPath, memory);
  });
}

}  // namespace vyr
