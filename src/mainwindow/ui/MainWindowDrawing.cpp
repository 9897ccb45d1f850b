// Drawing MainWindowState on the main window's widgets.
#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "common/Global.h"
#include "common/text/Wording.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

namespace {

// Source literals are UTF-8 while LocalizeWording takes Big5, so the text passes through Big5
// before it becomes a QString.
QString Worded(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

}  // namespace

// Copies state_ to the widgets in a fixed order. DrawHighlight comes last because it tests whether
// the current button is visible, which DrawButtons has just decided, and because its colours must
// survive the earlier steps.
void TVYRFrm::DrawState() {
  ApplyMainColours();
  if (!state_.WindowCaption.empty()) setWindowTitle(QtFromBig5(state_.WindowCaption));
  TopPanel->setVisible(state_.TopPanelVisible);
  MainPanel->setVisible(state_.MainPanelVisible);
  DrawEntries();
  DrawButtons();
  DrawRecentFiles();
  DrawFileBand();
  DrawHighlight();
}

void TVYRFrm::DrawEntries() {
  for (const auto& [name, entry] : state_.Entries) {
    const auto found = entries_.find(name);
    // State entries without a menu action of that name are skipped.
    if (found == entries_.end()) continue;
    QAction* action = found->second;
    const bool works = working_.count(name) > 0;
    action->setVisible(entry.Visible);
    // The state alone can't enable an entry; its name must also be in working_.
    action->setEnabled(entry.Enabled && works);
    // An action becomes checkable the first time its entry is checked and stays so, which lets a
    // later draw clear the mark.
    if (entry.Checked || action->isCheckable()) {
      action->setCheckable(true);
      action->setChecked(entry.Checked);
    }
    if (!entry.Caption.empty()) {
      // Entries with a shortcut keep it beside the new caption.
      const QString built = builtCaptions_.at(name);
      // The tab itself is kept: a built caption "Open\tCtrl+O" with the new caption "Load" gives
      // "Load\tCtrl+O". Without a tab, the new caption stands alone.
      const qsizetype tab = built.indexOf('\t');
      action->setText(QtFromBig5(entry.Caption) + (tab >= 0 ? built.mid(tab) : QString()));
    }
  }
}

void TVYRFrm::DrawButtons() {
  for (const MainButtonWidget& button : buttons_) {
    const auto found = state_.Entries.find(button.Name);
    // A button with no state entry is drawn from a default MainEntryState.
    const MainEntryState entry = found == state_.Entries.end() ? MainEntryState{} : found->second;
    button.Panel->setVisible(entry.Visible);
    const bool works = HasHandler(vyr::MainButtons()[static_cast<std::size_t>(button.Index)].Handler);
    button.Button->setEnabled(entry.Enabled && works);
    button.Button->setText(
        QtFromBig5(entry.Caption.empty() ? MainButtonCaption(button.Index) : entry.Caption));
    // A greyed button says in its hint what Enter on it would say.
    button.Button->setToolTip(button.Button->isEnabled() ? QString() : QtFromBig5(GreyedButtonText(button)));
  }
}

// Menu items are named from 1, the list is indexed from 0, and slots past its end count as empty.
// Numbers follow the shown files, not the slots: paths "a", "", "c" give "1. a" on RecentFile1 and
// "2. c" on RecentFile3, with RecentFile2 hidden.
void TVYRFrm::DrawRecentFiles() {
  int shown = 0;
  for (std::size_t index = 0; index < kRecentFileCount; ++index) {
    QAction* entry = MenuEntry("RecentFile" + std::to_string(index + 1));
    const std::string path = index < state_.RecentFiles.size() ? state_.RecentFiles[index] : std::string();
    entry->setVisible(!path.empty());
    if (path.empty()) continue;
    ++shown;
    entry->setText(QString::number(shown) + ". " + QtDataCaption(path));
  }
  MenuEntry("RecentFilesMenuItem")->setVisible(shown > 0);
  // The menu now matches the list, so the change mark is cleared.
  state_.RecentFilesChanged = false;
}

// The data-file title and colour tell a read-only file; with both colour
// settings equal the title stays "名稱".
void TVYRFrm::DrawFileBand() {
  TableNameLabel->setText(QtFromBig5(state_.TableNameLabel));
  DataNameLabel->setText(QtFromBig5(state_.DataNameLabel));
  ImportExportLabel->setText(QtFromBig5(state_.ImportExportLabel));
  // With no data file name to show, the read-only look is not used even if the flag is set.
  const bool readOnly = state_.DataFileReadOnlyShown && !state_.DataNameLabel.empty();
  const int colour = readOnly ? Global.MainReadOnlyColor : Global.MainTitleFontColor;
  for (QLabel* label : {DataTitleLabel, DataNameLabel}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PlatformColour(colour));
    label->setPalette(palette);
  }
  DataTitleLabel->setText(colour == Global.MainTitleFontColor ? Worded("資料檔名稱：")
                                                              : Worded("資料檔唯讀："));
}

void TVYRFrm::DrawHighlight() {
  for (const MainButtonWidget& button : buttons_) {
    if (button.Name == state_.CurrentButtonName)
      PaintMainButton(button, Global.MainSelectedBtnColor, Global.MainSelectedFNTColor);
  }
  if (!state_.PointerToHighlightRequested) return;
  // Cleared before the search, so one request moves the pointer at most once, and a request whose
  // button is hidden is dropped, not kept for a later draw.
  state_.PointerToHighlightRequested = false;
  for (const MainButtonWidget& button : buttons_)
    if (button.Name == state_.CurrentButtonName && button.Button->isVisible())
      QCursor::setPos(button.Button->mapToGlobal(button.Button->rect().center()));
}

}  // namespace vyr
