// Registry mirroring of header entries.
#include "editors/entry/RegistryMirror.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// This mark shows that a line is a print mask and not a typed value. Both of its characters also
// occur as second bytes in Big5, so a plain byte search could match inside a Chinese character.
bool HasMaskMark(const std::string& text) { return Big5Find(text, "^_") != std::string::npos; }

// Date entries keep their value in the first line, or in the second under a mask.
std::string DateLine(const std::vector<std::string>& lines) {
  // lines must not be empty: any count other than 1 reads the second line. MirrorEntryToRegistry
  // has already returned for an empty list.
  if (lines.size() == 1) return Trim(lines[0]);
  return Trim(lines[1]);
}

void MirrorCustomer(const std::string& value) {
  if (!Global.Settings.On("NoCustWriteBack"))
    UpdateFileMgrField("Customer", value, LocalizeWording("未定"_b5));
  // The shipper column takes this name only when the registry has that column and no entry holds
  // the EZ[77] role.
  if (Global.FileMgrHas.Shipper && Global.Roles.EZ[77] == 0) UpdateFileMgrField("Shipper", value, "");
}

// The file's modification time; nullopt when it cannot be read.
std::optional<std::filesystem::file_time_type> ModifiedTime(const std::string& path) {
  std::error_code error;
  // The error_code form reports a missing file through error instead of throwing, so the caller
  // can probe several spellings of a path.
  const auto time = std::filesystem::last_write_time(ToFsPath(path), error);
  if (error) return std::nullopt;
  return time;
}

}  // namespace

void MirrorEntryLineToColumn(DataSet& entry, int entryNo, int returnEntryNo, const std::string& column) {
  // An entry that is not found leaves the column untouched; one that is found but has no lines
  // empties it.
  if (!entry.Active() || !entry.Locate("EntryNo", {entryNo})) return;
  const std::vector<std::string> lines = TextToLines(GetDataFieldText(entry));
  UpdateFileMgrField(column, lines.empty() ? std::string() : Trim(lines[0]), "");
  // Locating the entry moved the table's cursor, and callers go on working with the entry they had
  // before.
  entry.Locate("EntryNo", {returnEntryNo});
}

// Brings the number into its 14-character form, looks up the registry rows carrying it and warns
// about the first one that is not the open file itself.
void CheckDeclNoReused(const std::string& declNo) {
  std::string number;
  for (char c : declNo)
    if (c != ' ') number += c;
  // Twelve characters without blanks get two blanks after the second: "AB1234567890" becomes "AB
  // 1234567890". A number typed with a leading blank is not padded, and whatever does not end up
  // with 14 characters is not checked.
  if (number.size() == 12 && !(declNo.size() > 0 && declNo[0] == ' ')) number.insert(2, "  ");
  if (number.size() != 14) return;
  try {
    Query query("");
    query.SetSQL("Select `FilePath`, `FileName`, `AppNo` from `FileMgr` Where (`AppNo` = :iAppNo)");
    query.ParamByName("iAppNo").SetAsString(number);
    query.Open();
    const std::string openPath = Global.OpenDataFolder + Global.OpenDataName;
    const auto openTime = ModifiedTime(openPath);
    for (query.First(); !query.Eof(); query.Next()) {
      const std::string folder = query.FieldByName("FilePath").AsString();
      const std::string name = query.FieldByName("FileName").AsString();
      const std::string path = folder + name + ".DBD";
      const bool sameName = Big5SameText(name + ".DBD", Global.OpenDataName);
      std::string found = folder + name + ".DBD";
      // Both spellings are probed because a file system may distinguish case. When neither can be
      // read, found keeps the upper-case path.
      for (const char* extension : {".DBD", ".dbd"})
        if (ModifiedTime(folder + name + extension)) found = folder + name + extension;
      // An equal name and an equal modification time mean the open file itself, whatever folder
      // its row names. If the open file's time cannot be read, no row is skipped.
      if (sameName && openTime && ModifiedTime(found) == openTime) continue;
      ShowMessageBox("報單號碼：["_b5 + number + "] 重複使用，\r\n已使用在：["_b5 + path + "] 檔案中。"_b5,
                     mtWarning, mbOK);
      return;
    }
  } catch (const std::exception&) {
    // Without the registry there is nothing to compare.
  }
}

// Only the first line changes, and it is trimmed as well. The test for 0 also keeps an entry
// number of 0 from matching a role without an entry.
void UpperCaseCodeEntry(int entryNo, std::vector<std::string>& lines) {
  if (lines.empty() || entryNo <= 0) return;
  static const char* const codes[] = {"EY00", "EY24", "EY27", "EY34", "EY36", "EY38", "EY41",
                                      "EY83", "EY84", "EY85", "EY93", "EY94", "EY95", "EZ03",
                                      "EZ04", "EZ21", "EZ58", "EZ75", "EZ79"};
  bool code = entryNo == 16005 || entryNo == 16009 || entryNo == 16034;
  for (const char* name : codes)
    if (Global.Roles.EntryField(name) == entryNo) code = true;
  if (code) lines[0] = Big5UpperCase(Trim(lines[0]));
}

// The cases below run from special to general and each one returns, so their order decides how an
// entry with several roles is treated. The plain copy at the end serves whatever no case has
// claimed.
void MirrorEntryToRegistry(DataSet& entry, int entryNo, const std::vector<std::string>& lines,
                           std::string& name) {
  const auto& roles = Global.Roles;
  // On a declaration type starting with "T" whose EY[93] entry is empty, entry 21111 takes that
  // entry's place. The number is swapped before the column lookup, so all later cases see the
  // replaced one.
  if (entryNo == 21111 && roles.EY[93] > 0) {
    const std::string declType = ReadEntryField(entry, 16000);
    if (!declType.empty() && declType[0] == 'T' && ReadEntryField(entry, roles.EY[93]).empty())
      entryNo = roles.EY[93];
  }
  const FileMgrFieldOfEntry target = EntryNoToFileMgrField(entryNo, Global.IEType);
  const bool vessel = entryNo == roles.EY[43] && entryNo > 0;
  const bool business = entryNo == roles.EZ[44] && entryNo > 0;
  // The vessel and business entries go on without a column of their own, because their cases below
  // write elsewhere.
  if (target.Column.empty() && !vessel && !business) return;
  if (lines.empty()) {
    if (!target.Column.empty()) UpdateFileMgrField(target.Column, "", "");
    if (!target.NoteColumn.empty()) UpdateFileMgrDate(target.NoteColumn, "");
    return;
  }
  const std::string value = Trim(lines[0]);
  if (entryNo == roles.EY[39]) {
    std::string mode;
    std::string number;
    // A single line is the number alone. With more lines the first is the mode and the second the
    // number, or the third when the second is blank. A print mask in either place counts as empty.
    if (lines.size() == 1) {
      number = HasMaskMark(lines[0]) ? "" : value;
    } else {
      mode = lines[0];
      number = Trim(lines[1]).empty() && lines.size() > 2 ? lines[2] : lines[1];
      if (HasMaskMark(mode)) mode.clear();
      if (HasMaskMark(number)) number.clear();
    }
    UpdateFileMgrAppNo(mode, number);
    const FieldDefNo fi49 = GetFieldDefNo("FI49");
    // The registry already holds the new number at this point, so the open file's own row can turn
    // up in the search; CheckDeclNoReused recognizes it by name and time.
    if (IsFormulaActive(fi49.DoIt, "FI49") && (fi49.FieldNo == 0 || fi49.FieldNo == 1 || fi49.FieldNo == 3))
      CheckDeclNoReused(number);
    return;
  }
  const bool importDate = entryNo == roles.EY[37] && Global.IEType != "E" && Global.FileMgrHas.ImportDate;
  // An entry whose extra condition fails here is not treated as a date and falls through to the
  // cases below.
  if (entryNo == roles.EY[23] || entryNo == roles.EZ[76] || entryNo == roles.EY[96] ||
      (entryNo == 10868 && Global.FileMgrHas.SendDate) || importDate) {
    const std::string date = DateLine(lines);
    if (!target.Column.empty()) UpdateFileMgrDate(target.Column, date);
    if (!target.NoteColumn.empty()) UpdateFileMgrDate(target.NoteColumn, date);
    return;
  }
  if (entryNo == roles.EY[42]) {
    std::string prefix;
    std::string suffix;
    double number = 0;
    // Only the number is mirrored, without the unit: "12 CTNS" is registered as 12.
    SplitNumberText(value, prefix, number, suffix);
    const std::string count = FloatToPlainText(number);
    if (!target.Column.empty()) UpdateFileMgrField(target.Column, count, "");
    if (!target.NoteColumn.empty()) UpdateFileMgrField(target.NoteColumn, count, "");
    return;
  }
  if (vessel) {
    // The vessel's code stands in another entry, so that one is copied and the cursor returned to
    // the vessel entry.
    MirrorEntryLineToColumn(entry, roles.EY[95], roles.EY[43], "VCode");
    return;
  }
  if (entryNo == roles.EY[93]) {
    // Remembered even when empty, so that the business entry's case can tell whether its value is
    // already mirrored.
    name = value;
    if (!value.empty()) MirrorCustomer(value);
    return;
  }
  if (business) {
    if (roles.EY[93] > 0) {
      // Only the first line of the EY[93] entry is replaced and its further lines are kept. An
      // entry without lines gets one first, so that index 0 exists.
      std::vector<std::string> shortName =
          TextToLines(entry.Locate("EntryNo", {roles.EY[93]}) ? GetDataFieldText(entry) : std::string());
      if (shortName.empty()) shortName.emplace_back();
      shortName[0] = value;
      WriteEntryField(entry, roles.EY[93], LinesToText(shortName));
    }
    if (!value.empty() && value != name) MirrorCustomer(value);
    return;
  }
  // Column cannot be empty here: the entries allowed past the early test without one have returned
  // in their own cases.
  UpdateFileMgrField(target.Column, value, "");
  if (!target.NoteColumn.empty()) UpdateFileMgrDate(target.NoteColumn, value);
}

}  // namespace vyr
