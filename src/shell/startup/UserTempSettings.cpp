/*
 * Fills fields of Global from settings sections; Global is the output of nearly every function
 * here, so callers look there for the result. LoadUserTempSettings chooses the file, opens the
 * section and hands it to the reader that fits the kind, while ReadSQLAccountSettings finds
 * VYR.INI by itself. Colours build on what is already set: start values first, then a section that
 * replaces only the colours it can parse, then the copy for the preview. File slots work the other
 * way round, each being emptied before its line is read.
 */
#include "shell/startup/UserTempSettings.h"

#include <array>
#include <memory>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "common/system/UserSettings.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "shell/startup/SettingSection.h"
#include "shell/startup/StartupSettings.h"

namespace vyr {

namespace {

// Slots 1 to 10 are read, and the loop indexes Global.WorkFileSlots with these numbers directly,
// so kWorkFileSlotCount has to stay above this value.
constexpr int kOpenFileSlots = 10;

// A colour as the settings write it: decimal, or "$" and hexadecimal digits.
bool ReadColorNumber(const std::string& text, std::int32_t& color) {
  // Both notations give the same colour: "$D8F8A8" and "14219432" each become 0xD8F8A8. On failure
  // color is left untouched, which lets the caller keep its old value.
  if (text.size() > 1 && text[0] == '$') {
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      const char c = text[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      // Position 0 holds the "$", so at most eight digits pass and value cannot overflow 32 bits.
      // A ninth digit is refused even when the number has leading zeros.
      if (digit < 0 || i > 8) return false;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    color = static_cast<std::int32_t>(value);
    return true;
  }
  std::int64_t value = 0;
  // The range covers signed and unsigned spellings of the same 32 bits: "-1" and "4294967295" both
  // end up as -1.
  if (!TryTextToInt(text, value) || value < INT32_MIN || value > UINT32_MAX) return false;
  color = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return true;
}

// Trimming comes before the quote test, so blanks around the quotes go while blanks inside them
// stay. The size check keeps a single quote character from counting as both ends of a pair.
std::string SettingUnquoted(std::string field) {
  field = Trim(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    field = field.substr(1, field.size() - 2);
  return field;
}

// The result keeps its closing delimiter, so a file name can be appended directly. A bare file
// name gives an empty folder.
std::string FolderOfFile(const std::string& file) {
  const std::size_t slash = file.find_last_of(kPathDelim);
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// The table, path and name are overwritten even by empty values, whichever section is read. The
// import/export type is replaced only by a value that is not empty.
void ReadWorkDefaults(const std::string& sectionName, const SettingSection& section) {
  const std::string ieType = section.Value("IEType");
  Global.DefaultTable = section.Value("DefaultTable");
  Global.DefaultDataPath = section.Value("DefaultDataPath");
  Global.DefaultDataName = section.Value("DefaultDataName");
  if (Global.DefaultDataPath.empty()) {
    // The default data name decides the folder when there is one, otherwise the default table
    // does. If the chosen one has no folder part, the result is empty and the user's data folder
    // takes over.
    std::string folder =
        FolderOfFile(!Global.DefaultDataName.empty() ? Global.DefaultDataName : Global.DefaultTable);
    // The starter master forms lie beside the program, which is no place for
    // the user's data files; a first start has no folder at all.
    const bool programFolder = !Global.ProgramPath.empty() && folder.rfind(Global.ProgramPath, 0) == 0;
    if (folder.empty() || programFolder) folder = UserDataFilesFolder();
    Global.DefaultDataPath = folder;
  }
  // Section names are compared without regard to case. Only the default section sets the fill
  // fields and the new-file settings; any other section can set only the form class and form
  // number.
  if (Big5UpperCase(sectionName) == Big5UpperCase(Global.DefaultSectionName)) {
    Global.DefaultItemFillField = section.Value("DefaultItemFillField");
    Global.DefaultPakgFillField = section.Value("DefaultPakgFillField");
    Global.DefaultStatFillField = section.Value("DefaultStatFillField");
    Global.DefaultTradeFillField = section.Value("DefaultTradeFillField");
    Global.DefaultBodyFillField = section.Value("DefaultBodyFillField");
    Global.NewFileFormat = section.Value("NewFileFormat");
    // The stored word "null" stands for no format, so it becomes an empty text here.
    if (Global.NewFileFormat == "null") Global.NewFileFormat.clear();
    Global.NewFileMode = section.Value("NewFileMode");
  } else {
    // The first section that names a form class wins, as a later one finds the field filled. The
    // form number is replaced each time a section gives one above zero.
    if (Global.EditFormClass.empty()) Global.EditFormClass = section.Value("EditFormClass");
    if (const int formNo = TextToIntDef(section.Value("WorkFormNo"), 0); formNo > 0)
      Global.WorkFormNo = formNo;
  }
  if (!ieType.empty()) Global.IEType = ieType;
}

void ReadOpenFileSlots(const SettingSection& section) {
  for (int slot = 1; slot <= kOpenFileSlots; ++slot) {
    ReadOpenFileSlot(slot, section);
    const TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    // A data file deleted since it was opened, or a slot naming no file,
    // leaves no slot behind.
    if (info.Name.empty() || !LocalFileExists(DBDFilePathOf(info.Folder, info.Name))) ClearWorkFileSlot(slot);
  }
}

// The colours' start values (blue, green, red from the high byte down).
struct ColorStart {
  const char* Key;
  std::int32_t Value;
};
// The count must match the rows exactly: spare elements would have a null Key, which
// ApplyColorStartValues turns into a std::string. In the colour order given above, 0x0000FF is
// pure red.
constexpr std::array<ColorStart, 42> kColorStarts = {{
    {"BodyFixGridColor", 0xD8F8A8},     {"BodyDataTitleColor", 0x64C822},
    {"BodyFormTitleColor", 0xF0C988},   {"BodyReadOnlyColor", 0x80A0F8},
    {"BodyHasItemNoColor", 0xD0F0A0},   {"BodyItemDataColor", 0xE0FFB0},
    {"BodyEmptyDataColor", 0xE8E8E8},   {"BodyDataGridColor", 0xD8F8A8},
    {"BodyFormGridColor", 0xCEE9FB},    {"BodyBaseColor", 0xB5DE54},
    {"BodyBoxColor", 0x6A86F4},         {"BodyButtonColor", 0xB5DE54},
    {"BodyMarkColor", 0xA0FFFF},        {"BodyIsMColor", 0x0000FF},
    {"EntryDataTitleColor", 0xF0C988},  {"EntryFormTitleColor", 0xF0C988},
    {"EntryReadOnlyColor", 0x80A0F8},   {"EntryIndicatorColor", 0xA0F080},
    {"MainBottomPanelColor", 0x627210}, {"MainTitleFontColor", 0xFFFFFF},
    {"MainReadOnlyColor", 0x20FFFF},    {"EntryDataGridColor", 0xD8F8A8},
    {"EntryFormGridColor", 0xCEE9FB},   {"EntryDataMemoColor", 0xD8F8A8},
    {"EntryBaseColor", 0xB5DE54},       {"EntryBoxColor", 0x6A86F4},
    {"EntryButtonColor", 0xB5DE54},     {"EntryIsMColor", 0x0000FF},
    {"SysBackColor", 0x64A0C1},         {"SysHintColor", 0x08E8F8},
    {"SysPanelColor", 0x86CCE3},        {"SysEditColor", 0xB9E3E1},
    {"SysGridDoneColor", 0xB8FCE8},     {"SysGridTitleColor", 0xF0C988},
    {"MainBackColor", 0x366636},        {"MainMasterPanelColor", 0xCCEF92},
    {"MainSelectedBtnColor", 0x94AC40}, {"MainSelectedFNTColor", 0xFFFFFF},
    {"MainMasterBtnColor", 0xB0D020},   {"MainMasterFNTColor", 0x000000},
    {"MainIETitleFontColor", 0x00FFFF}, {"MainBelongToColor", 0xFFFFFF},
}};

}  // namespace

// These are copies, so a later change to a Sys colour reaches the preview only through another
// call.
void CopyPreviewColors() {
  Global.PreviewGridColor = Global.SysEditColor;
  Global.PreviewPanelColor = Global.SysPanelColor;
  Global.PreviewBackColor = Global.SysBackColor;
  Global.PreviewColorsLoaded = true;
}

// Rows are matched by key text, so the two tables may be in different orders. A start value whose
// key is not in kColorSettings has no effect.
void ApplyColorStartValues() {
  for (const auto& start : kColorStarts)
    for (const auto& color : kColorSettings)
      if (std::string(color.Key) == start.Key) Global.*color.Value = start.Value;
}

void ReadColorSettings(const SettingSection& section) {
  // The button colour is set as soon as the loop reaches its base colour, even when the base key
  // was unreadable. A button key of its own takes effect only if it comes after the base key in
  // kColorSettings.
  for (const auto& color : kColorSettings) {
    std::int32_t value = 0;
    if (ReadColorNumber(section.Value(color.Key), value)) Global.*color.Value = value;
    // A file without button colours gives the buttons the base colour.
    if (color.Value == &GlobalState::BodyBaseColor) Global.BodyButtonColor = Global.BodyBaseColor;
    if (color.Value == &GlobalState::EntryBaseColor) Global.EntryButtonColor = Global.EntryBaseColor;
  }
  CopyPreviewColors();
}

void ReadOpenFileSlot(int slot, const SettingSection& section) {
  // Slot 0 is accepted here although ReadOpenFileSlots starts at 1. A number outside the array is
  // ignored.
  if (slot < 0 || slot >= kWorkFileSlotCount) return;
  // Clearing first means a missing or empty key leaves an empty slot, not the entry of an earlier
  // load.
  ClearWorkFileSlot(slot);
  const std::string line = section.Value("File" + std::to_string(slot));
  if (line.empty()) return;
  std::array<std::string, 9> fields{};
  std::size_t start = 0;
  // A short line leaves the remaining fields empty and text after the ninth field is ignored. For
  // example, D:\A\,"B1",C gives folder D:\A\, name B1 and customer C.
  for (std::size_t k = 0; k < fields.size() && start <= line.size(); ++k) {
    const std::size_t comma = line.find(',', start);
    fields[k] =
        SettingUnquoted(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  info.Folder = fields[0];
  info.Name = fields[1];
  info.Customer = fields[2];
  info.Operator = fields[3];
  info.IEType = fields[4];
  info.Note = fields[5];
  std::int64_t formNo = 0, entryNo = 0;
  // The entry number counts only together with a form number; without a readable form number both
  // stay as the clearing left them.
  if (TryTextToInt(fields[6], formNo)) {
    info.FormNo = static_cast<std::int32_t>(formNo);
    if (TryTextToInt(fields[7], entryNo)) info.EntryNo = static_cast<std::int32_t>(entryNo);
  }
  info.ReadOnlySetting = Big5UpperCase(fields[8]) == "TRUE";
}

bool LoadUserTempSettings(const std::string& sectionName, int kind) {
  std::string file = LocateINIFile("VYR");
  bool fromUserTable = false;
  if (Global.PasswordSystem && !Global.LoginID.empty()) {
    // The user's options are stored as one text, which is written to a temporary file so that
    // IniFile can read it like VYR.INI. With no user row, or when the text cannot be saved,
    // VYR.INI is read instead.
    if (std::unique_ptr<Table> users = OpenUserRow()) {
      file = Global.WorkDataPath + "VYRTemp.INI";
      fromUserTable = SaveSettingsText(file, users->FieldByName("Option").AsString());
      users->Close();
      if (!fromUserTable) file = LocateINIFile("VYR");
    }
  }
  if (!LocalFileExists(file)) return false;

  bool result = true;
  {
    // The reader lives only inside this block, so it is gone before the temporary file is deleted
    // below.
    const IniFile ini(file);
    const SettingSection section(ini, sectionName);
    switch (kind) {
      case utWorkDefaults: ReadWorkDefaults(sectionName, section); break;
      case utTextTransfer:
        Global.TXTransfer = section.Value("TXTransfer");
        Global.TXDataPath = section.Value("TXDataPath");
        break;
      case utColors:
        if (Big5UpperCase(section.Value("Defined")) == "YES")
          ReadColorSettings(section);
        else
          result = false;
        break;
      case utOpenFileSlots: ReadOpenFileSlots(section); break;
      // This reader gets the path, not the section, so the file must still exist while the switch
      // runs.
      case utSystem: ReadSystemSettings(file, true); break;
      // An unknown kind changes nothing and still returns true.
      default: break;
    }
  }
  // The flag is set only for the temporary copy; without this test the delete would hit VYR.INI
  // itself.
  if (fromUserTable) ForceDeleteFile(file);
  return result;
}

// Without a VYR.INI the user names keep their present values, but the passwords are still looked
// up.
void ReadSQLAccountSettings() {
  const std::string path = LocateINIFile("VYR");
  if (LocalFileExists(path)) {
    const SettingSection system(IniFile(path), "System");
    Global.SQLUserName = system.Value("SQLUserName");
    Global.RemoteSQLUserName = system.Value("RemoteSQLUserName");
  }
  // The passwords live in the owner-only store; an old VYR.INI value moves there.
  Global.SQLPassword = ReadSecretSetting("SQLPassword", path);
  Global.RemoteSQLPassword = ReadSecretSetting("RemoteSQLPassword", path);
}

}  // namespace vyr
