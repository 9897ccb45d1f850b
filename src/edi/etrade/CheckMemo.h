// The findings of the sender's logic checks: each one an error or a warning
// on the field being checked, written as the lines the sender's result panel
// shows, with the flags the send reads afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// The field a finding is about: its message mode, its name, the data-file
// field it was read from ("E13090", "X5", or "表身" for the body) and its
// number in the field map (0 or less: not shown).
struct CheckedField {
  std::string Mode;
  std::string CName;
  std::string FNo;
  int VYRNo = 0;
};

// One finding as the check gave it, for a sender that lists its findings
// in a layout of its own.
// How a check counts the errors it adds after its result was taken (a
// goods table of total rows only, too many goods rows for its item): they
// fail the check, or they are listed and the check keeps its result.
enum class LateErrors { Fail, ListOnly };

struct CheckFinding {
  bool IsError = false;
  std::string Message;
  std::string Value;
  CheckedField Field;
  std::string ItemNo;
};

class CheckMemo {
 public:
  // Adds one finding: a separator when the list's last line is a result line
  // (beginning with "產"), the head line naming kind, mode, position and
  // field, the value line, and one line for each "||"-separated part of the
  // message. lineNo -1 names no line; then the item number of the block
  // being checked is named for body fields.
  void AddCheckLine(bool isError, const std::string& message, int lineNo, const std::string& value);
  // Adds an error found after the check's result was taken; with ListOnly
  // it is listed and ErrorFound keeps its value.
  void AddLateError(LateErrors late, const std::string& message, const std::string& value);
  // Adds a line as it stands (a result line of a message).
  void AddLine(const std::string& line) { lines_.push_back(line); }

  // A new check: both flags cleared (the lines stay).
  void ClearFlags() { ErrorFound = WarningFound = false; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The findings added, in the order of their lines.
  const std::vector<CheckFinding>& Findings() const { return findings_; }
  void Clear() {
    lines_.clear();
    findings_.clear();
    ClearFlags();
  }

  CheckedField Field;
  // The item number of the block being checked (set by the item checks).
  std::string CurrentItemNo;
  bool ErrorFound = false;
  bool WarningFound = false;
  // Called on the first finding so that the form shows its result panel.
  std::function<void()> ShowPanel;

 private:
  std::vector<std::string> lines_;
  std::vector<CheckFinding> findings_;
};

}  // namespace vyr
