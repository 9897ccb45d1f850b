// The database hub's editing of a data cell: the character map and the
// grid's edit button.
#include "dbadmin/ui/DatabaseFrm.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/FieldChecks.h"
#include "common/db/SharedTables.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/ui/SearchFrm.h"
#include "common/text/Wording.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/ui/DBaseReplaceFrm.h"
#include "dbadmin/ui/DBaseReportFrm.h"
#include "dbadmin/ui/NewDBaseFrm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/CompanyFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "refdata/ui/FieldBoxes.h"
#include "refdata/ui/SetCCCodeFrm.h"
#include "refdata/ui/TWCOEditFrm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

void TDatabaseFrm::CharMapSBtnClick() {
  if (FindOpenForm<TCharMapFrm>()) {
    CloseFormOfClass<TCharMapFrm>();
    return;
  }
  TCharMapFrm* picker = nullptr;
  ShowSingletonForm(picker, this);
  connect(picker, &TCharMapFrm::TextPicked, this, &TDatabaseFrm::WMCharMapText);
}

void TDatabaseFrm::StartDataEdit() {
  if (data_->State() != DataSetState::Browse) return;
  if (data_->IsEmpty())
    data_->Append();
  else
    data_->Edit();
}

void TDatabaseFrm::WMCharMapText(const QString& text) {
  if (!editable_ || !data_->Active()) return;
  const int column = DBDataMKGrid->SelectedIndex();
  if (column < 0 || column >= data_->FieldCount()) return;
  // The picked text is also left on the clipboard; a cell being typed in
  // takes it at its caret, in place of its selection.
  QApplication::clipboard()->setText(text);
  if (TMKGridEditor* editor = DBDataMKGrid->InplaceEditor(); editor != nullptr && editor->isVisible()) {
    editor->insert(text);
    editor->setFocus();
    return;
  }
  try {
    StartDataEdit();
    Field& field = data_->Fields(column);
    field.SetAsString(field.AsString() + Big5FromQt(text));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  DBDataMKGrid->DataChanged();
  DBDataMKGrid->setFocus();
}

void TDatabaseFrm::DBDataDBGridEditButtonClick(int column) {
  if (!data_->Active() || column < 0 || column >= data_->FieldCount()) return;
  if (data_->Fields(column).FieldName() == "ImageFileName") {
    DBaseImageDblClick();
    return;
  }
  if (data_->Fields(column).DataType() != FieldKind::Memo) return;
  CloseFormOfClass<TCharMapFrm>();
  TEditMemoFrm memo(this);
  memo.Source = data_.get();
  memo.MemoField = data_->Fields(column).FieldName();
  if (!editable_) memo.ReadOnlyText = data_->Fields(column).AsString();
  // The memo editor spans the screen but for 25 pixels each side, and is
  // as high as the screen less 300, between 361 and 600.
  if (const QScreen* shown = screen(); shown != nullptr) {
    const QRect area = shown->geometry();
    memo.setGeometry(area.left() + 25, area.top() + 25, area.width() - 50,
                     std::clamp(area.height() - 300, 361, 600));
  }
  memo.exec();
  DBDataMKGrid->DataChanged();
}

}  // namespace vyr
