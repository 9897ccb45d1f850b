/*
 * Resolves references inside a file-name pattern, text in and text out. Each expander handles the
 * first reference of its kind and returns a pattern without one unchanged. The database expander
 * cuts its token apart at the points, reads the key from a header field, queries the table and
 * puts the cleaned value in the token's place. The side expander keeps or drops a piece of the
 * pattern depending on Global.IEType.
 */
#include "common/files/FileNameReferences.h"

#include <cctype>
#include <cstring>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Table and column names cannot be bound as parameters and stand between backticks in the SQL
// text, so a blank, a point or a backtick in a name refuses it.
bool IsPlainIdentifier(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// A whole number written in digits (an optional sign); false otherwise.
bool ReadWholeNumber(const std::string& text, long long& number) {
  const std::string t = Trim(text);
  // Up to 18 characters always fit a long long, so stoll below cannot overflow.
  if (t.empty() || t.size() > 18) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // A sign alone is refused here, as stoll would throw on it.
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  }
  number = std::stoll(t);
  return true;
}

}  // namespace

// Single characters are dropped before the pairs of points, because dropping can create a pair:
// ".:." first becomes ".." and then an empty text.
std::string SafeFileNamePart(const std::string& value) {
  static const char kNotAllowed[] = "/\\:*?\"<>|";
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    const std::size_t size = Big5CharSize(value, i);
    const unsigned char c = static_cast<unsigned char>(value[i]);
    const bool drop = size == 1 && (c < 0x20 || c == 0x7F || std::strchr(kNotAllowed, static_cast<char>(c)));
    if (!drop) out.append(value, i, size);
    i += size;
  }
  // Removing one ".." may join two dots into a new one ("...." stays safe
  // only when every pair is gone).
  while (Big5Find(out, "..") != std::string::npos) out = Big5ReplaceAll(out, "..", "");
  return out;
}

// Meant to be called repeatedly on the same text: "Cust.Code.#5#.Name" gives head "Cust" and
// leaves "Code.#5#.Name" for the next call.
void SplitAtFirstPoint(std::string& text, std::string& head) {
  const std::size_t point = Big5Find(text, ".");
  if (point == std::string::npos) {
    head = text;
    text.clear();
    return;
  }
  head = text.substr(0, point);
  text = text.substr(point + 1);
}

std::string ReadExportEntryField(int entryNo) {
  if (!Global.ExportNameDataFolder.empty()) return ReadEntryFieldIn(Global.ExportNameDataFolder, entryNo);
  return ReadWorkEntryField(entryNo);
}

// For "[DBase.Cust.Code.#5#.Name]-A" the 18 characters between "[DBase." and "]" split into table
// Cust, key column Code, entry 5 and value column Name; the result is the value found followed by
// "-A". A token without "]" stays in the text as it is.
std::string ExpandDBaseReference(const std::string& folder, const std::string& text) {
  static const std::string kStart = "[DBase.";
  const std::size_t start = Big5Find(text, kStart);
  if (start == std::string::npos) return text;
  // The token's own "]": other bracketed tokens may stand before it.
  const std::size_t close = Big5Find(text, "]", start);
  if (close == std::string::npos) return text;

  std::string rest = text.substr(start + kStart.size(), close - start - kStart.size());
  std::string table, keyColumn, entryPart, valueColumn;
  SplitAtFirstPoint(rest, table);
  SplitAtFirstPoint(rest, keyColumn);
  SplitAtFirstPoint(rest, entryPart);
  SplitAtFirstPoint(rest, valueColumn);
  long long entryNo = -1;
  // Cuts off the first and last character, so "#12#" gives 12 and "##" gives no number. The length
  // test comes first because substr(1) throws on an empty part.
  if (entryPart.size() >= 2 && !ReadWholeNumber(entryPart.substr(1, entryPart.size() - 2), entryNo))
    entryNo = -1;
  if (entryPart.size() < 2) entryNo = -1;

  std::string value;
  // The upper limit keeps the casts to int below from changing the number.
  if (entryNo > 0 && entryNo <= 0x7FFFFFFF) {
    const std::string key = folder.empty() ? ReadWorkEntryField(static_cast<int>(entryNo))
                                           : ReadEntryFieldIn(folder, static_cast<int>(entryNo));
    // The names come from the user's pattern: only plain names of a table
    // that exists reach the SQL text; the key is bound.
    if (IsPlainIdentifier(table) && IsPlainIdentifier(keyColumn) && IsPlainIdentifier(valueColumn)) {
      try {
        std::shared_ptr<Database> db = FindDatabase("");
        if (db && db->TableExists(table)) {
          Query query;
          query.SetSQL("Select * From `" + table + "`");
          query.AddSQL("Where (`" + keyColumn + "` = :iKey)");
          query.ParamByName("iKey").SetAsString(key);
          query.Open();
          if (!query.IsEmpty()) {
            query.First();
            // With "Select *" an unknown value column is merely not found here, and the value
            // stays empty.
            if (Field* field = query.FindField(valueColumn)) value = SafeFileNamePart(field->AsString());
          }
        }
      } catch (const DbError&) {
        value.clear();
      }
    }
  }
  // A failed look-up still removes the token: "A-[DBase.x]-B" becomes "A--B".
  return text.substr(0, start) + value + text.substr(close + 1);
}

// With IEType "E" and an unchanged wording, "A[出口.X]B" becomes "AXB"; with another IEType it
// becomes "AB". The inner text ends at the first "]", so it cannot hold a bracketed token of its
// own.
std::string ExpandIESideReference(const std::string& word, const std::string& text) {
  const std::string localized = LocalizeWording(word);
  const std::string key = "[" + localized + ".";
  const std::size_t start = Big5Find(text, key);
  if (start == std::string::npos) return text;
  const std::size_t close = Big5Find(text, "]", start);
  const std::size_t innerStart = start + key.size();
  std::string inner, after;
  if (close == std::string::npos) {
    // Without a closing bracket the whole rest of the pattern belongs to the reference and is kept
    // or dropped with it.
    inner = text.substr(innerStart);
  } else {
    inner = text.substr(innerStart, close - innerStart);
    after = text.substr(close + 1);
  }
  const bool exportSide = Global.IEType == "E";
  const bool keep = (exportSide && localized == LocalizeWording("出口"_b5)) ||
                    (!exportSide && localized == LocalizeWording("進口"_b5));
  return text.substr(0, start) + (keep ? inner : std::string()) + after;
}

}  // namespace vyr
