// What the portal windows share when they talk to the page's scripts.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace vyr {

// A text as a script literal, quoted and escaped.
inline QString ScriptText(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace vyr
