/*
 * Fills the code tables VYR26 and VYR27 from the JSON lists of ISO 3166-1 and ISO 4217. For each
 * of the two that exists and is empty, the list's file is read through IsoJsonReader, the names
 * are turned into Big5 and the rows are appended in one transaction. A table that already holds
 * rows is left as it is. An absent file raises no error here: it gives no codes, and the table
 * stays empty for a later call to fill.
 */
#include "common/tables/IsoCodeTables.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "common/files/FileHelpers.h"
#include "common/tables/CustomsCodeTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// File is the name inside the folder, List the top-level JSON member that holds the array, and
// CodeKey the member of each object that supplies the code.
struct InternationalList {
  const char* Table;
  const char* File;
  const char* List;
  const char* CodeKey;
};

constexpr InternationalList kInternationalLists[] = {
    {"VYR26", "iso_3166-1.json", "3166-1", "alpha_2"},
    {"VYR27", "iso_4217.json", "4217", "alpha_3"},
};

// A reader of the JSON the package writes: objects, arrays, strings and bare
// values. Only string members of the list's objects are kept; anything it
// cannot read ends the list.
class IsoJsonReader {
 public:
  static constexpr int kDeepestJsonNesting = 64;

  explicit IsoJsonReader(std::string_view text) : text_(text) {}

  // Walks the top-level object to the member named by list and collects its array. Objects read
  // before a fault are kept and the broken one is dropped, so a file cut off inside its third
  // object gives two; the caller cannot tell that from a complete list.
  std::vector<std::map<std::string, std::string>> ListObjects(const std::string& list) {
    std::vector<std::map<std::string, std::string>> objects;
    if (!Take('{')) return objects;
    do {
      std::string key;
      if (!String(key) || !Take(':')) return objects;
      if (key != list) {
        if (!Skip()) return objects;
        // In a do-while, continue goes on to the loop's test, so Take(',') still steps to the next
        // member.
        continue;
      }
      if (!Take('[')) return objects;
      if (Take(']')) return objects;
      do {
        std::map<std::string, std::string> object;
        if (!Object(object)) return objects;
        objects.push_back(std::move(object));
      } while (Take(','));
      return objects;
    } while (Take(','));
    return objects;
  }

 private:
  void Blanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }
  // Moves past c only when it is the next character after blanks. On false just the blanks are
  // used up, so a caller can go on to try another character.
  bool Take(char c) {
    Blanks();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool Hex4(char32_t& value) {
    if (pos_ + 4 > text_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(text_[pos_++]);
      if (digit < 0) return false;
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }
  // A string in UTF-8, escapes undone.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        // Bytes can be copied one by one: in UTF-8 no byte of a multi-byte character equals a
        // quote or a backslash.
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          char32_t unit = 0;
          if (!Hex4(unit)) return false;
          // A surrogate pair makes one character; a lone half is dropped.
          if (unit >= 0xD800 && unit <= 0xDBFF && pos_ + 1 < text_.size() && text_[pos_] == '\\' &&
              text_[pos_ + 1] == 'u') {
            pos_ += 2;
            char32_t low = 0;
            if (!Hex4(low)) return false;
            // Example in hex: D83C and DDF9 leave 3C and 1F9, and 10000 + F000 + 1F9 is 1F1F9.
            if (low >= 0xDC00 && low <= 0xDFFF)
              out += CodePointsToUtf8(std::u32string(1, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
          } else if (unit < 0xD800 || unit > 0xDFFF) {
            out += CodePointsToUtf8(std::u32string(1, unit));
          }
          break;
        }
        // Covers the escaped quote, backslash and slash, which stand for themselves.
        default: out += e; break;
      }
    }
    return false;
  }
  bool Object(std::map<std::string, std::string>& members) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string key, value;
      if (!String(key) || !Take(':')) return false;
      Blanks();
      if (pos_ < text_.size() && text_[pos_] == '"') {
        if (!String(value)) return false;
        members[key] = value;
      } else if (!Skip()) {
        return false;
      }
    } while (Take(','));
    return Take('}');
  }
  // Steps over one value of any kind; false for a value nested deeper than
  // the lists ever are, which would take the recursion past the stack.
  bool Skip(int depth = 0) {
    // The outermost value has depth 0 and each object or array around a value adds one, so depth
    // 64 is still read and 65 is refused.
    if (depth > kDeepestJsonNesting) return false;
    Blanks();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '"') {
      // Strings go through the full reader, so that a bracket or comma inside quotes does not end
      // the value.
      std::string ignored;
      return String(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++pos_;
      if (Take(close)) return true;
      do {
        if (c == '{') {
          std::string key;
          if (!String(key) || !Take(':')) return false;
        }
        if (!Skip(depth + 1)) return false;
      } while (Take(','));
      return Take(close);
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ']' &&
           text_[pos_] != ' ' && text_[pos_] != '\n' && text_[pos_] != '\r' && text_[pos_] != '\t')
      ++pos_;
    // At least one character must have been used; an empty value, as between two commas, is an
    // error.
    return pos_ > start;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// An English name in Big5: accented Latin letters become their plain letter
// (the customs' own lists write names in ASCII), other characters Big5 has
// stay, and the rest are left out.
std::string EnglishNameInBig5(const std::string& utf8) {
  // U+00C0 ... U+00FF, "?" where no plain letter fits.
  static constexpr std::string_view kLatin1 =
      "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  std::string out;
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xC0 && c <= 0xFF) {
      // One letter for each character, found by position: U+00F4 less U+00C0 is 52, where the
      // string has an o.
      out += kLatin1[c - 0xC0];
    } else if (c == 0x2019 || c == 0x2018) {
      out += '\'';
    } else {
      // Tested one character at a time, so that one without a Big5 form costs only itself and not
      // the whole name.
      const std::u32string one(1, c);
      if (CodePointsOutsideBig5(CodePointsToUtf8(one)).empty()) out += CodePointsToBig5(one);
    }
  }
  return out;
}

}  // namespace

bool IsInternationalCodeTable(const std::string& table) {
  for (const InternationalList& list : kInternationalLists)
    if (SameName(BaseTableName(table), list.Table)) return true;
  return false;
}

std::vector<IsoCode> ReadIsoCodeList(const std::string& file, const std::string& list,
                                     const std::string& codeKey) {
  std::vector<IsoCode> codes;
  std::ifstream in(ToFsPath(file), std::ios::binary);
  if (!in) return codes;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& object : IsoJsonReader(text).ListObjects(list)) {
    const auto code = object.find(codeKey);
    const auto name = object.find("name");
    // An object without a code is passed over, while one without a name is kept with an empty
    // name.
    if (code == object.end() || code->second.empty()) continue;
    codes.push_back({code->second, name == object.end() ? std::string() : EnglishNameInBig5(name->second)});
  }
  return codes;
}

int FillInternationalCodeTables(Database& db, const std::string& folder) {
  int written = 0;
  for (const InternationalList& list : kInternationalLists) {
    if (!db.TableExists(list.Table)) continue;
    Table table(list.Table, db.Name());
    table.Open();
    const bool empty = table.IsEmpty();
    // This Table serves only the test for rows; the writing uses a second one, opened inside the
    // transaction.
    table.Close();
    if (!empty) continue;
    const std::vector<IsoCode> codes =
        ReadIsoCodeList(AddPathBackslash(folder) + list.File, list.List, list.CodeKey);
    if (codes.empty()) continue;
    db.RunInTransaction([&] {
      Table rows(list.Table, db.Name());
      rows.Open();
      const std::size_t width = static_cast<std::size_t>(rows.FieldByName("Code").Size());
      for (const IsoCode& code : codes) {
        // A code wider than the column is no code of this list.
        if (code.Code.size() > width) continue;
        rows.Append();
        rows.FieldByName("Code").SetAsString(code.Code);
        rows.FieldByName("EName").SetAsString(code.Name);
        rows.Post();
        ++written;
      }
      rows.Close();
    });
  }
  return written;
}

// The missing tables are made first, because the fill passes over a table that does not exist; the
// other way round, a new table would stay empty until the next call.
void PrepareCustomsCodeTables(Database& db, const std::string& folder) {
  CreateMissingCustomsCodeTables(db);
  FillInternationalCodeTables(db, folder);
}

}  // namespace vyr
