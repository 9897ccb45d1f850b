// The master-form editor's lists as the user reads and types in them: title
// clicks order them by name or number, digits typed into the entry and
// field lists move to the number they spell (until a key that is no digit
// or a click on the list), a type letter typed into the
// field dictionary to its first field of that type, forms
// that are neither master nor print forms are listed grey and the required
// entries and fields of a form in the required-field colour.
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridModel.h"
#include "common/text/Wording.h"
#include "design/ListTypeAhead.h"
#include "design/ui/EditTableFrm.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace literals;

namespace {

int EditTableFieldIndex(DataSet& rows, const char* name) {
  for (int at = 0; at < rows.FieldCount(); ++at)
    if (rows.Fields(at).FieldName() == name) return at;
  return -1;
}

bool ListsEntryNumbers(TEditTableFrm::Page page) {
  return page == TEditTableFrm::FormEntryPage || page == TEditTableFrm::EntryPage;
}

// A digit of the main keys or the keypad, typed without Ctrl or Alt.
bool IsTypedDigit(const QKeyEvent& key) {
  const QString text = key.text();
  return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text[0] >= '0' &&
         text[0] <= '9';
}

constexpr TEditTableFrm::Page kNumberedLists[] = {TEditTableFrm::FormEntryPage, TEditTableFrm::FormFieldPage,
                                                  TEditTableFrm::EntryPage, TEditTableFrm::FieldPage};

}  // namespace

void TEditTableFrm::AddGridTypingAndColours() {
  WatchKeysAndClicks();
  for (Page page : kNumberedLists) {
    TMKGrid* grid = grids_[page];
    auto earlier = grid->OnKeyPreview;
    grid->OnKeyPreview = [this, page, earlier](const QKeyEvent& key) {
      if (earlier && earlier(key)) return true;
      const QString text = key.text();
      if (IsTypedDigit(key)) {
        TypeAheadDigit(page, static_cast<char>(text[0].unicode()));
        return true;
      }
      for (std::string& buffer : typeAhead_) buffer.clear();
      if (page == FieldPage && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
          text.size() == 1 && QString("IPSTX").contains(text[0].toUpper())) {
        JumpToFieldType(static_cast<char>(text[0].toUpper().unicode()));
        return true;
      }
      return false;
    };
  }
  // Letters and digits typed into the form list find a form by its name.
  FormNoDBGrid->OnKeyPreview = [this](const QKeyEvent& key) {
    const QString text = key.text();
    const bool typed = text.size() == 1 && text[0].unicode() < 128 && text[0].isLetterOrNumber();
    if (!typed || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      formListSearch_.clear();
      return false;
    }
    // With Shift, Alt or Ctrl held the key changes nothing.
    if (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return true;
    FindFormByTypedName(static_cast<char>(text[0].toUpper().unicode()));
    return true;
  };
  // A title click orders the list by name, and back by number.
  connect(FormNoDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this] { ToggleListOrder(FormPage); });
  for (Page page : {EntryPage, FieldPage})
    connect(grids_[page]->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, page] { ToggleListOrder(page); });
  // A form that is neither a master form nor a print form is listed grey.
  FormNoDBGrid->GridModel()->RowForeground = [this](int row, QColor& colour) {
    DataSet& forms = *tables_[FormPage];
    const int master = EditTableFieldIndex(forms, "MasterForm"),
              print = EditTableFieldIndex(forms, "PrintForm");
    if (master < 0 || print < 0 ||
        (forms.FieldTextAt(row, master) == "True" && forms.FieldTextAt(row, print) == "True"))
      return false;
    colour = Qt::gray;
    return true;
  };
  for (Page page : {FormEntryPage, FormFieldPage})
    grids_[page]->GridModel()->RowForeground = [this, page](int row, QColor& colour) {
      DataSet& rows = *tables_[page];
      const int required = EditTableFieldIndex(rows, "IsM");
      if (required < 0 || rows.FieldTextAt(row, required) != "True") return false;
      colour = PlatformColour(Global.EntryIsMColor);
      return true;
    };
}

// The window sees every key before the control that has the focus, as the
// lists see their own; a click on a list starts its digits afresh, so the
// digits typed next spell a number of their own.
void TEditTableFrm::WatchKeysAndClicks() {
  for (QWidget* widget : findChildren<QWidget*>())
    if (widget->focusPolicy() != Qt::NoFocus &&
        std::none_of(std::begin(kNumberedLists), std::end(kNumberedLists),
                     [&](Page page) { return grids_[page] == widget; }))
      widget->installEventFilter(this);
  for (Page page : kNumberedLists) grids_[page]->viewport()->installEventFilter(this);
}

bool TEditTableFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !IsTypedDigit(static_cast<const QKeyEvent&>(*event)))
    for (std::string& buffer : typeAhead_) buffer.clear();
  // The focus moving into the form list while a dictionary page is shown
  // returns to the page of the forms.
  if (event->type() == QEvent::FocusIn && watched == FormNoDBGrid) ReturnToFormPage();
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    for (Page page : kNumberedLists)
      if (watched == grids_[page]->viewport()) typeAhead_[page].clear();
  return QDialog::eventFilter(watched, event);
}

void TEditTableFrm::FindFormByTypedName(char typed) {
  formListSearch_ += typed;
  Table& forms = *tables_[FormPage];
  const int name = EditTableFieldIndex(forms, "FormName");
  const int count = forms.RecordCount();
  for (int row = 0; name >= 0 && row < count; ++row)
    if (forms.FieldTextAt(row, name).starts_with(formListSearch_)) {
      if (!StoreAll()) return;
      forms.SetRecNo(row + 1);
      FollowCurrentForm();
      return;
    }
  formListSearch_.clear();
}

void TEditTableFrm::ToggleListOrder(Page page) {
  if ((page != FormPage && page != EntryPage && page != FieldPage) || !StoreAll()) return;
  Table& rows = *tables_[page];
  const bool hadRow = !(rows.Eof() && rows.Bof());
  const char* key = page == FormPage ? "FormNo" : page == EntryPage ? "EntryNo" : "Type;FieldNo";
  std::vector<Variant> current;
  if (hadRow) {
    current.push_back(rows.FieldByName(page == FieldPage ? "Type" : key).Value());
    if (page == FieldPage) current.push_back(rows.FieldByName("FieldNo").Value());
  }
  byName_[page] = !byName_[page];
  // The field dictionary in name order keeps the types apart except on its own page.
  const char* index = page == FormPage                           ? "FormNameKey"
                      : page == EntryPage                        ? "EntryNameKey"
                      : PageControl->currentIndex() == FieldPage ? "FieldNameKey"
                                                                 : "TypeNameKey";
  rows.SetIndexName(byName_[page] ? index : "");
  if (hadRow) rows.Locate(key, current);
  if (page == FormPage) SetFormListColumns();
  FollowCurrentForm();
}

void TEditTableFrm::SetFormListColumns() {
  const bool byName = byName_[FormPage];
  const std::string number = LocalizeWording("表單號碼"_b5), name = LocalizeWording("表單名稱"_b5);
  FormNoDBGrid->SetColumns(
      {{"Calc1", byName ? name : number, 0, true, true}, {"Calc2", byName ? number : name, 0, true, true}});
  FormNoDBGrid->GridModel()->ShownText = [this](int row, const std::string& column, std::string& text) {
    DataSet& forms = *tables_[FormPage];
    const bool numberShown = (column == "Calc1") != byName_[FormPage];
    const int field = EditTableFieldIndex(forms, numberShown ? "FormNo" : "FormName");
    if (field < 0) return false;
    text = forms.FieldTextAt(row, field);
    if (numberShown && !byName_[FormPage] && text.size() < 8) text.insert(0, 8 - text.size(), ' ');
    return true;
  };
}

void TEditTableFrm::JumpToFieldType(char type) {
  Table& rows = *tables_[FieldPage];
  if (rows.State() == DataSetState::Edit || rows.State() == DataSetState::Insert) return;
  const int column = EditTableFieldIndex(rows, "Type");
  if (column < 0) return;
  const int count = rows.RecordCount();
  for (int row = 0; row < count; ++row)
    if (Trim(rows.FieldTextAt(row, column)) == std::string(1, type)) {
      rows.SetRecNo(row + 1);
      grids_[FieldPage]->DataChanged();
      LoadBoxes(FieldPage);
      return;
    }
}

void TEditTableFrm::TypeAheadDigit(Page page, char digit) {
  Table& rows = *tables_[page];
  // Nothing moves while a row is being edited; the digit still counts.
  if (rows.State() == DataSetState::Edit || rows.State() == DataSetState::Insert) {
    typeAhead_[page] += digit;
    return;
  }
  const int column = EditTableFieldIndex(rows, ListsEntryNumbers(page) ? "EntryNo" : "FieldNo");
  if (column < 0) return;
  std::vector<long long> numbers;
  const int count = rows.RecordCount();
  for (int row = 0; row < count; ++row)
    numbers.push_back(std::strtoll(rows.FieldTextAt(row, column).c_str(), nullptr, 10));
  // The lists of the form look for the very number first; the field
  // dictionary searches on from the field it stands on.
  TypeAheadRule rule;
  rule.ExactFirst = page == FormEntryPage || page == FormFieldPage;
  rule.TextOrder = true;
  rule.LastDigitAboveLimit = true;
  if (page == FieldPage && count > 0) rule.FromRow = std::max(rows.RecNo() - 1, 0);
  const TypeAheadMove move = TypeAheadStep(typeAhead_[page], digit, numbers, rule);
  typeAhead_[page] = move.Buffer;
  if (move.Row >= 0) rows.SetRecNo(move.Row + 1);
  grids_[page]->DataChanged();
  LoadBoxes(page);
}

}  // namespace vyr
