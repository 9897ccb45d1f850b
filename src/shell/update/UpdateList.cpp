/*
 * Checks the signed update list, turns it into entries and decides which of them can be chosen and
 * where their files go. The signature is checked on the raw bytes first, then the issue number is
 * read, and only then are the entries parsed, because the parser itself checks no signature.
 * EvaluateUpdateList compares the entries with the local files and tables and prepares the lines
 * to display. Once a file has been downloaded, its SHA-256 digest is compared with the one in the
 * list. The functions share no changing state; what they need comes in as arguments.
 */
#include "shell/update/UpdateList.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "platform/db/FieldDefs.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Succeeds only when the whole text is hex digits of even length; spaces or separators inside it
// make it fail. The buffer gets its size first because sodium writes straight into it, and it is
// changed even when the result is false.
bool HexToBytes(std::string_view hex, std::string& bytes) {
  bytes.assign(hex.size() / 2, '\0');
  size_t length = 0;
  return hex.size() % 2 == 0 &&
         sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), hex.data(), hex.size(),
                        nullptr, &length, nullptr) == 0 &&
         length == bytes.size();
}

// Only the right side of each field is trimmed, so leading spaces stay.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = Big5Find(line, ";;", start);
    fields.push_back(TrimRight(
        std::string_view(line).substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + 2;
  }
  // Short lines are filled up with empty fields, so callers may read fields[0] to fields[6]
  // without checking: "a;;b" gives a, b and five empty ones.
  fields.resize(std::max<std::size_t>(fields.size(), 7));
  return fields;
}

// The day of the file's last change in local time (0 when it is missing).
TDateTime LocalFileDay(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(ToFsPath(path), error);
  if (error) return 0;
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
          std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  localtime_r(&seconds, &local);
  // The time of day is dropped, so a file changed at 23:50 counts the same as one changed that
  // morning. The tm structure counts years from 1900 and months from 0, hence the additions.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The date between the first "(" and the first ")" of a description.
TDateTime DateInParentheses(const std::string& description) {
  const std::size_t open = Big5Find(description, "(");
  const std::size_t close = Big5Find(description, ")");
  TDateTime date = 0;
  // With ")" before "(", as in "a) b (c", the length computed below would wrap around to a huge
  // number, so such a text gives 0, meaning no date.
  if (open == std::string::npos || close == std::string::npos || open > close) return 0;
  if (!ParseDateText(description.substr(open + 1, close - open - 1), date)) return 0;
  return date;
}

// Ties a kind of entry to its folder through a pointer to member, so one fixed table works with
// whichever UpdateTargets the caller passes. Label is UTF-8 and has to be converted to Big5 before
// it is displayed.
struct LabelledKind {
  const char* Kind;
  const char* Label;
  std::string UpdateTargets::*Folder;
};

// Returns null for a kind outside the table. The result points into a static array, so it may be
// kept.
const LabelledKind* FindLabelledKind(const std::string& kind) {
  static const std::array<LabelledKind, 5> kKinds{{
      {"EDIDTX", "DTX", &UpdateTargets::ConversionTableFolder},
      {"eTradeDTX", "DTX", &UpdateTargets::TradeConversionFolder},
      {"VYRImage", "圖檔", &UpdateTargets::PictureFolder},
      {"Local", "系統", &UpdateTargets::ProgramFolder},
      {"VYRFile", "主機", &UpdateTargets::SharedProgramFolder},
  }};
  for (const LabelledKind& entry : kKinds)
    if (SameName(entry.Kind, kind)) return &entry;
  return nullptr;
}

// Marks the line that carries the list's number, such as "Issue;;42". ParseUpdateList leaves that
// line out and UpdateListIssue reads it.
constexpr const char* kIssueKind = "Issue";

}  // namespace

bool VerifyUpdateListSignature(const std::string& listBytes, const std::string& signature,
                               const std::string& publicKeyHex) {
  // May be called repeatedly: sodium reports an earlier initialisation with 1, and only a negative
  // result is a failure.
  if (sodium_init() < 0) return false;
  std::string key;
  // An empty, malformed or wrongly sized key refuses the list; there is no way past the check
  // without a key.
  if (!HexToBytes(Trim(publicKeyHex), key) || key.size() != crypto_sign_PUBLICKEYBYTES) return false;
  std::string raw = signature;
  // The signature may be 64 raw bytes or 128 hex digits. Exactly 64 bytes are taken as raw, and
  // anything else has to decode to that length.
  if (raw.size() != crypto_sign_BYTES && !HexToBytes(Trim(signature), raw)) return false;
  if (raw.size() != crypto_sign_BYTES) return false;
  // Covers the list exactly as it was read, so converting its text or line ends beforehand would
  // make a valid signature fail.
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(raw.data()),
                                     reinterpret_cast<const unsigned char*>(listBytes.data()),
                                     listBytes.size(),
                                     reinterpret_cast<const unsigned char*>(key.data())) == 0;
}

std::vector<UpdateListEntry> ParseUpdateList(const std::string& text) {
  std::vector<UpdateListEntry> entries;
  for (const std::string& line : SplitFileLines(text)) {
    if (line.starts_with('*')) continue;
    const std::vector<std::string> fields = SplitFields(line);
    // Blank lines have an empty first field and are dropped here together with the issue line.
    if (fields[0].empty() || SameName(fields[0], kIssueKind)) continue;
    UpdateListEntry entry{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], 0};
    // A date that cannot be read becomes 0. No local day is earlier than that in
    // EvaluateUpdateList, so such an entry counts as needed only when the local date is 0 too, as
    // for a missing file.
    if (!entry.Undated() && !ParseDateText(entry.DateText, entry.Date)) entry.Date = 0;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The first issue line decides, and 0 stands for no usable number. LoadSignedList refuses a list
// with 0.
std::int64_t UpdateListIssue(const std::string& text) {
  for (const std::string& line : SplitFileLines(text)) {
    const std::vector<std::string> fields = SplitFields(line);
    if (!SameName(fields[0], kIssueKind)) continue;
    const std::string number = Trim(fields[1]);
    std::int64_t issue = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), issue);
    // The whole field must be a positive number: "42" gives 42, while "42a", "-1", "0" and a value
    // too large for 64 bits give 0.
    return error == std::errc() && end == number.data() + number.size() && issue > 0 ? issue : 0;
  }
  return 0;
}

// The first entry wins when a name occurs twice. The pointer is valid only as long as the vector
// is not changed.
const UpdateListEntry* FindListedFile(const std::vector<UpdateListEntry>& entries, const std::string& name) {
  for (const UpdateListEntry& entry : entries)
    if (SameName(entry.Name, name)) return &entry;
  return nullptr;
}

// Returns lower-case hex, or an empty string when the file cannot be opened or sodium does not
// start.
std::string FileSha256(const std::string& path) {
  if (sodium_init() < 0) return {};
  std::ifstream in(ToFsPath(path), std::ios::binary);
  if (!in) return {};
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  char buffer[65536];
  // The last, shorter block makes read fail but still has bytes to hash, which gcount tells. A
  // file of 100000 bytes gives blocks of 65536 and 34464, and the loop then ends at the break.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer),
                              static_cast<unsigned long long>(in.gcount()));
    if (!in) break;
  }
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

bool MatchesListedDigest(const std::string& path, const UpdateListEntry& entry) {
  const std::string wanted = Big5LowerCase(Trim(entry.Sha256));
  // The length test comes first for a reason: an empty digest would otherwise equal the empty
  // result of a file that cannot be read. The listed digest is lowered above because FileSha256
  // writes lower-case letters.
  return wanted.size() == crypto_hash_sha256_BYTES * 2 && FileSha256(path) == wanted;
}

// Both the list display and the installation ask this function, and a name outside the list is
// refused. A new code table has to be added here before an update can deliver it.
bool IsUpdatableCodeTable(const std::string& table) {
  // Tables whose rows come from the customs authority and the banks: tariff
  // codes and names, rates and units, ports, countries, code lists.
  static const char* const kCodeTables[] = {
      "CCCode",   "CCCode2d", "CCCName",  "CCEName",  "OldCName", "CCC2Stat", "CCCRatio",
      "CCNote",   "CCWeight", "Currency", "CurrPool", "GoodsTax", "WineTax",  "TaxFree",
      "TaxRatio", "Port",     "PortCN",   "PortTW",   "Unit",     "Bank",     "SubBank",
      "TWCO",     "UNCO",     "OTWCO",    "GOVCode",  "EDICODE",  "EDIACode", "EDIECode",
      "EDIMCode", "VCode",    "HS02Map7", "HS02To07", "Holiday",  "ZipCode",  "ECFAData",
      "ECFAUnit", "IATARate", "XMLCode",  "CNCode",   "SayUnits", "Recovery", "CR"};
  const std::string name = BaseTableName(table);
  return std::any_of(std::begin(kCodeTables), std::end(kCodeTables),
                     [&](const char* code) { return SameName(code, name); });
}

// Builds base, folder and name into one path, or returns an empty string when the folder or the
// name could lead out of the base. Callers must treat the empty result as a refusal.
std::string ConfinedTarget(const std::string& base, const std::string& folder, const std::string& name) {
  if (base.empty() || name.empty()) return {};
  // Backslashes are turned first, so that the checks below need to look for only one separator in
  // the folder.
  std::string relative = Big5ReplaceAll(folder, "\\", "/");
  while (relative.starts_with("./")) relative.erase(0, 2);
  if (relative.starts_with('/') || Big5Find(relative, ":") != std::string::npos) return {};
  if (Big5Find(name, "/") != std::string::npos || Big5Find(name, "\\") != std::string::npos ||
      Big5Find(name, ":") != std::string::npos || name == "." || name == "..")
    return {};
  std::size_t start = 0;
  // Each part between slashes is compared as a whole: "a/../b" is refused at its second part,
  // while "a..b" passes. An empty folder goes round once and means the base itself.
  while (start <= relative.size()) {
    std::size_t end = Big5Find(relative, "/", start);
    if (end == std::string::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return {};
    start = end + 1;
  }
  std::string target = AddPathBackslash(base);
  if (!relative.empty()) target += AddPathBackslash(relative);
  return target + name;
}

UpdateChoices EvaluateUpdateList(const std::vector<UpdateListEntry>& entries, const UpdateTargets& targets,
                                 const TableDateSource& tableDate) {
  UpdateChoices choices;
  int width = 0;
  for (const UpdateListEntry& entry : entries) {
    if (entry.Undated()) choices.HasUndated = true;
    // The three extra columns are for the "(*)" that is appended to undated names further down.
    width = std::max(width, Big5ByteLength(entry.Name) + (entry.Undated() ? 3 : 0));
  }
  width = std::min(width, 22);

  for (std::size_t i = 0; i < entries.size(); ++i) {
    UpdateChoice choice;
    choice.Entry = entries[i];
    UpdateListEntry& entry = choice.Entry;
    // The entry is the copy inside choice, so the caller's list keeps its own date. The date has
    // to be filled in here, before it is compared with the table's date.
    if (SameName(entry.Kind, "DBZip") && entry.Undated()) entry.Date = DateInParentheses(entry.Description);
    const std::string displayName = entry.Name + (entry.Undated() ? "(*)" : "");
    // The column starts at 22 at most. A longer name, say one of 25 bytes, widens it to 34 for its
    // own line and for those after it.
    if (Big5ByteLength(displayName) > width) width = 34;
    choice.DisplayText = PadIntLeft(static_cast<long long>(i + 1), 3, " ") + ". " +
                         PadRightSpaces(displayName, width) + " " + LocalizeWording(entry.Description);

    std::string localFile;
    bool tableEntry = false;
    if (SameName(entry.Kind, "EXE")) {
      choices.HasProgram = true;
      if (SameName(entry.Name, targets.ProgramFileName)) {
        choice.Target = AddPathBackslash(targets.SystemFolder) + entry.Name;
        choices.NewProgram = choice.Target;
        // The date compared is that of ExecutableFile(), not that of the file at Target.
        localFile = ExecutableFile();
      }
    } else if (const LabelledKind* kind = FindLabelledKind(entry.Kind)) {
      const std::string& base = targets.*(kind->Folder);
      if (base.empty()) {
        choice.DisplayText += LocalizeWording(" (沒有設定 "_b5 + Utf8ToBig5(kind->Label) + " 資料夾)"_b5);
      } else if (!FolderExists(base)) {
        choice.DisplayText += LocalizeWording(" (找不到 "_b5 + Utf8ToBig5(kind->Label) + " 資料夾)"_b5);
      } else {
        // Can come back empty when the entry's folder or name is refused; the entry then gets no
        // date comparison below.
        choice.Target = ConfinedTarget(base, entry.Folder, entry.Name);
        localFile = choice.Target;
      }
    } else if (SameName(entry.Kind, "DBZip") || SameName(entry.Kind, "DBase")) {
      tableEntry = true;
    }

    if (tableEntry) {
      choice.Selectable = IsUpdatableCodeTable(entry.Name);
      if (!choice.Selectable) {
        choice.DisplayText += LocalizeWording(" (不可更新的資料表)"_b5);
      } else if (SameName(entry.Kind, "DBZip")) {
        const TDateTime local = tableDate ? tableDate(entry.Name) : 0;
        // A table date of 0 also covers the case that no tableDate function was given, and it
        // means the update is needed. An equal date is not an update. DBase entries get no date
        // comparison here.
        choice.NeedsUpdate = local == 0 || local < entry.Date;
      }
    } else if (!choice.Target.empty()) {
      const TDateTime local = LocalFileDay(localFile);
      choice.NeedsUpdate = local == 0 || local < entry.Date;
      choice.Selectable = true;
      // Only the program is closed to selection when it is up to date; other files with a target
      // may be installed again.
      if (SameName(entry.Kind, "EXE") && !choice.NeedsUpdate) {
        choice.DisplayText += LocalizeWording(" (主機內已有最新程式)"_b5);
        choice.Selectable = false;
      }
    } else if (SameName(entry.Kind, "ZIPFile")) {
      // An archive has no single local file to compare, so no date is checked; InstallEntry works
      // out its folder.
      choice.Selectable = true;
    } else if (SameName(entry.Kind, "Upgrade")) {
      // Installers are never run by the program: the system's package
      // manager installs programs.
      choice.DisplayText += LocalizeWording(" (請以系統的套件管理程式安裝)"_b5);
    }
    choices.Items.push_back(std::move(choice));
  }
  return choices;
}

}  // namespace vyr
