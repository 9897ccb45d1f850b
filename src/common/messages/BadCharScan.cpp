/*
 * Looks through stored field values for bytes a message cannot carry and turns the user's answers
 * into a go or no-go for the caller. The requested body table comes first, cell by cell, then the
 * Data of Entry, line by line. Each finding is put to the user, and the answer travels up as a
 * Finding: GoOn keeps the loops running, while Stop and Ignore both end the whole scan and differ
 * only in the value returned.
 */
#include "common/messages/BadCharScan.h"

#include <exception>
#include <map>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

enum class Finding { Stop, Ignore, GoOn };

// Position of the first bad byte at or after from; npos when none.
std::size_t FindBadByte(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    // Without the cast, a platform with signed char would see bytes above 127 as negative and take
    // them for control characters.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 32) return i;
    if (byte > 127) {
      // A lead byte in last place has no partner; elsewhere the byte after it is stepped over, so
      // a scan must start on a character boundary.
      if (i + 1 == text.size()) return i;
      ++i;
    }
  }
  return std::string::npos;
}

// The next position to scan after a bad byte (a lead byte takes its pair).
std::size_t AfterBadByte(const std::string& text, std::size_t at) {
  // For a lone lead byte at index 2 of 3 this gives 4, past the end; FindBadByte then returns npos
  // and the scan ends.
  return at + (static_cast<unsigned char>(text[at]) > 127 ? 2 : 1);
}

std::string Instruction() {
  static const std::string text =
      "發現上述字串有不合格式的字碼。"_b5 + "\r\n" + "不繼續檢查此檔，請按 [是] 鈕。"_b5 + "\r\n" +
      "不理會此錯誤，請按 [確定] 鈕。"_b5 + "\r\n" + "繼續往下檢查，請按 [取消] 鈕。"_b5;
  return text;
}

Finding Ask(const std::string& where, const std::string& content) {
  const int answer = ShowMessageBox(where + "\r\n" + "資料內容：[ "_b5 + content + " ]\r\n" + Instruction(),
                                    mtWarning, mbYes | mbOK | mbCancel);
  if (answer == mrYes) return Finding::Stop;
  if (answer == mrOk) return Finding::Ignore;
  // An answer other than Yes or OK counts as Cancel.
  return Finding::GoOn;
}

// Asks once for every bad byte of the text; Cancel looks on.
Finding ScanText(const std::string& text, const std::string& where) {
  for (std::size_t at = FindBadByte(text, 0); at != std::string::npos;
       at = FindBadByte(text, AfterBadByte(text, at))) {
    const Finding finding = Ask(where, text);
    if (finding != Finding::GoOn) return finding;
  }
  return Finding::GoOn;
}

// "F<n>" captions of the body type from the loaded master form's CB22.
std::map<std::string, std::string> BodyFieldNames(const std::string& type) {
  std::map<std::string, std::string> names;
  // The captions only make the warning easier to read, so when CB22 cannot be read the scan goes
  // on with bare field names.
  try {
    Table cb22("CB22", Global.WorkMainPath);
    cb22.SetOpenMode(OpenMode::ReadOnly);
    cb22.Open();
    for (cb22.First(); !cb22.Eof(); cb22.Next()) {
      if (cb22.FieldByName("Type").AsString() == type)
        names["F" + std::to_string(cb22.FieldByName("FieldNo").AsInteger())] =
            cb22.FieldByName("FieldName").AsString();
    }
  } catch (const std::exception&) {
  }
  return names;
}

struct BodyKind {
  const char* Table;
  const char* Label;
  const char* Type;
};

bool KindOf(int kind, BodyKind& body) {
  static const BodyKind kKinds[] = {
      {"Item", "表身資料", "I"}, {"Statis", "表身濃縮資料", "S"}, {"eTrade", "eTrade 表身資料", "X"}};
  // Kinds count from 1, the rows from 0: kind 2 gives Statis. For other kinds the body scan is
  // skipped and only Entry is looked at.
  if (kind < 1 || kind > 3) return false;
  body = kKinds[kind - 1];
  return true;
}

Finding ScanBody(const std::string& workPath, const BodyKind& body) {
  Table table(body.Table, workPath);
  table.SetOpenMode(OpenMode::ReadOnly);
  if (!table.Exists()) return Finding::GoOn;
  const std::string label = Utf8ToBig5(body.Label);
  const std::map<std::string, std::string> captions = BodyFieldNames(body.Type);
  table.Open();
  int row = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    ++row;
    for (int i = 0; i < table.FieldCount(); ++i) {
      Field& field = table.Fields(i);
      const auto caption = captions.find(field.FieldName());
      const std::string name = caption == captions.end()
                                   ? field.FieldName()
                                   : "[" + field.FieldName() + "." + caption->second + "]";
      const Finding finding =
          ScanText(field.AsString(), label + "第 "_b5 + std::to_string(row) + " 行的 "_b5 + name);
      if (finding != Finding::GoOn) return finding;
    }
  }
  return Finding::GoOn;
}

}  // namespace

bool ScanTableForBadChars(const std::string& workPath, int kind) {
  BodyKind body{};
  if (KindOf(kind, body)) {
    const Finding finding = ScanBody(workPath, body);
    // Ignore ends the check here as well, so Entry is not scanned after it.
    if (finding != Finding::GoOn) return finding == Finding::Ignore;
  }

  Table entry("Entry", workPath);
  entry.SetOpenMode(OpenMode::ReadOnly);
  if (!entry.Exists()) return true;
  entry.Open();
  for (entry.First(); !entry.Eof(); entry.Next()) {
    const std::string where =
        "表頭尾資料的 "_b5 + "<" + std::to_string(entry.FieldByName("EntryNo").AsInteger()) + ">";
    // Split first, since the line breaks themselves are below 32 and would be reported.
    for (const std::string& line : TextToLines(entry.FieldByName("Data").AsString())) {
      // One question per line, however many bad bytes it has; ScanText asks for each byte.
      if (FindBadByte(line, 0) == std::string::npos) continue;
      const Finding finding = Ask(where, line);
      if (finding != Finding::GoOn) return finding == Finding::Ignore;
    }
  }
  return true;
}

}  // namespace vyr
