/*
 * Turns the error and status rows of a single-window reply into text lines for one item.
 * ItemErrorMemo picks the kind's entry in kItemErrorSpecs, takes its rows from FollowingRows and
 * looks up each code's name through ReferenceCodeName, so it goes back to the database.
 * ItemStatusMemo works from the view alone.
 */
#include "edi/etrade/browser/ReplyItemMemos.h"

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The error table of each kind's errors and the type their codes have in
// the error code table; the quarantine errors name their own type first.
struct ItemErrorSpec {
  const char* Kind;
  const char* Type;
  bool ContentFirst;
};

constexpr ItemErrorSpec kItemErrorSpecs[] = {
    {"N302", "NX301", true},  {"A302", "NX3AX", true}, {"D302", "NX3DN", true},
    {"N402", "NX401", false}, {"N602", "NX601", true},
};

const ItemErrorSpec* FindItemErrorSpec(const std::string& kind) {
  for (const ItemErrorSpec& spec : kItemErrorSpecs)
    if (kind == spec.Kind) return &spec;
  return nullptr;
}

}  // namespace

std::string ErrorCodeLead(const std::string& code) {
  std::string lead = "[" + code + "] ";
  // The test also keeps the unsigned subtraction from wrapping. Code "7" gives "[7] ", four
  // characters, so two blanks are added; codes of three or more characters need none.
  if (lead.size() < 6) lead.append(6 - lead.size(), ' ');
  return lead;
}

std::string ErrorCodeText(const std::string& database, const std::string& type, const std::string& code) {
  return ReferenceCodeName(database, "VYR118", type.c_str(), code);
}

std::string QuarantineErrorText(const std::string& database, const std::string& type,
                                const std::string& code) {
  return ReferenceCodeName(database, "VYR120N", type.c_str(), code);
}

std::vector<std::string> ItemErrorMemo(const std::string& database, const ReplyDetailView& view,
                                       const ReplyRecord& item) {
  const ItemErrorSpec* spec = FindItemErrorSpec(view.Kind);
  // The errors are the second line table, so two must be there before Lines[1] is read.
  if (!spec || view.Lines.size() < 2) return {};
  std::vector<std::string> lines;
  if (spec->ContentFirst) lines.push_back(RecordText(item, kContent));
  const bool quarantine = view.Kind == "N402";
  // The inspection replies list every error of the reply; the others the
  // errors of the item.
  if (view.Lines[1].Follows >= 0 && item.empty()) return lines;
  for (const ReplyRecord& error : FollowingRows(view, 1, item)) {
    const std::string code = RecordText(error, "ErrorCode");
    // N402 tries VYR120N under NX402 first; a code not found there falls back to VYR118 under the
    // type of the spec, where the other kinds start.
    std::string name = quarantine ? QuarantineErrorText(database, "NX402", code) : std::string();
    if (name.empty()) name = ErrorCodeText(database, spec->Type, code);
    lines.push_back(ErrorCodeLead(code) + (name.empty() ? "(空白)"_b5 : name));
    const std::string content = RecordText(error, kContent);
    // The comparison is with the name that was found: name itself stays empty when the line above
    // shows the placeholder.
    if (quarantine && content != "NIL" && content != name) lines.push_back(std::string(6, ' ') + content);
  }
  return lines;
}

std::vector<std::string> ItemStatusMemo(const ReplyDetailView& view, const ReplyRecord& item) {
  std::vector<std::string> lines;
  // The statuses are the third line table, at index 2.
  if (view.Kind != "N901" || view.Lines.size() < 3 || item.empty()) return lines;
  for (const ReplyRecord& status : FollowingRows(view, 2, item))
    lines.push_back("[" + RecordText(status, "NameCode") + "] " + RecordText(status, kStatusWord));
  return lines;
}

}  // namespace vyr
