// The read-only header fields of the notice lists' detail panes: one edit
// per column, named after it ("<Column>Edit"), three to a line, a looked-up
// name standing beside its code.
#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "edi/flat/replies/NoticeDetails.h"

class QGridLayout;
class QLineEdit;

namespace vyr {

class NoticeDetailPane : public QWidget {
  Q_OBJECT

 public:
  explicit NoticeDetailPane(QWidget* owner, const char* name);
  // Shows the fields; the edits of columns not given are emptied.
  void ShowFields(const std::vector<NoticeDetailField>& fields);

 private:
  QGridLayout* grid_ = nullptr;
  std::map<std::string, QLineEdit*> edits_;
  int nextCell_ = 0;

  QLineEdit* EditFor(const NoticeDetailField& field);
};

}  // namespace vyr
