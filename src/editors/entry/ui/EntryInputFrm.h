// The input windows of header entries and the block picker, installed behind
// the header formulas' window hooks.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "editors/entry/EntryWindows.h"

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vyr {

// One window for every kind: the entry's lines in a text area (when the kind
// passes them), one field per extra value, and OK / Cancel, with "重新取得資料"
// (Retry) for the insurance documents. The object name is the kind's form.
class TEntryInputFrm : public QDialog {
  Q_OBJECT

 public:
  TEntryInputFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                 const std::vector<std::string>& values, QWidget* parent = nullptr);

  // What the user left in the window.
  std::vector<std::string> Lines() const;
  std::vector<std::string> Values() const;

 private:
  QPlainTextEdit* linesMemo_ = nullptr;
  std::vector<QLineEdit*> valueEdits_;
};

// The block picker: the blocks of the open master form whose name begins with
// the filter (or, for a filter beginning with "%", contains the rest).
class TSelectBlockNameFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectBlockNameFrm(const std::string& filter, QWidget* parent = nullptr);

  // After OK, the name picked; empty when the window closed any other way.
  std::string BlockFilter;

  void OkBtnClick();

 private:
  QTableWidget* grid_;
};

// The blocks (CB25 of the work main folder) the picker lists for a filter.
std::vector<std::pair<std::string, std::string>> ListedBlocks(const std::string& filter);

// Installs the input windows and the block picker at start-up.
void InstallEntryInputWindows();

}  // namespace vyr
