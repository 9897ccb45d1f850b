// TShowMemoFrm, the memo viewer: lines of text shown read-only under a
// heading, saved to a text file or printed through the memo print report.
// ShowMemoLines is the plain way to open it.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/report/ReportDocument.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vyr {

class TShowMemoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TShowMemoFrm(QWidget* owner = nullptr);

  // Set before showing: the caption and heading (empty: 顯示筆記資料), the
  // window's size (0: designed), the print font (0 / empty: the report's).
  std::string Title;
  int FormWidth = 0, FormHeight = 0;
  double PrintFontSize = 0;
  std::string PrintFontName;
  // The memo's font on screen (0 / empty: the window's), in the installed
  // faces that stand in for the program's font of that name.
  double MemoFontSize = 0;
  std::string MemoFontName;

  void SetLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;

  // The pages of the memo print: the heading, a blank line, then the lines.
  ReportDocument PrintDocument() const;
  void SaveBitBtnClick();
  void PrintBitBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string Heading() const;

  QPlainTextEdit* DataMemo = nullptr;
  QLabel* TitleLabel1 = nullptr;
  QLabel* TitleLabel2 = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* ExitBtn = nullptr;
};

// The pages of the memo print of the lines: the heading and a blank line
// first when a heading is given; font 0 / empty keep the report's.
ReportDocument MemoPrintDocument(const std::string& title, const std::string& heading,
                                 const std::vector<std::string>& lines, double fontSize = 0,
                                 const std::string& fontName = {});

// Shows the lines under the title in the memo viewer, modally.
void ShowMemoLines(const std::string& title, const std::vector<std::string>& lines,
                   QWidget* parent = nullptr);

// Installs the memo viewer where the import and the backup log show their
// texts.
void InstallMemoViewer();

}  // namespace vyr
