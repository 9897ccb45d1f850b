// A tool window of which one is open at a time, counting how often it is freed.
#pragma once

#include <QWidget>

namespace vyr {

class TPhraseFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TPhraseFrm(QWidget* owner) : QWidget(owner) { setObjectName("TPhraseFrm"); }
  ~TPhraseFrm() override { ++Freed; }
  static inline int Freed = 0;
};

}  // namespace vyr
