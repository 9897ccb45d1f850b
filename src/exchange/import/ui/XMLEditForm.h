// The small editor of the XML tree editor: one line for an element's tag and
// value spec, or a memo for the lines ahead of the first tag.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace vyr {

class TXMLEditForm : public QDialog {
  Q_OBJECT

 public:
  enum class Panel { Edit, Memo };
  TXMLEditForm(Panel panel, QWidget* parent = nullptr);

  void SetLine(const std::string& text);
  std::string Line() const;
  void SetLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;

 private:
  QLineEdit* editDTX_ = nullptr;
  QPlainTextEdit* headerMemo_ = nullptr;
};

}  // namespace vyr
