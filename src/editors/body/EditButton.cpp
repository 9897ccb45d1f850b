// The cell button: picture files, reference rows chosen in their dialogs
// and the special windows of "#200" formulas.
#include "editors/body/EditButton.h"

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/text/CodeTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RefLookup.h"
#include "editors/body/SpecialWindows.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/DataSet.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<EditButtonHooks>& HooksOf<EditButtonHooks>() {
  // Being a function-local static, the set is built on the first call, so start-up code in another
  // file can install its hooks without depending on the order in which files are initialised.
  static HookSet<EditButtonHooks> hooks;
  return hooks;
}

const EditButtonHooks& InstalledEditButtonHooks() { return HooksOf<EditButtonHooks>().Installed(); }

namespace {

bool UpperNameHas(const std::string& name, const char* part) {
  // Only name is upper-cased, so part has to be passed in capitals to match.
  return Big5Find(Big5UpperCase(name), part) != std::string::npos;
}

void ChoosePictureInto(BodyEditor& editor, const std::string& field) {
  const auto& hook = InstalledEditButtonHooks().ChoosePicture;
  PictureFileChoice choice;
  choice.InitialFolder = Global.UserImagePath;
  // Nothing in the row has been touched yet, so a dialog that is not installed, a cancel or a file
  // name that does not exist leaves it as it was.
  if (!hook || !hook(choice) || !LocalFileExists(choice.FileName)) return;
  DataSet& body = editor.DataTable();
  Field* target = body.FindField(field);
  if (target == nullptr || editor.ReadOnlyData) return;
  // Edit mode starts only after the field is found and the data is known to be writable. The row
  // is not posted here; the path stays in the open edit.
  if (!IsEditing(body)) body.Edit();
  target->SetAsString(StoredPicturePath(choice.FileName, Global.UserImagePath));
}

// The key columns of the row chosen in the reference table's dialog (the
// tariff database's for the tariff table); false when the user cancelled.
bool ChooseReferenceRow(RefLookupSession& lookups, int slot, const BodyLookupDefinition& definition,
                        const std::string& text, bool& tariff,
                        std::vector<std::pair<std::string, Variant>>& keys) {
  const std::string table = lookups.SlotTableName(slot);
  // Set before the first return because it also steers the caller: TakeChosenRecord formats the
  // key as a tariff code when it is true.
  tariff = UpperNameHas(table, "CCCODE");
  if (const auto& close = InstalledEditButtonHooks().CloseSymbolPicker) close();
  if (!tariff) {
    const auto& hook = InstalledEditButtonHooks().ChooseReferenceRow;
    ReferenceRowChoice choice;
    choice.Database = lookups.SlotDatabase(slot);
    choice.Table = table;
    choice.KeyField = definition.KeyField;
    choice.Key = text;
    choice.Customer = lookups.Customer();
    choice.CustomerKey = UpperNameHas(table, "GOODS");
    // A table named GOODS_FELMAR also contains GOODS, so with the setting on it gets both
    // CustomerKey and this filter; other goods tables get CustomerKey alone.
    choice.CustomerFilter = Global.Settings.On("IsZVNTaiwan") && Big5SameText(table, "GOODS_FELMAR");
    if (!hook || !hook(choice)) return false;
    for (const auto& [name, value] : choice.Keys) {
      // The limit counts the pairs kept, not those offered: of five pairs whose second has a blank
      // name, the first, third and fourth are used.
      if (keys.size() == 3) break;
      if (!Trim(name).empty()) keys.emplace_back(Trim(name), Variant(value));
    }
  } else {
    const auto& hook = InstalledEditButtonHooks().ChooseTariffRow;
    TariffRowChoice choice;
    choice.KeyField = definition.KeyField;
    choice.Code = StripCodePunctuation(text);
    choice.Date = Global.IEType == "I"   ? lookups.ImportDate
                  : Global.IEType == "E" ? lookups.DeclarationDate
                                         : 0;
    if (!hook || !hook(choice)) return false;
    // The tariff dialog returns values without column names, so the two key columns are named
    // here. The start date goes along as a date value, which keeps rows of the same code but
    // different dates apart.
    keys.emplace_back("CCCode", Variant(choice.ChosenCode));
    keys.emplace_back("StartDate", Variant::Date(choice.StartDate));
  }
  return true;
}

// Steps of the chosen record into the row; the record's own pairs follow
// when the key went in. The message is the one the user knows for a
// definition whose columns do not fit the tables.
void TakeChosenRecord(BodyEditor& editor, RefLookupSession& lookups, DataSet& record,
                      const BodyLookupDefinition& definition, const std::string& field, bool tariff) {
  DataSet& body = editor.DataTable();
  bool overwrite = false;
  try {
    // An edit already open is closed first and a new one begun for the key. This happens inside
    // the try, so a standard exception from the post also ends in the message below and the
    // record's other fields are not applied.
    PostRowQuietly(editor);
    if (!IsEditing(body)) body.Edit();
    Field* key = record.FindField(definition.KeyField);
    std::string value = key != nullptr ? Trim(key->AsString()) : std::string();
    // Formatted before the comparison, so the cell's text is compared with the code in its
    // formatted form.
    if (tariff) value = FormatCCCCode(value);
    const std::string current = Trim(editor.GetFieldText(field));
    // A different key overwrites without asking. The same key does so when LookupTableForce is on,
    // or when LookupTableConfirm is on and the user answers Yes; with both off, overwrite stays
    // false.
    if (value != current)
      overwrite = true;
    else if (Global.Settings.On("LookupTableForce"))
      overwrite = true;
    else if (Global.Settings.On("LookupTableConfirm"))
      overwrite = ShowMessageBox("叫用相同一筆資料。"_b5 + "\r\n" + "要覆寫原資料嗎 ?"_b5, mtConfirmation,
                                 mbYes | mbNo) == mrYes;
    // Combining comes after the overwrite decision, which has to compare the record's plain key
    // with the cell.
    if (!current.empty()) value = CombineLookupValue(definition.MatchMode, value, current);
    editor.LoadFieldAttributes(field);
    value = editor.FormatFieldText(value, field);
    Field* target = body.FindField(field);
    if (target == nullptr) throw std::runtime_error("no field " + field);
    target->SetAsString(value);
  } catch (const std::exception&) {
    ShowMessageBox("參考資料庫欄位名稱錯誤 !"_b5, mtError, mbOK);
    return;
  }
  // Outside the try: an exception thrown here goes to the caller instead of becoming the message
  // above.
  lookups.ApplyReferenceRecord(record, definition, field, overwrite);
}

}  // namespace

std::string StoredPicturePath(const std::string& fileName, const std::string& pictureFolder) {
  // The readers find a bare name in the picture folder only, and folder
  // names differ by case here: anything else keeps its whole path.
  if (pictureFolder.empty() || !fileName.starts_with(pictureFolder)) return fileName;
  // Where the delimiter is a slash, the folder "/pics/" turns "/pics/a.jpg" into "a.jpg", while
  // "/pics/old/a.jpg" stays whole. A folder given without its closing delimiter leaves that
  // delimiter in the remainder, so the whole path is kept.
  const std::string name = fileName.substr(pictureFolder.size());
  return name.find(kPathDelim) == std::string::npos ? name : fileName;
}

void PostRowQuietly(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  if (!IsEditing(body)) return;
  // The destructor puts both switches back to the values they had on entry, also when Post throws.
  struct Gates {
    BodyEditor& editor;
    bool enter, exit;
    ~Gates() {
      editor.EnterOnScroll = enter;
      editor.ExitOnPost = exit;
    }
  } gates{editor, editor.EnterOnScroll, editor.ExitOnPost};
  editor.EnterOnScroll = false;
  editor.ExitOnPost = false;
  body.Post();
}

void DataMKGridEditButtonClick(BodyEditor& editor, const std::string& field, const std::string& text,
                               bool pictureColumn) {
  if (field.empty()) return;
  if (pictureColumn) {
    ChoosePictureInto(editor, field);
    return;
  }
  RefLookupSession& lookups = LookupSessionOf(editor);
  int slot = -1;
  BodyLookupDefinition definition;
  if (editor.FieldDefs != nullptr) {
    lookups.TakeParameters();
    definition =
        LoadLookupDefinition(*editor.FieldDefs, editor.CurBodyType(), field, lookups.DeclarationKind);
    slot = lookups.OpenRefTable(definition, true);
  }
  // An opened reference table settles the click: a cancelled dialog or an unreadable row does not
  // fall through to the field's "#200" formula.
  if (slot >= 0) {
    if (editor.ReadOnlyData) return;
    bool tariff = false;
    std::vector<std::pair<std::string, Variant>> keys;
    if (!ChooseReferenceRow(lookups, slot, definition, text, tariff, keys)) return;
    // A chosen row that cannot be read back writes nothing.
    if (DataSet* record = lookups.QueryRefByKeys(slot, keys))
      TakeChosenRecord(editor, lookups, *record, definition, field, tariff);
    else
      ShowMessageBox("參考資料庫欄位名稱錯誤 !"_b5, mtError, mbOK);
    return;
  }
  const bool afterLookup = lookups.Formula != nullptr && lookups.Formula->AfterLookup;
  // No special window opens while a sum pass is running or the formula session has AfterLookup
  // set.
  if (Global.SumPassRunning || afterLookup) return;
  const std::string formula = editor.LoadFieldAttributes(field).Formular;
  if (formula.find("#200") != std::string::npos) OpenSpecialWindow(editor, field, formula);
}

}  // namespace vyr
