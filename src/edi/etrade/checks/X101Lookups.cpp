/*
 * Answers the questions of the X101 check that lie outside the data file: in template files, in
 * two database tables and in a backup folder. One function builds the template's path and another
 * reads the version from such a file. The two table lookups turn a DbError into a result of their
 * own, so a caller can tell an unreadable table from a negative answer. The functions share no
 * state and can be called in any order.
 */
#include "edi/etrade/checks/X101Lookups.h"

#include <filesystem>
#include <system_error>

#include "common/db/SqlTexts.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "edi/etrade/checks/X101Check.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool IsKindOf(const std::string& kind, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

}  // namespace

std::string X101TemplateFile(const X101CheckOptions& options, const std::string& kind) {
  // The options are tried in the order FR16, ECFA, FR05, and kinds 15 to 17 take the ECFA folder
  // even with the ECFA option off. A kind without a template of its own falls back to 00: kind 10
  // gives X101-10.DTX with FR16 set and X101-00.DTX without it.
  const bool ecfaKind = IsKindOf(kind, {"15", "16", "17"});
  std::string sub;
  if (options.FR16)
    sub = "X101FR16/";
  else if (options.ECFA || ecfaKind)
    sub = "X101ECFA/";
  else if (options.FR05)
    sub = "X101FR05/";
  const bool named = IsKindOf(kind, {"02", "08", "09", "11", "12", "13", "14", "15"}) ||
                     (options.FR16 && IsKindOf(kind, {"10", "16", "17"}));
  return AddPathBackslash(options.DTXFolder) + sub + "X101-" + (named ? kind : std::string("00")) + ".DTX";
}

void ReadTemplateVersion(const std::string& file, const std::string& stopText, std::string& version) {
  std::vector<std::string> lines;
  if (!LoadTextLines(file, lines)) return;
  for (const std::string& line : lines) {
    if (const std::size_t at = line.find("Version:"); at != std::string::npos) {
      // The text is not trimmed, so "Version: 2" gives " 2" with its leading blank.
      version = line.substr(line.find(':', at) + 1);
      return;
    }
    if (line.find(stopText) != std::string::npos) return;
  }
}

std::string X101KindName(const std::string& kind) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"02", "優惠關稅原產地證明"},
      {"05", "輸美洋菇原產地證明"},
      {"06", "輸美竹筍原產地證明"},
      {"07", "輸歐盟大蒜原產地證明"},
      {"08", "外貨復出口原產地證明書"},
      {"09", "台巴自由貿易協定原產地證明書"},
      {"11", "台瓜自由貿易協定原產地證明書"},
      {"12", "輸秘魯原產地證明"},
      {"13", "台尼自由貿易協定原產地證明書"},
      {"14", "台薩宏自由貿易協定原產地證明書"},
      {"15", "海峽兩岸經濟合作架構協議原產地證明書"},
      {"16", "加工證明書"},
  };
  for (const auto& [code, name] : kNames)
    if (kind == code) return Utf8ToBig5(name);
  return {};
}

OfficeAnswer OfficeRefusesKind(const std::string& office, const std::string& kind, std::string& description) {
  try {
    Query query;
    query.SetSQL("Select * From X101_1 Where Code = :Code");
    query.ParamByName("Code").SetAsString(office);
    query.Open();
    if (query.IsEmpty()) return OfficeAnswer::Signs;
    const Field* mark = query.FindField("C" + kind);
    // A blank mark refuses too, since just T means that the office signs.
    if (!mark || Trim(mark->AsString()) == "T") return OfficeAnswer::Signs;
    const Field* name = query.FindField("Description");
    description = name ? Trim(name->AsString()) : std::string();
    return OfficeAnswer::Refuses;
  } catch (const DbError&) {
    return OfficeAnswer::Unknown;
  }
}

int CountSendsMentioning(const std::string& database, const std::string& text, std::string& lastMsgID) {
  try {
    Query query(database);
    query.SetSQL("Select MsgID From X000Base Where Description like :Text escape '!'");
    query.ParamByName("Text").SetAsString("%" + EscapeLikeText(text) + "%");
    query.Open();
    int count = 0;
    // The query sets no order, so lastMsgID ends as the number of whichever row the database
    // delivers last.
    for (; !query.Eof(); query.Next(), ++count) lastMsgID = Trim(query.FieldByName("MsgID").AsString());
    return count;
  } catch (const DbError&) {
    return -1;
  }
}

std::vector<std::string> FindX101Backups(const std::string& folder, const std::string& msgID) {
  std::vector<std::string> found;
  if (msgID.size() < 20) return found;
  const std::string mask = "X101-X.A401_??_" + msgID.substr(10, 6) + "*" + msgID.substr(16, 4) + ".xml*";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    const std::string name = FromFsPath(entry.path().filename());
    // folder is put before the name as it stands, so it must end with a separator.
    if (entry.is_regular_file(error) && MatchesFileMask(name, mask)) found.push_back(folder + name);
  }
  return found;
}

}  // namespace vyr
