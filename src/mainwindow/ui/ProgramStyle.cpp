#include "mainwindow/ui/ProgramStyle.h"

#include <QGuiApplication>
#include <QStyleOption>

#include <initializer_list>

#include "platform/picture/render/PictureFile.h"

namespace vyr {

namespace {

// The toolkit's own pictures of an overflow arrow, in its three sizes.
QIcon ExtensionArrows(const QString& name, std::initializer_list<int> sizes) {
  QIcon arrows;
  for (const int size : sizes) {
    const QImage picture = ReadPictureFile(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(name).arg(size));
    if (picture.isNull()) return {};
    arrows.addPixmap(QPixmap::fromImage(picture));
  }
  return arrows;
}

}  // namespace

// Every menu bar asks for its overflow button's arrow when it is made. The
// toolkit's common style adds the arrow's picture files to the icon, and
// adding a file asks every image plugin installed whether it reads it:
// behind the main window's menu bar a start loaded a dozen plugins and
// their libraries before the login. The same pictures are read here by
// their own format; where they cannot be, or a desktop's own style draws
// its own arrows, the style's icon stands.
QIcon TProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
  const bool commonArrows = baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
  if (commonArrows &&
      (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)) {
    const bool rightToLeft =
        option != nullptr ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const QIcon arrows = icon == SP_ToolBarVerticalExtensionButton
                             ? ExtensionArrows(QStringLiteral("toolbar-ext-v"), {5, 10, 20})
                             : ExtensionArrows(rightToLeft ? QStringLiteral("toolbar-ext-h-rtl")
                                                           : QStringLiteral("toolbar-ext-h"),
                                               {8, 16, 32});
    if (!arrows.isNull()) return arrows;
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace vyr
