// The formula page of the master-form editor: the parameters and the
// processing switches of CB2F0, the map of which Packing field receives an
// Item field and the reverse (CB22), and the help text of the body formulas.
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/formulas/FormulaHelp.h"
#include "common/text/Wording.h"
#include "design/MasterFormFormatDates.h"
#include "design/ui/EditTableFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

TMKGridColumn FormulaPageColumn(const char* field, const char* caption, bool readOnly) {
  TMKGridColumn column;
  column.FieldName = field;
  column.Title = LocalizeWording(Utf8ToBig5(caption));
  column.ReadOnly = readOnly;
  return column;
}

}  // namespace

void TEditTableFrm::BuildFormulaPage(QVBoxLayout* column, TMKGrid* parameterGrid) {
  FormulaPageControl = new QTabWidget(parameterGrid->parentWidget());
  FormulaPageControl->setObjectName("FormulaPageControl");
  column->addWidget(FormulaPageControl, 1);

  parameterGrid->SetColumns(
      {FormulaPageColumn("Code", "代碼", true), FormulaPageColumn("Description", "說        明", true),
       FormulaPageColumn("FieldType", "欄位別", true), FormulaPageColumn("FieldNo", "欄位號碼", false)});
  FormulaPageControl->addTab(parameterGrid, Caption("參數"));

  // The Item and Packing fields, whatever the current form's body type.
  transferTable_ = std::make_unique<Table>("CB22", Global.WorkMainPath);
  transferTable_->SetOnFilterRecord([](DataSet& row) {
    const std::string type = Trim(row.FieldByName("Type").AsString());
    return type == "I" || type == "P";
  });
  transferTable_->SetFiltered(true);
  transferTable_->Events.AfterPost = [this](DataSet& row) {
    RaiseMasterFormFormatDate(MasterFormRowFormatDate("CB22", row));
    EditorChanged = true;
  };
  transferTable_->Open();
  TransferDBGrid = new TMKGrid(FormulaPageControl);
  TransferDBGrid->setObjectName("TransferDBGrid");
  TransferDBGrid->SetDataSet(transferTable_.get());
  TransferDBGrid->SetColumns({FormulaPageColumn("Type", "類", true),
                              FormulaPageColumn("FieldNo", "欄位", true),
                              FormulaPageColumn("FieldName", "傳 送 的 欄 位 名 稱", true),
                              FormulaPageColumn("TransferNo", "接收的第一個欄位名稱", false),
                              FormulaPageColumn("Transfer2ndNo", "第二欄", false)});
  FormulaPageControl->addTab(TransferDBGrid, Caption("IP間互傳"));

  SwitchDBGrid = new TMKGrid(FormulaPageControl);
  SwitchDBGrid->setObjectName("SwitchDBGrid");
  SwitchDBGrid->SetDataSet(&PageTable(CodePage));
  SwitchDBGrid->SetColumns(
      {FormulaPageColumn("Code", "代碼", true), FormulaPageColumn("Description", "說        明", true),
       FormulaPageColumn("FieldNo", "公式號碼", false), FormulaPageColumn("DoIt", "執行否", false)});
  FormulaPageControl->addTab(SwitchDBGrid, Caption("大公式"));

  auto* help = new QPlainTextEdit(FormulaPageControl);
  help->setObjectName("FormulaHelpMemo");
  help->setReadOnly(true);
  std::vector<std::string> lines;
  LoadBodyFormulaHelp(lines);
  QStringList text;
  for (const std::string& line : lines) text << QtFromBig5(line);
  help->setPlainText(text.join('\n'));
  FormulaPageControl->addTab(help, Caption("公式說明"));

  connect(FormulaPageControl, &QTabWidget::currentChanged, this,
          [this](int index) { ShowFormulaSubPage(static_cast<FormulaSubPage>(index)); });
}

void TEditTableFrm::ShowFormulaSubPage(FormulaSubPage subPage) {
  if (FormulaPageControl->currentIndex() != subPage) {
    FormulaPageControl->setCurrentIndex(subPage);  // comes back here through the signal
    return;
  }
  StoreAll();
  if (subPage == ParameterSubPage || subPage == SwitchSubPage) {
    codeType_ = subPage == ParameterSubPage ? "P" : "F";
    Table& codes = PageTable(CodePage);
    codes.SetFiltered(false);
    codes.SetFiltered(true);
    codes.First();
    SwitchDBGrid->DataChanged();
  }
  if (subPage == IPTransferSubPage) {
    // The field dictionary may have changed on its own page.
    transferTable_->Refresh();
    transferTable_->First();
    TransferDBGrid->DataChanged();
  }
}

bool TEditTableFrm::StoreTransferMap() {
  if (!transferTable_) return true;
  Table& table = *transferTable_;
  if (table.State() != DataSetState::Edit && table.State() != DataSetState::Insert) return true;
  try {
    table.Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  return true;
}

}  // namespace vyr
