/*
 * Shows the status page of a declaration in a browser dialog, fills in and sends the query by
 * script, and reads the result table until its rows reach the pager's total. pageStep_ leads the
 * way: -1 until the first good load, 0 while FillQuery waits for the page's fields, 2 once the
 * query was sent. StepTimer drives the filling and ConfirmTimer the readings, which gather in
 * lines_. OKBtnClick turns these lines into clearance way and release date, called by the user or,
 * with VCode "Auto", by ApplyReading itself. RunStatusQueryWindow wraps the dialog with a time
 * limit and maps its end to a ModalResult.
 */
#include "edi/singlewindow/portal/ui/web/ReadDXStatusFrm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/web/PortalPages.h"
#include "edi/flat/replies/StatusQueries.h"
#include "edi/singlewindow/portal/ui/web/PortalScripts.h"
#include "platform/text/Big5.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The longest wait for a query, as for the helper browser.
constexpr int kQueryWaitMs = 180000;

// A Big5 text as a script literal.
QString ScriptBig5(const std::string& big5) { return ScriptText(QtFromBig5(big5)); }

// Finds an element by name or id among all elements of the document; sets
// an input's or a select's value and clicks an element, passing over a
// missing one.
const char* const kHelpers =
    "function vyrFind(n){return document.getElementsByName(n)[0]||document.getElementById(n)||null;}"
    "function vyrSet(n,v){var e=vyrFind(n);if(e)e.value=v;return !!e;}"
    "function vyrClick(n){var e=vyrFind(n);if(e)e.click();return !!e;}";

// The result table (the fourth table of the document) and the text of the
// last pager element.
QString ReadScript(int table, const std::string& pagerClass) {
  // The table number counts from 0, so 3 takes the fourth table. A missing table gives an empty
  // row list, and a missing pager leaves out the "pager" key, which ApplyReading tests before it
  // sets a total.
  return "(function(){var out={rows:[]};var t=document.getElementsByTagName('table')[" +
         QString::number(table) +
         "];if(t){for(var r=0;r<t.rows.length;r++){var cells=[];var c=t.rows[r].cells;"
         "for(var k=0;k<c.length;k++)cells.push(c[k].innerText);out.rows.push(cells);}}"
         "var p=document.getElementsByClassName(" +
         ScriptBig5(pagerClass) +
         ");if(p.length)out.pager=p[p.length-1].innerText;return JSON.stringify(out);})()";
}

}  // namespace

TReadDXStatusFrm::TReadDXStatusFrm(const StatusQueryRecord& record, const PortalSettings& settings,
                                   QWidget* owner)
    : QDialog(owner), record_(record), settings_(settings) {
  setObjectName("ReadDXStatusFrm");
  setWindowTitle(Caption("報單通關流程查詢(單一窗口)"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Caption("報單通關流程查詢"), this);
  title->setObjectName("TitleLabel");
  layout->addWidget(title);
  WebBrowser1 = new QWebEngineView(this);
  WebBrowser1->setObjectName("WebBrowser1");
  layout->addWidget(WebBrowser1, 1);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "取回資料(O)", false);
  OKBtn->setToolTip(Caption("取回放行日期及通關方式"));
  ReadBackBtn = CaptionButton(this, "ReadBackBtn", "取回資料並寫回DBD檔(K)", false);
  ReadBackBtn->setToolTip(Caption("取回放行日期及通關方式並寫回 DBD 檔"));
  // The manifest query from here is not offered.
  SeaBoxBtn = CaptionButton(this, "SeaBoxBtn", "艙單資料(S)", false);
  SeaBoxBtn->setVisible(false);
  SeaBoxBtn->setEnabled(false);
  auto* exitBtn = CaptionButton(this, "ExitBtn", "離 開(X)", false);
  for (QPushButton* button : {SeaBoxBtn, OKBtn, ReadBackBtn, exitBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // Both buttons take the same path; the flag only decides whether the dialog ends with 1 or, for
  // writing back, with 6.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(false); });
  connect(ReadBackBtn, &QPushButton::clicked, this, [this] { OKBtnClick(true); });
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Alt+O confirms, also while the button is hidden; Alt+X leaves.
  auto* confirm = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_O), this);
  connect(confirm, &QShortcut::activated, this, [this] { OKBtnClick(false); });
  auto* leave = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this);
  connect(leave, &QShortcut::activated, this, &QDialog::reject);

  ConfirmTimer = new QTimer(this);
  ConfirmTimer->setObjectName("ConfirmTimer");
  ConfirmTimer->setInterval(1000);
  StepTimer = new QTimer(this);
  StepTimer->setInterval(250);
  connect(WebBrowser1, &QWebEngineView::loadFinished, this, &TReadDXStatusFrm::DocumentComplete);
  connect(StepTimer, &QTimer::timeout, this, &TReadDXStatusFrm::FillQuery);
  connect(ConfirmTimer, &QTimer::timeout, this, &TReadDXStatusFrm::ConfirmTimerTimer);

  // 1024 wide on a screen that has room; 720 high, less on a low screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // A 1280 x 800 screen gives 1024 x 720, a 1280 x 720 one gives 1024 x 660. Below 1024 the
    // dialog keeps the width it has.
    resize(area.width() >= 1024 ? 1024 : width(), area.height() <= 720 ? area.height() - 60 : 720);
  }
}

void TReadDXStatusFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OKBtn->setVisible(record_.ShowOKBtn);
  // Reads the state that the line above has just set, so OKBtn has to come first. The same pair of
  // lines returns in ApplyReading.
  ReadBackBtn->setVisible(OKBtn->isVisible() && record_.FromWhat == 1);
  // The query is started by the first showing; a later one must not load the page again over a
  // query in progress.
  if (!firstShown_) return;
  firstShown_ = false;
  Start();
}

void TReadDXStatusFrm::Start() {
  // The buttons stay hidden until ApplyReading has lines to confirm.
  OKBtn->setVisible(false);
  ReadBackBtn->setVisible(false);
  if (record_.SeaAir.empty()) record_.SeaAir = "S";
  const auto page = settings_.StatusPages.find(record_.IEType);
  pageId_ = page == settings_.StatusPages.end() ? std::string() : page->second;
  // A kind without a configured page loads nothing, so no step or timer ever starts and the dialog
  // stays empty until it is left or its time limit ends it.
  if (pageId_.empty()) return;
  WebBrowser1->load(
      QUrl(QtFromBig5(settings_.Host + settings_.QueryPath + "?request_locale=" + settings_.Locale)));
}

void TReadDXStatusFrm::DocumentComplete(bool ok) {
  QWebEnginePage* page = WebBrowser1->page();
  // The page's own script errors stay silent.
  page->runJavaScript("window.onerror=function(){return true}");
  // Later loads are caused by the query itself. Choosing the page again then would throw the
  // filled-in query away, so only the first good load passes.
  if (!ok || pageStep_ != -1) return;
  // The helper functions live in the loaded document and are gone after the next load, so each
  // script that uses them carries them along.
  page->runJavaScript(QString::fromLatin1(kHelpers) + "vyrSet('search_pid'," + ScriptBig5(pageId_) + ");");
  page->runJavaScript("try{javascript:searchPid(" + ScriptBig5(pageId_) + ")}catch(e){}");
  pageStep_ = 0;
  StepTimer->start();
}

void TReadDXStatusFrm::FillQuery() {
  // A tick is dropped while the previous script has not answered, as a second run could send the
  // query twice.
  if (filling_ || pageStep_ < 0 || pageStep_ > 1) return;
  const std::string& kind = record_.IEType;
  // The field the status page must offer before it is filled.
  QString needed, fill;
  // The kind is tested before OPMode, so "Y", "X" and "T" ignore the query basis. A kind "E" with
  // OPMode 0 waits for declNo, sets it to AppNo and calls the page's doQuery; the same kind with
  // OPMode 1 waits for vslRegNo and sends registration and S/O number.
  if (kind == "Y" || kind == "X") {
    needed = "mawb";
    fill = "vyrSet('transType'," + ScriptBig5(record_.SeaAir) + ");vyrSet('mawb'," +
           ScriptBig5(record_.MAWBNo) + ");vyrSet('hawb'," + ScriptBig5(record_.HAWBNo) +
           ");vyrClick('detail_searchButton2');";
  } else if (kind == "T") {
    needed = "imDeclNo";
    fill = "vyrSet('tsApplType'," + ScriptBig5(record_.AppType) + ");vyrSet('imDeclNo'," +
           ScriptBig5(record_.AppNo) + ");try{doQuery()}catch(e){}";
  } else if (record_.OPMode == 0) {
    needed = "declNo";
    fill = "vyrSet('declNo'," + ScriptBig5(record_.AppNo) + ");";
    if (kind == "I") fill += "vyrClick('GB301_SEARCH');vyrClick('detail_searchButton2');";
    if (kind == "E") fill += "try{doQuery()}catch(e){}";
  } else if (record_.OPMode == 1) {
    needed = "vslRegNo";
    fill = "vyrSet('vslRegNo'," + ScriptBig5(record_.RegCode) + ");vyrSet('soNo'," +
           ScriptBig5(record_.SONo) +
           ");var all=document.getElementsByTagName('*');for(var i=0;i<all.length;i++){"
           "if(all[i].tagName=='INPUT'&&all[i].type=='radio'&&all[i].value=='V'){all[i].click();break;}}";
    if (kind == "E") fill += "try{doQuery()}catch(e){}";
  }
  filling_ = true;
  // The wrapping function lets the script return early: for declNo it begins with a test that
  // gives false while the field is missing, before anything is set or clicked. With no field named
  // it runs through and gives true at once.
  const QString script = QString::fromLatin1(kHelpers) + "(function(){" +
                         (needed.isEmpty() ? QString() : "if(!vyrFind('" + needed + "'))return false;") +
                         fill + "return true;})()";
  WebBrowser1->page()->runJavaScript(script, [this](const QVariant& done) {
    filling_ = false;
    // False means the page is not ready; the step stays and StepTimer tries again in 250 ms. On
    // success the timers change over, so filling and reading do not overlap.
    if (!done.toBool() || pageStep_ > 1) return;
    pageStep_ = 2;
    StepTimer->stop();
    ConfirmTimer->start();
  });
}

void TReadDXStatusFrm::ConfirmTimerTimer() {
  if (reading_) return;
  // Reading ends when at least one line is there and the total is reached. With a total of 25, 20
  // lines keep the timer going and 25 stop it. Without a pager the total stays below 1 and the
  // first lines are enough.
  if (!lines_.Status.empty() && static_cast<int>(lines_.Status.size()) >= rowTotal_) {
    ConfirmTimer->stop();
    return;
  }
  reading_ = true;
  WebBrowser1->page()->runJavaScript(ReadScript(settings_.StatusTable, settings_.StatusPagerClass),
                                     [this](const QVariant& json) {
                                       reading_ = false;
                                       ApplyReading(json.toString());
                                     });
}

void TReadDXStatusFrm::ApplyReading(const QString& json) {
  const QJsonObject reading = QJsonDocument::fromJson(json.toUtf8()).object();
  PortalTable table;
  for (const QJsonValue& row : reading.value("rows").toArray()) {
    std::vector<std::string> cells;
    for (const QJsonValue& cell : row.toArray()) cells.push_back(Big5FromQt(cell.toString()));
    table.Rows.push_back(std::move(cells));
  }
  // The lines are kept across readings, so the rows of a further page join those of the pages
  // before.
  ReadStatusRows(table, record_.IEType, lines_);
  // Decides how the first lines are met. "Auto" without a clearance way tries to confirm at once;
  // "Auto" with one already in the record leaves the choice to the user if ShowOKBtn allows the
  // button; other codes show it, except "NotDo". Once the button is visible, later readings leave
  // this alone.
  if (!lines_.Status.empty() && !OKBtn->isVisible()) {
    if (record_.VCode == "Auto") {
      if (record_.AppWay.empty()) {
        OKBtnClick(false);
        // A result other than 0 means OKBtnClick has closed the dialog, so the pager must not be
        // read or turned any more. With 0 no line gave a value yet and the reading goes on.
        if (result() != 0) return;
      } else {
        OKBtn->setVisible(record_.ShowOKBtn);
      }
    } else {
      OKBtn->setVisible(record_.VCode != "NotDo");
    }
    ReadBackBtn->setVisible(OKBtn->isVisible() && record_.FromWhat == 1);
  }
  // The total is taken once and then kept, so it cannot shift while the pages are being turned.
  if (rowTotal_ < 1 && reading.contains("pager"))
    rowTotal_ = ReadPagerTotal(Big5FromQt(reading.value("pager").toString()), "共"_b5, "筆"_b5);
  // With 10 of 25 rows read the last arrow on the page is pressed, and the next tick reads what
  // follows.
  if (static_cast<int>(lines_.Status.size()) < rowTotal_) {
    WebBrowser1->page()->runJavaScript(
        "var n=document.getElementsByClassName('k-icon k-i-arrow-e');if(n.length)n[n.length-1].click();");
    // An import declaration's rows are read from the first page only.
    if (record_.IEType == "I") ConfirmTimer->stop();
  }
}

void TReadDXStatusFrm::OKBtnClick(bool readBack) {
  // ConfirmStatus works on a copy because it also sets ModalResult. Only the two answer values are
  // taken over, and only when there are lines; otherwise those in the record stay.
  StatusQueryRecord confirmed = record_;
  ConfirmStatus(confirmed, lines_);
  if (!lines_.Status.empty()) {
    record_.AppWay = confirmed.AppWay;
    record_.RLDate = confirmed.RLDate;
  }
  // An automatic query waits for a line that gives a value.
  if (record_.VCode == "Auto" && record_.AppWay.empty() && record_.RLDate == 0) return;
  // Stopped before closing, so that no further reading starts for a dialog that has its answer.
  ConfirmTimer->stop();
  record_.ModalResult = readBack ? 6 : 1;
  done(record_.ModalResult);
}

int RunStatusQueryWindow(StatusQueryRecord& record) {
  // Set before the check, so a failed one returns 2 like a cancelled query, without a window
  // having been opened.
  record.ModalResult = 2;
  const PortalSettings settings = ReadPortalSettings();
  if (!CheckWebQueryFiles(settings)) return record.ModalResult;
  TReadDXStatusFrm form(record, settings, QApplication::activeWindow());
  // The limit runs from here for the whole life of the dialog, also while the user looks at a
  // finished answer. The form is the timer's context, so a dialog closed earlier is not touched
  // when the 180 seconds are over.
  QTimer::singleShot(kQueryWaitMs, &form, [&form] { form.reject(); });
  const int result = form.exec();
  // Copied back however the dialog ended, so a caller has to look at ModalResult before it uses
  // the values.
  record.AppWay = form.Record().AppWay;
  record.RLDate = form.Record().RLDate;
  // Leaving and running out of time both end as Rejected, which is 0, and become 2; the 1 and 6 of
  // OKBtnClick pass unchanged.
  record.ModalResult = result == QDialog::Rejected ? 2 : result;
  return record.ModalResult;
}

void InstallStatusQueryWindow() {
  InstallHook(&ClearanceStatusHooks::RunStatusQuery,
              [](const ClearanceStatusQuery& query) -> std::optional<StatusQueryAnswer> {
                StatusQueryRecord record = StatusRecordOf(query);
                // A result other than 1 gives the hook an empty optional, so a cancelled or
                // timed-out query cannot be taken for an empty answer.
                if (RunStatusQueryWindow(record) != 1) return std::nullopt;
                return StatusQueryAnswer{record.AppWay, record.RLDate};
              });
}

}  // namespace vyr
