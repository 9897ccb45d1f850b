#include "editors/entry/dialogs/manufacturers/ui/ManufacturerFrms.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include "common/declaration/ManufacturerRecords.h"
#include "common/messages/XNoMapFields.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/dialogs/manufacturers/X301FieldMap.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/FirmLookupHooks.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class ManufacturerFrmsTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    XNoMapPositionHook() = [](const std::string&, int&, int&) { return false; };
    InstallEntryInputWindows();
  }
  void TearDown() override {
    InstallHook(&EntryWindowHooks::InputWindow, {});
    InstallHook(&EntryWindowHooks::PickBlockName, {});
    InstallHook(&FirmLookupHooks::QueryFirmByWebHelper, {});
    XNoMapPositionHook() = QueryXNoMapPosition;
    FormulaFixture::TearDown();
  }
  static void OnNextWindow(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*modal);
    });
  }
  static void Click(QDialog& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }
  // The caption lines of the NX101 manufacturer numbered number ("" for the
  // first).
  static Lines Maker(const std::string& number, const char* ename, const char* code, const char* master) {
    Lines lines;
    for (const char* caption : {"中文名稱", "英文名稱", "中文地址", "英文地址", "統一編號", "電話號碼",
                                "傳真號碼", "電子郵箱", "主要廠商", "身分識別代碼"}) {
      const std::string name = caption;
      const std::string value = name == "英文名稱"   ? ename
                                : name == "統一編號" ? code
                                : name == "主要廠商" ? master
                                                     : "";
      lines.push_back(Utf8ToBig5(name) + number + "："_b5 + value);
    }
    return lines;
  }
  static Lines Join(std::initializer_list<Lines> makers) {
    Lines lines;
    for (const Lines& maker : makers) lines.insert(lines.end(), maker.begin(), maker.end());
    return lines;
  }
  static EntryWindowRequest NX101Request() {
    EntryWindowRequest request;
    request.Form = "TNX101ManufacturerFrm";
    return request;
  }
  // The caption lines of one main manufacturer, as the window writes them.
  static Lines OneMaker() {
    return {"中文名稱：甲廠"_b5,     "英文名稱：ALPHA"_b5, "中文地址："_b5, "英文地址："_b5,
            "統一編號：22099131"_b5, "電話號碼："_b5,      "傳真號碼："_b5, "電子郵箱："_b5,
            "主要廠商：Y"_b5,        "身分識別代碼：58"_b5};
  }
};

// A refused save and a window closed by its frame leave the entry's list as
// it was.
TEST_F(ManufacturerFrmsTest, AFailedCheckAndAFrameCloseKeepTheList) {
  const Lines entry = OneMaker();
  OnNextWindow([](QDialog& window) {
    EXPECT_EQ(window.objectName(), "TNX101ManufacturerFrm");
    auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
    ASSERT_EQ(grid->rowCount(), 1);
    grid->item(0, kMakerMaster)->setText("N");
    Click(window, "OKBtn");
    EXPECT_TRUE(window.isVisible());
    window.close();
  });
  Lines lines{"//E<NX101製造廠商>"_b5 + entry[0]};
  lines.insert(lines.end(), entry.begin() + 1, entry.end());
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines, entry);
  EXPECT_EQ(ui->Texts(), Lines{"必須選擇一個主要製造廠商 !"});

  // OK writes the caption lines back, a new row being no main manufacturer.
  OnNextWindow([this](QDialog& window) {
    auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
    ui->Answer(mrOk);  // at the end
    window.findChild<QAbstractButton*>("NavInsert")->click();
    EXPECT_EQ(grid->item(1, kMakerMaster)->text(), "N");
    grid->item(1, kMakerEName)->setText("BETA");
    grid->item(1, kMakerCode)->setText("2");
    Click(window, "OKBtn");
  });
  lines = {"//E<NX101製造廠商>"_b5 + entry[0]};
  lines.insert(lines.end(), entry.begin() + 1, entry.end());
  RunEntryFormularLine(0, 0, lines);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 10), entry);
  EXPECT_EQ(lines[11], "英文名稱2：BETA"_b5);
}

// The business number is checked before the look-up runs; the look-up not
// yet built says so.
TEST_F(ManufacturerFrmsTest, TheBusinessNumberIsCheckedBeforeTheLookUp) {
  TNX101ManufacturerFrm form(
      EntryWindowRequest{"TNX101ManufacturerFrm", "", "", 0, 0, {}, "", {}, true, false}, OneMaker());
  auto* ban = form.findChild<QLineEdit*>("BANCodeEdit");
  auto* grid = form.findChild<QTableWidget*>("ManufacturerMKGrid");
  grid->setCurrentCell(0, 0);
  form.DownloadFirmData(true);  // nothing installed yet, nothing typed
  ban->setText("22099132");
  form.DownloadFirmData(true);
  ban->setText("22099131");
  form.DownloadFirmData(true);
  EXPECT_EQ(ui->Texts(), (Lines{"統一編號必須先輸入 !", "統一編號不正確 !", "國貿局廠商資料查詢尚未提供 !"}));

  std::vector<std::string> asked;
  InstallHook(&FirmLookupHooks::QueryFirmByWebHelper,
              [&asked](const std::string& businessNo, FirmLookupResult& firm) {
                asked.push_back(businessNo);
                firm = {"乙公司"_b5, "BETA CO", "台北"_b5, "TAIPEI", "", "02-1", "", "", "　"_b5};
                return 1;
              });
  ban->setText("22099132");
  form.DownloadFirmData(true);
  EXPECT_TRUE(asked.empty());
  ban->setText(" 22099131 ");
  form.DownloadFirmData(true);
  EXPECT_EQ(asked, Lines{"22099131"});
  EXPECT_EQ(grid->item(0, kMakerCName)->text(), QString::fromUtf8("乙公司"));
  EXPECT_EQ(grid->item(0, kMakerEName)->text(), "");
  EXPECT_EQ(grid->item(0, kMakerEAddress)->text(), "");
  EXPECT_EQ(grid->item(0, kMakerTelNo)->text(), "02-1");
  EXPECT_EQ(grid->item(0, kMakerTypeCode)->text(), "58");
  // The list shows the two names; the boxes below show and take every field.
  int shown = 0;
  for (int column = 0; column < grid->columnCount(); ++column) shown += grid->isColumnHidden(column) ? 0 : 1;
  EXPECT_EQ(shown, 2);
  auto* tel = form.findChild<QLineEdit*>("TelNoDBEdit");
  EXPECT_EQ(tel->text(), "02-1");
  tel->setText("02-2");
  emit tel->textEdited("02-2");
  EXPECT_EQ(grid->item(0, kMakerTelNo)->text(), "02-2");
  EXPECT_EQ(form.findChild<QComboBox*>("TypeCodeDBEdit")->currentText(), "58");
}

// The X101 and X301 kinds open their own windows; an X301 row with an
// address but no name is refused.
TEST_F(ManufacturerFrmsTest, TheX101AndX301KindsOpenTheirWindows) {
  std::string opened;
  OnNextWindow([&opened](QDialog& window) {
    opened = window.objectName().toStdString();
    Click(window, "CancelBtn");
  });
  Eval("//E<製造商>"_b5);
  EXPECT_EQ(opened, "TManufacturerFrm");

  Global.Roles.ED[21] = 10821;
  OnNextWindow([this, &opened](QDialog& window) {
    opened = window.objectName().toStdString();
    auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
    ui->Answer(mrOk);
    window.findChild<QAbstractButton*>("NavInsert")->click();
    grid->item(0, 2)->setText("ADDRESS");
    Click(window, "OKBtn");
    EXPECT_TRUE(window.isVisible());
    grid->item(0, 0)->setText("NAME");
    Click(window, "OKBtn");
  });
  const Lines saved = Eval("//E<X301製造商>"_b5);
  EXPECT_EQ(opened, "TX301ManufacturerFrm");
  EXPECT_EQ(saved, (Lines{"製造商名稱：NAME"_b5, "製造商代號："_b5, "製造商地址：ADDRESS"_b5}));
  EXPECT_EQ(Data(10821), "NAME\r\n");
  EXPECT_EQ(ui->Texts(), (Lines{"以插入方式增加，按 [Yes] 鈕，\r\n增加在最後一行，按 [Ok] 鈕。",
                                "製造商名稱必須輸入 !", "製造商代號：\r\n製造商名稱必須輸入 !"}));
}

// The X301 fields take what the message's field map gives them: a name from
// ED21 longer than its field opens cut to it, and the boxes and cells take no
// more than their widths (a Chinese character counts two).
TEST_F(ManufacturerFrmsTest, TheX301FieldsTakeNoMoreThanTheirMapWidths) {
  test::UseX301FieldMap({{{1, 10}, {11, 4}, {15, 20}}});
  Global.Roles.ED[21] = 10821;
  Put(10821, "A NAME LONGER THAN TEN\r\n");
  TX301ManufacturerFrm form(EntryWindowRequest{}, {});
  form.show();
  auto* grid = form.findChild<QTableWidget*>("ManufacturerMKGrid");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), "A NAME LON");
  const struct {
    const char* Box;
    int Column;
    QString Typed;
    QString Kept;
  } cases[] = {
      {"NameDBEdit", 0, QString::fromUtf8("甲乙丙丁戊己"), QString::fromUtf8("甲乙丙丁戊")},
      {"NameDBEdit", 0, "ALPHA", "ALPHA"},
      {"CodeDBEdit", 1, "C12345", "C123"},
      {"AddressDBEdit", 2, "1 LONG ROAD, TAIPEI CITY", "1 LONG ROAD, TAIPEI "},
  };
  // Typed a character at a time, Chinese ones as a keyboard's input gives them.
  const auto type = [](QWidget* widget, const QString& text) {
    for (const QChar character : text)
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
  };
  for (const auto& c : cases) {
    auto* box = form.findChild<QLineEdit*>(c.Box);
    box->selectAll();
    type(box, c.Typed);
    EXPECT_EQ(box->text(), c.Kept) << c.Box;
    EXPECT_EQ(grid->item(0, c.Column)->text(), c.Kept) << c.Box;
  }
  // The list's cell edits with the same width.
  grid->setCurrentCell(0, 0);
  grid->editItem(grid->item(0, 0));
  auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, 0)));
  ASSERT_NE(cell, nullptr);
  cell->selectAll();
  type(cell, "BETA COMPANY");
  EXPECT_EQ(cell->text(), "BETA COMPA");
}

// A changed row is checked as it is posted: by the post button, by a move of
// the navigator and by leaving it in the list. A row with an address and no
// name is refused by the X101 and NX101 windows, the cursor staying on it,
// and only told of by the X301 window.
TEST_F(ManufacturerFrmsTest, APostedRowIsCheckedForItsName) {
  struct Kind {
    const char* Name;
    std::function<std::unique_ptr<QDialog>()> Open;
    const char* NameBox;
    const char* AddressBox;
    const char* Fault;
    bool Refused;
  };
  const Kind kinds[] = {
      {"X101", [] { return std::make_unique<TManufacturerFrm>(EntryWindowRequest{}, Lines{}); },
       "ENameDBEdit", "EAddressDBEdit", "製造商中英文名稱，必須至少擇一填入。", true},
      {"NX101", [] { return std::make_unique<TNX101ManufacturerFrm>(EntryWindowRequest{}, Lines{}); },
       "ENameDBEdit", "EAddressDBEdit", "製造廠商中英文名稱，必須至少擇一填入。", true},
      {"X301", [] { return std::make_unique<TX301ManufacturerFrm>(EntryWindowRequest{}, Lines{}); },
       "NameDBEdit", "AddressDBEdit", "製造商名稱必須輸入 !", false},
  };
  const std::pair<const char*, std::function<void(QDialog&, QTableWidget&)>> posts[] = {
      {"post button",
       [](QDialog& window, QTableWidget&) { window.findChild<QAbstractButton*>("NavPost")->click(); }},
      {"first button",
       [](QDialog& window, QTableWidget&) { window.findChild<QAbstractButton*>("NavFirst")->click(); }},
      {"row left", [](QDialog&, QTableWidget& grid) { grid.setCurrentCell(0, 0); }},
  };
  for (const Kind& kind : kinds) {
    for (const auto& [how, post] : posts) {
      SCOPED_TRACE(std::string(kind.Name) + ", " + how);
      const std::unique_ptr<QDialog> window = kind.Open();
      auto* grid = window->findChild<QTableWidget*>("ManufacturerMKGrid");
      const auto type = [&window](const char* box, const char* text) {
        auto* edit = window->findChild<QLineEdit*>(box);
        edit->setText(text);
        emit edit->textEdited(text);
      };
      const auto insert = [this, &window] {
        ui->Answer(mrOk);
        window->findChild<QAbstractButton*>("NavInsert")->click();
      };
      insert();
      type(kind.NameBox, "ALPHA");
      insert();
      type(kind.AddressBox, "TAIPEI");
      ASSERT_EQ(grid->currentRow(), 1);
      const std::size_t shown = ui->Texts().size();
      post(*window, *grid);
      const Lines texts = ui->Texts();
      EXPECT_EQ(Lines(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()), Lines{kind.Fault});
      const bool moved = std::string(how) != "post button" && !kind.Refused;
      EXPECT_EQ(grid->currentRow(), moved ? 0 : 1);
      ASSERT_EQ(grid->rowCount(), 2);
      EXPECT_EQ(grid->item(1, kind.Refused ? static_cast<int>(kMakerEAddress) : 2)->text(), "TAIPEI");
      // With a name the row goes through.
      if (grid->currentRow() == 1) type(kind.NameBox, "BETA");
      const std::size_t before = ui->Texts().size();
      window->findChild<QAbstractButton*>("NavFirst")->click();
      EXPECT_EQ(ui->Texts().size(), before);
      EXPECT_EQ(grid->currentRow(), 0);
    }
  }
}

// The navigator's insert asks where the new row goes: Yes before the
// current row, OK at the end, Cancel nowhere; a cancel then drops no row.
TEST_F(ManufacturerFrmsTest, InsertAsksWhereTheNewRowGoes) {
  EntryWindowRequest request;
  request.Form = "TX301ManufacturerFrm";
  TX301ManufacturerFrm form(request, {});
  auto* grid = form.findChild<QTableWidget*>("ManufacturerMKGrid");
  const auto insert = [&](int answer) {
    ui->Answer(answer);
    form.findChild<QAbstractButton*>("NavInsert")->click();
  };
  insert(mrOk);
  grid->item(0, 0)->setText("A");
  insert(mrOk);
  grid->item(1, 0)->setText("B");
  grid->setCurrentCell(1, 2);
  insert(mrYes);
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(grid->currentColumn(), 0);
  EXPECT_EQ(grid->item(2, 0)->text(), "B");
  grid->item(1, 0)->setText("C");
  form.findChild<QAbstractButton*>("NavPost")->click();
  insert(mrCancel);
  form.findChild<QAbstractButton*>("NavCancel")->click();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(1, 0)->text(), "C");
  // A row inserted and cancelled goes again.
  insert(mrOk);
  form.findChild<QAbstractButton*>("NavCancel")->click();
  EXPECT_EQ(grid->rowCount(), 3);
}

// The exporter's fields of the header fill the first row; with the Chinese
// box off an English name stands alone.
TEST_F(ManufacturerFrmsTest, ReloadFromTheHeaderFillsTheRowInTheTickedLanguages) {
  Put(15736, "甲廠"_b5);
  Put(15738, "ALPHA CO");
  Put(11228, "22099131");
  EntryWindowRequest request;
  request.Form = "TManufacturerFrm";
  TManufacturerFrm window(request, {});
  auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
  Click(window, "ReloadFromExportBtn");
  ASSERT_EQ(grid->rowCount(), 1);
  auto cell = [grid](int column) { return Big5FromQt(grid->item(0, column)->text()); };
  EXPECT_EQ(cell(kMakerCName), "");
  EXPECT_EQ(cell(kMakerEName), "ALPHA CO");
  EXPECT_EQ(cell(kMakerCode), "22099131");
  EXPECT_EQ(Big5FromQt(window.findChild<QLineEdit*>("BANCodeEdit")->text()), "22099131");
  window.findChild<QCheckBox*>("ChineseCBox")->setChecked(true);
  Click(window, "ReloadFromExportBtn");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(cell(kMakerCName), "甲廠"_b5);
}

// The header's manufacturer goes into the first row, wherever the cursor
// stands, unless a row is being typed: then into that one.
TEST_F(ManufacturerFrmsTest, ReloadFillsTheFirstRowUnlessOneIsBeingTyped) {
  Put(15738, "ALPHA CO");
  Put(11228, "22099131");
  TNX101ManufacturerFrm window(NX101Request(),
                               Join({Maker("", "FIRST", "1", "Y"), Maker("2", "SECOND", "2", "N")}));
  auto* grid = window.findChild<QTableWidget*>("ManufacturerMKGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  grid->setCurrentCell(1, kMakerCName);
  Click(window, "ReloadFromExportBtn");
  auto ename = [grid](int row) { return Big5FromQt(grid->item(row, kMakerEName)->text()); };
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(ename(0), "ALPHA CO");
  EXPECT_EQ(ename(1), "SECOND");
  grid->setCurrentCell(1, kMakerCName);
  grid->item(1, kMakerTelNo)->setText("123");
  Click(window, "ReloadFromExportBtn");
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(ename(1), "ALPHA CO");
}

// Names are checked as a typed row is posted: rows read from the entry save
// as they stand. A name met twice is asked about with the list on the later
// row.
TEST_F(ManufacturerFrmsTest, TheSaveAsksAboutTwinNamesOnTheLaterRow) {
  TNX101ManufacturerFrm nameless(NX101Request(), Maker("", "", "22099131", "Y"));
  Click(nameless, "OKBtn");
  EXPECT_EQ(nameless.result(), kWindowOk);
  EXPECT_TRUE(ui->Texts().empty());

  TNX101ManufacturerFrm twins(
      NX101Request(),
      Join({Maker("", "ALPHA", "1", "Y"), Maker("2", "BETA", "2", "N"), Maker("3", "ALPHA", "3", "N")}));
  auto* grid = twins.findChild<QTableWidget*>("ManufacturerMKGrid");
  ASSERT_EQ(grid->rowCount(), 3);
  ASSERT_EQ(grid->currentRow(), 0);
  ui->Answer(mrIgnore);
  Click(twins, "OKBtn");
  EXPECT_EQ(twins.result(), kWindowOk);
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(ui->Texts(), Lines{"英文名稱：ALPHA\r\n\r\n重覆輸入 !"});
}

}  // namespace
}  // namespace vyr
