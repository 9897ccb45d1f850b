/*
 * Works out the file path or table name an export writes to. BuildTargetName adds the default
 * folder to a bare file name and then leaves the name as it is, fills its date tokens, or hands it
 * to ByPatternName. The pattern route works in a fixed order: data file name, serial number,
 * remaining tokens, because the serial search has to probe names that already hold the file's own
 * name. Whether a name is taken is asked through the caller's callback or, for files without one,
 * on disk.
 */
#include "exchange/dbexport/ExportTargetNames.h"

#include <cctype>

#include "common/dates/DateFormats.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr int kDefaultSerialWidth = 3;
// Ten digits would pass the range of the counter; nobody names tables so.
constexpr int kMaxSerialWidth = 9;
// Stands for the serial word while the other tokens are filled, so that the
// pattern filler does not number it on its own.
constexpr const char* kSerialMarker = "$$%%$$";

struct SplitPath {
  std::string Folder;  // with its delimiter, or empty
  std::string Name;
};

SplitPath SplitTargetPath(const std::string& path) {
  // A plain byte search is enough, because a slash cannot be the second byte of a Big5 character.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string ReplaceFirstText(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = Big5Find(text, from);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + to + text.substr(at + from.size());
}

bool ReadSerialWidth(const std::string& text, int& value) {
  const std::string digits = Trim(text);
  // Four digits at most keep std::stoi in range. A width such as 12 is still read here, so that
  // FirstFreeSerial can refuse it with a message instead of the default being used silently.
  if (digits.empty() || digits.size() > 4) return false;
  for (const char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stoi(digits);
  return true;
}

std::string PaddedTargetSerial(long long n, int width) {
  std::string digits = std::to_string(n);
  // Pads but never cuts: 7 at width 3 gives 007, and 1234 stays 1234.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string DataFileStem(const std::string& fileName) {
  const std::string name = SplitTargetPath(fileName).Name;
  // Only the last ending is dropped, so A.B.DBD gives A.B.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The tokens of the export file-name patterns, without values of a data
// file unless withData and the request read one.
std::string FillPatternTokens(const std::string& namePart, const TargetNameRequest& request,
                              bool withData = false) {
  if (namePart.empty()) return namePart;
  // Mode 1 needs both the caller's wish and a request that has read the data file; otherwise mode
  // 0 is used.
  const int mode = withData && request.DataFileValues ? 1 : 0;
  return BuildExportFileName(mode, "", namePart, "", request.DataFileName, true, request.DeclarationDate);
}

// Replaces "[序號" ... "]" by the serial word; width is the digits it asks for.
bool TakeSerialToken(std::string& namePart, int& width) {
  static const std::string open = "[序號"_b5;
  const std::size_t at = Big5Find(namePart, open);
  if (at == std::string::npos) return false;
  const std::size_t close = Big5Find(namePart, "]", at + open.size());
  // Without a closing bracket the token runs to the end of the name, and everything after its
  // opening is dropped.
  const std::size_t end = close == std::string::npos ? namePart.size() : close + 1;
  const std::string inside = namePart.substr(
      at + open.size(), (close == std::string::npos ? namePart.size() : close) - (at + open.size()));
  width = kDefaultSerialWidth;
  const std::size_t dot = inside.find('.');
  // The digits follow a dot: [序號.5] asks for 5, while [序號] and [序號.x] take the default of 3.
  // [序號.0] is read as 0 and refused later.
  if (dot != std::string::npos && !ReadSerialWidth(inside.substr(dot + 1), width))
    width = kDefaultSerialWidth;
  namePart = namePart.substr(0, at) + "序號"_b5 + namePart.substr(end);
  return true;
}

TargetNameResult FirstFreeSerial(const SplitPath& target, int width, const TargetNameRequest& request,
                                 const TargetTableExists& exists) {
  static const std::string serialWord = "序號"_b5;
  if (width < 1 || width > kMaxSerialWidth) return {{}, "資料表名稱的序號位數必須是 1 至 9 位 !"_b5};

  // The marker goes in before the tokens are filled and comes out right after, so the loop below
  // finds the serial word again.
  std::string pattern = ReplaceFirstText(target.Name, serialWord, kSerialMarker);
  pattern = FillPatternTokens(pattern, request);
  pattern = ReplaceFirstText(pattern, kSerialMarker, serialWord);

  const bool fileTarget = IsFileTargetKind(request.Kind);
  // A file can be looked up on disk, but a database table can only be checked through the
  // callback. Without one the name is refused rather than guessed to be free.
  if (!fileTarget && !exists) return {{}, "無法檢查資料表 ["_b5 + pattern + "] 是否存在 !"_b5};

  long long last = 1;
  // Builds 10 to the power of width, so width 3 tries 001 to 999. The lowest free number wins:
  // with 001 and 003 taken, the result is 002.
  for (int i = 0; i < width; ++i) last *= 10;
  for (long long n = 1; n < last; ++n) {
    const std::string table = ReplaceFirstText(pattern, serialWord, PaddedTargetSerial(n, width));
    const std::string probe = fileTarget ? target.Folder + table : table;
    // The callback receives a file path with its ending already on, while ExportFileTableExists
    // adds the ending itself. The name returned below is the probe without that addition.
    const bool taken = exists ? exists(fileTarget ? WithTargetFileEnding(probe, request.Kind) : probe)
                              : ExportFileTableExists(probe, request.Kind);
    if (!taken) return {probe, {}};
  }
  // Reusing the last name would write into (or empty) a table of an earlier run.
  return {{},
          "資料表 ["_b5 + ReplaceFirstText(pattern, serialWord, PaddedTargetSerial(last - 1, width)) +
              "] 之前的序號都已經使用，無法再建立新的資料表 !"_b5};
}

TargetNameResult ByPatternName(const std::string& working, const TargetNameRequest& request,
                               const TargetTableExists& exists) {
  SplitPath target = SplitTargetPath(working);
  // The data file's name goes in first, so that the free serial is sought
  // among the names this file's exports really take.
  static const std::string fileNameToken = "[檔案名稱]"_b5;
  target.Name = Big5ReplaceAll(target.Name, fileNameToken, DataFileStem(request.DataFileName));
  int width = 0;
  if (TakeSerialToken(target.Name, width)) {
    TargetNameResult serial = FirstFreeSerial(target, width, request, exists);
    if (!serial.Ok()) return serial;
    // A file result carries its folder and is split again, so that the last filling touches the
    // name part only. A table name is taken whole.
    target = IsFileTargetKind(request.Kind) ? SplitTargetPath(serial.Name) : SplitPath{"", serial.Name};
  }
  // This second filling may use values from the data file, which the serial search did without.
  target.Name = FillPatternTokens(target.Name, request, true);
  return {target.Folder + target.Name, {}};
}

}  // namespace

std::string ReplaceTargetDateTokens(const std::string& namePart, TDateTime now) {
  std::string name = namePart;
  const DateParts day = DecodeDate(now);
  // The search goes on after each value, so a value that itself holds
  // brackets is never read as a token again.
  for (std::size_t from = 0;;) {
    const std::size_t open = Big5Find(name, "[", from);
    if (open == std::string::npos) break;
    const std::size_t close = Big5Find(name, "]", open + 1);
    // An opening bracket without a closing one ends the work, and the rest of the name stays as
    // typed.
    if (close == std::string::npos) break;
    const std::string token = name.substr(open + 1, close - open - 1);
    std::string value;
    if (token == "E" || token == "e") {
      // The last digit of the ROC year: 2024 is 113, which gives 3.
      value = std::to_string((day.Year - 1911) % 10);
    } else if (token == "M" || token == "m") {
      // One character per month, so October to December become A to C. T[E][M] in November 2024
      // gives T3B.
      value = std::string(1, "123456789ABC"[day.Month - 1]);
    } else {
      value = FormatROCDate(token, now);
    }
    name = name.substr(0, open) + value + name.substr(close + 1);
    from = open + value.size();
  }
  return name;
}

bool ExportFileTableExists(const std::string& path, ExportTargetKind kind) {
  // The kind's ending is added only when the name has none, so ORDERS is looked up as ORDERS.DB
  // for Paradox.
  return LocalFileExists(WithTargetFileEnding(path, kind));
}

TargetNameResult BuildTargetName(const TargetNameRequest& request, TDateTime now,
                                 const TargetTableExists& exists) {
  std::string working = request.DataName;
  // Only file kinds take the default folder, and only when the name holds no slash; a table name
  // stays as it is.
  if (IsFileTargetKind(request.Kind) && working.find('/') == std::string::npos)
    working = AddPathBackslash(request.DefaultFolder) + working;

  TargetNameResult result{working, {}};
  switch (request.Naming) {
    case TargetNaming::ByDate: {
      const SplitPath target = SplitTargetPath(working);
      result.Name = target.Folder + ReplaceTargetDateTokens(target.Name, now);
      break;
    }
    case TargetNaming::Fixed: break;
    case TargetNaming::ByPattern:
      result = ByPatternName(working, request, exists);
      // A refused pattern goes back at once with its message, before an ending could be added to
      // its empty name.
      if (!result.Ok()) return result;
      break;
  }
  // Only CSV names gain their ending here; the other kinds keep the name as built.
  if (request.Kind == ExportTargetKind::Csv) result.Name = WithTargetFileEnding(result.Name, request.Kind);
  result.Name = Trim(result.Name);
  return result;
}

}  // namespace vyr
