// Where the line-item editor's window opens: at the size it was left at
// earlier in the session, else wide enough for every column of its form as
// far as the screen allows; its grid shows from the first column.
#include <QHeaderView>
#include <QHideEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

#include "common/forms/ui/MKGrid.h"
#include "editors/body/ui/EditBodyFrm.h"

namespace vyr {

namespace {

// The least size the editor opens at, as its status line and buttons need.
constexpr int kEditorLeastWidth = 800;
constexpr int kEditorHeight = 560;

struct EditorWindowPlace {
  QSize Size;  // invalid: not left yet
  bool Maximized = false;
};

EditorWindowPlace& LeftEditorWindow() {
  static EditorWindowPlace place;
  return place;
}

}  // namespace

void TEditBodyFrm::PlaceWindow() {
  const QRect screenArea = screen() != nullptr ? screen()->availableGeometry() : QRect();
  const auto withinScreen = [&screenArea](QSize size) {
    return screenArea.isValid() ? size.boundedTo(screenArea.size()) : size;
  };
  const EditorWindowPlace& left = LeftEditorWindow();
  if (left.Size.isValid()) {
    resize(withinScreen(left.Size));
    if (left.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  const int fitted = FittedEditorWidth(
      width(), dataMKGrid_->viewport()->width(), dataMKGrid_->horizontalHeader()->length(),
      dataMKGrid_->verticalScrollBar()->sizeHint().width(), screenArea.isValid() ? screenArea.width() : 0);
  resize(withinScreen(QSize(fitted, kEditorHeight)));
}

int FittedEditorWidth(int formWidth, int gridWidth, int columnsWidth, int scrollBarWidth, int screenWidth) {
  // The grid is the part of the form that grows: the form grows by what the
  // columns lack, with room kept for the vertical scroll bar more rows bring.
  int fitted = std::max(formWidth + columnsWidth - gridWidth + scrollBarWidth, kEditorLeastWidth);
  if (screenWidth > 0) fitted = std::min(fitted, screenWidth);
  return fitted;
}

void ForgetEditorWindowPlace() { LeftEditorWindow() = EditorWindowPlace{}; }

void TEditBodyFrm::RememberWindow() {
  EditorWindowPlace& left = LeftEditorWindow();
  left.Maximized = isMaximized();
  left.Size = left.Maximized ? normalGeometry().size() : size();
}

void TEditBodyFrm::ShowFromFirstColumn() {
  // A column chosen before the window had its size scrolled the grid by the
  // width of a window not shown yet.
  dataMKGrid_->SetLeftCol(1);
  if (dataMKGrid_->currentIndex().isValid()) dataMKGrid_->scrollTo(dataMKGrid_->currentIndex());
}

void TEditBodyFrm::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) RememberWindow();
  QDialog::hideEvent(event);
}

}  // namespace vyr
