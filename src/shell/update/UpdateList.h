// The update list "VYRUpgradeList.TXT": what the update service offers, each
// line a kind, a folder, a name, a date, a description, a command and the
// SHA-256 digest of the file. The list is taken only with a valid detached
// Ed25519 signature ("VYRUpgradeList.TXT.sig") by the key in the settings,
// and only when its issue number is not below the last one taken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

inline constexpr const char* kUpdateListName = "VYRUpgradeList.TXT";
inline constexpr const char* kUpdateSignatureName = "VYRUpgradeList.TXT.sig";

struct UpdateListEntry {
  std::string Kind, Folder, Name, DateText, Description, Command, Sha256;
  TDateTime Date = 0;  // 0 when "*" or not readable
  bool Undated() const { return DateText == "*"; }
};

// True when the signature (64 bytes, or 128 hexadecimal digits) is the key's
// signature of the list's bytes; a missing or malformed key never verifies.
bool VerifyUpdateListSignature(const std::string& listBytes, const std::string& signature,
                               const std::string& publicKeyHex);

// The lines of the list without comments ("*" first), lines without a kind
// and the issue line.
std::vector<UpdateListEntry> ParseUpdateList(const std::string& text);

// The issue number of a list, from its line "Issue;;<number>". The service
// raises it with every list it signs, so an older list that is sent again
// (still validly signed) is told from the current one. 0 when the list has
// no such line or the number is not a positive whole number.
std::int64_t UpdateListIssue(const std::string& text);

// The entry of a package by its file name (any letter case); null when none.
const UpdateListEntry* FindListedFile(const std::vector<UpdateListEntry>& entries, const std::string& name);

// The lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
std::string FileSha256(const std::string& path);
// Whether the file's digest is the listed one (a missing digest never matches).
bool MatchesListedDigest(const std::string& path, const UpdateListEntry& entry);

// The folders the kinds install into; an empty text is a folder not set.
struct UpdateTargets {
  std::string SystemFolder;           // the running program's folder
  std::string ConversionTableFolder;  // EDIDTX
  std::string TradeConversionFolder;  // eTradeDTX
  std::string PictureFolder;          // VYRImage
  std::string ProgramFolder;          // Local
  std::string SharedProgramFolder;    // VYRFile
  std::string DatabaseFolder;         // DBZip in the local database mode
  bool SharedDatabase = false;
  std::string ProgramFileName = "VYR.EXE";  // the running program's name in the list
};

// One line of the choice dialog.
struct UpdateChoice {
  UpdateListEntry Entry;
  std::string DisplayText;
  std::string Target;  // the local file it replaces; empty when none
  bool NeedsUpdate = false;
  bool Selectable = false;
};

struct UpdateChoices {
  std::vector<UpdateChoice> Items;
  bool HasUndated = false;  // the two hint labels are shown
  bool HasProgram = false;  // an "EXE" line is in the list
  std::string NewProgram;   // the target of the program entry
};

// The local date of a table for the "DBZip" entries on the shared server
// (0 when the table is not there).
using TableDateSource = std::function<TDateTime(const std::string& table)>;

UpdateChoices EvaluateUpdateList(const std::vector<UpdateListEntry>& entries, const UpdateTargets& targets,
                                 const TableDateSource& tableDate = {});

// Whether a table may be replaced by a package: only the customs code tables
// that the service ships, never the users, logs or the user's own data.
bool IsUpdatableCodeTable(const std::string& table);

// A folder and a file name from the list joined below a base folder; empty
// when either would leave the base folder (an absolute path, "..").
std::string ConfinedTarget(const std::string& base, const std::string& folder, const std::string& name);

}  // namespace vyr
