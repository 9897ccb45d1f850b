#include "editors/body/RefWriteBack.h"

#include <optional>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/RoleFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/EditorClipboard.h"
#include "editors/body/RefLookup.h"
#include "editors/formula/LookupDefinition.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// One command's walk over the items: the definition, the answers that hold
// for the rest of the command and the rows of the item being written.
class WriteBack {
 public:
  WriteBack(BodyEditor& editor, std::string field, BodyLookupDefinition definition, bool singleRow)
      : editor_(editor),
        body_(editor.DataTable()),
        field_(std::move(field)),
        definition_(std::move(definition)),
        singleRow_(singleRow) {
    if (editor_.ColumnTitle) caption_ = editor_.ColumnTitle(field_);
    customer_ = LookupSessionOf(editor_).Customer();
  }
  int Written() const { return written_; }

  void WriteRow() {
    int first = 0, last = 0;
    GetItemRowRange(editor_, first, last);
    if (first <= 0 || last < first) return;
    first_ = first;
    last_ = last;
    body_.SetRecNo(first_);
    key_ = Trim(editor_.GetFieldText(field_));
    RefLookupSession& session = LookupSessionOf(editor_);
    if (Global.Settings.On("IsZVNTaiwan")) session.CurrentItemCode = key_;
    if (key_.empty()) {
      if (!Global.Settings.On("GoodsRestoreMode"))
        ShowMessageBox(LocalizeWording("["_b5 + caption_ + "] 必須有值。"_b5), mtWarning, mbOK);
      return;
    }
    const int slot = session.OpenRefTable(definition_, false);
    if (slot == RefLookupSession::kGoodsQuerySlot) {
      WriteGoodsQueryRow(session);
      return;
    }
    DataSet* table = session.SlotRows(slot);
    if (table == nullptr) return;
    const std::string keyField = ColumnOf(*table, definition_.KeyField);
    if (keyField.empty()) return;
    const bool customerGoods =
        Big5Find(Big5UpperCase(session.SlotTableName(slot)), "GOODS") != std::string::npos &&
        table->FieldCount() > 0 && Big5UpperCase(table->Fields(0).FieldName()) == "CUSTOMER";
    bool found = false;
    try {
      if (customerGoods) {
        const std::string fields = table->Fields(0).FieldName() + ";" + keyField;
        found = table->Locate(fields, {Variant(customer_), Variant(key_)});
        // A record kept for every customer serves when the customer has none.
        if (!found) found = table->Locate(fields, {Variant(std::string()), Variant(key_)});
      } else {
        found = table->Locate(keyField, {Variant(key_)});
      }
    } catch (const DbError&) {
      found = false;
    }
    const std::string customerField = customerGoods && !customer_.empty() ? table->Fields(0).FieldName() : "";
    WriteRecord(*table, found, keyField, customerField, true);
  }

 private:
  // The customer-goods query holds the customer's records of the item
  // code's family only; it is given back after the item, so that the next
  // item runs it for its own code.
  void WriteGoodsQueryRow(RefLookupSession& session) {
    DataSet* rows = session.SlotRows(RefLookupSession::kGoodsQuerySlot);
    bool found = false;
    try {
      found = rows != nullptr && rows->Locate("Customer;ItemCode", {Variant(customer_), Variant(key_)});
    } catch (const DbError&) {
      found = false;
    }
    const std::string keyField = rows != nullptr ? ColumnOf(*rows, definition_.KeyField) : std::string();
    const std::string customerField = rows != nullptr ? ColumnOf(*rows, "Customer") : std::string();
    if (rows != nullptr && !keyField.empty()) WriteRecord(*rows, found, keyField, customerField, false);
    session.ReleaseGoodsQuery();
  }

  // Asks, then overwrites the found record or adds one under the key (and
  // the customer, when customerField names its column); a record the table
  // refuses (a key taken, a field required) is cancelled quietly and the
  // next item goes on.
  void WriteRecord(DataSet& table, bool found, const std::string& keyField, const std::string& customerField,
                   bool warnConflicts) {
    try {
      if (found) {
        if (!AskOverwrite()) return;
        table.Edit();
      } else {
        if (!AskAdd()) return;
        table.Append();
        SetRefField(table, keyField, field_);
        if (!customerField.empty()) table.FieldByName(customerField).SetAsString(customer_);
      }
      if (warnConflicts) WarnConflictingPairs(table);
      for (const BodyLookupPair& pair : definition_.Pairs)
        SetRefField(table, pair.Source, "F" + std::to_string(pair.FieldNo));
      table.Post();
      ++written_;
    } catch (const DbError&) {
      table.Cancel();
      body_.SetRecNo(first_);
      return;
    }
    body_.SetRecNo(first_);
    if (singleRow_)
      ShowMessageBox(LocalizeWording("["_b5 + caption_ + "](" + key_ + ") " + action_ + "完成。"_b5),
                     mtInformation, mbOK);
  }

  // The column as the table spells it; empty when it has none.
  static std::string ColumnOf(DataSet& table, const std::string& name) {
    if (name.empty() || name == "<CLEAR>") return {};
    const Field* field = table.FindField(name);
    return field != nullptr ? field->FieldName() : std::string();
  }

  // The non-empty texts of the body field over the item's rows, joined.
  std::string JoinItemRowsText(const std::string& bodyField, const std::string& separator) {
    std::string joined;
    for (int row = first_; row <= last_; ++row) {
      body_.SetRecNo(row);
      const std::string text = Trim(editor_.GetFieldText(bodyField));
      if (text.empty()) continue;
      joined += (joined.empty() ? "" : separator) + text;
    }
    body_.SetRecNo(first_);
    return joined;
  }
  // The number of the first non-empty text of the body field in the item.
  double FirstItemRowNumber(const std::string& bodyField, bool whole) {
    double number = 0;
    for (int row = first_; row <= last_; ++row) {
      body_.SetRecNo(row);
      const std::string text = Trim(editor_.GetFieldText(bodyField));
      if (text.empty()) continue;
      std::string prefix, suffix;
      if (!SplitNumberText(text, prefix, number, suffix)) number = 0;
      break;
    }
    body_.SetRecNo(first_);
    return whole ? static_cast<double>(static_cast<long long>(number)) : number;
  }
  // The value the item gives a reference field of that kind; nullopt for a
  // kind that takes none.
  std::optional<Variant> ItemValue(FieldKind kind, const std::string& bodyField) {
    if (kind == FieldKind::Memo) return Variant(JoinItemRowsText(bodyField, "\r\n"));
    if (IsTextKind(kind)) return Variant(JoinItemRowsText(bodyField, " "));
    if (IsIntegerKind(kind)) return Variant(static_cast<std::int64_t>(FirstItemRowNumber(bodyField, true)));
    if (IsFloatKind(kind)) return Variant(FirstItemRowNumber(bodyField, false));
    return std::nullopt;
  }
  void SetRefField(DataSet& table, const std::string& refField, const std::string& bodyField) {
    const std::string column = ColumnOf(table, refField);
    if (column.empty()) return;
    Field& field = table.FieldByName(column);
    const std::optional<Variant> value = ItemValue(field.DataType(), bodyField);
    if (!value) return;
    try {
      field.SetValue(*value);
    } catch (const DbError&) {
      // A value the column does not take leaves it as it was.
    }
  }

  // Two pairs feeding one reference column with different values: the
  // later pair's value is stored, and the user is told.
  void WarnConflictingPairs(DataSet& table) {
    const auto& pairs = definition_.Pairs;
    const auto shown = [](const Variant& value) {
      if (value.GetKind() == Variant::Kind::Text) return value.AsString();
      return FloatToPlainText(value.AsFloat());
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string column = ColumnOf(table, pairs[i].Source);
      if (column.empty()) continue;
      const FieldKind kind = table.FieldByName(column).DataType();
      for (std::size_t j = i + 1; j < pairs.size(); ++j) {
        if (Big5UpperCase(pairs[j].Source) != Big5UpperCase(pairs[i].Source)) continue;
        const FieldKind compared = kind == FieldKind::Memo ? FieldKind::String : kind;
        const std::optional<Variant> a = ItemValue(compared, "F" + std::to_string(pairs[i].FieldNo));
        const std::optional<Variant> b = ItemValue(compared, "F" + std::to_string(pairs[j].FieldNo));
        if (!a || !b || shown(*a) == shown(*b)) continue;
        ShowMessageBox(LocalizeWording("回寫至資料庫時，發現有不同資料要回寫至同一欄位 !"_b5 + "\r\n\r\n" +
                                       "F" + std::to_string(pairs[i].FieldNo) + "[" + shown(*a) + "] 至 "_b5 +
                                       column + "\r\n" + "F" + std::to_string(pairs[j].FieldNo) + "[" +
                                       shown(*b) + "] 至 "_b5 + column),
                       mtWarning, mbOK);
      }
    }
  }

  // The question about one record; all and none hold for the rest of the
  // command over every item.
  bool Ask(const std::string& text, bool& all, bool& none) {
    if (singleRow_) return ShowMessageBox(LocalizeWording(text), mtInformation, mbYes | mbNo) == mrYes;
    if (all) return true;
    if (none) return false;
    const int answer =
        ShowMessageBox(LocalizeWording(text), mtInformation, mbYes | mbNo | mbNoToAll | mbYesToAll);
    all = answer == mrYesToAll;
    none = answer == mrNoToAll;
    return answer != mrNo && !none;
  }
  bool AskOverwrite() {
    action_ = "覆寫"_b5;
    return Ask("["_b5 + caption_ + "] 已有此筆資料 ("_b5 + key_ + ")。"_b5 + "\r\n" + "要覆寫此筆資料嗎 ?"_b5,
               overwriteAll_, overwriteNone_);
  }
  bool AskAdd() {
    action_ = "新增"_b5;
    return Ask("["_b5 + caption_ + "] 新增此筆資料 ("_b5 + key_ + ") ?", addAll_, addNone_);
  }

  BodyEditor& editor_;
  DataSet& body_;
  std::string field_;
  BodyLookupDefinition definition_;
  bool singleRow_;
  std::string caption_, customer_, key_, action_;
  int first_ = 0, last_ = 0;
  bool overwriteAll_ = false, overwriteNone_ = false, addAll_ = false, addNone_ = false;
  int written_ = 0;
};

}  // namespace

int WriteBackToRefDB(BodyEditor& editor, bool singleRow) {
  std::string field = editor.CurFieldName;
  if (field.empty() || editor.FieldDefs == nullptr || editor.ReadOnlyData) return 0;
  // Reference tables are everyone's data: only the database right or a
  // supervisor may change them.
  if (!Global.CanDBase && !Global.Supervisor) {
    ShowMessageBox(LocalizeWording("目前您沒有修改參考資料庫的權限 !"_b5), mtWarning, mbOK);
    return 0;
  }
  const std::string kind = LookupSessionOf(editor).DeclarationKind;
  BodyLookupDefinition definition =
      LoadLookupDefinition(*editor.FieldDefs, editor.CurBodyType(), field, kind);
  if (definition.Pairs.empty()) {
    field = Global.Roles.BodyField(editor.CurBodyType() == "P" ? "PK29" : "IV16");
    definition = LoadLookupDefinition(*editor.FieldDefs, editor.CurBodyType(), field, kind);
  }
  if (definition.Pairs.empty() || !definition.Defined()) return 0;
  DataSet& body = editor.DataTable();
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  if (body.IsEmpty()) return 0;
  const int row = body.RecNo();
  WriteBack writeBack(editor, field, std::move(definition), singleRow);
  {
    BatchUpdate batch(editor);
    if (singleRow) {
      writeBack.WriteRow();
    } else {
      const std::string itemField = Global.Roles.BodyField("IV00");
      for (int r = 1; r <= body.RecordCount(); ++r) {
        body.SetRecNo(r);
        Field* mark = body.FindField(itemField);
        if (mark == nullptr) break;
        if (TextToIntDef(Trim(mark->AsString()), 0) > 0) writeBack.WriteRow();
      }
    }
  }
  if (row >= 1 && row <= body.RecordCount()) body.SetRecNo(row);
  return writeBack.Written();
}

}  // namespace vyr
