/*
 * Adds a scrolling column of header edits to the entry window it derives from. WaybillEditFields
 * supplies pairs of field name and label, the constructor makes one bound edit for each, and
 * ShowHeaderEdits refreshes them all through boxes_.
 */
#include "edi/partner/ui/VrundCTCOLFrm.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>

#include "common/forms/ui/WordingCaption.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

namespace {

// The header fields the grid leaves out, with their labels.
std::vector<std::pair<std::string, std::string>> WaybillEditFields() {
  // Field names must match the data set's spelling exactly, since the edits are bound by name.
  std::vector<std::pair<std::string, std::string>> fields;
  // With firstBare the first field has no number though its label does: SpecialHandlingCode is
  // labelled 1, followed by SpecialHandlingCode2 up to SpecialHandlingCode9. Without it the
  // numbers start at once, as in HSCode1 to HSCode5.
  const auto numbered = [&fields](const char* stem, const char* label, int from, int to, bool firstBare) {
    for (int i = from; i <= to; ++i)
      fields.emplace_back(firstBare && i == 1 ? std::string(stem) : stem + std::to_string(i),
                          Utf8ToBig5(label) + " " + std::to_string(i));
  };
  numbered("SpecialHandlingCode", "特殊處理註記", 1, 9, true);
  numbered("SpecialServiceRequest", "特殊服務要求", 1, 3, false);
  numbered("OtherServiceInformation", "其他服務資訊", 1, 3, false);
  for (const char* field : {"AgentAccountNo", "AgentIATACode", "AgentCASSCode", "PIMAAddress"})
    fields.emplace_back(field, field);
  fields.emplace_back("GeneralDescription", Utf8ToBig5("貨物品名"));
  numbered("HSCode", "稅則號別", 1, 5, false);
  fields.emplace_back("ShipperSign", Utf8ToBig5("提單業者簽名"));
  fields.emplace_back("CarrierExecutionSign", Utf8ToBig5("提單傳輸人簽名"));
  fields.emplace_back("VolumnCode", Utf8ToBig5("容積單位"));
  fields.emplace_back("VolumnAmount", Utf8ToBig5("容積量"));
  return fields;
}

}  // namespace

TVrundCTCOLFrm::TVrundCTCOLFrm(QWidget* parent) : TVrundEntryFrm(parent, false) {
  setObjectName("VrundCTCOLFrm");
  setWindowTitle(Caption("CTCOL  提單資料"));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("HeaderScrollBox");
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget(scroll);
  auto* form = new QFormLayout(inner);
  boxes_ = new FieldBoxes(this);
  boxes_->SetDataSet(&Rows(1));
  for (const auto& [field, label] : WaybillEditFields()) {
    QLineEdit* edit = boxes_->Add(inner, (field + "DBEdit").c_str(), field);
    form->addRow(new QLabel(QtFromBig5(label), inner), edit);
  }
  scroll->setWidget(inner);
  headerRow_->addWidget(scroll, 1);
  // The form spans the screen, 10 pixels in from either edge.
  const QScreen* display = QGuiApplication::primaryScreen();
  // Without a screen a fixed area is assumed, giving a width of 1120 - 20 = 1100; a screen 1920
  // wide gives 1900.
  const QRect whole = display ? display->geometry() : QRect(0, 0, 1120, 720);
  setGeometry(whole.left() + 10, y(), whole.width() - 20, 720);
}

void TVrundCTCOLFrm::ShowHeaderEdits() {
  // The test covers a call that comes before the constructor has made boxes_.
  if (boxes_) boxes_->Show();
}

}  // namespace vyr
