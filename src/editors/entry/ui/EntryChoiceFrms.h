// The header editor's three small choice dialogs: how the entries are
// listed, a jump to an entry, and a search of the entries' values. Each
// only collects the choice; the editor carries it out.
#pragma once

#include <QDialog>

#include <functional>

#include "editors/entry/EntryChoices.h"

class QCheckBox;
class QLineEdit;

namespace vyr {

class TEntryChoiceFrm : public QDialog {
 public:
  TEntryChoiceFrm(EntryChoiceDialog kind, QWidget* parent = nullptr);

  // Read after OK.
  EntryChoice Choice;
  // The last search text, put into the search box before the dialog shows.
  void SetSearchText(const std::string& text);

  // A list button: its mode answered at once, the jump button waits for
  // the number or name.
  void ListButtonClick(int code);
  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The dialog sees every key first, also those typed into its edit boxes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EntryChoiceDialog kind_;
  QLineEdit* dataEdit_ = nullptr;
  QLineEdit* dataSearchEdit_ = nullptr;
  QCheckBox* nextCBox_ = nullptr;
};

// The keys of the editor's small dialogs: Enter or Alt+O runs ok, Esc or
// Alt+X cancel, F1 the help page. True when the key was one of them.
bool SmallDialogKey(QKeyEvent* event, const std::function<void()>& ok, const std::function<void()>& cancel,
                    int helpNo);

// Shows the dialog; true after OK with its choice.
bool RunEntryChoiceDialog(EntryChoiceDialog kind, QWidget* owner, const std::string& searchText,
                          EntryChoice& choice);

}  // namespace vyr
