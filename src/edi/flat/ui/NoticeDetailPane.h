// The read-only header fields of the notice lists' detail panes: one edit
// per column, named after it ("<Column>Edit"), three to a line, a looked-up
// name standing beside its code; a long text on a line of its own. Every
// edit shows its whole text on hover too.
#pragma once

#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <utility>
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
  // The columns whose texts take a whole line of the pane (before the
  // first ShowFields).
  void SetWideColumns(std::set<std::string> columns) { wideColumns_ = std::move(columns); }

 private:
  QGridLayout* grid_ = nullptr;
  std::map<std::string, QLineEdit*> edits_;
  std::set<std::string> wideColumns_;
  int nextCell_ = 0;

  QLineEdit* EditFor(const NoticeDetailField& field);
};

}  // namespace vyr
