// The adjusting window's pages: the form composed and its page shown, the
// page's components kept, and moves between pages, forms, data files and
// zooms.
#include "print/preview/ui/AdjustViewForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/render/PictureImages.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/ItemWriters.h"
#include "print/preview/render/PageDrawing.h"
#include "print/preview/ui/AdjustImageFrm.h"
#include "print/preview/ui/AdjustViewPaper.h"
#include "print/printing/PrintClasses.h"
#include "print/printing/PrintSequence.h"
#include "print/printing/PrinterFontPrinting.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/render/QtPagePrinter.h"
#include "print/printing/ui/AdvancePrintDialogFrm.h"
#include "print/printing/ui/BreakOffForm.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

// Loads one page at a time into page_ and keeps the window in step with it. The data file index,
// form index and CurrentPage together name the page; ShowPage loads it and resets the selection,
// buttons, title and status. Page, form and data file moves share one order: save the edits,
// change the index, call ShowPage, which clears PageEdited. Composing comes first when it was
// deferred; if it fails or throws, PrevTimer is started and false returned with no page shown.
bool TAdjustViewForm::ComposeAndShowFirstPage() {
  ArrangeToolbar();
  // Input stays off and the wait cursor on while composing. The catch below swallows the exception
  // so that both are undone on failure too; each override cursor needs its own restore.
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool composed = true;
  try {
    if (composer_.ComposeOnShow) composed = composer_.ComposeDeferred();
  } catch (const std::exception&) {
    composed = false;
  }
  QApplication::restoreOverrideCursor();
  setEnabled(true);
  composer_.Pages().Close();
  if (!composed) {
    PrevTimer->start();
    return false;
  }
  StatusText = composer_.MissingFontsText();
  BatchFormCBox->setCurrentIndex(0);
  DBDFileCBox->setCurrentIndex(0);
  // Set before ShowPage, which reads CurrentPage to pick the page to load.
  CurrentPage = 1;
  ShowPage();
  UpdateModeStatus();
  return true;
}

// Fills the selection's BodyPrintMode for the shown form. It stays empty when the index is past
// the list, the source table is neither of the two named here, no row matches or the query fails.
void TAdjustViewForm::ReadBodyPrintMode() {
  selection_.BodyPrintMode.clear();
  const std::string& table = composer_.SourceFormTable;
  if (ShownFormIndex >= static_cast<int>(composer_.FormRefList.size()) ||
      (table != "CB20" && table != "CB20L"))
    return;
  // The lookup uses the reference up to its first dot, so "F01.A.B" is searched as "F01".
  std::string form = composer_.FormRefList[ShownFormIndex];
  const auto dot = form.find('.');
  if (dot != std::string::npos) form.resize(dot);
  try {
    Query mode(composer_.SourceFormFolder);
    // A table name cannot be a bound parameter, so it is joined into the text; the check above
    // limits it to two fixed names. The form name is bound.
    mode.SetSQL("SELECT `BodyPrintMode` FROM `" + table + "` WHERE `FormName` = :name");
    mode.ParamByName("name").SetAsString(form);
    mode.Open();
    if (!mode.IsEmpty()) selection_.BodyPrintMode = mode.FieldByName("BodyPrintMode").AsString();
  } catch (const DbError&) {
  }
}

// Reloads everything from the stored page, so edits still held in page_ must have been saved
// before the call.
void TAdjustViewForm::ShowPage() {
  // The picture dialog works on a picture of the page it was opened on.
  pictureDialog_.reset();
  const bool shown = LoadShownPage(composer_.PageFolder(), ShownDataFileIndex, ShownFormIndex, CurrentPage,
                                   page_, PreviewPictureLoads);
  // A failed load keeps the earlier PageCount; a successful one counts as at least one page, so
  // page 1 stays within range.
  if (shown) PageCount = std::max(page_.PageCount, 1);
  ClearPageSelection();
  PressedOn(Pressed::Paper);
  UpdatePasteEntry();
  ReadBodyPrintMode();
  PageEdited = false;
  const PageNavigation nav = NavigationFor(CurrentPage, PageCount);
  FirstSBtn->setEnabled(nav.First);
  PriorSBtn->setEnabled(nav.Prior);
  NextSBtn->setEnabled(nav.Next);
  LastSBtn->setEnabled(nav.Last);
  // The paper is the page size times the zoom, rounded to whole pixels: a width of 801 at a scale
  // of 1.5 gives 1202.
  BackPanel->setFixedSize(static_cast<int>(std::lround(page_.Width * Scale())),
                          static_cast<int>(std::lround(page_.Height * Scale())));
  if (LayoutAdjusterMode) {
    // Beside the layout adjuster, at the right edge of the screen.
    const QScreen* screen = this->screen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const QWidget* adjuster = parentWidget();
    // Reads the width BackPanel was just given, so the resizing has to come first. Without a
    // parent the window's own height is used.
    const WindowPlace place =
        BesideLayoutAdjuster(BackPanel->width(), screenWidth, adjuster ? adjuster->height() : height());
    setGeometry(place.Left, place.Top, place.Width, place.Height);
  }
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  const std::string formRef = ShownFormIndex < static_cast<int>(composer_.FormRefList.size())
                                  ? composer_.FormRefList[ShownFormIndex]
                                  : std::string();
  setWindowTitle(QtFromBig5(LocalizeWording("預覽列印  < "_b5) + formRef + " -- " + page_.FormDesc + " > (") +
                 DBDFileCBox->currentText() + QStringLiteral(")"));
  StatusPanels[0]->setText(QtFromBig5(LocalizeWording("頁數 : "_b5) + std::to_string(CurrentPage) + " / " +
                                      std::to_string(PageCount)));
  std::string status = StatusText;
  // The added name is put in front of the lasting StatusText, so the test for the prefix at
  // position 0 stops it from being added again at each page shown.
  if (!page_.AddPrintName.empty() && status.rfind(LocalizeWording(" 加印 "_b5), 0) != 0)
    StatusText = status = LocalizeWording(" 加印 "_b5 + page_.AddPrintName) + "  " + status;
  StatusPanels[4]->setText(QtFromBig5(status));
  BackPanel->update();
}

// Writes the texts and pictures of page_ under the current indexes, which must therefore still
// name the page being left. An unedited page returns at once without touching the store.
void TAdjustViewForm::SavePageComponents() {
  if (!PageEdited) return;
  try {
    composer_.Pages().SavePageComponents(ShownDataFileIndex, ShownFormIndex, CurrentPage,
                                         TextComponentsOf(page_), PictureComponentsOf(page_));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK, 0);
  }
  composer_.Pages().Close();
  PageEdited = false;
}

void TAdjustViewForm::GoToPage(int page) {
  // With three pages, requests for 0, 4 or the page already shown do nothing, so nothing is saved
  // or reloaded.
  if (page < 1 || page > PageCount || page == CurrentPage) return;
  SavePageComponents();
  CurrentPage = page;
  ShowPage();
}

void TAdjustViewForm::ChooseForm(int index) {
  // A combo box reports -1 when it has no current entry; that and the form already shown are
  // ignored.
  if (index < 0 || index == ShownFormIndex) return;
  const BusyCursor busy;
  SavePageComponents();
  ShownFormIndex = index;
  // Page counts belong to the loaded page's form and data file, so the old page number may not
  // exist in the new form.
  CurrentPage = 1;
  ShowPage();
}

void TAdjustViewForm::ChooseDataFile(int index) {
  if (index < 0 || index == ShownDataFileIndex) return;
  const BusyCursor busy;
  SavePageComponents();
  ShownDataFileIndex = index;
  CurrentPage = 1;
  ShowPage();
}

// Only resizes and repaints the page already in memory. Nothing is reloaded, so the selection and
// unsaved edits survive a zoom.
void TAdjustViewForm::ZoomStep(bool up) {
  ZoomPercent = NextZoom(ZoomPercent, up);
  BackPanel->setFixedSize(static_cast<int>(std::lround(page_.Width * Scale())),
                          static_cast<int>(std::lround(page_.Height * Scale())));
  BackPanel->update();
}

}  // namespace vyr
