// The item delegate of the editors' data grid: makes the in-place editor and
// hands the keys typed into it to the grid before the editor sees them; a
// column with a pick list gets a combo box around the line editor.
#pragma once

#include <QStyledItemDelegate>

namespace vyr {

class TMKGrid;
class TMKGridEditor;

class TMKGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TMKGridDelegate(TMKGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // Plain text cells are drawn with one text layout, the rest by the style.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Every cell drawn by the style (the look the plain cells must match).
  bool StylePaintsEveryCell = false;

 protected:
  // A cell whose background its owner gives keeps that colour when selected.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // The grid's line editor of an in-place editor: itself, or the one typed
  // into in a pick list's combo box.
  static TMKGridEditor* LineEditorOf(QWidget* editor);
  // A cell of the grid's own model drawn by PaintPlainGridCell, its option
  // filled as initStyleOption fills it but for the text colour, which is
  // handed over apart; false when the style must draw it.
  bool PaintPlainCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  TMKGrid* grid_;
};

}  // namespace vyr
