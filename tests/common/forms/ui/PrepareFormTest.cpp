/*
 * Runs the form preparation over small sample forms and checks what it changes: scheme colours,
 * report title, fonts, wording and the texts of bound check boxes. The settings come from Global,
 * so a test sets what it needs first and only then builds and prepares a form. Where a setting has
 * a counterpart case, a fresh form is built after the change, as the first one has already been
 * altered. The last test covers the other way in, where InstallFormPreparation makes showing a
 * form prepare it.
 */
#include "common/forms/ui/PrepareForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include "common/Global.h"
#include "common/forms/FormPreparation.h"
#include "platform/report/ReportDefinition.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// A small form as the program's forms are built: controls named as designed.
class SampleFrm : public QWidget, public ReportFormHost {
 public:
  SampleFrm() {
    setObjectName("TSampleFrm");
    setWindowTitle("列印設定");
    auto* panel = new QFrame(this);
    panel->setObjectName("TopPanel");
    auto* edit = new QLineEdit(panel);
    edit->setObjectName("NameEdit");
    auto* label = new QLabel("列印檔案", panel);
    label->setObjectName("NameLabel");
    // The font test depends on this family: it gives way to the display font, while Arial on the
    // other label does not.
    label->setFont(QFont("MS Sans Serif", 9));
    auto* other = new QLabel("Arial", this);
    other->setObjectName("OtherLabel");
    other->setFont(QFont("Arial", 9));
    auto* button = new QPushButton("存檔", this);
    button->setObjectName("SaveBtn");
    button->setToolTip("存檔到磁碟");
    auto* check = new QCheckBox("已列印", this);
    check->setObjectName("PrintedCheck");
    // Marks the box as bound to a field, which the test of the shared database mode relies on.
    check->setProperty("DataField", "Printed");
    auto* grid = new QTableView(this);
    grid->setObjectName("DataGrid");
    auto* model = new QStandardItemModel(1, 1, grid);
    model->setHorizontalHeaderLabels({"檔案"});
    grid->setModel(model);
    ReportComponent caption;
    caption.Name = "CaptionLabel";
    caption.Caption = "列印日期"_b5;
    report.AddBand(BandKind::Title, "TitleBand", 20).Add(caption);
  }
  // Gives the preparation access to the report, whose title it sets and whose captions it rewords.
  Report& FormReport() override { return report; }

  template <typename T>
  T* Control(const char* name) {
    return findChild<T*>(name);
  }

  Report report;
};

class PrepareFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // With this code the wording stays as designed, so tests that are not about wording find their
    // captions unchanged.
    Global.LocaleCountryCode = "886";
    Global.SysBackColor = 0x00E0E0E0;
    Global.SysEditColor = 0x00FFFFCC;  // BGR: a light blue
    Global.SysPanelColor = 0x00C0C0C0;
  }
};

TEST_F(PrepareFormTest, ColoursOfTheSchemeGoToFormEditsAndPanels) {
  SampleFrm form;
  PrepareForm(&form);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
  // The low byte is red: 0x00FFFFCC splits into blue FF, green FF and red CC, which QColor takes
  // in the order CC, FF, FF. The other two colours are greys and would not reveal swapped bytes.
  EXPECT_EQ(form.Control<QLineEdit>("NameEdit")->palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xFF));
  EXPECT_EQ(form.Control<QFrame>("TopPanel")->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(form.report.Title, "列印設定"_b5);

  SampleFrm plain;
  // Read before preparing, so that the comparison does not depend on the default palette of the
  // platform's style.
  const QColor designed = plain.palette().color(QPalette::Window);
  PrepareForm(&plain, false);
  EXPECT_EQ(plain.palette().color(QPalette::Window), designed);
  EXPECT_TRUE(plain.report.Title.empty());
}

TEST_F(PrepareFormTest, ScreenFontsTakeTheDisplayFontOthersKeepTheirs) {
  Global.SetDisplayDefaultFont = true;
  Global.DisplayDefaultFont = "標楷體"_b5;
  SampleFrm form;
  PrepareForm(&form);
  EXPECT_EQ(form.Control<QLabel>("NameLabel")->font().family(), "標楷體");
  EXPECT_EQ(form.Control<QLabel>("OtherLabel")->font().family(), "Arial");

  // The font name stays set in Global; the flag alone decides whether it is used.
  Global.SetDisplayDefaultFont = false;
  SampleFrm kept;
  PrepareForm(&kept);
  EXPECT_EQ(kept.Control<QLabel>("NameLabel")->font().family(), "MS Sans Serif");
}

TEST_F(PrepareFormTest, MainlandWordingOnCaptionsAndHints) {
  Global.LocaleCountryCode = "86";
  SampleFrm form;
  PrepareForm(&form);
  // Terms are replaced inside longer captions: 列印 becomes 打印 and 設定 becomes 配置, which turns 列印設定
  // into 打印配置.
  EXPECT_EQ(form.windowTitle(), "打印配置");
  EXPECT_EQ(form.Control<QLabel>("NameLabel")->text(), "打印文件");
  EXPECT_EQ(form.Control<QPushButton>("SaveBtn")->text(), "保存");
  EXPECT_EQ(form.Control<QPushButton>("SaveBtn")->toolTip(), "保存到软盘");
  EXPECT_EQ(form.Control<QCheckBox>("PrintedCheck")->text(), "已打印");
  EXPECT_EQ(form.report.FindComponent("CaptionLabel")->Caption, "打印日期"_b5);

  // In Taiwan's locale nothing changes.
  Global.LocaleCountryCode = "886";
  SampleFrm taiwan;
  PrepareForm(&taiwan);
  EXPECT_EQ(taiwan.windowTitle(), "列印設定");
  EXPECT_EQ(taiwan.Control<QLabel>("NameLabel")->text(), "列印檔案");
}

// A button whose letter a key of its window took keeps showing the letter
// and does not take the key back when its caption is reworded.
TEST_F(PrepareFormTest, ALetterGivenToTheWindowStaysGiven) {
  Global.LocaleCountryCode = "86";
  QWidget form;
  auto* given = new QPushButton(QString::fromUtf8("保稅 &Z"), &form);
  // Setting a text with an ampersand gives a button its Alt shortcut by itself. Clearing it
  // afterwards leaves the state of a letter taken by the window: the mark in the text, but no key.
  // A later setText would bring the key back, so the rewording has to see to it that the shortcut
  // stays empty.
  given->setShortcut({});
  auto* own = new QPushButton(QString::fromUtf8("資料 &M"), &form);
  PrepareFormPart(&form);
  EXPECT_TRUE(given->text().contains("&Z"));
  EXPECT_TRUE(given->shortcut().isEmpty());
  EXPECT_EQ(own->shortcut(), QKeySequence(QStringLiteral("Alt+M")));
  Global.LocaleCountryCode = "886";
}

TEST_F(PrepareFormTest, BoundCheckBoxesTakeTextBooleansInTheSharedMode) {
  SampleFrm local;
  PrepareForm(&local);
  // Reading a dynamic property that was not set gives an invalid QVariant, so this proves that the
  // box was left alone.
  EXPECT_FALSE(local.Control<QCheckBox>("PrintedCheck")->property("ValueChecked").isValid());
  Global.DatabaseMode = 1;
  SampleFrm shared;
  PrepareForm(&shared);
  EXPECT_EQ(shared.Control<QCheckBox>("PrintedCheck")->property("ValueChecked").toString(), "True;T");
  EXPECT_EQ(shared.Control<QCheckBox>("PrintedCheck")->property("ValueUnchecked").toString(), "False;F");
}

// A form whose constructor does not prepare it; its code shades one edit itself.
class TUnpreparedDlg : public QDialog {
 public:
  TUnpreparedDlg() {
    auto* edit = new QLineEdit(this);
    edit->setObjectName("NameEdit");
    auto* shaded = new QLineEdit(this);
    shaded->setObjectName("ShadedEdit");
    QPalette palette = shaded->palette();
    // An edit with a Base colour of its own must keep it when the form is prepared; NameEdit, left
    // at the default, takes the scheme's colour.
    palette.setColor(QPalette::Base, Qt::gray);
    shaded->setPalette(palette);
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    auto* logo = new QLabel(this);
    logo->setObjectName("LogoImage");
    logo->setPixmap(picture);
  }
};

// A form that colours itself and prepares only its fonts and wording.
class TSelfColouredDlg : public QDialog {
 public:
  TSelfColouredDlg() {
    (new QLineEdit(this))->setObjectName("NameEdit");
    // Comes after the edit is created, so that the edit exists when the form is prepared. The
    // first false switches the colouring off.
    PrepareForm(this, false, false, true);
  }
};

TEST_F(PrepareFormTest, AFormItsConstructorDidNotPrepareIsPreparedWhenFirstShown) {
  // Has to be in place before show, which triggers the preparation; construction alone leaves the
  // form unprepared.
  InstallFormPreparation();
  Global.LocaleCountryCode = "1";  // wording step on, nothing reworded
  TUnpreparedDlg form;
  EXPECT_FALSE(IsPreparedForm(&form));
  form.show();
  EXPECT_TRUE(IsPreparedForm(&form));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(form.findChild<QLineEdit*>("NameEdit")->palette().color(QPalette::Base),
            QColor(0xCC, 0xFF, 0xFF));
  EXPECT_EQ(form.findChild<QLineEdit*>("ShadedEdit")->palette().color(QPalette::Base), QColor(Qt::gray));
  // QLabel drops its pixmap when setText is called, even with an empty text, so the wording step
  // must pass over a label that shows a picture.
  EXPECT_FALSE(form.findChild<QLabel*>("LogoImage")->pixmap().isNull());

  // A form that prepared itself with colouring off stays uncoloured, and a
  // window that is no form of the program is left as it is.
  TSelfColouredDlg coloured;
  const QColor designed = coloured.findChild<QLineEdit*>("NameEdit")->palette().color(QPalette::Base);
  coloured.show();
  EXPECT_EQ(coloured.findChild<QLineEdit*>("NameEdit")->palette().color(QPalette::Base), designed);
  QDialog plain;
  plain.show();
  EXPECT_FALSE(IsPreparedForm(&plain));
}

}  // namespace
}  // namespace vyr
