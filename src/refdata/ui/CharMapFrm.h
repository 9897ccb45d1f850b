// The symbol and phrase picker "選取特殊符號及辭彙": a small window above its
// owner with the symbols and phrases of Phrase.TXT; a click sends the text
// to the owner through TextPicked, and the owner inserts it at its caret.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "refdata/Phrases.h"

class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace vyr {

class TCharMapFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TCharMapFrm(QWidget* owner = nullptr);

  // Loads the lists again from the phrase file (and the extra tabs).
  void LoadLists();
  void CharBtnClick();
  void PhraseBtnClick();
  void EditBtnClick();
  void CloseBtnClick() { close(); }

  // The phrase file in the shared folder.
  static std::string PhraseFileName();

  QTabWidget* CharPageControl = nullptr;
  QListWidget* ListBox1 = nullptr;
  QListWidget* PhraseListBox = nullptr;
  QPushButton* CharBtn = nullptr;
  QPushButton* PhraseBtn = nullptr;
  QPushButton* EditBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

 signals:
  // The picked text (at most 254 Big5 bytes).
  void TextPicked(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Opens the next tab; a newly created list gets the named font at size 20
  // (an empty name keeps the form's font).
  QListWidget* OpenTab(const QString& caption, const QString& fontName);
  void Send(const std::string& big5);
  // The symbol lists take a third of the height and as many columns as
  // their width holds at their font size.
  void FormResize();
  void PlaceWindow();

  std::vector<QListWidget*> tabLists_;  // the lists of the tabs after the first
  int tabCount_ = 1;
  bool placed_ = false;
  QSplitter* splitter_ = nullptr;
};

}  // namespace vyr
