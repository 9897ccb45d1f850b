/*
 * Turns database export formats into ordered key and value pairs and puts them into JRWBase.INI as
 * a whole new section. A save takes the lock, reads the section's formats from the file, and
 * merges in just the format of the given code from the arrays in Global, so the other formats keep
 * what the file holds and not what memory holds. The merged list is numbered again from 01 and
 * goes out in one atomic write. Header and item formats share this path through templates. The
 * default format code goes separately into the system settings.
 */
#include "common/db/ExportDBaseSettingsWriter.h"

#include <algorithm>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/system/SettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/ExclusiveFileLock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

std::string SettingYesNo(bool on) { return on ? "Yes" : "No"; }

// The keys of one format in the order the file keeps them; an item format's
// row options come after DBClear, and its DBDataField before DBByField.
void AddFormatKeys(SettingKeys& keys, const TExportDBaseEntry& format, const TExportDBaseBody* body,
                   const std::string& nn) {
  // nn goes behind each key, so the first format of a section gives DBCode01, DBType01 and so on.
  const auto add = [&keys, &nn](const char* key, std::string value) {
    keys.emplace_back(key + nn, std::move(value));
  };
  add("DBCode", format.Code);
  add("DBType", std::to_string(format.DBType));
  add("DBMode", std::to_string(format.DBMode));
  add("DBName", format.DBName);
  add("DBAlias", format.DBAlias);
  // The customer block: its head key, then one key per customer right after.
  if (format.DBCust.empty()) {
    add("DBCust", "");
  } else {
    // The head key tells how many customer keys follow, in four digits: 12 customers give
    // "000012", of which the last four remain, so the value is MaxNo0012.
    const std::string count = "0000" + std::to_string(format.DBCust.size());
    add("DBCust", "MaxNo" + count.substr(count.size() - 4));
    for (std::size_t i = 0; i < format.DBCust.size(); ++i) {
      const std::size_t position = i + 1;
      std::string digits = std::to_string(position);
      // Positions up to 99 take two digits and later ones four: in format 01 the fifth customer is
      // DBCust0105 and the hundredth DBCust010100.
      const std::size_t width = position < 100 ? 2 : 4;
      digits = std::string(width - std::min(width, digits.size()), '0') + digits;
      keys.emplace_back("DBCust" + nn + digits, format.DBCust[i]);
    }
  }
  add("DBAuto", SettingYesNo(format.DBAuto));
  add("LoginUser", format.LoginUser);
  add("ExportIE", format.ExportIE);
  add("ExportSYS", format.ExportSYS);
  add("ByAppType", format.ByAppType);
  add("DBByEntry", SettingYesNo(format.DBByEntry));
  add("DBEntryNo", std::to_string(format.DBEntryNo));
  add("DBClear", SettingYesNo(format.DBClear));
  // body is null for a header format; for an item format it points to the same object as format,
  // seen with its row options.
  if (body != nullptr) {
    add("DBBMark", SettingYesNo(body->DBBMark));
    add("DBTotal", SettingYesNo(body->DBTotal));
    add("DBSTotal", SettingYesNo(body->DBSTotal));
    add("DBSpace", SettingYesNo(body->DBSpace));
    add("DBPAKG", SettingYesNo(body->DBPAKG));
    add("DBeTrade", SettingYesNo(body->DBeTrade));
    add("DBBody", SettingYesNo(body->DBBody));
    add("DBData", std::to_string(body->DBData));
    add("DBByWhat", std::to_string(body->DBByWhat));
    add("DBDataField", format.DBDataField);
    add("DBByField", SettingYesNo(format.DBByField));
  } else {
    add("DBByField", SettingYesNo(format.DBByField));
    add("DBDataField", format.DBDataField);
  }
  add("DBExcelUseTemp", SettingYesNo(format.DBExcelUseTemp));
  add("DBExcelOutHead", SettingYesNo(format.DBExcelOutHead));
  add("DBExcelOldMethod", SettingYesNo(format.DBExcelOldMethod));
  add("DBExcelTemp", format.DBExcelTemp);
  add("DBExcelSheet", format.DBExcelSheet);
  add("DBExcelOutFile", format.DBExcelOutFile);
  add("DBExcelDelete", SettingYesNo(format.DBExcelDelete));
}

void AddEntryKeys(SettingKeys& keys, const TExportDBaseEntry& format, const std::string& nn) {
  AddFormatKeys(keys, format, nullptr, nn);
}

void AddBodyKeys(SettingKeys& keys, const TExportDBaseBody& format, const std::string& nn) {
  AddFormatKeys(keys, format, &format, nn);
}

template <class Format, class AddKeys>
SettingKeys SectionKeysOf(const std::vector<Format>& formats, AddKeys addKeys) {
  SettingKeys keys{{"MaxFormNo", std::to_string(formats.size())}};
  // The number comes from the position in the list, not from the code. The hundredth format gets
  // 100 % 100 = 0, which keeps its keys at two digits.
  for (std::size_t n = 1; n <= formats.size(); ++n)
    addKeys(keys, formats[n - 1], ZeroPad2(static_cast<long long>(n % 100)));
  return keys;
}

// stored is this call's own copy of the file's formats; of loaded, only the first count slots are
// in use. The format is replaced where it stands, so the others keep their order; further stored
// entries of the same code are dropped, and a code new to the file is appended.
template <class Format>
bool SaveSection(const std::string& section, std::vector<Format> stored, const std::vector<Format>& loaded,
                 int count, const std::string& code, std::string& error) {
  // Stays null when the code is not loaded, and the merge below then only removes. The loop runs
  // to the end, so among loaded formats of the same code the last one counts.
  const Format* current = nullptr;
  for (int i = 0; i < count; ++i)
    if (loaded[static_cast<std::size_t>(i)].Code == code) current = &loaded[static_cast<std::size_t>(i)];
  bool replaced = false;
  for (auto it = stored.begin(); it != stored.end();) {
    if (it->Code != code) {
      ++it;
    } else if (current && !replaced) {
      *it = *current;
      replaced = true;
      ++it;
    } else {
      it = stored.erase(it);
    }
  }
  if (current && !replaced) stored.push_back(*current);
  // Tested on the merged list and before the write: replacing one of 100 formats passes, adding
  // another is refused.
  if (static_cast<int>(stored.size()) > kMaxExportDBaseFormats) {
    error = "匯出格式已有 "_b5 + std::to_string(kMaxExportDBaseFormats) + " 個，不能再增加 !"_b5;
    return false;
  }
  // A value holding ";" is written as it stands: reading cuts it there, as
  // every value of the file.
  const SettingKeys keys = ExportDBaseSectionKeys(stored);
  // The section is written whole after the rest of the file, in one pass.
  IniFile ini(ExportDBaseINIPath());
  ini.EraseSection(section);
  std::string text = ini.Text();
  // Sets a blank line before the new section when the remaining text ends in a single line break;
  // text that already ends in a blank line gets no second one.
  if (!text.empty() && (text.size() < 4 || text.compare(text.size() - 4, 4, "\r\n\r\n") != 0)) text += "\r\n";
  text += "[" + section + "]\r\n";
  for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
  const AtomicWriteResult written = WriteFileAtomically(ExportDBaseINIPath(), text);
  if (!written.Ok) error = written.Error;
  return written.Ok;
}

}  // namespace

SettingKeys ExportDBaseSectionKeys(const std::vector<TExportDBaseEntry>& formats) {
  return SectionKeysOf(formats, AddEntryKeys);
}

SettingKeys ExportDBaseSectionKeys(const std::vector<TExportDBaseBody>& formats) {
  return SectionKeysOf(formats, AddBodyKeys);
}

bool SaveExportDBaseSettings(bool items, const std::string& code, std::string& error) {
  // Held until the function returns. The stored formats must be read after this point, since a
  // list read earlier could write back over what another workstation has saved meanwhile.
  const ExclusiveFileLock lock(ExportDBaseINIPath() + ".LCK");
  if (!lock.Held()) {
    error = "JRWBase.INI : " + "無法鎖定設定檔 !"_b5;
    return false;
  }
  if (items)
    return SaveSection("JRWBody", ReadExportDBaseBodySettings(), Global.ExportDBaseBodies,
                       Global.ExportDBaseBodyCount, code, error);
  return SaveSection("JRWForm", ReadExportDBaseEntrySettings(), Global.ExportDBaseEntries,
                     Global.ExportDBaseEntryCount, code, error);
}

// Memory takes the code before the file is written, so the running program uses the new default
// even when false is returned.
bool SaveExportDBaseDefaultCode(bool items, const std::string& code) {
  const char* key = items ? "JRBDefault" : "JRWDefault";
  Global.Settings.Texts[key] = code;
  return WriteSystemINI("System", key, code);
}

}  // namespace vyr
