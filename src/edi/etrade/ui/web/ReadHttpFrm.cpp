#include "edi/etrade/ui/web/ReadHttpFrm.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "edi/etrade/browser/AgencySites.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// A text as a script literal, quoted and escaped.
QString ScriptLiteral(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

TReadHttpForm::TReadHttpForm(const AgencySite& site, QWidget* owner)
    : QDialog(owner), key_(site.Key), id_(site.ID), password_(site.Password) {
  setObjectName("ReadHttpForm");
  setWindowTitle(QtFromBig5(site.CName));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MyWebBrowser = new QWebEngineView(this);
  MyWebBrowser->setObjectName("MyWebBrowser");
  layout->addWidget(MyWebBrowser);
  // The screen less a margin: 10 pixels left and top, 20 in width, 40 in
  // height.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    setGeometry(area.left() + 10, area.top() + 10, area.width() - 20, area.height() - 40);
  }
  connect(MyWebBrowser, &QWebEngineView::loadFinished, this, &TReadHttpForm::DocumentComplete);
  if (OwnBrowserLoadsPage(key_)) MyWebBrowser->load(QUrl(QtFromBig5(site.URL)));
}

void TReadHttpForm::DocumentComplete(bool ok) {
  // Only the first page is filled in: the pages after the query are the
  // agency's answer.
  if (!ok || filled_) return;
  filled_ = true;
  const AgencyLoginFields fields = AgencyLoginFieldsOf(key_);
  if (fields.User.empty()) return;
  // An input is looked up by name among all the page's elements; a name
  // that is no input is passed over, and the first button of the query name
  // (any letter case) is pressed.
  const QString script =
      "(function(){function put(n,v){var e=document.getElementsByName(n)[0];"
      "if(e&&e.tagName.toLowerCase()=='input')e.value=v;}"
      "put(" +
      ScriptLiteral(QString::fromStdString(fields.User)) + "," + ScriptLiteral(QtFromBig5(id_)) + ");put(" +
      ScriptLiteral(QString::fromStdString(fields.Password)) + "," + ScriptLiteral(QtFromBig5(password_)) +
      ");var all=document.getElementsByTagName('*');for(var i=0;i<all.length;i++){"
      "var n=all[i].getAttribute('name');if(n&&n.toLowerCase()==" +
      ScriptLiteral(QString::fromStdString(fields.Button).toLower()) +
      "&&(all[i].tagName.toLowerCase()=='button'||(all[i].type||'').toLowerCase()=='submit'||"
      "(all[i].type||'').toLowerCase()=='button')){all[i].click();break;}}})()";
  MyWebBrowser->page()->runJavaScript(script);
}

}  // namespace vyr
