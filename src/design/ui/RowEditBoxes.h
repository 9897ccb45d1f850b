// Edit boxes bound to the columns of a table's current row, as the master-form
// editor's pages show them: texts, numbers, millimetres with two decimals,
// pick lists of codes, check boxes, font names with the "not installed"
// notice, the four font-style boxes and the font colour. A box the user
// changes puts the row into edit and writes its column at once; Load shows
// the current row again (after a scroll, a store or a cancel).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "design/MasterFormCodeLists.h"

class QWidget;

namespace vyr {

class DataSet;

class TRowEditBoxes : public QObject {
  Q_OBJECT

 public:
  enum Kind { Text, Number, Millimetres, Codes, Check, FontName, FontStyle, FontColour };

  // objectPrefix names the boxes: prefix + column + "Edit" / "CBox" / "Check".
  TRowEditBoxes(DataSet& row, std::string objectPrefix, QObject* parent = nullptr);

  // A caption and its box in one widget of parent, which rules may hide.
  QWidget* AddBox(QWidget* parent, const std::string& column, const char* caption, Kind kind,
                  MasterFormCodeList codes = {});
  // The widget holding the column's caption and box; nullptr when none.
  QWidget* Cell(const std::string& column) const;
  // The pick list of a Codes box changes (the decimals follow a switch).
  void SetCodes(const std::string& column, MasterFormCodeList codes);

  // Shows the current row; the boxes are disabled while there is none.
  void Load();
  // Boxes of a reference table: they show the row and never write it.
  void SetReadOnly();

  // The font names the font boxes offer (Big5), shared by every page.
  static void SetFontNames(std::vector<std::string> names);
  static const std::vector<std::string>& FontNames();

  // A code picked in a Codes box; true when the handler wrote the row itself.
  std::function<bool(const std::string& column, const std::string& code)> ChooseCode;

 signals:
  // A box wrote its column (the row is in edit).
  void ColumnChanged(const QString& column);

 private:
  struct Binding {
    std::string Column;
    Kind BoxKind;
    QWidget* Box;
    QWidget* Cell;
    MasterFormCodeList Codes;
    QWidget* Extra = nullptr;  // the font notice, the colour sample
  };
  bool BeginEdit();
  void Write(const Binding& binding, const std::string& text);
  void LoadBox(const Binding& binding);
  void FinishText(const Binding& binding);

  DataSet& row_;
  std::string prefix_;
  std::vector<Binding> bindings_;
  bool loading_ = false;
  bool readOnly_ = false;
};

}  // namespace vyr
