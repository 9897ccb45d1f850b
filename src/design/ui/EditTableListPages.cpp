// The master-form editor's list sub-pages "Data1" to "Data12" of the entry
// and field dictionaries (a reference-table column and the entry or field
// that receives it), the picture-file buttons of the pages "表單" and "項次",
// and the read-only boxes of the entry the current placed field belongs to.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/RoundingModes.h"
#include "design/ui/DesignerPageBoxes.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/RowEditBoxes.h"
#include "design/ui/SelectFieldFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"

namespace vyr {

void TEditTableFrm::BuildListPages(Page page, QVBoxLayout* column) {
  QTabWidget* tabs =
      AddListPairTabs(*boxes_[page], column->parentWidget(), page == EntryPage,
                      [this, page](QWidget* tab, QHBoxLayout* line, int number) {
                        const std::string pickName = "SelectListFieldSBtn" + std::to_string(number);
                        QPushButton* pick = CaptionButton(tab, pickName.c_str(), "選擇資料庫欄位", false);
                        connect(pick, &QPushButton::clicked, this,
                                [this, page, number] { SelectListFieldClick(page, number); });
                        line->addWidget(pick);
                      });
  tabs->setObjectName(page == EntryPage ? "DictListPages" : "DefListPages");
  listPages_[page] = tabs;
  column->addWidget(tabs);
}

void TEditTableFrm::ShowFirstListPage(Page page) {
  if (listPages_[page]) listPages_[page]->setCurrentIndex(0);
}

void TEditTableFrm::SelectListFieldClick(Page page, int number) {
  if (number < 1 || number > kListPairs) return;
  PickLookupFieldInto(page, "ListField" + std::to_string(number));
}

void TEditTableFrm::PickLookupFieldInto(Page page, const std::string& target) {
  if (!StoreAll()) return;
  Table& table = *tables_[page];
  if (table.Eof() && table.Bof()) return;
  std::string chosen;
  if (!PickLookupField(this, table.FieldByName("LookupTable").AsString(), chosen)) return;
  table.Edit();
  table.FieldByName(target).SetAsString(chosen);
  grids_[page]->DataChanged();
  LoadBoxes(page);
}

void TEditTableFrm::SelectImageFileClick(Page page) {
  if (page != FormPage && page != FormEntryPage) return;
  if (!PickImageFileInto(*tables_[page])) return;
  grids_[page]->DataChanged();
  LoadBoxes(page);
}

void TEditTableFrm::BuildFieldEntryBoxes(QVBoxLayout* column) {
  auto* line = new QHBoxLayout;
  for (auto [name, caption] : {std::pair{"BodyEntryNoEdit", "項次號碼"}, {"BodyEntryVPosEdit", "垂直位置"}}) {
    line->addWidget(new QLabel(Caption(caption), column->parentWidget()));
    auto* edit = new QLineEdit(column->parentWidget());
    edit->setObjectName(name);
    edit->setReadOnly(true);
    line->addWidget(edit);
    (std::string(name) == "BodyEntryNoEdit" ? fieldEntryNoEdit_ : fieldEntryVPosEdit_) = edit;
  }
  line->addStretch();
  column->addLayout(line);
}

void TEditTableFrm::LoadFieldEntryBoxes() {
  if (fieldEntryNoEdit_ == nullptr) return;
  Table& fields = *tables_[FormFieldPage];
  const bool hasRow = !(fields.Eof() && fields.Bof()) || fields.State() == DataSetState::Insert;
  QString number, vpos;
  if (hasRow && !fields.FieldByName("EntryNo").IsNull()) {
    const std::int64_t entryNo = fields.FieldByName("EntryNo").AsInteger();
    number = QString::number(entryNo);
    Query entry(Global.WorkMainPath);
    entry.SetSQL("Select `VPos` From `CB23` Where `FormNo` = :FormNo And `EntryNo` = :EntryNo");
    entry.ParamByName("FormNo").SetAsInteger(fields.FieldByName("FormNo").AsInteger());
    entry.ParamByName("EntryNo").SetAsInteger(entryNo);
    entry.Open();
    if (!entry.Eof() && !entry.Fields(0).IsNull())
      vpos = QtFromBig5(TwoDecimalText(entry.Fields(0).AsFloat()));
  }
  fieldEntryNoEdit_->setText(number);
  fieldEntryVPosEdit_->setText(vpos);
}

}  // namespace vyr
