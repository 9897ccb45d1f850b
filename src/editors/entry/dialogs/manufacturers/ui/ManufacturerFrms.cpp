/*
 * Shows the manufacturers of an X101, NX101 or X301 document in a grid, with boxes for the fields
 * of a row below it, and puts them back as lines on save. TMakerListFrm serves the first two, told
 * apart by kind_; the X301 window stands beside it on the same base. Whatever the source (typing,
 * the register, a firm table, a web query, the header), values land in the grid's cells, and Save
 * reads them from there. Column numbers equal ManufacturerField values, so rows are copied column
 * by column. Saved rows are the filled ones, so their indexes are turned back into grid rows
 * through FilledRows.
 */
#include "editors/entry/dialogs/manufacturers/ui/ManufacturerFrms.h"

#include <cmath>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/Validators.h"
#include "common/files/LineFiles.h"
#include "common/forms/ui/Big5LengthLimit.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/GridTypingMode.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "common/text/FieldTexts.h"
#include "common/text/TextWrap.h"
#include "editors/entry/dialogs/manufacturers/ManufacturerRegister.h"
#include "editors/entry/dialogs/manufacturers/ui/ManufacturerRegisterFrms.h"
#include "editors/entry/ui/FirmFrms.h"
#include "editors/entry/ui/GridRowEdits.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/FirmLookupHooks.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The titles must keep the order of ManufacturerField, since cells are read and written with the
// field as the column number. Only NX101 has the tenth, the identity type.
QStringList MakerGridTitles(ManufacturerListKind kind) {
  const bool nx101 = kind == ManufacturerListKind::NX101;
  QStringList titles{Caption("中 文 名 稱"),
                     Caption("英 文 名 稱"),
                     Caption("中文地址"),
                     Caption("英文地址"),
                     Caption(nx101 ? "統一編號" : "工廠登記編號"),
                     Caption("電話號碼"),
                     Caption("傳真號碼"),
                     Caption("電子郵箱"),
                     Caption("主要製造商")};
  if (nx101) titles << Caption("身分識別代碼");
  return titles;
}

// A lone full-width blank is how the bureau writes "no e-mail".
std::string FirmMail(const std::string& mail) { return Trim(mail) == "　"_b5 ? std::string() : mail; }

}  // namespace

TMakerListFrm::TMakerListFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                             ManufacturerListKind kind, QWidget* parent)
    : TListInputFrm(request, lines, "ManufacturerMKGrid", MakerGridTitles(kind), 0, parent), kind_(kind) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Caption(kind == ManufacturerListKind::NX101 ? "以統編查詢" : "統一編號"), this));
  banEdit_ = new QLineEdit(this);
  banEdit_->setObjectName("BANCodeEdit");
  row->addWidget(banEdit_);
  QPushButton* chinese = CaptionButton(this, "GetCTWCOSBtn", "中", false);
  chinese->setToolTip(Caption("從國貿局經貿資訊網直接下載(中文)"));
  connect(chinese, &QPushButton::clicked, this, [this] { DownloadFirmData(true); });
  QPushButton* english = CaptionButton(this, "GetETWCOSBtn", "英", false);
  english->setToolTip(Caption("從國貿局經貿資訊網直接下載(英文)"));
  connect(english, &QPushButton::clicked, this, [this] { DownloadFirmData(false); });
  row->addWidget(chinese);
  row->addWidget(english);
  // Kinds "01" and "15" of certificate start with the Chinese texts.
  const std::string certificateKind = Trim(ReadWorkEntryField(15702));
  // The two boxes choose which texts ReloadFromHeader takes over. The download buttons do not look
  // at them, as each has its own language.
  chineseBox_ = new QCheckBox(Caption("中"), this);
  chineseBox_->setObjectName("ChineseCBox");
  chineseBox_->setToolTip(Caption("轉入中文名稱及地址"));
  chineseBox_->setChecked(certificateKind == "01" || certificateKind == "15");
  englishBox_ = new QCheckBox(Caption("英"), this);
  englishBox_->setObjectName("EnglishCBox");
  englishBox_->setToolTip(Caption("轉入英文名稱及地址"));
  englishBox_->setChecked(true);
  QPushButton* fromExporter = CaptionButton(this, "ReloadFromExportBtn", "由出口人資料轉入", false);
  if (kind == ManufacturerListKind::NX101) fromExporter->setToolTip(Caption("重新由出口人資料轉入"));
  // The number tells ComposeManufacturerText whose data to take: 1 is the exporter here, 2 the
  // producer below.
  connect(fromExporter, &QPushButton::clicked, this, [this] { ReloadFromHeader(1); });
  QPushButton* fromCreator = CaptionButton(this, "ReloadFromCreatorBtn", "重新由生產者資料轉入", false);
  connect(fromCreator, &QPushButton::clicked, this, [this] { ReloadFromHeader(2); });
  row->addWidget(chineseBox_);
  row->addWidget(englishBox_);
  row->addWidget(fromExporter);
  row->addWidget(fromCreator);
  // The register's buttons only where the register is (or could be made).
  if (CreateManufacturerRegister()) {
    QPushButton* lookup = CaptionButton(this, "LookupTableSBtn", "參考資料庫", false);
    lookup->setToolTip(Caption("參考資料庫"));
    connect(lookup, &QPushButton::clicked, this, &TMakerListFrm::PickFromRegister);
    QPushButton* exportButton = CaptionButton(this, "ExportBitBtn", "匯 出(&E)", false);
    exportButton->setToolTip(Caption("匯出目前的資料至 X101TWCO 資料庫"));
    connect(exportButton, &QPushButton::clicked, this, &TMakerListFrm::ExportToRegister);
    row->addWidget(lookup);
    row->addWidget(exportButton);
  }
  row->addStretch();
  // A record of 1024 characters or more is written as caption lines for the
  // rest of the run.
  const bool forced = ManufacturerCaptionLinesForced(kind);
  // Only the switch in memory is set. The settings file keeps the user's own choice, which is
  // written when the box is toggled.
  if (forced) Global.Settings.Switches["PutMakerByLine"] = true;
  saveKind_ = new QCheckBox(Caption("儲存成新格式"), this);
  saveKind_->setObjectName("SaveKindCBox");
  // Set before the signal is connected, so that showing the current state does not run the handler
  // that writes the setting.
  saveKind_->setChecked(ManufacturersAsCaptionLines(kind));
  // NX101 is always forced, so its window never offers the choice.
  saveKind_->setVisible(!forced);
  connect(saveKind_, &QCheckBox::toggled, this, [](bool on) {
    // Nothing is written when the switch already has this value.
    if (Global.Settings.On("PutMakerByLine") == on) return;
    Global.Settings.Switches["PutMakerByLine"] = on;
    WriteSystemINIBool("System", "PutMakerByLine", on);
  });
  row->addWidget(saveKind_);
  optionArea_->addLayout(row);
  // The list shows the two names; the boxes below it every field of the row.
  const bool nx101 = kind == ManufacturerListKind::NX101;
  // The first value of each edit is the grid column it belongs to, which is again the field
  // number.
  std::vector<GridRowEdit> edits = {
      {kMakerCName, "CNameDBEdit", "中文名稱", "中英文名稱必須至少擇一填入"},
      {kMakerEName, "ENameDBEdit", "英文名稱", "中英文名稱必須至少擇一填入"},
      {kMakerCAddress, "CAddressDBEdit", "中文地址", "中英文地址必須至少擇一填入"},
      {kMakerEAddress, "EAddressDBEdit", "英文地址", "中英文地址必須至少擇一填入"},
      {kMakerCode, "CodeDBEdit", nx101 ? "統一編號" : "工廠登記編號"},
      {kMakerTelNo, "TelNoDBEdit", "電話號碼"},
      {kMakerFaxNo, "FaxNoDBEdit", "傳真號碼"},
      {kMakerEMail, "EMailDBEdit", "電子郵箱"},
      {kMakerMaster, "MasterDBEdit", nx101 ? "主要製造商 (Y/N)" : "主要製造商"},
  };
  // The box for the identity type needs the tenth column, which an X101 list does not have.
  if (nx101)
    edits.push_back({kMakerTypeCode,
                     "TypeCodeDBEdit",
                     "身分識別代碼",
                     "58(統一編號) 160(工廠登記編號) 174(身分證統一編號) ZZZ(其他)",
                     {"53", "58", "160", "174", "ZZZ"}});
  rowEdits_ = new GridRowEdits(this, grid_, edits, 2);
  // The entries a certificate must have.
  for (const std::size_t field : {std::size_t{kMakerCode}, std::size_t{kMakerMaster}}) {
    QLabel* label = rowEdits_->LabelOf(static_cast<int>(field));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PlatformColour(Global.EntryIsMColor));
    label->setPalette(palette);
  }
  if (nx101) {
    rowEdits_->LabelOf(kMakerCName)->setToolTip(Caption("中英文名稱二擇一填入"));
    rowEdits_->LabelOf(kMakerEName)->setToolTip(Caption("中英文名稱二擇一填入"));
    rowEdits_->LabelOf(kMakerCAddress)->setToolTip(Caption("中英文地址二擇一填入"));
    rowEdits_->LabelOf(kMakerEAddress)->setToolTip(Caption("中英文地址二擇一填入"));
  }
  // The position after the grid's own puts the boxes directly below the list.
  static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(grid_) + 1, rowEdits_);
  // The names' ellipsis picks a domestic firm by the business number.
  for (const std::size_t field : {std::size_t{kMakerCName}, std::size_t{kMakerEName}})
    AddEllipsisButton(static_cast<int>(field), [this](int row) { PickDomesticFirm(row); });
  ShowRows(ReadManufacturerLines(lines, kind));
  // A row is posted only with a name.
  navigator_->SetBeforePost([this](int row) {
    // The row is gathered from the cells, so the fields of an X101 row without a column stay
    // empty.
    ManufacturerRow maker{};
    for (int column = 0; column < grid_->columnCount(); ++column)
      maker[static_cast<std::size_t>(column)] = Cell(row, column);
    // The kind goes along because the rule differs: NX101 takes one name or both, X101 before
    // 2012-02-29 exactly one.
    const std::string fault = ManufacturerNameFault(maker, kind_);
    if (fault.empty()) return RowPost::Store;
    ShowMessageBox(fault, mtInformation, mbOK);
    return RowPost::Refuse;
  });
  CaptionCloseButtons("確 定(&O)", "取 消(&X)");
  if (nx101) ShareGridInsertMode(grid_);
  grid_->setFocus();
  resize(820, 520);
}

// The two name columns share the list's width less 66 pixels, cut to whole
// pixels (rounded in the single-window list).
void TMakerListFrm::resizeEvent(QResizeEvent* event) {
  TListInputFrm::resizeEvent(event);
  // A grid narrower than 66 pixels gives 0 and no negative widths.
  const int room = std::max(grid_->width() - 66, 0);
  // The parts 248 and 272 add up to 520. A grid 600 wide leaves 534: the Chinese column gets
  // 254.68, which is 254 for X101 and 255 for NX101, and the English one 279.32, which is 279 in
  // both.
  const auto share = [this, room](int part) {
    return kind_ == ManufacturerListKind::NX101 ? static_cast<int>(std::lround(room * part / 520.0))
                                                : room * part / 520;
  };
  grid_->setColumnWidth(static_cast<int>(kMakerCName), share(248));
  grid_->setColumnWidth(static_cast<int>(kMakerEName), share(272));
}

// Lets the user choose a firm, starting from the business number typed above the list, and writes
// it into the row whose ellipsis was pressed, which is handed in and not taken from the current
// cell.
void TMakerListFrm::PickDomesticFirm(int row) {
  TEditTWCOFrm firms(this);
  firms.KeyFieldName = "BusinessCode";
  firms.KeyValue = Trim(Big5FromQt(banEdit_->text()));
  firms.SelectMode = 1;
  // The row number is tested against the grid before it is used, so a row that does not exist is
  // left alone along with a cancelled choice.
  if (firms.exec() != QDialog::Accepted || row < 0 || row >= grid_->rowCount()) return;
  Table& firm = firms.TWCOTable();
  // A column the table lacks reads as empty text, so the fields below need no test of their own.
  const auto text = [&firm](const char* field) {
    const Field* column = firm.FindField(field);
    return column == nullptr ? std::string() : column->AsString();
  };
  // A name or address of several lines is one line, as much as fits.
  const auto oneLine = [&text](const char* field) {
    std::string joined;
    // Lines are joined by one blank and none is put in front: "A" and "B" become "A B".
    for (const std::string& line : TextToLines(text(field))) joined += (joined.empty() ? "" : " ") + line;
    return FirstWrappedLine(Trim(joined), 220, true, false);
  };
  std::string cname = oneLine("CName");
  const std::string ename = oneLine("EName");
  // A firm with both names gives only the English one. That also meets the older X101 rule, which
  // refuses a row with two names.
  if (!cname.empty() && !ename.empty()) cname.clear();
  std::string caddress = oneLine("CAddress");
  const std::string eaddress = oneLine("EAddress");
  // The address is chosen on its own, so a firm with both names but only a Chinese address gives
  // the English name with the Chinese address.
  if (!caddress.empty() && !eaddress.empty()) caddress.clear();
  const auto put = [this, row](std::size_t field, const std::string& value) {
    grid_->setItem(row, static_cast<int>(field), new QTableWidgetItem(QtFromBig5(value)));
  };
  put(kMakerCName, cname);
  put(kMakerEName, ename);
  put(kMakerCAddress, caddress);
  put(kMakerEAddress, eaddress);
  // Without this column the code already in the row stays. The other fields put here are
  // overwritten, even by empty values.
  if (firm.FindField("IDNo") != nullptr) put(kMakerCode, text("IDNo"));
  put(kMakerTelNo, text("TelNo"));
  put(kMakerFaxNo, text("FaxNo"));
  put(kMakerEMail, FirmMail(text("EMail")));
  // The box takes the number of the firm chosen, which may differ from the one typed, so a
  // download after this asks for the same firm.
  banEdit_->setText(QtFromBig5(Trim(text("BusinessCode"))));
}

// The result follows the order of FilledRows, so its row i is grid row FilledRows()[i]. Save
// counts on this to find the row of a fault.
std::vector<ManufacturerRow> TMakerListFrm::Rows() const {
  std::vector<ManufacturerRow> rows;
  for (int row : FilledRows()) {
    ManufacturerRow maker{};
    for (int column = 0; column < grid_->columnCount(); ++column)
      maker[static_cast<std::size_t>(column)] = Cell(row, column);
    rows.push_back(maker);
  }
  return rows;
}

// Replaces the whole list: the old rows go first, and the first cell becomes the current one when
// there are rows.
void TMakerListFrm::ShowRows(const std::vector<ManufacturerRow>& rows) {
  grid_->setRowCount(0);
  for (const ManufacturerRow& maker : rows)
    AddRow(std::vector<std::string>(maker.begin(), maker.begin() + grid_->columnCount()));
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  UpdateRecordLabel();
}

void TMakerListFrm::PickFromRegister() {
  // A row still being typed has to be posted first, or Rows below could miss it. When its post is
  // refused, the picker does not open.
  if (!navigator_->Post()) return;
  TX101ListFrm picker(ReadRegisterApplicant().Code, this);
  if (picker.exec() != QDialog::Accepted) return;
  std::vector<ManufacturerRow> rows = Rows();
  // The identity types follow the codes only where certificates of origin
  // go by NX101 and the register keeps the types.
  const bool identityTypes =
      kind_ == ManufacturerListKind::NX101 && GetFieldDefNo("FI69").DoIt && RegisterHasTypeCode();
  // The merge works on a copy of the rows, and the list is then built anew from it. The entry's
  // lines change only when the window is saved.
  MergePickedManufacturers(rows, picker.PickedRows(), identityTypes);
  ShowRows(rows);
}

// Yes writes the rows under the applicant's code, No under an empty customer, which makes them
// open to every applicant; Cancel writes nothing.
void TMakerListFrm::ExportToRegister() {
  const RegisterApplicant applicant = ReadRegisterApplicant();
  const int answer = ShowMessageBox(
      "以申請人為主鍵值匯出嗎 ?\r\n\r\n若選 [是] 則將來在匯入時，\r\n只有此申請人才可以匯入此筆資料。\r\n"
      "若選 [否] 則將來在匯入時，\r\n所有申請人皆可以選取此筆資料。\r\n目前申請人代碼為："_b5 +
          applicant.Shown,
      mtConfirmation, mbYes | mbNo | mbCancel);
  if (answer != mrYes && answer != mrNo) return;
  // An empty code must not go on after Yes: it would write the rows for every applicant, the
  // opposite of what was answered.
  if (answer == mrYes && applicant.Code.empty()) {
    ShowMessageBox("申請人代碼尚未輸入 !"_b5, mtWarning, mbOK);
    return;
  }
  // The identity type is passed on for NX101 alone, since rows of an X101 list have none to give.
  ExportRowsToRegister(Rows(), answer == mrYes ? applicant.Code : std::string(),
                       kind_ == ManufacturerListKind::NX101);
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
}

// Fills one row from the header's exporter or producer. The data is composed as text and read by
// the same reader as the entry's lines, so it comes out in field order like any stored row.
void TMakerListFrm::ReloadFromHeader(int kind) {
  std::string text;
  try {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    text = ComposeManufacturerText(entry, kind, englishBox_->isChecked(), chineseBox_->isChecked(), true);
  } catch (const DbError&) {
    return;  // no header to take from
  }
  const std::vector<ManufacturerRow> composed = ReadManufacturerLines(SplitFileLines(text), kind_);
  // With nothing composed the list and the number box stay as they are.
  if (composed.empty()) return;
  // A row being typed takes the header's manufacturer; otherwise the first
  // row does (a new one in an empty list).
  if (!navigator_->Editing() || grid_->currentRow() < 0) {
    if (grid_->rowCount() == 0) {
      AddRow({});
      RowsChanged();
    }
    // The column is kept, but at least 0, because a grid without a current cell reports -1.
    grid_->setCurrentCell(0, std::max(grid_->currentColumn(), 0));
  }
  const int row = grid_->currentRow();
  // Just the first composed manufacturer is used, whatever else the text holds.
  const ManufacturerRow& maker = composed.front();
  // Each column is overwritten, empty values included, so nothing of the row's former manufacturer
  // is mixed with the new one.
  for (int column = 0; column < grid_->columnCount(); ++column)
    grid_->setItem(row, column, new QTableWidgetItem(QtFromBig5(maker[static_cast<std::size_t>(column)])));
  // The code goes into the number box as well, ready for a download or for the choice of a
  // domestic firm.
  banEdit_->setText(QtFromBig5(maker[kMakerCode]));
}

void TMakerListFrm::InsertRowClick() {
  AskAndInsertRow(kMakerCName);
  // The NX101 list has its Chinese name typed in its box.
  if (kind_ != ManufacturerListKind::NX101) return;
  // The focus is set after the insertion, so that the box and not the grid's cell ends up with it.
  if (auto* name = findChild<QLineEdit*>("CNameDBEdit")) name->setFocus();
}

// A new row is the main manufacturer when it is the first.
void TMakerListFrm::RowsChanged() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  // One filled cell is enough to tell that the row is not new, and its main mark is then left as
  // the user set it.
  for (int column = 0; column < grid_->columnCount(); ++column)
    if (!Cell(row, column).empty()) return;
  // The count already includes the new row: 1 gives "Y", and with more rows it gives "N", since a
  // second main manufacturer would be refused on save.
  grid_->setItem(row, kMakerMaster, new QTableWidgetItem(grid_->rowCount() == 1 ? "Y" : "N"));
}

// The names were checked as each typed row was posted; rows read from the
// entry are saved as they stand.
bool TMakerListFrm::Save(bool) {
  // Taken together with the rows, as it leads from their indexes back to the grid: with grid rows
  // 0 and 2 filled, saved row 1 is grid row 2.
  const std::vector<int> filled = FilledRows();
  const std::vector<ManufacturerRow> rows = Rows();
  ManufacturerFault fault;
  // Called before each question about a duplicate, so that the user sees the row in the list while
  // answering.
  const auto locate = [this, &filled](std::size_t row) {
    grid_->setCurrentCell(filled[row], std::max(grid_->currentColumn(), 0));
  };
  if (SaveManufacturerRows(rows, kind_, lines_, fault, locate)) return true;
  // Row is -1 after a cancelled duplicate and when no main manufacturer is marked. The current
  // cell then stays where it is, after a cancel on the row last asked about.
  if (fault.Row >= 0)
    grid_->setCurrentCell(filled[static_cast<std::size_t>(fault.Row)], static_cast<int>(fault.Field));
  return false;
}

// Asks the web service for the firm of the typed business number and puts its texts of one
// language into the current row. An empty or wrong number is told of and no query is sent.
void TMakerListFrm::DownloadFirmData(bool chinese) {
  const std::string businessNo = Trim(Big5FromQt(banEdit_->text()));
  if (businessNo.empty()) {
    ShowMessageBox("統一編號必須先輸入 !"_b5, mtWarning, mbOK);
  } else if (!CheckBusinessIDNo(businessNo)) {
    ShowMessageBox("統一編號不正確 !"_b5, mtWarning, mbOK);
  } else {
    FirmLookupResult firm;
    // Any result other than 1 leaves the list as it was.
    if (QueryFirmByWeb(businessNo, firm) == 1) {
      // The texts of the other language are emptied here and still put into the row below, so a
      // download leaves one language in it: after the Chinese button the English name and address
      // are blank.
      if (chinese) {
        firm.EName.clear();
        firm.EAddress.clear();
      } else {
        firm.CName.clear();
        firm.CAddress.clear();
      }
      // Without a current row a new one is appended and made current. RowsChanged works on the
      // current row, so it comes after that and sets the main mark.
      if (grid_->currentRow() < 0) {
        AddRow({});
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
        RowsChanged();
      }
      const int row = grid_->currentRow();
      auto put = [this, row](std::size_t field, const std::string& value) {
        grid_->setItem(row, static_cast<int>(field), new QTableWidgetItem(QtFromBig5(value)));
      };
      put(kMakerCName, firm.CName);
      put(kMakerEName, firm.EName);
      put(kMakerCAddress, firm.CAddress);
      put(kMakerEAddress, firm.EAddress);
      // Telephone, fax and e-mail replace what the row has only when the firm brings a value,
      // unlike the names and addresses above.
      if (!firm.TelNo.empty()) put(kMakerTelNo, firm.TelNo);
      if (!firm.FaxNo.empty()) put(kMakerFaxNo, firm.FaxNo);
      if (!FirmMail(firm.EMail).empty()) put(kMakerEMail, FirmMail(firm.EMail));
      if (kind_ == ManufacturerListKind::NX101) put(kMakerTypeCode, "58");
    }
  }
  // Reached on each of the paths above, so that the next number can be typed straight away, or a
  // wrong one corrected.
  banEdit_->setFocus();
}

TManufacturerFrm::TManufacturerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                                   QWidget* parent)
    : TMakerListFrm(request, lines, ManufacturerListKind::X101, parent) {}

TNX101ManufacturerFrm::TNX101ManufacturerFrm(const EntryWindowRequest& request,
                                             const std::vector<std::string>& lines, QWidget* parent)
    : TMakerListFrm(request, lines, ManufacturerListKind::NX101, parent) {}

TX301ManufacturerFrm::TX301ManufacturerFrm(const EntryWindowRequest& request,
                                           const std::vector<std::string>& lines, QWidget* parent)
    : TListInputFrm(request, lines, "ManufacturerMKGrid",
                    {Caption("製 造 商 名 稱"), Caption("製造商代號"), Caption("製造商地址")}, 0, parent) {
  auto* edits = new GridRowEdits(
      this, grid_,
      {{0, "NameDBEdit", "製造商名稱"}, {1, "CodeDBEdit", "製造商代號"}, {2, "AddressDBEdit", "製造商地址"}},
      1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(grid_) + 1, edits);
  for (const X301Manufacturer& maker : ReadX301Manufacturers(lines))
    AddRow({maker.Name, maker.Code, maker.Address});
  // Each field takes what the message's field map gives it, and no more.
  const std::array<int, 3> widths = X301ManufacturerWidths();
  // The limit is set on the grid's column and on the box below it, since both edit the same value.
  // The widths come in the order name, code, address, which is also the column order.
  for (int column = 0; column < 3; ++column) {
    LimitColumnBig5Length(grid_, column, widths[static_cast<std::size_t>(column)]);
    LimitBig5Length(edits->EditOf(column), widths[static_cast<std::size_t>(column)]);
  }
  CaptionCloseButtons("確 定 (&O)", "取 消 (&X)");
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  ShareGridInsertMode(grid_);
  // A row left empty goes; a row without a name is told of and kept.
  navigator_->SetBeforePost([this](int row) {
    // Tested first, because a wholly empty row lacks a name too and would otherwise bring up the
    // message below.
    if (Cell(row, 0).empty() && Cell(row, 1).empty() && Cell(row, 2).empty()) return RowPost::Cancel;
    // The message only warns and the row is stored all the same; it is Save that refuses a row
    // without a name.
    if (Cell(row, 0).empty()) ShowMessageBox("製造商名稱必須輸入 !"_b5, mtWarning, mbOK);
    return RowPost::Store;
  });
  grid_->setFocus();
}

void TX301ManufacturerFrm::InsertRowClick() { AskAndInsertRow(0); }

bool TX301ManufacturerFrm::Save(bool) {
  const std::vector<int> filled = FilledRows();
  std::vector<X301Manufacturer> rows;
  // Only filled rows are collected, so the fault's row counts among these and is turned back
  // through filled below.
  for (int row : filled) rows.push_back({Cell(row, 0), Cell(row, 1), Cell(row, 2)});
  int faultRow = -1;
  const std::string fault = X301ManufacturerFault(rows, faultRow);
  if (!fault.empty()) {
    // The cell is moved before the message, so the user sees the row in question behind it.
    grid_->setCurrentCell(filled[static_cast<std::size_t>(faultRow)], 0);
    ShowMessageBox(fault, mtWarning, mbOK);
    return false;
  }
  // Runs only after the check has passed, because it writes the names and codes into the header
  // entries as well as giving the lines.
  lines_ = SaveX301Manufacturers(rows);
  return true;
}

}  // namespace vyr
