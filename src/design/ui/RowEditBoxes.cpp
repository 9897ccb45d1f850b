/*
 * Builds input widgets for the columns of one DataSet row and carries values both ways. AddBox
 * creates a widget and records it in bindings_; Load and LoadBox copy the row into the widgets,
 * while user actions run through Write, which puts the row into edit, converts the text to the
 * field's type and emits ColumnChanged. The loading_ flag separates the two directions, so that
 * filling a box is not taken for input. The row is held by reference and has to outlive this
 * object.
 */
#include "design/ui/RowEditBoxes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstdlib>

#include "common/forms/ui/WordingCaption.h"
#include "common/text/RoundingModes.h"
#include "design/DesignerFontNames.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// One list for the whole program, holding a single empty name until SetFontNames replaces it. Font
// boxes copy it when they are added, so a later change does not alter their items, though the
// missing-font check does use the new list.
std::vector<std::string>& SharedFontNames() {
  static std::vector<std::string> names{std::string()};
  return names;
}

const char* const kFontStyleCaptions[4] = {"粗體", "斜體", "底線", "刪除線"};

// Stored colours are blue-green-red, as the forms were drawn with.
QColor BoxColour(std::int64_t stored) {
  // The lowest byte is red: 255 gives pure red and 16711680 (255 << 16) pure blue.
  return QColor(static_cast<int>(stored & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                static_cast<int>((stored >> 16) & 0xFF));
}

void ShowColourSample(QWidget* sample, std::int64_t stored) {
  sample->setStyleSheet(QString("color: %1").arg(BoxColour(stored).name()));
}

// A whole number shows without decimals, a fraction with two, and a
// length of 0 as blank.
std::string BoxNumberText(const Field& field) {
  if (field.IsNull()) return {};
  // Only Float fields get the special forms, so 12.0 shows as "12"; other types show their plain
  // text.
  if (field.DataType() == FieldKind::Float) {
    const double value = field.AsFloat();
    if (value == 0) return {};
    if (value == std::floor(value)) return std::to_string(static_cast<long long>(value));
    return TwoDecimalText(value);
  }
  return field.AsString();
}

}  // namespace

TRowEditBoxes::TRowEditBoxes(DataSet& row, std::string objectPrefix, QObject* parent)
    : QObject(parent), row_(row), prefix_(std::move(objectPrefix)) {}

void TRowEditBoxes::SetFontNames(std::vector<std::string> names) { SharedFontNames() = std::move(names); }
const std::vector<std::string>& TRowEditBoxes::FontNames() { return SharedFontNames(); }

QWidget* TRowEditBoxes::AddBox(QWidget* parent, const std::string& column, const char* caption, Kind kind,
                               MasterFormCodeList codes) {
  auto* cell = new QWidget(parent);
  auto* line = new QHBoxLayout(cell);
  line->setContentsMargins(0, 0, 0, 0);
  if (kind != Check) line->addWidget(new QLabel(Caption(caption), cell));
  // The handlers keep this index, not a reference, because bindings_ may move its elements as
  // further boxes are added. It matches the entry pushed at the end of this method, so bindings
  // must not be removed or reordered.
  const std::size_t index = bindings_.size();
  const QString name = QString::fromStdString(prefix_ + column);
  QWidget* box = nullptr;
  QWidget* extra = nullptr;
  switch (kind) {
    case Text:
    case Number:
    case Millimetres: {
      auto* edit = new QLineEdit(cell);
      edit->setObjectName(name + "Edit");
      connect(edit, &QLineEdit::editingFinished, this, [this, index] { FinishText(bindings_[index]); });
      box = edit;
      break;
    }
    case Codes: {
      auto* combo = new QComboBox(cell);
      combo->setObjectName(name + "CBox");
      // The activated signal comes from the user's choice only, not from setCurrentIndex.
      connect(combo, &QComboBox::activated, this, [this, index](int item) {
        const Binding& binding = bindings_[index];
        if (!loading_ && item >= 0 && item < static_cast<int>(binding.Codes.size()))
          Write(binding, binding.Codes[item].Code);
      });
      box = combo;
      break;
    }
    case Check: {
      auto* check = new QCheckBox(Caption(caption), cell);
      check->setObjectName(name + "Check");
      connect(check, &QCheckBox::clicked, this,
              [this, index](bool on) { Write(bindings_[index], on ? "T" : "F"); });
      box = check;
      break;
    }
    case FontName: {
      auto* combo = new QComboBox(cell);
      combo->setObjectName(name + "CBox");
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      for (const std::string& font : FontNames()) combo->addItem(QtFromBig5(font));
      connect(combo, &QComboBox::activated, this,
              [this, index, combo](int) { Write(bindings_[index], Big5FromQt(combo->currentText())); });
      // Picking from the list is handled above; this covers a typed name. The comparison keeps
      // merely leaving the box from putting the row into edit.
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, index, combo] {
        if (Big5FromQt(combo->currentText()) != Trim(row_.FieldByName(bindings_[index].Column).AsString()))
          Write(bindings_[index], Big5FromQt(combo->currentText()));
      });
      auto* notice = new QLabel(Caption("(目前選用的字型沒有安裝)"), cell);
      notice->setObjectName(name + "Notice");
      notice->setStyleSheet("color: red");
      extra = notice;
      box = combo;
      break;
    }
    case FontStyle: {
      box = new QWidget(cell);
      auto* styles = new QHBoxLayout(box);
      styles->setContentsMargins(0, 0, 0, 0);
      for (int bit = 0; bit < 4; ++bit) {
        auto* check = new QCheckBox(Caption(kFontStyleCaptions[bit]), box);
        check->setObjectName(name + "Check" + QString::number(bit));
        styles->addWidget(check);
        // The whole sum is rebuilt from all four boxes at each click, bit 0 for the first: the
        // first and third ticked give 1 + 4 = 5. It relies on findChildren returning the boxes in
        // the order they were created.
        connect(check, &QCheckBox::clicked, this, [this, index] {
          int sum = 0;
          const auto checks = bindings_[index].Box->findChildren<QCheckBox*>();
          for (int other = 0; other < static_cast<int>(checks.size()) && other < 4; ++other)
            if (checks[other]->isChecked()) sum += 1 << other;
          Write(bindings_[index], std::to_string(sum));
        });
      }
      break;
    }
    case FontColour: {
      auto* button = CaptionButton(cell, (prefix_ + "FontColorSBtn").c_str(), "選擇顏色", false);
      auto* sample = new QLabel(Caption("報關文件"), cell);
      sample->setObjectName(name + "Sample");
      connect(button, &QPushButton::clicked, this, [this, index, sample] {
        const Binding& binding = bindings_[index];
        const QColor chosen =
            QColorDialog::getColor(BoxColour(row_.FieldByName(binding.Column).AsInteger()), sample->window());
        // Cancelling the colour dialog returns an invalid colour, and the row stays as it was.
        if (!chosen.isValid()) return;
        // The reverse of BoxColour: red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
        const std::int64_t stored =
            chosen.red() | (static_cast<std::int64_t>(chosen.green()) << 8) | (chosen.blue() << 16);
        Write(binding, std::to_string(stored));
        ShowColourSample(sample, stored);
      });
      box = button;
      extra = sample;
      break;
    }
  }
  line->addWidget(box, kind == Text ? 1 : 0);
  if (extra) line->addWidget(extra);
  line->addStretch();
  bindings_.push_back({column, kind, box, cell, std::move(codes), extra});
  // The list is passed by value, so SetCodes works on a copy and not on the very list it replaces.
  // A Codes box is filled from an active row at once; the other kinds wait for Load.
  if (kind == Codes) SetCodes(column, bindings_.back().Codes);
  return cell;
}

QWidget* TRowEditBoxes::Cell(const std::string& column) const {
  for (const Binding& binding : bindings_)
    if (binding.Column == column) return binding.Cell;
  return nullptr;
}

void TRowEditBoxes::SetCodes(const std::string& column, MasterFormCodeList codes) {
  for (Binding& binding : bindings_) {
    if (binding.Column != column || binding.BoxKind != Codes) continue;
    binding.Codes = std::move(codes);
    auto* combo = static_cast<QComboBox*>(binding.Box);
    // The earlier value is put back instead of false, so that a call made during a load does not
    // end the protection too soon.
    const bool wasLoading = loading_;
    loading_ = true;
    combo->clear();
    for (const MasterFormCode& code : binding.Codes) combo->addItem(QtFromBig5(code.Text));
    loading_ = wasLoading;
    if (row_.Active()) LoadBox(binding);
  }
}

void TRowEditBoxes::Load() {
  // Eof and Bof together mean an empty table, but a row just being inserted into one counts as a
  // row and can be edited.
  const bool hasRow = row_.Active() && !(row_.Eof() && row_.Bof() && row_.State() != DataSetState::Insert);
  loading_ = true;
  for (const Binding& binding : bindings_) {
    binding.Cell->setEnabled(hasRow);
    if (hasRow) LoadBox(binding);
  }
  loading_ = false;
}

// Changes only the boxes that exist already, so it belongs after the last AddBox. For boxes added
// later just the readOnly_ check in Write applies.
void TRowEditBoxes::SetReadOnly() {
  readOnly_ = true;
  for (const Binding& binding : bindings_) {
    if (auto* edit = qobject_cast<QLineEdit*>(binding.Box)) {
      edit->setReadOnly(true);
      continue;
    }
    // Lists, check boxes and the colour button stay readable but take no
    // clicks; the combo box's own line edit stays selectable.
    for (QLineEdit* inner : binding.Box->findChildren<QLineEdit*>()) inner->setReadOnly(true);
    binding.Box->setAttribute(Qt::WA_TransparentForMouseEvents);
    binding.Box->setFocusPolicy(Qt::NoFocus);
  }
}

void TRowEditBoxes::LoadBox(const Binding& binding) {
  // Load calls this with loading_ already set; restoring the former value keeps it set for the
  // boxes still to come.
  const bool wasLoading = loading_;
  loading_ = true;
  Field& field = row_.FieldByName(binding.Column);
  switch (binding.BoxKind) {
    case Text: static_cast<QLineEdit*>(binding.Box)->setText(QtFromBig5(field.AsString())); break;
    case Number: static_cast<QLineEdit*>(binding.Box)->setText(QtFromBig5(BoxNumberText(field))); break;
    case Millimetres:
      static_cast<QLineEdit*>(binding.Box)->setText(QtFromBig5(TwoDecimalText(field.AsFloat())));
      break;
    case Codes: {
      std::string code = field.IsNull() ? std::string() : Trim(field.AsString());
      // Boolean columns are matched by "T" and "F", the same codes that Write understands, so
      // their pick lists have to use them.
      if (field.DataType() == FieldKind::Boolean) code = field.AsBoolean() ? "T" : "F";
      // A null number selects nothing, even where the list has a blank entry.
      const int item =
          field.IsNull() && field.DataType() != FieldKind::String && field.DataType() != FieldKind::Boolean
              ? -1
              : MasterFormCodeItem(binding.Codes, code);
      static_cast<QComboBox*>(binding.Box)->setCurrentIndex(item);
      break;
    }
    case Check: static_cast<QCheckBox*>(binding.Box)->setChecked(field.AsBoolean()); break;
    case FontName: {
      const std::string name = Trim(field.AsString());
      static_cast<QComboBox*>(binding.Box)->setCurrentText(QtFromBig5(name));
      // The notice is judged by the stored name, which the box shows even if the list does not
      // offer it.
      binding.Extra->setVisible(IsFontNameMissing(FontNames(), name));
      break;
    }
    case FontStyle: {
      const std::int64_t style = field.AsInteger();
      const auto checks = binding.Box->findChildren<QCheckBox*>();
      for (int bit = 0; bit < static_cast<int>(checks.size()) && bit < 4; ++bit)
        checks[bit]->setChecked((style >> bit) & 1);
      break;
    }
    case FontColour: ShowColourSample(binding.Extra, field.AsInteger()); break;
  }
  loading_ = wasLoading;
}

// Returns false when there is no row to edit. A row already in edit or insert is left alone, so
// several boxes can change it before it is stored.
bool TRowEditBoxes::BeginEdit() {
  if (row_.State() == DataSetState::Edit || row_.State() == DataSetState::Insert) return true;
  if (!row_.Active() || (row_.Eof() && row_.Bof())) return false;
  row_.Edit();
  return true;
}

void TRowEditBoxes::FinishText(const Binding& binding) {
  // Leaving a box as the window closes finds the tables closed.
  if (loading_ || !row_.Active()) return;
  const std::string typed = Trim(Big5FromQt(static_cast<QLineEdit*>(binding.Box)->text()));
  Field& field = row_.FieldByName(binding.Column);
  // The typed text is compared with what the box would display, not with the stored value. A
  // length of 12.3456 shows only two decimals; leaving its box untouched therefore writes nothing
  // and keeps the full value.
  const std::string shown = binding.BoxKind == Text          ? Trim(field.AsString())
                            : binding.BoxKind == Millimetres ? TwoDecimalText(field.AsFloat())
                                                             : BoxNumberText(field);
  if (typed == shown) return;
  if (binding.BoxKind != Text && !typed.empty()) {
    char* end = nullptr;
    std::strtod(typed.c_str(), &end);
    // The whole text has to be a number: for "12a" strtod stops at the "a" and the input is
    // refused. An empty text skips this test and clears the column.
    if (end == typed.c_str() || *end != '\0') {
      LoadBox(binding);  // not a number: the stored value stays
      return;
    }
  }
  Write(binding, typed);
}

void TRowEditBoxes::Write(const Binding& binding, const std::string& text) {
  if (loading_ || !row_.Active()) return;
  // Puts the stored value back into the box, for a change that reached it in spite of the blocked
  // mouse and focus.
  if (readOnly_) {
    LoadBox(binding);
    return;
  }
  if (binding.BoxKind == Codes && ChooseCode) {
    // The row must be in edit before the handler runs, since the handler may write columns itself.
    // If it returns false, the code is written below like any other value, and the second
    // BeginEdit finds the row already in edit.
    if (!BeginEdit()) return;
    if (ChooseCode(binding.Column, text)) {
      emit ColumnChanged(QString::fromStdString(binding.Column));
      return;
    }
  }
  if (!BeginEdit()) return;
  Field& field = row_.FieldByName(binding.Column);
  // An empty text makes the column null, whatever its type, rather than 0 or "F".
  if (text.empty()) {
    field.Clear();
  } else {
    switch (field.DataType()) {
      case FieldKind::Boolean: field.SetAsBoolean(text == "T"); break;
      case FieldKind::Float: field.SetAsFloat(std::strtod(text.c_str(), nullptr)); break;
      case FieldKind::SmallInt:
      case FieldKind::Integer:
        // Parsed as a fraction and rounded, halves away from zero: "2.5" is stored as 3 and "-2.5"
        // as -3.
        field.SetAsInteger(static_cast<std::int64_t>(std::llround(std::strtod(text.c_str(), nullptr))));
        break;
      default: field.SetAsString(text); break;
    }
  }
  if (binding.BoxKind == FontName) binding.Extra->setVisible(IsFontNameMissing(FontNames(), text));
  // Emitted after the field is set, so a listener that reads the row sees the new value.
  emit ColumnChanged(QString::fromStdString(binding.Column));
}

}  // namespace vyr
