#include "platform/interaction/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vyr {

QTranslator* InstallQtTranslations(const std::string& countryCode) {
  const QString language = countryCode == "86" ? QStringLiteral("zh_CN") : QStringLiteral("zh_TW");
  auto* translator = new QTranslator(QCoreApplication::instance());
  // "qt_" bundles the base module with the others the program uses.
  if (!translator->load(QStringLiteral("qt_") + language,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace vyr
