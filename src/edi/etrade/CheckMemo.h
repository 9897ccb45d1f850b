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

class CheckMemo {
 public:
  // Adds one finding: a separator when the list's last line is a result line
  // (beginning with "產"), the head line naming kind, mode, position and
  // field, the value line, and one line for each "||"-separated part of the
  // message. lineNo -1 names no line; then the item number of the block
  // being checked is named for body fields.
  void AddCheckLine(bool isError, const std::string& message, int lineNo, const std::string& value);
  // Adds a line as it stands (a result line of a message).
  void AddLine(const std::string& line) { lines_.push_back(line); }

  // A new check: both flags cleared (the lines stay).
  void ClearFlags() { ErrorFound = WarningFound = false; }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() {
    lines_.clear();
    ClearFlags();
  }

  CheckedField Field;
  // The item number of the block being checked (set by the item checks).
  std::string CurrentItemNo;
  bool ErrorFound = false;
  bool WarningFound = false;
  // Called on the first finding so that the form shows its result panel.
  std::function<void()> ShowPanel;
  // When set, each finding goes here (with Field and CurrentItemNo as they
  // stand) instead of into the lines: the single-window sender keeps the
  // findings in its own table and lists them in its own layout.
  std::function<void(bool isError, const std::string& message, const std::string& value)> Finding;

 private:
  std::vector<std::string> lines_;
};

}  // namespace vyr
