// The program's widget style: the platform's own, with the arrows of a
// menu bar's overflow button read without loading every image plugin.
#pragma once

#include <QProxyStyle>

namespace vyr {

class TProgramStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace vyr
