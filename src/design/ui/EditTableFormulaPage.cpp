// The formula page of the master-form editor: the parameters and the
// processing switches of CB2F0, the map of which Packing field receives an
// Item field and the reverse (CB22), and the help text of the body formulas.
#include <QHBoxLayout>
#include <QLabel>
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

// Captions are written in UTF-8 here, while the wording functions work in Big5, hence the
// conversion before localizing.
TMKGridColumn FormulaPageColumn(const char* field, const char* caption, bool readOnly) {
  TMKGridColumn column;
  column.FieldName = field;
  column.Title = LocalizeWording(Utf8ToBig5(caption));
  column.ReadOnly = readOnly;
  return column;
}

}  // namespace

// The tabs must be added in the order of FormulaSubPage, because the index of the chosen tab is
// cast straight to that enum. The parameter grid comes from outside and is moved into its tab by
// WithNavigator.
void TEditTableFrm::BuildFormulaPage(QVBoxLayout* column, TMKGrid* parameterGrid) {
  FormulaPageControl = new QTabWidget(parameterGrid->parentWidget());
  FormulaPageControl->setObjectName("FormulaPageControl");
  column->addWidget(FormulaPageControl, 1);

  parameterGrid->SetColumns(
      {FormulaPageColumn("Code", "代碼", true), FormulaPageColumn("Description", "說        明", true),
       FormulaPageColumn("FieldType", "欄位別", true), FormulaPageColumn("FieldNo", "欄位號碼", false)});
  // The parameters, switches and transfer maps are only changed here: their
  // grids never append a row.
  parameterGrid->AppendAtEnd = false;
  FormulaPageControl->addTab(WithNavigator(parameterGrid, "CodeDBNavigator", PageTable(CodePage)),
                             Caption("參數"));

  // The Item and Packing fields, whatever the current form's body type.
  transferTable_ = std::make_unique<Table>("CB22", Global.WorkMainPath);
  // Keeps only the dictionary rows of Type "I" or "P". This table is separate from the field
  // page's own, so its filter and its current row do not disturb that page.
  transferTable_->SetOnFilterRecord([](DataSet& row) {
    const std::string type = Trim(row.FieldByName("Type").AsString());
    return type == "I" || type == "P";
  });
  transferTable_->SetFiltered(true);
  // A changed map counts as a change of the master form: it raises the format date and marks the
  // editor as changed.
  transferTable_->Events.AfterPost = [this](DataSet& row) {
    RaiseMasterFormFormatDate(MasterFormRowFormatDate("CB22", row));
    EditorChanged = true;
  };
  transferTable_->Open();
  TransferDBGrid = new TMKGrid(FormulaPageControl);
  TransferDBGrid->setObjectName("TransferDBGrid");
  TransferDBGrid->AppendAtEnd = false;
  TransferDBGrid->SetDataSet(transferTable_.get());
  TransferDBGrid->SetColumns({FormulaPageColumn("Type", "類", true),
                              FormulaPageColumn("FieldNo", "欄位", true),
                              FormulaPageColumn("FieldName", "傳 送 的 欄 位 名 稱", true),
                              FormulaPageColumn("TransferNo", "接收的第一個欄位名稱", false),
                              FormulaPageColumn("Transfer2ndNo", "第二欄", false)});
  InstallTransferColumns(TransferDBGrid, false);
  // Set only after the table is open and the grid has its columns, so that opening does not
  // already call FollowIPTransferRow.
  transferTable_->Events.AfterScroll = [this](DataSet&) { FollowIPTransferRow(); };
  QWidget* transferSheet = WithNavigator(TransferDBGrid, "TransferDBNavigator", *transferTable_);
  auto* transferHeading = new QLabel(Caption("定義 Invoice 與 Packing 資料互傳時的欄位 "), transferSheet);
  transferHeading->setObjectName("TransferHeadLabel");
  // The cast holds because WithNavigator always gives its sheet a QVBoxLayout. Position 0 puts the
  // heading above the grid.
  static_cast<QVBoxLayout*>(transferSheet->layout())->insertWidget(0, transferHeading);
  FormulaPageControl->addTab(transferSheet, Caption("IP間互傳"));
  BuildBodyTransferPage();

  SwitchDBGrid = new TMKGrid(FormulaPageControl);
  SwitchDBGrid->setObjectName("SwitchDBGrid");
  SwitchDBGrid->AppendAtEnd = false;
  // Shares the table of the parameter grid. Which rows either of them shows depends on the filter
  // renewed in ShowFormulaSubPage, so only the grid on the open tab has the right ones.
  SwitchDBGrid->SetDataSet(&PageTable(CodePage));
  TMKGridColumn doIt = FormulaPageColumn("DoIt", "執行否", false);
  const std::string yes = LocalizeWording("是"_b5), no = LocalizeWording("否"_b5);
  doIt.PickList = {yes, no};
  SwitchDBGrid->SetColumns({FormulaPageColumn("Code", "代碼", true),
                            FormulaPageColumn("Description", "說        明", true),
                            FormulaPageColumn("FieldNo", "公式號碼", false), doIt});
  // A switch runs or not: anything but "是" turns it off.
  SwitchDBGrid->GridModel()->ShownText = [this, yes, no](int row, const std::string& name,
                                                         std::string& text) {
    // False leaves the other columns to the grid's normal display.
    if (name != "DoIt") return false;
    Table& codes = PageTable(CodePage);
    // Reads the text of the row being drawn, not of the current row. A stored "True" or "T" is
    // shown as "是"; everything else, an empty value included, is shown as "否".
    const std::string stored = Trim(codes.FieldTextAt(row, codes.FieldByName("DoIt").Index()));
    text = stored == "True" || stored == "T" ? yes : no;
    return true;
  };
  SwitchDBGrid->GridModel()->StoreText = [yes](Field& field, const std::string& text) {
    if (field.FieldName() != "DoIt") return false;
    // Blanks around the typed text do not matter: " 是 " is stored as true, while an empty cell is
    // stored as false.
    field.SetAsBoolean(Trim(text) == yes);
    return true;
  };
  FormulaPageControl->addTab(WithNavigator(SwitchDBGrid, "SwitchDBNavigator", PageTable(CodePage)),
                             Caption("大公式"));

  auto* help = new QPlainTextEdit(FormulaPageControl);
  help->setObjectName("FormulaHelpMemo");
  help->setReadOnly(true);
  std::vector<std::string> lines;
  LoadBodyFormulaHelp(lines);
  QStringList text;
  for (const std::string& line : lines) text << QtFromBig5(line);
  help->setPlainText(text.join('\n'));
  FormulaPageControl->addTab(help, Caption("公式說明"));

  // Connected last, because QTabWidget already reports a change when its first tab is added, and
  // ShowFormulaSubPage would then use SwitchDBGrid before it is made.
  connect(FormulaPageControl, &QTabWidget::currentChanged, this,
          [this](int index) { ShowFormulaSubPage(static_cast<FormulaSubPage>(index)); });
}

// Puts the grid into a new sheet with its navigator below. The sheet becomes the grid's parent,
// and the caller still has to add it as a tab.
QWidget* TEditTableFrm::WithNavigator(TMKGrid* grid, const char* name, Table& rows) {
  auto* sheet = new QWidget(FormulaPageControl);
  auto* column = new QVBoxLayout(sheet);
  grid->setParent(sheet);
  column->addWidget(grid, 1);
  column->addWidget(FormulaNavigator(name, rows, grid, sheet));
  return sheet;
}

void TEditTableFrm::ShowFormulaSubPage(FormulaSubPage subPage) {
  // A call from code only switches the tab and returns; the signal then calls again with the index
  // already matching, so the work below is done once.
  if (FormulaPageControl->currentIndex() != subPage) {
    FormulaPageControl->setCurrentIndex(subPage);  // comes back here through the signal
    return;
  }
  // Pending edits are stored while their rows are still in view, before the filter or a refresh
  // can move the tables.
  StoreAll();
  if (subPage == ParameterSubPage || subPage == SwitchSubPage) {
    // The parameters and the switches are rows of one table, told apart by "P" and "F".
    codeType_ = subPage == ParameterSubPage ? "P" : "F";
    Table& codes = PageTable(CodePage);
    // Turning the filter off and on makes the table go through its rows again under the new
    // codeType_; the cursor then starts at the first of them.
    codes.SetFiltered(false);
    codes.SetFiltered(true);
    codes.First();
    SwitchDBGrid->DataChanged();
  }
  if (subPage == IPTransferSubPage) {
    // The field dictionary may have changed on its own page.
    packingPickList_ = TransferPickList(Global.WorkMainPath, "P");
    itemPickList_ = TransferPickList(Global.WorkMainPath, "I");
    // Belongs to the old lists, so it is cleared before FollowIPTransferRow looks at the first
    // row.
    ipPickListType_.clear();
    transferTable_->Refresh();
    transferTable_->First();
    FollowIPTransferRow();
    TransferDBGrid->DataChanged();
  }
  if (subPage == BodyTransferSubPage) {
    bodyTransferTable_->Refresh();
    // Chooses the same destination once more, so that the page is set up again from the refreshed
    // rows.
    ChooseTransferDestination(transferDestination_);
  }
  ApplyFieldView();
}

// Stores both transfer maps and stops at the first failure, after showing its message; the second
// map is then not tried. A map not built yet or not being edited is skipped and counts as stored.
bool TEditTableFrm::StoreTransferMap() {
  for (Table* table : {transferTable_.get(), bodyTransferTable_.get()}) {
    if (table == nullptr) continue;
    if (table->State() != DataSetState::Edit && table->State() != DataSetState::Insert) continue;
    try {
      table->Post();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
      return false;
    }
  }
  return true;
}

}  // namespace vyr
