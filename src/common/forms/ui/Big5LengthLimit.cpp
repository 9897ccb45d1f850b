/*
 * Caps text by its encoded size: a validator converts the input to Big5 and turns it down when it
 * has too many bytes. Boxes get the validator directly, grid columns through a delegate that
 * attaches it to the line editor when a cell opens.
 */
#include "common/forms/ui/Big5LengthLimit.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

class LimitedCellDelegate : public QStyledItemDelegate {
 public:
  LimitedCellDelegate(int maxBytes, QObject* parent) : QStyledItemDelegate(parent), maxBytes_(maxBytes) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A cell that already holds more (read from an entry written elsewhere)
    // may still be shortened.
    const int held = static_cast<int>(Big5FromQt(index.data(Qt::EditRole).toString()).size());
    // With a limit of 10 and 14 bytes already held, this editor accepts up to 14.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) LimitBig5Length(line, std::max(maxBytes_, held));
    return editor;
  }

 private:
  int maxBytes_;
};

}  // namespace

Big5LengthValidator::Big5LengthValidator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Big5LengthValidator::validate(QString& input, int&) const {
  return Big5FromQt(input).size() <= static_cast<std::size_t>(maxBytes_) ? Acceptable : Invalid;
}

void LimitBig5Length(QLineEdit* edit, int maxBytes) {
  if (maxBytes <= 0) return;
  edit->setValidator(new Big5LengthValidator(maxBytes, edit));
}

void LimitColumnBig5Length(QAbstractItemView* grid, int column, int maxBytes) {
  if (maxBytes <= 0) return;
  // A view does not own its delegates, so the grid is made the parent that frees this one.
  grid->setItemDelegateForColumn(column, new LimitedCellDelegate(maxBytes, grid));
}

}  // namespace vyr
