// The controls of the line-item editor's declaration-style screens: the
// edits bound to a field of the current item, the import and export panels
// with their grids, display boxes and command buttons.
#pragma once

#include <QFrame>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpacerItem;

namespace vyr {

class DataSet;
class TMKGrid;

// An edit that shows one field of the current record and writes what is
// typed into it, cut to the field's size without splitting a character.
// Ctrl+Z swaps the text with the one it had when the edit was entered; Up
// and Down ask for the previous or next item.
class TBodyFieldEdit : public QLineEdit {
 public:
  TBodyFieldEdit(const std::string& field, int width, QWidget* parent);

  const std::string DataField;
  // The cursor whose current record the edit shows; null lets go of it.
  void Bind(DataSet* body);
  bool Bound() const { return body_ != nullptr; }
  // Shows the field of the current record.
  void ShowRecord();

  std::function<void()> OnTextWritten;
  std::function<void(int step)> OnItemStep;
  std::function<void()> OnEnter;
  std::function<void()> OnLeave;
  // Ctrl+A: the lookup of the field, where it has one.
  std::function<void()> OnLookupKey;
  // The editor's insert mode (true: insert, false: overwrite) and the
  // Insert key that toggles it.
  std::function<bool()> InsertMode;
  std::function<void()> OnInsertKey;
  // Ctrl+C, Ctrl+X and Ctrl+V (the key): true when the editor took it.
  std::function<bool(int key)> OnClipboardKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void WriteText(const QString& text);

  DataSet* body_ = nullptr;
  QString entryText_;
};

// The two panels on SpecialMainPanel and what they hold; owned by the form.
struct DeclarationScreenWidgets : QObject {
  using QObject::QObject;

  QFrame* SpecialMainPanel = nullptr;
  // The tariff strip above the screen's panel, and the room above and below
  // that centres the panel (the balance below matches the strip).
  QFrame* TopsPanel = nullptr;
  QSpacerItem* SpaceAbove = nullptr;
  QWidget* StripBalance = nullptr;
  QSpacerItem* SpaceBelow = nullptr;
  QFrame* ISpecialEditPanel = nullptr;
  QFrame* ESpecialEditPanel = nullptr;
  QFrame* IBody1Panel = nullptr;
  QFrame* IBody3Panel = nullptr;
  QFrame* ICarDataPanel = nullptr;
  QFrame* EBody2Panel = nullptr;
  QCheckBox* IIsItemNoCBox = nullptr;
  QCheckBox* EIsItemNoCBox = nullptr;
  TMKGrid* ISEditMKGrid = nullptr;
  TMKGrid* TSEditMKGrid = nullptr;
  TMKGrid* ESEditMKGrid = nullptr;
  // The edits of both screens; those of the export screen end in "E".
  std::vector<TBodyFieldEdit*> Edits;
  std::vector<QLabel*> Labels;
  QCheckBox* FOCCBox = nullptr;
  QCheckBox* PanelOrderCBox = nullptr;
  // A button and the command it runs: a popup entry of the editor, found
  // by its name when the screen shows (the first of the names found).
  struct CommandButton {
    QPushButton* Button;
    std::vector<const char*> Commands;
    bool ChangesFile;
  };
  std::vector<CommandButton> CommandButtons;
  bool Ready = false;
  bool DisplayBoxesReady = false;
};

}  // namespace vyr
