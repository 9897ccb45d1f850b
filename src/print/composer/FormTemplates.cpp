/*
 * Finds the form that a batch line names and loads its template into memory: parameters, placed
 * entries, body fields and field definitions. Resolve comes first, because it decides whether the
 * template lies in the master tables or in a sub-form library unpacked into the preview folder,
 * and the later reads take folder, table names and keys from that. ReadParameters then fills the
 * parameters before the entries and fields, whose queries need the form's number or name. It skips
 * a form it has just read until ResetForForm clears that memory. Field definitions are filtered by
 * form type, so they too depend on the parameters.
 */
#include "print/composer/FormTemplates.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/files/PathParts.h"
#include "common/printing/BatchPrintLists.h"
#include "common/printing/PrintUnits.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ComposerGraphics.h"

namespace vyr {

using namespace literals;

// The function-local static gives the whole program one set of hooks, built at the first call, so
// whoever installs a hook and whoever runs it reach the same object.
template <>
HookSet<ComposerChoiceHooks>& HooksOf<ComposerChoiceHooks>() {
  static HookSet<ComposerChoiceHooks> hooks;
  return hooks;
}

namespace {

// One line of the default font: six lines to the inch.
constexpr double kDefaultLineMM = 25.4 / 6;
// Millimetres, like the form's width and height.
constexpr double kA4Short = 210, kA4Long = 297;
// Stands in for the resolution of a picture that gives none.
constexpr int kDefaultDpi = 300;

bool OneOf(const std::string& value, std::initializer_list<const char*> letters) {
  return std::any_of(letters.begin(), letters.end(), [&](const char* letter) { return value == letter; });
}

// This reader and the three after it accept a row without the named column and give an empty text,
// 0 or false. The master and library tables can therefore go through the same code even where
// their columns differ.
std::string TemplateText(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field ? field->AsString() : std::string();
}
double TemplateNumber(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field && !field->IsNull() ? field->AsFloat() : 0;
}
int TemplateWhole(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field && !field->IsNull() ? static_cast<int>(field->AsInteger()) : 0;
}
bool TemplateFlag(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field && !field->IsNull() && field->AsBoolean();
}
// Tells an unset value from a stored 0 or false, which the number and flag readers above cannot
// do. A missing column counts as unset.
bool TemplateBlank(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return !field || field->IsNull();
}

void ShowResolveError(const std::string& text) { ShowMessageBox(text, mtError, mbOK, 0); }

// Cuts the name at its first dot and looks for the workbook in the folder of the setting, or in
// the master form folder when the setting is empty: "main.dbl" with the setting "D:\XL" gives
// "D:\XL\MAIN.XLS". The upper-casing must know Big5, because the second byte of a Chinese
// character can equal a lower-case letter and would be damaged by a plain conversion.
std::string ExcelDefinitionName(const std::string& baseName) {
  std::string name = baseName;
  const auto dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  name += ".XLS";
  const std::string setting = Global.Settings.Text("ExcelTableDir");
  // A setting that names the workbook itself is used as written.
  if (!setting.empty() && Big5UpperCase(ExtractFileExt(setting)) == ".XLS") return setting;
  return Big5UpperCase(AddPathBackslash(setting.empty() ? Global.MasterFormFolder : setting) + name);
}

EntryTemplate ReadEntry(DataSet& row) {
  EntryTemplate entry;
  entry.Seq = TemplateWhole(row, "SEQ");
  entry.EntryNo = TemplateWhole(row, "EntryNo");
  entry.RefEntryNo = TemplateWhole(row, "RefEntryNo");
  // The codes are trimmed because InEntryView compares them exactly; padding would drop an entry
  // from its view.
  entry.Type = Trim(TemplateText(row, "Type"));
  entry.Attribute = Trim(TemplateText(row, "Attribute"));
  entry.Adjust = Trim(TemplateText(row, "Adjust"));
  entry.VDepend = TemplateFlag(row, "VDepend");
  entry.VPos = TemplateNumber(row, "VPos");
  // A position of 0 counts as not set, just like a blank one. The HDetail and NEntry views leave
  // such entries out.
  entry.VPosSet = !TemplateBlank(row, "VPos") && entry.VPos != 0;
  entry.HPos = TemplateNumber(row, "HPos");
  entry.PrintWidth = TemplateNumber(row, "PrintWidth");
  entry.PrintHeight = TemplateNumber(row, "PrintHeight");
  entry.LineHeight = TemplateNumber(row, "LineHeight");
  entry.HOffset = TemplateNumber(row, "HOffset");
  entry.ImageWidth = TemplateNumber(row, "ImageWidth");
  entry.ImageHeight = TemplateNumber(row, "ImageHeight");
  entry.FontName = Trim(TemplateText(row, "FontName"));
  entry.FontSize = TemplateWhole(row, "FontSize");
  entry.FontStyle = TemplateWhole(row, "FontStyle");
  entry.FontColor = TemplateWhole(row, "FontColor");
  entry.Underline = TemplateFlag(row, "Underline");
  entry.Combine = TemplateFlag(row, "Combine");
  entry.WordWrap = TemplateFlag(row, "WordWrap");
  // Not trimmed, unlike the codes and names above, since spaces can be part of the text to print.
  entry.Character = TemplateText(row, "Character");
  entry.ImageFile = Trim(TemplateText(row, "ImageFile"));
  entry.Mask = TemplateText(row, "Mask");
  entry.Note = TemplateText(row, "Note");
  entry.EntryName = TemplateText(row, "EntryName");
  return entry;
}

// The index is the row's place in the query result. LoadFields also counts the rows it sets aside
// as not printed, so it is not an index into Fields.
BodyFieldParam ReadField(DataSet& row, int index) {
  BodyFieldParam field;
  field.Seq = TemplateWhole(row, "SEQ");
  field.FieldNo = TemplateWhole(row, "FieldNo");
  field.FieldName = TemplateText(row, "FieldName");
  field.RecordIndex = index;
  field.VLine = TemplateWhole(row, "VLine");
  field.HField = TemplateWhole(row, "HField");
  field.HPos = TemplateNumber(row, "HPos");
  field.VPos = TemplateNumber(row, "VPos");
  // -1 marks an unset number of decimals, so that a stored 0 can still mean none.
  field.PrintDec = TemplateBlank(row, "PrintDec") ? -1 : TemplateWhole(row, "PrintDec");
  field.Attribute = Trim(TemplateText(row, "Attribute"));
  field.PrintWidth = TemplateNumber(row, "PrintWidth");
  field.WordWrap = TemplateFlag(row, "WordWrap");
  field.Underline = TemplateFlag(row, "Underline");
  field.PrintLines = TemplateFlag(row, "PrintLines");
  field.WidthUnit = TemplateWhole(row, "WidthUnit");
  field.Adjust = Trim(TemplateText(row, "Adjust"));
  field.Part = Trim(TemplateText(row, "Part"));
  field.FixField = TemplateWhole(row, "FixField");
  field.Condition = Trim(TemplateText(row, "Condition"));
  field.FontName = Trim(TemplateText(row, "FontName"));
  field.FontSize = TemplateWhole(row, "FontSize");
  field.FontStyle = TemplateWhole(row, "FontStyle");
  field.FontColor = TemplateWhole(row, "FontColor");
  field.PrintHeight = TemplateWhole(row, "PrintHeight");
  field.Mask = TemplateText(row, "Mask");
  field.Note = TemplateText(row, "Note");
  field.ImageWidth = TemplateNumber(row, "ImageWidth");
  field.ImageHeight = TemplateNumber(row, "ImageHeight");
  field.PrintNo = TemplateWhole(row, "PrintNo");
  return field;
}

// True when the note holds the marker of an added-print block: "加印{"
// followed by a "}".
bool HoldsAddedPrintBlock(const std::string& note) {
  // The marker is searched in its localized wording, and the closing brace only from the marker
  // on, so a "}" earlier in the note does not count.
  const auto open = Big5Find(note, LocalizeWording("加印{"_b5));
  return open != std::string::npos && Big5Find(note, "}", open) != std::string::npos;
}

}  // namespace

// "FORMS" and "FORMS." both become "FORMS.DBL", while a name with an extension of its own is kept.
// An empty name would give ".DBL", so Resolve rejects it beforehand.
std::string LibraryFileName(std::string name) {
  name = Trim(name);
  if (!name.empty() && name.back() == '.') return name + "DBL";
  if (ExtractFileExt(name).empty()) return name + ".DBL";
  return name;
}

// The conditions exclude one another, so an entry falls into one view at most, and some fall into
// none. With attribute D and type E, an entry goes to TDetail if VDepend is set, whatever its
// position; without VDepend it goes to HDetail, but only with a position other than 0. An Adjust
// of "*" keeps an entry out of every view.
bool InEntryView(const EntryTemplate& entry, EntryView view) {
  if (entry.Adjust == "*") return false;
  const std::string& a = entry.Attribute;
  const std::string& t = entry.Type;
  switch (view) {
    case EntryView::Header: return a == "H" && OneOf(t, {"E", "B", "F", "D", "K"});
    case EntryView::Footer: return a == "T" && OneOf(t, {"E", "B", "F", "D", "K"});
    case EntryView::ShipMark: return OneOf(a, {"S", "s"}) && t == "E";
    case EntryView::Container: return OneOf(a, {"C", "c"}) && t == "E";
    case EntryView::HDetail: return a == "D" && t == "E" && !entry.VDepend && entry.VPosSet;
    case EntryView::NEntry: return a == "N" && t == "E" && !entry.VDepend && entry.VPosSet;
    case EntryView::TDetail: return a == "D" && t == "E" && entry.VDepend;
    case EntryView::MDetail: return OneOf(a, {"M", "m"}) && t == "E" && entry.VDepend;
    case EntryView::SDetail: return OneOf(a, {"A", "a", "P", "p", "Q", "q", "R", "r"}) && t == "E";
    case EntryView::LDetail: return a == "L" && OneOf(t, {"E", "B"}) && entry.VDepend;
    case EntryView::TotalMark: return t == "C";
    case EntryView::Body: return a == "B" && OneOf(t, {"I", "P", "S", "X", "T"});
  }
  return false;
}

// The list names the layouts without a reserved line, so an empty or unknown code does reserve
// one. ReadParameters then shortens the body by that line if the form has Continued on.
bool LayoutReservesContinuationLine(const std::string& bodyPrintMode) {
  return !OneOf(bodyPrintMode, {"3", "9", "7", "F", "D", "E", "A", "B", "C", "5"});
}

// The pointers lead into Entries and are valid only until the entries are loaded again or reset.
// The order is that of Entries.
std::vector<const EntryTemplate*> FormTemplates::View(EntryView view) const {
  std::vector<const EntryTemplate*> entries;
  for (const EntryTemplate& entry : Entries) {
    if (InEntryView(entry, view)) entries.push_back(&entry);
  }
  return entries;
}

// The first definition with the number wins; null means there is none. The pointer does not
// outlast the next LoadFieldDefinitions.
const FieldDefinition* FormTemplates::FieldDefinitionOf(int fieldNo) const {
  for (const FieldDefinition& def : FieldDefs) {
    if (def.FieldNo == fieldNo) return &def;
  }
  return nullptr;
}

// Casting const away is allowed here because this overload is only called on an object that is not
// const.
FieldDefinition* FormTemplates::FieldDefinitionOf(int fieldNo) {
  return const_cast<FieldDefinition*>(std::as_const(*this).FieldDefinitionOf(fieldNo));
}

// Clearing the remembered name makes the next ReadParameters read the tables even for the same
// form, and the reset flag lets the added-print choice be offered again. The missing fonts and
// field definitions are kept.
void FormTemplates::ResetForForm() {
  lastRead_.clear();
  FirstAddedPrintReading = true;
  HasAddedPrintBlocks = false;
  Entries.clear();
  Fields.clear();
  Params = {};
}

// Fills Form from one batch line. A false return follows a message to the user, and Form may then
// be partly filled, so it must not be used.
bool FormTemplates::Resolve(const std::string& formLine, const std::string& sourceFolder,
                            const std::string& sourceTable, const std::string& workFolder) {
  workFolder_ = workFolder;
  Form = {};
  const std::string reference = SplitBatchEntry(formLine, Form.Devices, true);
  std::string formName = reference, subForm;
  const auto dot = reference.find('.');
  // The first dot parts form from sub-form: "A10.B.C" is form "A10" with sub-form "B.C". Without a
  // dot the form itself is printed.
  if (dot != std::string::npos) {
    formName = reference.substr(0, dot);
    subForm = reference.substr(dot + 1);
  }
  formName = Trim(formName);
  subForm = Trim(subForm);

  Table source(sourceTable, sourceFolder);
  source.SetOpenMode(OpenMode::ReadOnly);
  try {
    source.Open();
  } catch (const DbError&) {
    ShowResolveError("表單 ["_b5 + formName + "] 不存在 !"_b5);
    return false;
  }
  if (formName.empty() || !source.Locate("FormName", {Variant(formName)}, {true, false})) {
    ShowResolveError("表單 ["_b5 + formName + "] 不存在 !"_b5);
    return false;
  }
  Form.FormName = TemplateText(source, "FormName");
  Form.FormDesc = TemplateText(source, "FormDesc");

  // Extra pages count only on a form that places the extra-pages entry.
  const int extraEntry = Global.Roles.EZ[40];
  std::int64_t extra = 0;
  if (extraEntry > 0 && TryTextToInt(Trim(ReadEntryFieldIn(workFolder, extraEntry)), extra) && extra > 0) {
    try {
      Query placed(Global.WorkMainPath);
      placed.SetSQL("SELECT `EntryNo` FROM `CB23` WHERE `FormNo` = :form AND `EntryNo` = :entry");
      placed.ParamByName("form").SetAsInteger(TemplateWhole(source, "FormNo"));
      placed.ParamByName("entry").SetAsInteger(extraEntry);
      placed.Open();
      if (placed.IsEmpty()) extra = 0;
    } catch (const DbError&) {
      extra = 0;
    }
  } else {
    extra = 0;
  }
  Form.ExtraPages = static_cast<int>(extra);

  std::string excelBase;
  if (subForm.empty()) {
    Form.TemplateFolder = Global.WorkMainPath;
    excelBase = NameOfPath(Global.MasterFormFile);
  } else {
    const std::string libraryName = Trim(TemplateText(source, "LibraryName"));
    if (libraryName.empty()) {
      ShowResolveError("表單 ["_b5 + formName + "] 沒有指定副表單檔 !"_b5);
      return false;
    }
    const std::string libraryFile = LibraryFileName(libraryName);
    const std::string libraryPath = AddPathBackslash(Global.MasterFormFolder) + libraryFile;
    if (!LocalFileExists(libraryPath)) {
      ShowResolveError("表單 ["_b5 + formName + "] 指定的副表單檔 "_b5 + libraryFile + " 不存在!"_b5);
      return false;
    }
    const std::string preview = Global.WorkPreviewPath;
    // The preview folder holds one unpacked library at a time. Emptying it first keeps the rows of
    // an earlier library out of the lookup below, and also means that templates resolved from that
    // library are gone.
    ClearWorkFolder(preview);
    CreateDBLTables(preview);
    bool found = false;
    // A library that cannot be read leaves found false and ends in the same message as an unknown
    // sub-form.
    if (ReadDBLFile(libraryPath, preview)) {
      Table forms("CB20L", preview);
      forms.SetOpenMode(OpenMode::ReadOnly);
      forms.Open();
      // Sub-forms without the PrintForm flag are filtered out before the search, so naming one is
      // answered as if it did not exist.
      forms.SetOnFilterRecord([](DataSet& row) { return TemplateFlag(row, "PrintForm"); });
      forms.SetFiltered(true);
      if (forms.Locate("FormName", {Variant(subForm)}, {true, false})) {
        found = true;
        // From here on the form goes by the sub-form's name, which is also the key of the library
        // tables.
        Form.FormName = TemplateText(forms, "FormName");
        Form.FormDesc = TemplateText(forms, "FormDesc");
      }
    }
    if (!found) {
      ShowResolveError("表單 ["_b5 + formName + "] "_b5 + "指定的副表單檔 "_b5 + libraryFile + " "_b5 +
                       "中的副表單 ["_b5 + subForm + "] 不存在 !"_b5);
      return false;
    }
    // Switches the later reads to the tables whose names end in "L", in the preview folder set
    // next.
    Form.Library = true;
    Form.TemplateFolder = preview;
    excelBase = libraryFile;
  }
  Form.ExcelDefinition = ExcelDefinitionName(excelBase);
  return true;
}

// Each text is listed once. The callers put the entry or field number into it, so one missing font
// used by two entries gives two lines. A blank font name is passed over.
void FormTemplates::NoteMissingFont(const std::string& font, const std::string& text) {
  if (Trim(font).empty() || graphics_.FontInstalled(Trim(font))) return;
  if (std::find(MissingFonts.begin(), MissingFonts.end(), text) == MissingFonts.end())
    MissingFonts.push_back(text);
}

void FormTemplates::ReadSwitches(DataSet& row) {
  // The position of a name is the index of its switch, so this list must stay in step with the
  // kAdd and kCombine constants.
  static constexpr const char* kNames[kAddedPrintCount] = {
      "AddBySEQ",   "CombineD",  "AddBrand",    "AddModelNo", "AddSpecific", "AddGoodsNo", "AddCountry",
      "AddOrgName", "AddDeclNo", "AddBondedNo", "CombineA",   "CombineE",    "CombineB",   "CombineC"};
  for (int i = 0; i < kAddedPrintCount; ++i) {
    // CombineB has a third state: a blank column gives grey instead of off.
    Params.Added[i] = (i == kCombineB && TemplateBlank(row, kNames[i]))
                          ? kSwitchGrey
                          : (TemplateFlag(row, kNames[i]) ? 1 : 0);
  }
  // CombineA turns on two further switches. ExcludeGoodsNo only stops it from setting AddGoodsNo;
  // a form whose own column has that switch on keeps it.
  if (Params.Added[kCombineA] == 1) {
    Params.Added[kAddDeclNo] = 1;
    if (!Global.Settings.On("ExcludeGoodsNo")) Params.Added[kAddGoodsNo] = 1;
  }
}

// Offers the switches to the installed hook and takes over its answer. Without a hook the switches
// read from the form stand.
void FormTemplates::ChooseAddedPrint() {
  const std::string& type = Params.FormType;
  const bool itemForm = type == "I" || type == "S";
  const bool declaration = OneOf(Params.BodyPrintMode, {"3", "7", "9", "D", "E", "F"});
  std::array<bool, kAddedPrintCount> enabled{};
  // The three lists together cover each switch once. CombineD and CombineE are open only to item
  // forms in a declaration layout, the same condition under which RunDataPasses acts on them.
  for (int i : {0, 2, 3, 4, 5, 6, 7}) enabled[i] = true;
  for (int i : {8, 9, 10, 12, 13}) enabled[i] = itemForm;
  for (int i : {1, 11}) enabled[i] = itemForm && declaration;
  // The hook works on a copy, so an answer of 0 or less leaves the form's switches untouched.
  std::array<int, kAddedPrintCount> checks = Params.Added;
  const auto& choose = HooksOf<ComposerChoiceHooks>().Installed().ChooseAddedPrint;
  if (!choose) return;
  std::string dataFile;
  const std::string dataName = AddPathBackslash(workFolder_) + "DataName.SYS";
  std::vector<std::string> lines;
  // A missing or empty file gives the hook an empty data name instead of stopping the choice.
  if (ReadLineFile(dataName, lines) && !lines.empty()) dataFile = lines[0];
  // The answer is taken as it is: CombineA does not set its two further switches again here.
  if (choose(workFolder_, dataFile, checks, enabled) > 0) Params.Added = checks;
}

// A side that the form gives is never replaced. A missing one comes from the background picture,
// and from A4 if there is no usable picture.
void FormTemplates::SizePaper(bool previewJob) {
  if ((Params.FormWidth == 0 || Params.FormHeight == 0) && !Trim(Params.ImageFile).empty()) {
    PictureInfo picture;
    try {
      if (graphics_.LoadPicture(Params.ImageFile, previewJob, picture)) {
        const double dpiX = picture.DpiX > 0 ? picture.DpiX : kDefaultDpi;
        const double dpiY = picture.DpiY > 0 ? picture.DpiY : kDefaultDpi;
        // Pixels become millimetres: 2480 pixels at 300 dpi are 2480 * 25.4 / 300, about 210 mm.
        if (Params.FormWidth == 0) Params.FormWidth = picture.Width * 25.4 / dpiX;
        if (Params.FormHeight == 0) Params.FormHeight = picture.Height * 25.4 / dpiY;
      }
    } catch (const std::exception&) {
    }
  }
  // Reached with 0 also when the picture failed to load, so a bad image file still leaves a page
  // to print on. Landscape swaps the two sides.
  if (Params.FormWidth == 0) Params.FormWidth = Params.Landscape ? kA4Long : kA4Short;
  if (Params.FormHeight == 0) Params.FormHeight = Params.Landscape ? kA4Short : kA4Long;
}

// Needs Form from Resolve and the number or name in Params. Table and order go straight into the
// SQL text, so callers pass fixed names; only the form's key is a parameter.
void FormTemplates::OpenFormRows(Query& rows, const std::string& table, const std::string& order) const {
  // A library keys its rows by the sub-form's name, a master form by number.
  if (Form.Library) {
    rows.SetSQL("SELECT * FROM `" + table + "L` WHERE `FormName` = :form ORDER BY `FormName`, `FormNo`, " +
                order);
    rows.ParamByName("form").SetAsString(Params.FormName);
  } else {
    rows.SetSQL("SELECT * FROM `" + table + "` WHERE `FormNo` = :form ORDER BY `FormNo`, " + order);
    rows.ParamByName("form").SetAsInteger(Params.FormNo);
  }
  rows.Open();
}

void FormTemplates::LoadEntries() {
  Entries.clear();
  Query rows(Form.TemplateFolder);
  // The sort order carries over into each view, as View keeps the order of Entries.
  OpenFormRows(rows, "CB23", "`SEQ`, `EntryNo`");
  for (rows.First(); !rows.Eof(); rows.Next()) Entries.push_back(ReadEntry(rows));
}

// A page count of 1 or less starts afresh. On later pages a field takes over the added-print
// column of an earlier field with the same number and note, because that column is not stored in
// the template and would be lost with the old list.
void FormTemplates::LoadFields(int pageCount) {
  struct Remembered {
    int FieldNo;
    std::string Note, Column;
  };
  std::vector<Remembered> remembered;
  if (HasAddedPrintBlocks) {
    for (const BodyFieldParam& field : Fields) {
      if (!field.AddedPrintColumn.empty())
        remembered.push_back({field.FieldNo, field.AddedPrintNote, field.AddedPrintColumn});
    }
  }
  // The columns to carry over must be collected before this point, since they live in the list
  // being emptied.
  Fields.clear();
  NonPrintedFields.clear();
  Query rows(Form.TemplateFolder);
  OpenFormRows(rows, "CB24", "`EntryNo`, `SEQ`");
  int index = 0;
  // The index advances in the loop header, so it also moves past rows that the continue below sets
  // aside.
  for (rows.First(); !rows.Eof(); rows.Next(), ++index) {
    if (Trim(TemplateText(rows, "Adjust")) == "*") {
      NonPrintedFields.push_back(ReadField(rows, index));
      continue;
    }
    BodyFieldParam field = ReadField(rows, index);
    if (pageCount <= 1) {
      if (HoldsAddedPrintBlock(field.Note)) {
        field.AddedPrintNote = field.Note;
        // Set on a first page only, and not taken back here, so it stays on for the following
        // pages until ResetForForm.
        HasAddedPrintBlocks = true;
      }
    } else {
      field.AddedPrintNote = HoldsAddedPrintBlock(field.Note) ? field.Note : std::string();
      for (const Remembered& kept : remembered) {
        // The note must match as well as the number: field 12 on page 2 gets the column of field
        // 12 on page 1 only if both hold the same block text.
        if (kept.FieldNo == field.FieldNo && kept.Note == field.AddedPrintNote)
          field.AddedPrintColumn = kept.Column;
      }
    }
    Fields.push_back(std::move(field));
  }
}

// Loads all of a form's template after Resolve. It returns false if the table cannot be opened or
// lacks the form, and Params then still holds the form read before.
bool FormTemplates::ReadParameters(const std::string& formName, int pageCount, bool previewJob) {
  // Nothing is loaded again for the same name, so the body fields also keep what was set in them
  // since.
  if (!lastRead_.empty() && SameName(formName, lastRead_)) return true;
  const std::string table = Form.Library ? "CB20L" : "CB20";
  Table forms(table, Form.TemplateFolder);
  forms.SetOpenMode(OpenMode::ReadOnly);
  try {
    forms.Open();
  } catch (const DbError&) {
    return false;
  }
  if (!forms.Locate("FormName", {Variant(Trim(formName))}, {true, false})) return false;
  lastRead_ = formName;

  FormParameters& p = Params;
  // Saved before the parameters are cleared, because a choice made for an earlier page may have to
  // be put back below.
  const auto added = p.Added;
  p = {};
  p.FormNo = TemplateWhole(forms, "FormNo");
  p.FormName = TemplateText(forms, "FormName");
  p.FormWidth = TemplateNumber(forms, "FormWidth");
  p.FormHeight = TemplateNumber(forms, "FormHeight");
  p.BodyHeight = TemplateNumber(forms, "BodyHeight");
  p.HOffset = TemplateNumber(forms, "HOffset");
  p.VOffset = TemplateNumber(forms, "VOffset");
  p.BHOffset = TemplateNumber(forms, "BHOffset");
  p.BVOffset = TemplateNumber(forms, "BVOffset");
  p.Landscape = TemplateFlag(forms, "Orientation");
  p.TitleType = Trim(TemplateText(forms, "TitleType"));
  p.TailerType = Trim(TemplateText(forms, "TailerType"));
  p.FormType = Trim(TemplateText(forms, "FormType"));
  p.BodyPrintMode = Trim(TemplateText(forms, "BodyPrintMode"));
  p.NextFormName = Trim(TemplateText(forms, "NextFormName"));
  p.ImageFile = Trim(TemplateText(forms, "ImageFile"));
  p.FontName = Trim(TemplateText(forms, "FontName"));
  p.FontSize = TemplateWhole(forms, "FontSize");
  p.LineHeight = TemplateNumber(forms, "LineHeight");
  // Only a blank column falls back to the general setting; a stored false switches the
  // continuation off for this form.
  p.Continued = TemplateBlank(forms, "Continued") ? Global.Settings.On("ToBeContinue")
                                                  : TemplateFlag(forms, "Continued");
  p.PMValue = TemplateFlag(forms, "PMValue");
  p.SpaceLines = TemplateWhole(forms, "SpaceLines");
  p.ToNext = TemplateFlag(forms, "ToNext");
  p.SpaceLine = TemplateFlag(forms, "SpaceLine");
  p.BSpaceLine = TemplateFlag(forms, "BSpaceLine");
  p.NotSpace = TemplateFlag(forms, "NotSpace");
  p.VLinePos = TemplateFlag(forms, "vLinePos");
  p.AddDashLine = TemplateFlag(forms, "AddDashLine");
  p.Print1Line = TemplateFlag(forms, "Print1Line");
  p.PrintLines = TemplateWhole(forms, "PrintLines");
  // Print1Line needs a line limit of at least 1, since a limit of 0 means no limit to the data
  // passes.
  if (p.Print1Line && p.PrintLines < 1) p.PrintLines = 1;
  p.AddItemLineNo = TemplateWhole(forms, "AddItemLineNo");
  p.AddBodyLineNo = TemplateWhole(forms, "AddBodyLineNo");
  p.PrintTotal = TemplateFlag(forms, "PrintTotal");
  p.PrintV = TemplateFlag(forms, "PrintV");
  p.NullCondition = TemplateWhole(forms, "NullCondition");
  // A NullCondition of 7 gives "F7". For 0 or less the name stays empty, and the data passes then
  // exclude no items.
  if (p.NullCondition > 0) p.NullConditionField = "F" + std::to_string(p.NullCondition);
  // Upper-casing the note lets its bracketed markers be written in either case.
  const std::string note = Big5UpperCase(TemplateText(forms, "Note"));
  p.OnListPlus = Big5Find(note, "[ONLIST+]") != std::string::npos;
  p.OnListMinus = Big5Find(note, "[ONLIST-]") != std::string::npos;
  p.PrintS = p.BodyPrintMode == "D" && Big5Find(note, "[+印S]"_b5) != std::string::npos;
  if (p.FontName.empty()) p.FontName = "細明體"_b5;
  if (p.FontSize == 0) p.FontSize = 11;
  // Besides filling Params, each reading changes the program-wide default font to that of this
  // form.
  Global.DefaultPrintFontName = p.FontName;

  // Must follow the assignments above, since the query takes the form's number or name from
  // Params.
  LoadEntries();
  if (FontCheck) {
    NoteMissingFont(p.FontName, "表單"_b5 + " : " + p.FontName);
    for (const EntryTemplate& entry : Entries)
      NoteMissingFont(entry.FontName,
                      "<"_b5 + "項次"_b5 + "." + std::to_string(entry.EntryNo) + "> : " + entry.FontName);
  }

  const bool goodsForm = p.FormType == "I" || p.FormType == "S" || p.FormType == "X";
  const bool oneChoice = Global.Settings.On("PrintOneOfAdding");
  // The switches come from the table, except on later readings of a goods form with
  // PrintOneOfAdding on. There the first choice holds for the following pages too.
  if (FirstAddedPrintReading || !oneChoice || !goodsForm) {
    ReadSwitches(forms);
  } else {
    p.Added = added;
  }
  if (FirstAddedPrintReading && oneChoice && goodsForm) {
    // Cleared before the choice is offered, so a choice that is declined is not offered again on
    // the next page.
    FirstAddedPrintReading = false;
    ChooseAddedPrint();
  }

  // Must come before the conversion to pixels, which would otherwise turn an unset side into 0.
  SizePaper(previewJob);
  p.PageWidthPx = MMToPixels(p.FormWidth);
  p.PageHeightPx = MMToPixels(p.FormHeight);
  // The continuation line takes its room from the body: 200 mm becomes about 195.77 mm.
  if (LayoutReservesContinuationLine(p.BodyPrintMode) && p.Continued) p.BodyHeight -= kDefaultLineMM;

  LoadFields(pageCount);
  if (FontCheck) {
    for (const BodyFieldParam& field : Fields)
      NoteMissingFont(field.FontName,
                      "["_b5 + "表身"_b5 + "." + std::to_string(field.FieldNo) + "] : " + field.FontName);
  }
  return true;
}

// Call it after ReadParameters, because only definitions of the current form type are kept. If the
// table fails, the definitions read up to then remain and no error is shown.
void FormTemplates::LoadFieldDefinitions(const std::string& workFolder) {
  FieldDefs.clear();
  try {
    Table defs("CB22D", workFolder);
    defs.SetOpenMode(OpenMode::ReadOnly);
    defs.Open();
    // The limit applies to the definitions kept, not to the rows read, so rows of other form types
    // do not use it up.
    for (defs.First(); !defs.Eof() && static_cast<int>(FieldDefs.size()) < kMaxFieldDefinitions;
         defs.Next()) {
      if (Trim(TemplateText(defs, "Type")) != Params.FormType) continue;
      FieldDefinition def;
      def.FieldNo = TemplateWhole(defs, "FieldNo");
      def.FieldLength = TemplateWhole(defs, "FieldLength");
      def.UnitLength = TemplateWhole(defs, "UnitLength");
      def.UnitPosition = Trim(TemplateText(defs, "UnitPosition"));
      def.DefaultUnit = TemplateText(defs, "DefaultUnit");
      def.Decimal = TemplateWhole(defs, "Decimal");
      def.Attribute = Trim(TemplateText(defs, "Attribute"));
      // Summing is the default: a blank or missing SumMode counts as summed, and only "X" turns it
      // off.
      def.Summed = Trim(TemplateText(defs, "SumMode")) != "X";
      FieldDefs.push_back(std::move(def));
    }
  } catch (const DbError&) {
  }
}

}  // namespace vyr
