/*
 * Carries the options of the open data file between three forms: the fields of Global, a
 * DataFileOptions value and the text of EntryParam.BIN. The two key tables drive both writing and
 * reading, so a key is spelled the same in each direction. Loading a file only fills a value;
 * Global changes when that value is passed to ApplyDataFileOptions. A new option needs a member, a
 * line in each of the two functions that copy to and from Global, and a row in a key table.
 */
#include "formats/datasave/DataFileOptions.h"

#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "platform/system/AtomicFile.h"

namespace vyr {

const char* const kEntryParamFileName = "EntryParam.BIN";

namespace {

// The lines of the file in their stored order.
struct FlagKey {
  const char* Key;
  // A pointer to member, so that one loop can reach the same flag in whichever options value it is
  // given.
  bool DataFileOptions::*Member;
};
struct TextKey {
  const char* Key;
  std::string DataFileOptions::*Member;
};

// The order of the rows is the order of the written lines, flags before texts. Reading matches by
// key and does not depend on it.
constexpr FlagKey kFlagKeys[] = {
    {"UnderLineKeepPos", &DataFileOptions::UnderLineKeepPos},
    {"PrintUnderLine", &DataFileOptions::PrintUnderLine},
    {"BigBPrintUnderLine", &DataFileOptions::BigBPrintUnderLine},
    {"DataFileReadOnly", &DataFileOptions::DataFileReadOnly},
    {"LockedByEDI", &DataFileOptions::LockedByEDI},
    {"LockedByUser", &DataFileOptions::LockedByUser},
    {"UseOneBigBMark", &DataFileOptions::UseOneBigBMark},
};

constexpr TextKey kTextKeys[] = {
    {"SuspendFormular", &DataFileOptions::SuspendFormular},
    {"SuspendEntry", &DataFileOptions::SuspendEntry},
    {"SuspendBody", &DataFileOptions::SuspendBody},
    {"DataLoginUser", &DataFileOptions::DataLoginUser},
    {"DataTables", &DataFileOptions::DataTables},
    {"DataIEType", &DataFileOptions::DataIEType},
    {"PK16Jumper", &DataFileOptions::PK16Jumper},
    {"PK15Jumper", &DataFileOptions::PK15Jumper},
    {"PK13Jumper", &DataFileOptions::PK13Jumper},
    {"StatJumper", &DataFileOptions::StatJumper},
    {"PakgJumper", &DataFileOptions::PakgJumper},
    {"ItemJumper", &DataFileOptions::ItemJumper},
};

}  // namespace

DataFileOptions CurrentDataFileOptions() {
  DataFileOptions options;
  options.UnderLineKeepPos = Global.UnderLineKeepPos;
  options.PrintUnderLine = Global.PrintUnderLine;
  options.BigBPrintUnderLine = Global.BigBPrintUnderline;
  options.DataFileReadOnly = Global.DataFileReadOnly;
  options.LockedByEDI = Global.LockedByEDI;
  options.LockedByUser = Global.LockedByUser;
  options.UseOneBigBMark = Global.UseOneBigBMark;
  options.SuspendFormular = Global.SuspendFormular;
  options.SuspendEntry = Global.SuspendEntry;
  options.SuspendBody = Global.SuspendBody;
  options.DataLoginUser = Global.DataLoginUser;
  // Only the first name of the list is kept. An empty list becomes an empty text, which
  // ApplyDataFileOptions turns back into an empty list.
  options.DataTables = Global.DataTables.empty() ? std::string() : Global.DataTables.front();
  options.DataIEType = Global.DataIEType;
  options.PK16Jumper = Global.PK16Jumper;
  options.PK15Jumper = Global.PK15Jumper;
  options.PK13Jumper = Global.PK13Jumper;
  options.StatJumper = Global.StatJumper;
  options.PakgJumper = Global.PakgJumper;
  options.ItemJumper = Global.ItemJumper;
  return options;
}

void ApplyDataFileOptions(const DataFileOptions& options) {
  Global.UnderLineKeepPos = options.UnderLineKeepPos;
  Global.PrintUnderLine = options.PrintUnderLine;
  Global.BigBPrintUnderline = options.BigBPrintUnderLine;
  Global.DataFileReadOnly = options.DataFileReadOnly;
  Global.LockedByEDI = options.LockedByEDI;
  Global.LockedByUser = options.LockedByUser;
  Global.UseOneBigBMark = options.UseOneBigBMark;
  Global.SuspendFormular = options.SuspendFormular;
  Global.SuspendEntry = options.SuspendEntry;
  Global.SuspendBody = options.SuspendBody;
  Global.DataLoginUser = options.DataLoginUser;
  // Replaces the list instead of adding to it; afterwards it holds one name or none.
  Global.DataTables.clear();
  if (!options.DataTables.empty()) Global.DataTables.push_back(options.DataTables);
  Global.DataIEType = options.DataIEType;
  Global.PK16Jumper = options.PK16Jumper;
  Global.PK15Jumper = options.PK15Jumper;
  Global.PK13Jumper = options.PK13Jumper;
  Global.StatJumper = options.StatJumper;
  Global.PakgJumper = options.PakgJumper;
  Global.ItemJumper = options.ItemJumper;
}

std::string EntryParamText(const DataFileOptions& options) {
  std::vector<std::string> lines;
  for (const FlagKey& flag : kFlagKeys)
    lines.push_back(std::string(flag.Key) + "=" + (options.*flag.Member ? "Yes" : "No"));
  // The member access binds tighter than the plus, so the text is fetched before it is joined.
  for (const TextKey& text : kTextKeys) lines.push_back(std::string(text.Key) + "=" + options.*text.Member);
  return LinesToText(lines);
}

DataFileOptions ParseEntryParamText(const std::string& text) {
  DataFileOptions options;
  // PrintUnderLine starts as true in a new value, so the flags are cleared here to make an absent
  // key read as off.
  for (const FlagKey& flag : kFlagKeys) options.*flag.Member = false;
  // The first line of a key counts: walking backwards lets it win.
  const std::vector<std::string> lines = TextToLines(text);
  // With SuspendBody=A above SuspendBody=B, B is stored first and then overwritten by A.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::string& line = *it;
    // Splitting at the first "=" lets a value hold more of them: DataTables=a=b gives the value
    // a=b.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    for (const FlagKey& flag : kFlagKeys)
      if (key == flag.Key) options.*flag.Member = value == "Yes";
    // A key found in neither table falls through both loops and is ignored.
    for (const TextKey& entry : kTextKeys)
      if (key == entry.Key) options.*entry.Member = value;
  }
  return options;
}

bool WriteEntryParamFile(const std::string& folder, const DataFileOptions& options) {
  return WriteFileAtomically(AddPathBackslash(folder) + kEntryParamFileName, EntryParamText(options)).Ok;
}

bool LoadEntryParamFile(const std::string& folder, DataFileOptions& options) {
  const std::string path = AddPathBackslash(folder) + kEntryParamFileName;
  std::string text;
  if (!LocalFileExists(path) || !ReadWholeFile(path, text)) return false;
  // The parsed value replaces options as a whole, so nothing the caller had set before is merged
  // in.
  options = ParseEntryParamText(text);
  return true;
}

}  // namespace vyr
