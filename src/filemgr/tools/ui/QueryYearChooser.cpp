/*
 * Lets the user pick a query table from a combo and hands the confirmed name to OnConfirm.
 */
#include "filemgr/tools/ui/QueryYearChooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/forms/ui/WordingCaption.h"
#include "platform/text/render/QtText.h"

namespace vyr {

QueryYearChooser::QueryYearChooser(QWidget* parent) : QWidget(parent) {
  setObjectName("SelectFileBakPanel");
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(new QLabel(Caption("選擇查詢檔"), this));
  FileBakNameCBox = new QComboBox(this);
  FileBakNameCBox->setObjectName("FileBakNameCBox");
  FileBakNameCBox->setMinimumContentsLength(16);
  layout->addWidget(FileBakNameCBox);
  FileBakOkBtn = CaptionButton(this, "FileBakOkBtn", "確定");
  layout->addWidget(FileBakOkBtn);
  layout->addStretch();
  connect(FileBakOkBtn, &QPushButton::clicked, this, [this] {
    // Without a handler or a selected name the click does nothing.
    if (OnConfirm && FileBakNameCBox->currentIndex() >= 0) OnConfirm(Chosen());
  });
  // Starts hidden, and Offer does not show it: the owner has to.
  hide();
}

void QueryYearChooser::Offer(const std::vector<std::string>& names, const std::string& proposal) {
  FileBakNameCBox->clear();
  for (const std::string& name : names) FileBakNameCBox->addItem(QtFromBig5(name));
  // findText gives -1 for a proposal that is not among the names, which leaves nothing selected
  // and the button without effect.
  FileBakNameCBox->setCurrentIndex(FileBakNameCBox->findText(QtFromBig5(proposal)));
}

std::string QueryYearChooser::Chosen() const { return Big5FromQt(FileBakNameCBox->currentText()); }

}  // namespace vyr
