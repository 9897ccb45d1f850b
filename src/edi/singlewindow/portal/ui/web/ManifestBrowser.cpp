/*
 * Drives the manifest query page by injected scripts and collects its answer, with pageStep_ as
 * the state: 0 before the first load, 1 while the fields are awaited, 2 while the query button is
 * awaited, 3 once it was pressed, 4 or more after a reading. StepTimer repeats the filling steps
 * every 250 ms; when the button is pressed it hands over to ConfirmTimer, which reads the page
 * once a second. Scripts answer asynchronously, so stepping_ and reading_ keep a tick from
 * starting a second one while the first is under way. AnswerRead follows each reading, and the
 * listener asks AnswerComplete whether it was the last.
 */
#include "edi/singlewindow/portal/ui/web/ManifestBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <utility>
#include <vector>

#include "common/web/PortalPages.h"
#include "edi/singlewindow/portal/ui/web/PortalScripts.h"
#include "platform/text/Big5.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Finds an element by id or name, also inside a container ("tab1.mftNo").
const char* const kFindScript =
    "function vyrFind(n){var p=n.split('.');var e=document.getElementById(p[0])||"
    "document.getElementsByName(p[0])[0]||null;"
    "for(var i=1;e&&i<p.length;i++){e=e.querySelector('[id=\"'+p[i]+'\"],[name=\"'+p[i]+'\"]');}"
    "return e;}";

// Reads the result block, the container pager and the container tables.
const char* const kReadScript =
    "(function(){var out={found:false,values:{},tables:[]};"
    "var block=document.getElementById('queryResult1');"
    "if(block){out.found=true;var all=block.getElementsByTagName('*');"
    "for(var i=0;i<all.length;i++){if(all[i].id)out.values[all[i].id]=all[i].innerText;}}"
    "var pager=document.getElementById('container_grid_pager');"
    "if(pager){var info=pager.getElementsByClassName('ui-paging-info')[0];if(info)out.pager=info.innerText;}"
    "var tables=document.getElementsByTagName('table');"
    "for(var t=0;t<tables.length;t++){if(tables[t].id!='container_grid')continue;var rows=[];"
    "for(var r=0;r<tables[t].rows.length;r++){var cells=[];var c=tables[t].rows[r].cells;"
    "for(var k=0;k<c.length;k++)cells.push(c[k].innerText);rows.push(cells);}"
    "out.tables.push(rows);}"
    "return JSON.stringify(out);})()";

}  // namespace

ManifestBrowser::ManifestBrowser(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  WebBrowser1 = new QWebEngineView(this);
  WebBrowser1->setObjectName("WebBrowser1");
  layout->addWidget(WebBrowser1);
  ConfirmTimer = new QTimer(this);
  ConfirmTimer->setObjectName("ConfirmTimer");
  ConfirmTimer->setInterval(1000);
  StepTimer = new QTimer(this);
  StepTimer->setInterval(250);
  connect(WebBrowser1, &QWebEngineView::loadFinished, this, &ManifestBrowser::DocumentComplete);
  connect(StepTimer, &QTimer::timeout, this, &ManifestBrowser::DownloadComplete);
  connect(ConfirmTimer, &QTimer::timeout, this, &ManifestBrowser::ConfirmTimerTimer);
}

// Only stores the numbers and loads the page; they are typed in later by DownloadComplete. Steps
// and answer are not reset here, so one object serves one query.
void ManifestBrowser::Start(const std::string& url, const std::string& regCode, const std::string& manifest) {
  regCode_ = regCode;
  manifest_ = manifest;
  url_ = QString::fromStdString(url);
  started_ = true;
  WebBrowser1->load(QUrl(url_));
}

bool ManifestBrowser::AnswerComplete() const {
  // All three conditions count. A total of 0 is also what holds before anything was read, so the
  // container count alone would be met at once; found_ demands that the result block was seen.
  // With a total of 25 and 20 containers read the answer is still open.
  return found_ && pageStep_ >= 4 && static_cast<int>(answer_.Containers.size()) >= containerTotal_;
}

void ManifestBrowser::DocumentComplete(bool ok) {
  // Runs for the first successful load only, since the step leaves 0 here. The second load goes to
  // the tab of the same page, and its own loadFinished finds step 1 and goes on to the filling.
  if (ok && pageStep_ == 0) {
    QWebEnginePage* page = WebBrowser1->page();
    page->runJavaScript(QString::fromLatin1(kFindScript) +
                        "var e=vyrFind('search_pid');if(e)e.value='GB326';");
    page->runJavaScript("try{javascript:searchPid(\"GB326\")}catch(e){}");
    pageStep_ = 1;
    WebBrowser1->load(QUrl(url_ + "#divTab1"));
    StepTimer->start();
  }
  DownloadComplete();
}

void ManifestBrowser::DownloadComplete() {
  if (stepping_ || pageStep_ < 1 || pageStep_ > 2) return;
  QWebEnginePage* page = WebBrowser1->page();
  page->runJavaScript("window.onerror=function(){return true}");
  stepping_ = true;
  if (pageStep_ == 1) {
    const QString script = QString::fromLatin1(kFindScript) +
                           "(function(){var e=vyrFind('tab1.vslRegNo');"
                           "if(!e||e.tagName!='INPUT')return false;e.value=" +
                           ScriptText(QtFromBig5(regCode_)) +
                           ";var m=vyrFind('tab1.mftNo');if(m)m.value=" + ScriptText(QtFromBig5(manifest_)) +
                           ";return true;})()";
    // The script gives false while the registration field is not there yet, and the step then
    // stays at 1. Once it is filled, the call in the callback goes straight on to the button
    // instead of waiting for the next tick.
    page->runJavaScript(script, [this](const QVariant& done) {
      stepping_ = false;
      if (done.toBool() && pageStep_ == 1) pageStep_ = 2;
      DownloadComplete();
    });
    return;
  }
  const QString script =
      QString::fromLatin1(kFindScript) +
      "(function(){var f=vyrFind('myform1');if(!f)return false;"
      "var all=f.getElementsByTagName('*');for(var i=0;i<all.length;i++){"
      "if(all[i].tagName.toLowerCase()=='button'&&all[i].className=='btn gqQuery uppercase')"
      "{all[i].click();return true;}}return false;})()";
  page->runJavaScript(script, [this](const QVariant& clicked) {
    stepping_ = false;
    // Without a button to press the step stays at 2 and StepTimer tries again.
    if (!clicked.toBool() || pageStep_ != 2) return;
    pageStep_ = 3;
    StepTimer->stop();
    ConfirmTimer->start();
  });
}

void ManifestBrowser::ConfirmTimerTimer() {
  if (reading_) return;
  // While no total is known, each tick reads the result block again. Once it is known, reading
  // goes on only as long as containers are missing: with a total of 25, 20 held means another
  // reading, 25 means none.
  const bool readResult = pageStep_ >= 3 && containerTotal_ == 0;
  if (!readResult && static_cast<int>(answer_.Containers.size()) >= containerTotal_) return;
  reading_ = true;
  WebBrowser1->page()->runJavaScript(QString::fromLatin1(kReadScript), [this](const QVariant& json) {
    reading_ = false;
    ApplyReading(json.toString());
  });
}

void ManifestBrowser::ApplyReading(const QString& json) {
  const QJsonObject reading = QJsonDocument::fromJson(json.toUtf8()).object();
  if (containerTotal_ == 0) {
    if (reading.value("found").toBool()) {
      found_ = true;
      const QJsonObject values = reading.value("values").toObject();
      for (const ManifestResultId& result : ManifestResultIds())
        if (values.contains(result.Id))
          answer_.*result.Value = Big5FromQt(values.value(result.Id).toString().trimmed());
    }
    if (reading.contains("pager"))
      if (const int total = ReadPagerTotal(Big5FromQt(reading.value("pager").toString()), "共"_b5, "條"_b5);
          total > 0)
        containerTotal_ = total;
    // Counts readings made without a known total, so the first one after the button press moves 3
    // to 4, even when the result block was not there.
    ++pageStep_;
  }
  if (containerTotal_ > 0) {
    bool added = false;
    for (const QJsonValue& rows : reading.value("tables").toArray()) {
      PortalTable table;
      for (const QJsonValue& row : rows.toArray()) {
        std::vector<std::string> cells;
        for (const QJsonValue& cell : row.toArray()) cells.push_back(Big5FromQt(cell.toString()));
        table.Rows.push_back(std::move(cells));
      }
      // The call stands before the "or" so that it runs for each table; the other way round, one
      // success would skip the tables after it.
      added = ReadContainerPage(table, answer_.Containers) || added;
    }
    // The next page is requested only after a reading that added containers, so a reading without
    // new ones does not turn the page again.
    if (added && static_cast<int>(answer_.Containers.size()) < containerTotal_)
      WebBrowser1->page()->runJavaScript(
          "var n=document.getElementById('next_container_grid_pager');if(n)n.click();");
  }
  emit AnswerRead();
}

}  // namespace vyr
