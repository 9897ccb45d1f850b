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
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/RowEditBoxes.h"
#include "design/ui/SelectFieldFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The number column of a list pair; CB22 spells those of 3 and 9 with a
// small f.
std::string ListTargetColumn(TEditTableFrm::Page page, int number) {
  const std::string digits = std::to_string(number);
  if (page == TEditTableFrm::EntryPage) return "ListEntryNo" + digits;
  return (number == 3 || number == 9 ? "ListfieldNo" : "ListFieldNo") + digits;
}

}  // namespace

void TEditTableFrm::BuildListPages(Page page, QVBoxLayout* column) {
  auto* tabs = new QTabWidget(column->parentWidget());
  tabs->setObjectName(page == EntryPage ? "DictListPages" : "DefListPages");
  const char* target = page == EntryPage ? "得到資料的項次號碼" : "得到資料的欄位號碼";
  for (int number = 1; number <= kListPairs; ++number) {
    auto* sheet = new QWidget(tabs);
    auto* line = new QHBoxLayout(sheet);
    line->addWidget(boxes_[page]->AddBox(sheet, "ListField" + std::to_string(number), "來源資料的欄位名稱",
                                         TRowEditBoxes::Text));
    const std::string pickName = "SelectListFieldSBtn" + std::to_string(number);
    QPushButton* pick = CaptionButton(sheet, pickName.c_str(), "選擇資料庫欄位", false);
    connect(pick, &QPushButton::clicked, this, [this, page, number] { SelectListFieldClick(page, number); });
    line->addWidget(pick);
    line->addWidget(
        boxes_[page]->AddBox(sheet, ListTargetColumn(page, number), target, TRowEditBoxes::Number));
    tabs->addTab(sheet, QString("Data%1").arg(number));
  }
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
  Table& table = *tables_[page];
  if (table.Eof() && table.Bof() && table.State() != DataSetState::Insert) return;
  OpenDialogRequest request;
  request.Filter = LocalizeWording("BMP 圖檔 (*.BMP)|*.BMP|TIF 圖檔 (*.TIF)|*.TIF|JPG 圖檔 (*.JPG)|*.JPG"_b5);
  const std::string current = Trim(table.FieldByName("ImageFile").AsString());
  const std::size_t slash = current.rfind(kPathDelim);
  request.InitialFolder = slash == std::string::npos ? Global.UserImagePath : current.substr(0, slash + 1);
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  SetImageFileField(file, table, "ImageFile");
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
