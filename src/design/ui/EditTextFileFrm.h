// TEditTextFileFrm, the plain-text editor of conversion tables and other text
// files (or of a text the caller holds), with saving, printing and a help
// text; InstallTextFileEditor makes it the program's text-file editor.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class TEditTextFileFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditTextFileFrm(QWidget* owner = nullptr);

  // Set before showing, all optional. HelpNo 0 is the conversion tables' page.
  int HelpNo = 0;
  std::string FileName;
  std::string StartFolder;  // where the save dialog of a new text starts
  std::string Title;        // empty: the editor's caption with the file name
  bool TextMode = false;    // edit Text instead of a file; the result stays in Text
  std::string Text;
  int FormWidth = 0, FormHeight = 0;
  bool ReadOnly = false;
  bool ShowHelp = false;
  std::string HelpCaption, HelpText;

  bool Changed() const { return changed_; }
  std::vector<std::string> Lines() const;

  void SaveBtnClick();
  void CancelBtnClick();
  void PrintBtnClick();
  void ShowHelpSBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Writes the text (or keeps it in text mode); false when the user gave up
  // choosing a name or the file was not written.
  bool SaveText();
  std::string Heading() const;

  QLabel* TitleLabel1 = nullptr;
  QLabel* TitleLabel2 = nullptr;
  QPlainTextEdit* DataMemo = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* ShowHelpSBtn = nullptr;
  bool changed_ = false;
  bool loading_ = false;
};

// Makes the editor the one that EditTextFileDialog opens.
void InstallTextFileEditor();

}  // namespace vyr
