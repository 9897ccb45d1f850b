// Edit boxes bound to fields of a cursor's current row: Show fills them from
// the row; typing puts the row into edit state and stores the text, through
// the form's own rule where it has one (rates, dates).
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <string>

class QEvent;
class QLineEdit;
class QWidget;

namespace vyr {

class DataSet;

class FieldBoxes : public QObject {
 public:
  explicit FieldBoxes(QWidget* owner);

  QLineEdit* Add(QWidget* parent, const char* objectName, const std::string& field);
  // The first box of the field.
  QLineEdit* Box(const std::string& field) const;
  void SetDataSet(DataSet* rows) { rows_ = rows; }
  void SetReadOnly(bool readOnly);
  // Fills every box from the current row (empty without one).
  void Show();

  // The text a field shows; none: the field's text.
  std::function<std::string(const std::string& field)> DisplayText;
  // Stores typed text; none or false: the text is stored as it is.
  std::function<bool(const std::string& field, const std::string& typed)> Store;

 private:
  void Edited(const std::string& field, const std::string& typed);

  DataSet* rows_ = nullptr;
  std::multimap<std::string, QLineEdit*> boxes_;  // by field
  bool filling_ = false;
};

// Opens the rows; a failure is shown and gives false.
bool OpenOrReport(DataSet& rows);
// Posts a pending edit or insert (true when there is none); a duplicate key
// shows duplicateMessage (or the standard text) and leaves the row in edit
// state, any other failure is shown; both give false.
bool PostOrReport(DataSet& rows, const std::string& duplicateMessage = {});

// With the UpperCaseOn setting, a letter a to z typed into target is sent
// to it again as its capital; true when the event was replaced so.
bool UpperCaseTypedLetter(QObject* target, QEvent* event);

}  // namespace vyr
