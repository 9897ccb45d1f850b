// The navigator under a grid whose rows the window keeps itself (an
// assignment list, a vehicle list, a list of fields): buttons named
// "Nav<Name>" with the program's navigator captions and hints that move
// between the rows, insert and delete one, and post or cancel the edit of
// the current row.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;

namespace vyr {

class TRowGridNavigator : public QWidget {
  Q_OBJECT

 public:
  // moves: the buttons in order, out of First, Prior, Next, Last, Insert,
  // Delete, Post and Cancel.
  TRowGridNavigator(QWidget* parent, const char* objectName, QTableWidget* grid,
                    const std::vector<const char*>& moves);

  // Asked before a row is deleted; false keeps it (no question by default).
  std::function<bool(int row)> BeforeDelete;
  // Asked before the current row is posted: the warning that keeps the
  // edit open, or empty when the row may be posted.
  std::function<std::string(int row)> CheckRow;
  // Told after a row was inserted, deleted, posted or given back its values.
  std::function<void()> RowsChanged;

  void Insert();
  void Delete();
  // Posts the current row: false (after the row check's warning) when it
  // may not be posted yet.
  bool Post();
  // Gives the current row back the values it had when it was last posted or
  // entered; a row inserted and not yet posted goes again.
  void Cancel();
  // True while the current row is a new one not yet posted.
  bool Inserting() const;

 private:
  void Move(int row);
  void Remember(int row);

  QTableWidget* grid_;
  int kept_ = -1;  // the row whose values are remembered
  QStringList keptTexts_;
  bool inserted_ = false;
};

}  // namespace vyr
