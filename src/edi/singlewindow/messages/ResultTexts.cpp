/*
 * Turns a double-clicked line of a check report into a jump target. ParseDXCheckLineAtCaret first
 * offers the regulation hint, which can cancel the jump, then walks up from the caret to the
 * finding for item or entry and on to the heading for the data file. Lines are Big5 bytes, so the
 * fixed offsets count two per Chinese character. Two small text helpers stand at the end.
 */
#include "edi/singlewindow/messages/ResultTexts.h"

#include "common/text/Big5Text.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<RegulationHintHooks>& HooksOf<RegulationHintHooks>() {
  static HookSet<RegulationHintHooks> hooks;
  return hooks;
}

namespace {

// The answer of ShowHint is compared with kCancel as it comes, so an installed hook has to use
// these numbers.
constexpr int kYes = 6;
constexpr int kOk = 1;
constexpr int kCancel = 2;

bool LineStartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The position and field of the finding line at index, or false when the
// line is no finding line that names one.
bool ReadFindingPosition(const std::vector<std::string>& lines, std::size_t index, std::string& position,
                         std::string& field) {
  const std::string& line = lines[index];
  // The mark is six bytes, two brackets and two Chinese characters, after a lead of four; a line
  // under ten bytes cannot hold it.
  const std::string mark = line.size() >= 10 ? line.substr(4, 6) : "";
  if (mark != LocalizeWording("[錯誤]"_b5) && mark != LocalizeWording("[警告]"_b5)) return false;
  const std::size_t open = Big5Find(line, "(");
  const std::size_t close = Big5Find(line, ")");
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  const std::string inner = line.substr(open + 1, close - open - 1);
  const std::string body = "表身"_b5;
  const std::string header = "表頭尾"_b5;
  if (LineStartsWith(inner, body)) {
    // Defaults for a finding on the body that names no item. Until here position and field are
    // untouched, so a false return leaves the caller's values alone.
    field = "I1";
    position = "第1項"_b5;
    const std::string rest = Trim(inner.substr(body.size()));
    if (rest.empty()) return true;
    const std::string nth = "第"_b5;
    if (!LineStartsWith(rest, nth)) {
      // A merged finding: the first item of the list on the next line.
      field = rest;
      const std::string items = "項次："_b5;
      if (index + 1 < lines.size()) {
        const std::size_t at = Big5Find(lines[index + 1], items);
        if (at != std::string::npos) {
          std::string list = Trim(lines[index + 1].substr(at + items.size()));
          const std::size_t end = list.find_first_of(",-");
          // Cuts at the first comma or dash: a list "3,5-7" gives "3".
          position = Trim(list.substr(0, end));
        }
      }
      return true;
    }
    const std::size_t item = Big5Find(rest, "項"_b5);
    // The 2 takes in the character itself: "第3項 型號" is cut after five bytes into "第3項" and "型號".
    const std::size_t cut = item == std::string::npos ? rest.size() : item + 2;
    position = rest.substr(0, cut);
    field = Trim(rest.substr(cut));
    return true;
  }
  if (LineStartsWith(inner, header)) {
    const std::string rest = Trim(inner.substr(header.size()));
    // An empty rest still counts as a finding but sets no position, so the caller goes on to the
    // heading without a target.
    if (!rest.empty()) {
      position = rest;
      field.clear();
    }
    return true;
  }
  return false;
}

// The data file a heading line names: "<name> <<folder>>" after its lead words.
bool ReadHeadingDataFile(const std::string& line, std::string& dataFile) {
  std::size_t from = 0;
  if (LineStartsWith(line, "處理"_b5)) {
    from = 4;
  } else if (LineStartsWith(line, "完成 :"_b5)) {
    from = 6;
  } else if (LineStartsWith(line, "資料檔"_b5)) {
    from = 7;
  } else {
    return false;
  }
  const std::string text = Trim(line.size() > from ? line.substr(from) : "");
  // A byte search is enough here, since no second byte of a Big5 character is as low as "<" or
  // ">". "[" can be one, hence Big5Find elsewhere.
  const std::size_t open = text.rfind('<');
  const std::size_t close = text.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  // The folder goes in front without a separator: "A01 <X\>" gives "X\A01.DBD".
  dataFile = Trim(text.substr(open + 1, close - open - 1) + Trim(text.substr(0, open)) + ".DBD");
  return true;
}

}  // namespace

int ShowRegulationHint(const std::string& line, bool jumpAllowed) {
  const std::size_t bracket = Big5Find(line, "[");
  const std::size_t end = Big5Find(line, ")] ");
  if (bracket == std::string::npos || end == std::string::npos || end < bracket) return kYes;
  const std::string kindText = line.substr(bracket + 1, 4);
  std::string kind;
  if (kindText == "進口"_b5) {
    kind = "I";
  } else if (kindText == "出口"_b5) {
    kind = "E";
  } else {
    return kYes;
  }
  // In "[進口(401)] " the code starts six bytes after the bracket. The min keeps substr from
  // throwing on a short line.
  const std::string code = line.substr(std::min(line.size(), bracket + 6), 3);
  std::string summary;
  std::string description;
  try {
    Query product;
    product.SetSQL(
        "Select `Summary`, `Description` From `Product` Where (`IEType` = :Kind) And (`Code` = :Code)");
    product.ParamByName("Kind").SetAsString(kind);
    product.ParamByName("Code").SetAsString(code);
    product.Open();
    if (!product.IsEmpty()) {
      summary = product.FieldByName("Summary").AsString();
      description = product.FieldByName("Description").AsString();
    }
  } catch (const DbError&) {
    // No hint: the double-click goes on to the finding.
  }
  if (description.empty()) return kYes;
  const auto& show = HooksOf<RegulationHintHooks>().Installed().ShowHint;
  if (!show) return kYes;
  const std::string text = "輸"_b5 + (kind == "I" ? "入"_b5 : "出"_b5) + "規定 [代號 "_b5 + code + "]  " +
                           summary + "\r\n\r\n" + description;
  return show(text, jumpAllowed);
}

int ParseDXCheckLineAtCaret(const std::vector<std::string>& lines, int caretLine, DXCheckJump& jump) {
  jump = DXCheckJump{};
  if (caretLine < 0 || caretLine >= static_cast<int>(lines.size())) return 0;
  if (ShowRegulationHint(lines[static_cast<std::size_t>(caretLine)], true) == kCancel) return 0;
  int result = 0;
  std::string position;
  std::string field;
  int found = -1;
  // Walking up lets the caret rest on a line below its finding, such as the item list.
  for (int i = caretLine; i >= 0; --i) {
    if (ReadFindingPosition(lines, static_cast<std::size_t>(i), position, field)) {
      found = i;
      break;
    }
  }
  if (!position.empty()) {
    if (position[0] != 'E') {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(position, prefix, number, unit);
      jump.ItemNo = static_cast<int>(number);
      if (jump.ItemNo > 0) {
        jump.FieldRef = field;
        result = kYes;
      }
    } else {
      // "E12" gives entry 12; text that is no number ends as -1 and sets no result.
      try {
        jump.EntryNo = std::stoi(position.substr(1));
      } catch (const std::exception&) {
        jump.EntryNo = -1;
      }
      if (jump.EntryNo > 0) result = kYes;
    }
  }
  // The heading is sought above the finding. Once found it makes the result kOk, even without a
  // position; kYes is left for a target without a data file.
  for (int i = (found >= 0 ? found : caretLine) - 1; i >= 0; --i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (!ReadHeadingDataFile(line, jump.DataFile)) continue;
    if (Big5Find(line, LocalizeWording("[濃縮表]"_b5)) != std::string::npos) jump.BodyType = "S";
    return kOk;
  }
  return result;
}

std::string BlankText(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

// The first four characters decide; an unknown code comes back as those four.
std::string CustomsMessageKindName(const std::string& code) {
  const std::string head = Big5LeftChars(code, 4);
  if (head == "5203") return "出口"_b5;
  if (head == "5105") return "進口"_b5;
  if (head == "5301") return "轉運"_b5;
  if (head == "5167") return "查驗"_b5;
  return head;
}

}  // namespace vyr
