/*
 * Builds the warning text for a tariff row from its control, mode and recycling codes, and holds a
 * few small checks and questions used around a declaration. LoadTariffRules fills the shared rule
 * lists first; CollectTariffControlNotes then matches the row's codes against them and appends one
 * wrapped note per hit. The shared state also remembers the last code noted, which suppresses a
 * repeat. Database errors while loading rules or reading marks are swallowed, so they show as
 * missing notes rather than as a failure.
 */
#include "common/declaration/TariffNotes.h"

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// A missing column and a failed read both give an empty text, so callers treat them like a blank
// field.
std::string NoteFieldText(DataSet& row, const std::string& name) {
  try {
    Field* field = row.FindField(name);
    return field == nullptr ? std::string() : field->AsString();
  } catch (const std::exception&) {
    return {};
  }
}

// Both marks are cleared first, so a code without a row, or a failed query, yields no recycling
// note.
void ReadRecoveryMarks(const std::string& code, std::string& recovery, std::string& goods) {
  recovery.clear();
  goods.clear();
  try {
    Query query;
    query.AddSQL("Select * From `Recovery`");
    query.AddSQL("Where `CCCode` = :iCode");
    query.ParamByName("iCode").SetAsString(code);
    query.Open();
    if (query.IsEmpty()) return;
    recovery = NoteFieldText(query, "Recovery");
    goods = NoteFieldText(query, "Goods");
  } catch (const std::exception&) {
  }
}

// A rule matches when its code begins the value, and the first match in table order wins: with "1"
// listed before "12", the value "12" gets rule "1". The pointer refers into ControlRules and is
// valid only until the lists are loaded again.
const TCCCRule* FindControlRule(const std::string& value, const std::string& kind) {
  const std::vector<TCCCRule>& rules = TariffNotes().ControlRules;
  auto matches = [&](const TCCCRule& rule) { return value.compare(0, rule.Length, rule.Code) == 0; };
  for (const TCCCRule& rule : rules)
    if (rule.IEType == kind && matches(rule)) return &rule;
  // A code known only under the other kind shows that kind.
  for (const TCCCRule& rule : rules)
    if (matches(rule)) return &rule;
  return nullptr;
}

std::string ControlNote(const std::string& value, const std::string& kind) {
  if (value.empty()) return {};
  const TCCCRule* rule = FindControlRule(value, kind);
  if (rule == nullptr) return {};
  static const std::string kImport = Utf8ToBig5("[進口(");
  static const std::string kExport = Utf8ToBig5("[出口(");
  // The label follows the rule's own type, not the kind asked for. Only the bracketed part is
  // localized; AppendNote later looks for its closing ")] ".
  return LocalizeWording((rule->IEType == "I" ? kImport : kExport) + rule->Code + ")] ") + rule->Summary;
}

void AppendNote(std::string& notes, const std::string& note, int width) {
  if (note.empty()) return;
  if (!notes.empty()) notes += "\r\n";
  if (static_cast<int>(note.size()) <= width) {
    notes += note;
    return;
  }
  // Text after the bracketed prefix wraps in the remaining width, and further lines are indented
  // by the prefix's length. At width 40 a 12-byte prefix leaves 28 bytes per line and 12 blanks
  // before each continuation.
  const std::size_t close = note.find(")] ");
  const std::string prefix = close == std::string::npos ? std::string() : note.substr(0, close + 3);
  std::vector<std::string> lines;
  const int lineWidth = width - static_cast<int>(prefix.size());
  WrapTextBig5(note.substr(prefix.size()), lineWidth > 0 ? lineWidth : 1, lines, false, true, false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) notes += "\r\n";
    notes += (i == 0 ? prefix : std::string(prefix.size(), ' ')) + lines[i];
  }
}

}  // namespace

TariffNoteState& TariffNotes() {
  static TariffNoteState state;
  return state;
}

// Clears both lists before reading. Each table has its own try block, so a failure in PRODUCT
// still lets CR load; rows read before an error stay in the list.
void LoadTariffRules() {
  TariffNoteState& state = TariffNotes();
  state.ControlRules.clear();
  state.ModeRules.clear();
  try {
    Query query;
    query.SetSQL("Select * From `PRODUCT`");
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      const std::string code = NoteFieldText(query, "CODE");
      state.ControlRules.push_back({NoteFieldText(query, "IEType"), code, static_cast<int>(code.size()),
                                    NoteFieldText(query, "Summary")});
    }
  } catch (const std::exception&) {
  }
  try {
    Query query;
    query.SetSQL("Select * From `CR`");
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      const std::string code = NoteFieldText(query, "CODE");
      state.ModeRules.push_back({code, static_cast<int>(code.size()), NoteFieldText(query, "DESCRIPTION")});
    }
  } catch (const std::exception&) {
  }
}

void CollectTariffControlNotes(DataSet& tariffRow, std::string recovery, std::string goods, int width,
                               bool withHeading, bool always, bool currentTypeOnly, std::string& notes) {
  notes.clear();
  TariffNoteState& state = TariffNotes();
  const std::string code = NoteFieldText(tariffRow, "CCCode");
  // The notes are already cleared here, so a repeated code returns an empty text, not the previous
  // one.
  if (code == state.LastCode && !always) return;
  // "N" asks for a look-up, which replaces both marks, including the goods mark passed in.
  if (recovery == "N") ReadRecoveryMarks(code, recovery, goods);
  // The added blank lets a one-character mode code at the very end match below.
  const std::string modes = NoteFieldText(tariffRow, "Mode") + " ";

  std::string text;
  for (const char* kind : {"I", "E"}) {
    if (currentTypeOnly && Global.IEType != kind) continue;
    const std::string field = kind[0] == 'I' ? "ImportControl" : "ExportControl";
    for (int i = 1; i <= 6; ++i)
      AppendNote(text, ControlNote(NoteFieldText(tariffRow, field + std::to_string(i)), kind), width);
  }
  if (!Trim(modes).empty()) {
    for (const TCRRule& rule : state.ModeRules) {
      // A one-character code is sought with a blank after it, so "A" is not found in "A1 B " but
      // "B" is. Longer codes match anywhere in the text.
      const std::string wanted = rule.Code.size() < 2 ? rule.Code + " " : rule.Code;
      if (modes.find(wanted) != std::string::npos) AppendNote(text, rule.Description, width);
    }
  }
  if (state.DonthintRecovery) {
    recovery.clear();
    goods.clear();
  }
  // Recycling notes concern imports only. Both can appear, for example with recovery "Y" and goods
  // "M".
  if (Global.IEType == "I") {
    if (recovery == "Y" || goods == "Y")
      AppendNote(text, Utf8ToBig5("須填主管機關指定之廢容器回收代碼"), width);
    if (recovery == "M" || goods == "M")
      AppendNote(text, Utf8ToBig5("須填主管機關指定之廢物品回收代碼"), width);
  }
  if (!text.empty() && withHeading)
    text = Utf8ToBig5("此稅則 [") + FormatCCCCode(code) + Utf8ToBig5("] 須注意：") + "\r\n" + text;
  notes = text;
  state.LastCode = code;
}

// Asks at most one question per call: if the currency is missing, the user's answer is returned
// and the FOB value is not looked at. A type beginning with "T" excuses only a missing FOB value,
// not a missing currency. mrCancel here means that nothing had to be asked.
int CheckCurrencyAndFOBEntered(DataSet& entry) {
  static const std::string kAnswers =
      Utf8ToBig5("\r\n\r\n不繼續..請按 [確定] 鈕，\r\n繼續..請按 [忽略] 鈕。");
  if (Trim(ReadEntryField(entry, Global.Roles.EntryField("EY00"))).empty())
    return ShowMessageBox(Utf8ToBig5("外幣幣別沒有輸入 !") + kAnswers, mtInformation, mbOK | mbIgnore);
  if (!Trim(ReadEntryField(entry, Global.Roles.EntryField("EY10"))).empty()) return mrCancel;
  if (ReadEntryField(entry, Global.Roles.EntryField("EY27")).rfind("T", 0) == 0) return mrCancel;
  return ShowMessageBox(Utf8ToBig5("臺幣離岸價格沒有輸入 !") + kAnswers, mtInformation, mbOK | mbIgnore);
}

int AskSaveChanges(bool dataChanged) {
  if (!dataChanged || !TariffNotes().OnSaveQuery) return mrYes;
  return ShowMessageBox(Utf8ToBig5("確定要將資料存檔，請按 [是] 鈕。\r\n放棄已修改的資料，請按 [否]  鈕。\r\n"
                                   "要放棄目前的動作，請按 [取消] 鈕。"),
                        mtConfirmation, mbYes | mbNo | mbCancel);
}

// The digit test comes before the check digit is computed, so letters are refused outright.
bool ValidateCCCCode(const std::string& code) {
  if (code.size() != 11) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return CCCCodeCheckDigit(std::string_view(code).substr(0, 10)) == code.substr(10);
}

}  // namespace vyr
