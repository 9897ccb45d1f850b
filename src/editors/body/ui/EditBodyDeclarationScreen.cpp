// The line-item editor's declaration-style screens: switching to and from
// them (Shift+F7), their grids, edits, display boxes and command buttons,
// the packing-list switch (F7) and the item moves of their edits.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/EditorScreenModes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/DeclarationScreens.h"
#include "editors/body/FieldExit.h"
#include "editors/body/FormLayout.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/EditButtonForms.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "editors/entry/ui/CalendarFrm.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace literals;

namespace {

QString DeclarationWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// An edit of a screen: its field, its width in characters and the panel
// it sits on (0: the import screen's condition panel, 1: its item panel,
// 2: the export screen, 3: the import screen's car panel).
struct ScreenEditPlace {
  const char* Field;
  int Width;
  int Panel;
};

constexpr ScreenEditPlace kScreenEdits[] = {
    {"F16", 3, 0},  {"F43", 3, 0},  {"F8", 11, 1},  {"F9", 15, 1},  {"F11", 13, 1}, {"F12", 2, 1},
    {"F13", 25, 1}, {"F10", 2, 1},  {"F22", 6, 1},  {"F18", 14, 1}, {"F94", 13, 1}, {"F14", 15, 1},
    {"F58", 15, 1}, {"F119", 1, 1}, {"F15", 28, 2}, {"F8", 11, 2},  {"F9", 15, 2},  {"F11", 13, 2},
    {"F10", 2, 2},  {"F101", 6, 2}, {"F56", 18, 3},
};

// The air-freight edition leaves the export screen's Y/G edit off.
bool AirEditionHides(const QWidget* edit) { return Global.AirEdition && edit->objectName() == "F101_6E"; }

// Import edits whose caption goes on in a second label after the edit.
bool HasSecondLabel(const ScreenEditPlace& place) {
  return place.Panel == 1 &&
         (std::string_view(place.Field) == "F14" || std::string_view(place.Field) == "F58");
}

// The display boxes: the setting each keeps and the grid field it shows.
struct DisplayBox {
  const char* Name;
  const char* Caption;
  const char* Setting;
  const char* Field;
  bool Export;
};

constexpr DisplayBox kDisplayBoxes[] = {
    {"IGoodsNoCBox", "資料編號", "", "F2", false},
    {"IQTYCBox", "數量", "QWXIShowQtyField", "F5", false},
    {"IAppQTYCBox", "報關數量", "QWXIShowAppQtyField", "F17", false},
    {"EGoodsNoCBox", "資料編號", "QWXEShowGoodsNo", "F2", true},
    {"EQTYCBox", "數量", "QWXEShowQtyField", "F5", true},
    {"EAppQTYCBox", "報關數量", "QWXEShowAppQtyField", "F17", true},
};

// A command button: its name, caption, the popup entries that run it and
// whether it changes the file.
struct ScreenButton {
  const char* Name;
  const char* Caption;
  std::vector<const char*> Commands;
  bool ChangesFile;
};

// The import screen's goods-number box keeps the setting of its work type.
std::string GoodsNoSetting(const std::string& screenType) {
  return screenType == "T" ? "QWXTShowGoodsNo" : "QWXIShowGoodsNo";
}

void SetGridFieldVisible(TMKGrid* grid, const std::string& field, bool visible) {
  std::vector<TMKGridColumn> columns = grid->Columns();
  for (TMKGridColumn& column : columns)
    if (column.FieldName == field) column.Visible = visible && column.Width > 0;
  grid->SetColumns(std::move(columns));
}

}  // namespace

void TEditBodyFrm::AddDeclarationScreenActions() {
  EditIEType = tables_.EditIEType = Global.IEType;
  // The switch, the packing list, the FOC prices and the header editor
  // from the keys and the popup menu.
  const auto add = [this](const char* name, const char* caption, const char* keys, auto run) {
    auto* action = new QAction(DeclarationWording(caption), this);
    action->setObjectName(name);
    if (keys != nullptr) {
      action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
      action->setShortcutContext(Qt::WindowShortcut);
      addAction(action);
    }
    connect(action, &QAction::triggered, this, run);
    if (caption[0] != 0) dataMKGrid_->addAction(action);
  };
  add("SMenuSpecialEdit", "切換報單畫面編輯模式", "Shift+F7", [this] { SwitchEditScreen(true); });
  add("DoShowAndHideForm", "顯示及隱藏表單名稱", "F7", [this] { DoShowAndHideFormClick(); });
  add("FOCCBoxKey", "", "Ctrl+F7", [this] {
    if (Global.EditBodyFixForm && DeclarationScreenType(EditIEType) == "E" && declaration_ != nullptr &&
        declaration_->FOCCBox->isVisible())
      declaration_->FOCCBox->toggle();
  });
  add("SMenuPrintForm", "列印表單", nullptr, [this] { PreviewSBtnClick(); });
  add("SMenuInputData", "輸入表頭尾", nullptr, [this] { EditEntrySBtnClick(); });
  if (auto* all = findChild<QAction*>("ShowAllField"); all != nullptr && !DeclarationScreen)
    all->setShortcut(QKeySequence(QStringLiteral("Alt+H")));
}

DeclarationScreenWidgets& TEditBodyFrm::DeclarationWidgets() {
  if (declaration_ == nullptr) BuildDeclarationScreen();
  return *declaration_;
}

void TEditBodyFrm::BuildDeclarationScreen() {
  auto* screens = new DeclarationScreenWidgets(this);
  declaration_ = screens;
  screens->SpecialMainPanel = new QFrame(this);
  screens->SpecialMainPanel->setObjectName("SpecialMainPanel");
  screens->SpecialMainPanel->hide();
  if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
    main->insertWidget(main->count() - 1, screens->SpecialMainPanel, 1);

  const auto makeGrid = [this](QWidget* parent, const char* name) {
    auto* grid = new TMKGrid(parent);
    grid->setObjectName(name);
    grid->setTabKeyNavigation(true);
    grid->UpperCaseLetters = Global.Settings.On("UpperCaseOn");
    grid->setMinimumHeight(150);
    grid->GridModel()->ShownText = [this](int row, const std::string& fieldName, std::string& text) {
      return TotalRowText(row, fieldName, text);
    };
    grid->GridModel()->CellBackground = [this](int row, int column, QColor& colour) {
      return SpecialCellColour(row, column, colour);
    };
    grid->OnEditButtonClick = [this, grid](int column) {
      RunCellEditButton(*grid, tables_, column);
      RefreshSpecialEdits();
    };
    grid->OnKeyPreview = [this, grid](const QKeyEvent& key) {
      if (EscPrefixKey(key)) return true;
      // Ctrl+Down and Ctrl+Up between the grid and the edits, also while a
      // cell is edited.
      if ((key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) && key.modifiers() == Qt::ControlModifier) {
        if (key.key() == Qt::Key_Down) FocusFirstSpecialEdit(false);
        return true;
      }
      // Tab on the last column goes on to the first edit of the screen.
      if (key.key() == Qt::Key_Tab && key.modifiers() == Qt::NoModifier &&
          grid != declaration_->TSEditMKGrid) {
        int last = -1;
        const auto& columns = grid->Columns();
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
          if (columns[static_cast<std::size_t>(i)].Visible) last = i;
        return grid->SelectedIndex() == last && FocusFirstSpecialEdit(true);
      }
      // The keys the grid screen's grid takes first work here alike.
      return GridKeyPreview(grid, key);
    };
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grid](const QModelIndex& current, const QModelIndex& previous) {
              SpecialGridMoved(grid, current, previous);
            });
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return grid;
  };
  const auto makeEdit = [this, screens](const ScreenEditPlace& place, QGridLayout* rows, int& slot) {
    const std::string field = place.Field;
    auto* edit = new TBodyFieldEdit(field, place.Width, rows->parentWidget());
    if (place.Panel == 2) edit->setObjectName(edit->objectName() + "E");
    char number[8];
    std::snprintf(number, sizeof number, "%03d", std::atoi(place.Field + 1));
    auto* label = new QLabel(QString::fromStdString(field), rows->parentWidget());
    label->setObjectName(QString(place.Panel == 2 ? "EF" : "IF") + number + "Label");
    label->setProperty("Tag", std::atoi(place.Field + 1));
    label->setBuddy(edit);
    edit->OnTextWritten = [this] {
      tables_.TableChanged();
      ShowStatusLine();
    };
    edit->OnItemStep = [this](int step) { step < 0 ? MoveToPriorItem() : MoveToNextItem(); };
    edit->OnEnter = [this, edit] { SpecialEditEntered(edit); };
    edit->OnLeave = [this, edit] { SpecialEditLeft(edit); };
    edit->OnClipboardKey = [this, edit](int key) { return SpecialEditClipboardKey(edit, key); };
    const int row = slot / 2;
    const int column = (slot % 2) * 2;
    rows->addWidget(label, row, column);
    if (HasSecondLabel(place)) {
      auto* second = new QLabel(rows->parentWidget());
      second->setObjectName(QString("IF") + number + "BLabel");
      second->setProperty("Tag", std::atoi(place.Field + 1));
      auto* pair = new QHBoxLayout;
      pair->addWidget(edit);
      pair->addWidget(second);
      rows->addLayout(pair, row, column + 1);
    } else {
      rows->addWidget(edit, row, column + 1);
    }
    ++slot;
    screens->Edits.push_back(edit);
    screens->Labels.push_back(label);
  };
  const auto addButtons = [this, screens](QWidget* parent, QBoxLayout* bar,
                                          std::vector<ScreenButton> buttons) {
    for (ScreenButton& spec : buttons) {
      // A letter the editor's keys already take (Alt+A sums, Alt+M picks a
      // symbol ...) is no accelerator of a button: both would lose the key.
      QString caption = DeclarationWording(spec.Caption);
      if (const int amp = caption.indexOf('&');
          amp >= 0 && amp + 1 < caption.size() && QString("AQFJNYM").contains(caption[amp + 1]))
        caption.remove(amp, 1);
      auto* button = new QPushButton(caption, parent);
      button->setObjectName(spec.Name);
      button->setFocusPolicy(Qt::NoFocus);
      bar->addWidget(button);
      screens->CommandButtons.push_back({button, std::move(spec.Commands), spec.ChangesFile});
      connect(button, &QPushButton::clicked, this, [this, button] { RunSpeedButton(button); });
    }
    bar->addStretch(1);
  };
  const auto addBox = [this, screens](QWidget* parent, QBoxLayout* bar, const DisplayBox& box) {
    auto* check = new QCheckBox(DeclarationWording(box.Caption), parent);
    check->setObjectName(box.Name);
    bar->addWidget(check);
    const std::string setting =
        box.Setting[0] != 0 ? box.Setting : GoodsNoSetting(DeclarationScreenType(EditIEType));
    check->setChecked(Global.Settings.On(setting));
    connect(check, &QCheckBox::toggled, this, [this, screens, box, setting](bool on) {
      if (!screens->DisplayBoxesReady) return;
      Global.Settings.Switches[setting] = on;
      WriteSystemINIBool("System", setting, on);
      TMKGrid* grid = box.Export ? screens->ESEditMKGrid : SpecialGrid();
      if (grid == screens->ESEditMKGrid && !box.Export) grid = screens->ISEditMKGrid;
      SetGridFieldVisible(grid, box.Field, on);
      grid->SetSelectedIndex(0);
    });
  };

  // The import screen (and the other types' screen on the same panel).
  screens->ISpecialEditPanel = new QFrame(screens->SpecialMainPanel);
  screens->ISpecialEditPanel->setObjectName("ISpecialEditPanel");
  screens->ISpecialEditPanel->setFrameShape(QFrame::StyledPanel);
  auto* importRow = new QHBoxLayout(screens->ISpecialEditPanel);
  auto* importColumn = new QVBoxLayout;
  importRow->addLayout(importColumn, 1);
  auto* importBoxes = new QHBoxLayout;
  importColumn->addLayout(importBoxes);
  for (const DisplayBox& box : kDisplayBoxes)
    if (!box.Export) addBox(screens->ISpecialEditPanel, importBoxes, box);
  AddFullSizeBox(screens->ISpecialEditPanel, importBoxes, "IFullSizeCBox");
  screens->PanelOrderCBox = new QCheckBox(screens->ISpecialEditPanel);
  screens->PanelOrderCBox->setObjectName("PanelOrderCBox");
  screens->PanelOrderCBox->setToolTip(DeclarationWording("移動此區域至 DBGrid 下方"));
  screens->PanelOrderCBox->setChecked(Global.Settings.On("QWXPanelOrder"));
  screens->PanelOrderCBox->setVisible(DeclarationScreenType(EditIEType) == "I");
  importBoxes->addStretch(1);
  screens->IBody1Panel = new QFrame(screens->ISpecialEditPanel);
  screens->IBody1Panel->setObjectName("IBody1Panel");
  auto* conditions = new QGridLayout(screens->IBody1Panel);
  auto* gridPanel = new QFrame(screens->ISpecialEditPanel);
  gridPanel->setObjectName("IBody2Panel");
  auto* grids = new QVBoxLayout(gridPanel);
  grids->setContentsMargins(0, 0, 0, 0);
  screens->ISEditMKGrid = makeGrid(gridPanel, "ISEditMKGrid");
  screens->TSEditMKGrid = makeGrid(gridPanel, "TSEditMKGrid");
  grids->addWidget(screens->ISEditMKGrid);
  grids->addWidget(screens->TSEditMKGrid);
  screens->IBody3Panel = new QFrame(screens->ISpecialEditPanel);
  screens->IBody3Panel->setObjectName("IBody3Panel");
  auto* items = new QGridLayout(screens->IBody3Panel);
  importColumn->addWidget(screens->IBody1Panel);
  importColumn->addWidget(gridPanel, 1);
  importColumn->addWidget(screens->IBody3Panel);
  auto* importBar = new QVBoxLayout;
  importRow->addLayout(importBar);
  addButtons(screens->ISpecialEditPanel, importBar,
             {{"IHeadSBtn", "表頭 &H", {}, false},
              {"ITailerSBtn", "表尾 &E", {}, false},
              {"IEDISBtn", "保稅 &Z", {}, false},
              {"ISumTotalSBtn", "加總 &A", {"DoSumTotal"}, true},
              {"IEditAltCSBtn", "區塊加總", {"DoSubTotal"}, true},
              {"ICalculatorSBtn", "四則計算&Q", {"Field4Operator"}, true},
              {"IFillDataSBtn", "填入資料&F", {"DoFillString", "FillColumnData"}, true},
              {"ICopySBtn", "拷貝資料&J", {"CopyOneItem"}, true},
              {"IAddLineSBtn", "加行 &N", {"InsertOneLine", "InsertRowMenuItem"}, true},
              {"IDeleteLineSBtn", "減行 &Y", {"EraserOneLine", "DeleteRowMenuItem"}, true},
              {"ISymbolSBtn", "符號 &M", {"SelectPhrase"}, false},
              {"AltRSBtn", "重編項次號碼", {"RenumberNo"}, true},
              {"IEditAltSSBtn", "按欄位內容排序  /  搜尋本檔內表身資料", {"SortOrSearchField"}, true},
              {"AltTSBtn", "資料互傳", {"pMenuDoIPTransfer"}, true},
              {"IEditAltOSBtn", "同品名數量相加", {"SumDescription"}, true},
              {"ITABSBtn", "下欄TAB", {}, false},
              {"IFileMgrSBtn", "檔案F10", {"MenuFileManager"}, false},
              {"IF3SBtn", "計算 F3", {"DoParameter"}, false},
              {"IF4SBtn", "放棄 F4", {"AbortAndExit"}, false},
              {"ISendEDISBtn", "傳EDI F5", {"DoLogicalCheck"}, false},
              {"IEditCalculatorSBtn", "計算機", {}, false},
              {"CalendarSBtn", "日曆", {}, false}});

  // The export screen.
  screens->ESpecialEditPanel = new QFrame(screens->SpecialMainPanel);
  screens->ESpecialEditPanel->setObjectName("ESpecialEditPanel");
  screens->ESpecialEditPanel->setFrameShape(QFrame::StyledPanel);
  auto* exportRow = new QHBoxLayout(screens->ESpecialEditPanel);
  auto* exportColumn = new QVBoxLayout;
  exportRow->addLayout(exportColumn, 1);
  auto* exportBoxes = new QHBoxLayout;
  exportColumn->addLayout(exportBoxes);
  for (const DisplayBox& box : kDisplayBoxes)
    if (box.Export) addBox(screens->ESpecialEditPanel, exportBoxes, box);
  screens->FOCCBox = new QCheckBox("FOC", screens->ESpecialEditPanel);
  screens->FOCCBox->setObjectName("FOCCBox");
  screens->FOCCBox->setChecked(Global.Settings.On("DefaultShowFOC"));
  connect(screens->FOCCBox, &QCheckBox::toggled, this, [this](bool on) {
    if (!declaration_->DisplayBoxesReady || !declaration_->FOCCBox->isVisible()) return;
    Global.Settings.Switches["DefaultShowFOC"] = Global.DefaultShowFOC = on;
    WriteSystemINIBool("System", "DefaultShowFOC", on);
    SetPriceColumns();
    declaration_->ESEditMKGrid->SetSelectedIndex(0);
  });
  exportBoxes->addWidget(screens->FOCCBox);
  AddFullSizeBox(screens->ESpecialEditPanel, exportBoxes, "EFullSizeCBox");
  exportBoxes->addStretch(1);
  screens->ESEditMKGrid = makeGrid(screens->ESpecialEditPanel, "ESEditMKGrid");
  exportColumn->addWidget(screens->ESEditMKGrid, 1);
  auto* exportItems = new QFrame(screens->ESpecialEditPanel);
  exportItems->setObjectName("EBody2Panel");
  screens->EBody2Panel = exportItems;
  auto* exportEdits = new QGridLayout(exportItems);
  exportColumn->addWidget(exportItems);
  auto* exportBar = new QVBoxLayout;
  exportRow->addLayout(exportBar);
  addButtons(screens->ESpecialEditPanel, exportBar,
             {{"AltASBtn", "加總", {"DoSumTotal"}, true},
              {"EEditAltCSBtn", "區塊加總", {"DoSubTotal"}, true},
              {"AltFSBtn", "欄位填入資料", {"FillColumnData", "DoFillString"}, true},
              {"AltQSBtn", "四則運算", {"Field4Operator"}, true},
              {"AltRSBtn", "重編項次號碼", {"RenumberNo"}, true},
              {"EEditAltSSBtn", "按欄位內容排序  /  搜尋本檔內表身資料", {"SortOrSearchField"}, true},
              {"AltTSBtn", "資料互傳", {"pMenuDoIPTransfer"}, true},
              {"EEditAltOSBtn", "同品名數量相加", {"SumDescription"}, true},
              {"EFileMgrSBtn", "檔案F10", {"MenuFileManager"}, false},
              {"EF3SBtn", "計算 F3", {"DoParameter"}, false},
              {"EF4SBtn", "放棄 F4", {"AbortAndExit"}, false},
              {"ESendEDISBtn", "傳EDI F5", {"DoLogicalCheck"}, false},
              {"EEditCalculatorSBtn", "計算機", {}, false},
              {"CalendarSBtn", "日曆", {}, false}});
  // The sort and search button's long caption stands in its hint.
  for (const char* name : {"IEditAltSSBtn", "EEditAltSSBtn"}) {
    auto* sortOrSearch = screens->SpecialMainPanel->findChild<QPushButton*>(name);
    sortOrSearch->setText(DeclarationWording("排序 / 搜尋"));
    sortOrSearch->setToolTip(DeclarationWording("按欄位內容排序  /  搜尋本檔內表身資料"));
  }

  // The car panel, shown by "車 單" below the item panel.
  screens->ICarDataPanel = new QFrame(screens->ISpecialEditPanel);
  screens->ICarDataPanel->setObjectName("ICarDataPanel");
  screens->ICarDataPanel->setFrameShape(QFrame::StyledPanel);
  screens->ICarDataPanel->hide();
  auto* car = new QGridLayout(screens->ICarDataPanel);
  int conditionSlot = 0, itemSlot = 0, exportSlot = 0, carSlot = 0;
  for (const ScreenEditPlace& place : kScreenEdits) {
    if (place.Panel == 0) makeEdit(place, conditions, conditionSlot);
    if (place.Panel == 1) makeEdit(place, items, itemSlot);
    if (place.Panel == 2) makeEdit(place, exportEdits, exportSlot);
    if (place.Panel == 3) makeEdit(place, car, carSlot);
  }
  // The air-freight edition has no use for the export screen's Y/G field.
  for (std::size_t i = 0; i < screens->Edits.size(); ++i)
    if (AirEditionHides(screens->Edits[i])) {
      screens->Edits[i]->hide();
      screens->Labels[i]->hide();
    }
  // The box that moves the condition panel sits on that panel.
  screens->PanelOrderCBox->setParent(screens->IBody1Panel);
  conditions->addWidget(screens->PanelOrderCBox, 0, 4);
  PlaceSpecialPanels();
  connect(screens->PanelOrderCBox, &QCheckBox::toggled, this, [this](bool on) {
    if (declaration_->DisplayBoxesReady) {
      Global.Settings.Switches["QWXPanelOrder"] = on;
      WriteSystemINIBool("System", "QWXPanelOrder", on);
    }
    OrderConditionPanel();
  });
  OrderConditionPanel();
  AddDeclarationLookupButtons();
  screens->DisplayBoxesReady = true;

  // While an edit has the focus the grid opens no cell editor when it
  // follows the cursor: that editor would take the focus and the typing.
  connect(qApp, &QApplication::focusChanged, screens, [this](QWidget* old, QWidget* now) {
    if (!DeclarationScreen || now == nullptr) return;
    TMKGrid* grid = SpecialGrid();
    // Leaving the grid for another control of the screen is leaving its
    // cell: the cell gets its exit as a move to another cell gives it.
    const auto inGrid = [grid](QWidget* widget) { return widget == grid || grid->isAncestorOf(widget); };
    if (old != nullptr && inGrid(old) && !inGrid(now) && isAncestorOf(now) && !inSpecialEditExit_)
      SpecialGridLeft(grid);
    if (dynamic_cast<TBodyFieldEdit*>(now) != nullptr) {
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      // The cell left behind is closed now, as a click elsewhere closes
      // it, so that the edit writes into the row the cell was on.
      if (QWidget* cell = grid->InplaceEditor())
        QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, cell),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    } else if (now == grid || grid->isAncestorOf(now)) {
      // Entering the grid closes the tariff notice.
      if (ccCodeHintPanel_->isVisible()) ccCodeHintPanel_->hide();
      if (!ReadOnlyData) grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
  });

  // Ctrl+Up and Ctrl+Down between the screen's grid and its first edits.
  const auto focusKey = [this, screens](const char* name, const char* keys, auto run) {
    auto* action = new QAction(screens->SpecialMainPanel);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, run);
    screens->SpecialMainPanel->addAction(action);
  };
  focusKey("SpecialGridKey", "Ctrl+Up", [this] {
    if (DeclarationScreenType(EditIEType) != "T") SpecialGrid()->setFocus();
  });
  focusKey("SpecialEditKey", "Ctrl+Down", [this] { FocusFirstSpecialEdit(false); });
  AddDeclarationScreenControls();
  // Made after the form was prepared: the screens take its colours, fonts
  // and wording now.
  PrepareFormPart(screens->SpecialMainPanel);
  ApplyDeclarationColours();
  ApplyEditorFont();
  // The window's keys run these buttons (Alt+D the database button, Alt+Z
  // the 保稅 button when no tariff notice shows): the captions show the
  // letter, the buttons do not take it as well.
  for (const char* name : {"IDataBaseSBtn", "IEDISBtn"})
    screens->ISpecialEditPanel->findChild<QPushButton*>(name)->setShortcut({});
}

TMKGrid* TEditBodyFrm::SpecialGrid() {
  DeclarationWidgets();
  const std::string screen = DeclarationScreenType(EditIEType);
  if (screen == "I") return declaration_->ISEditMKGrid;
  if (screen == "T") return declaration_->TSEditMKGrid;
  return declaration_->ESEditMKGrid;
}

TMKGrid* TEditBodyFrm::ScreenGrid() { return DeclarationScreen ? SpecialGrid() : dataMKGrid_; }

QWidget* TEditBodyFrm::SpecialPanel() {
  DeclarationWidgets();
  return DeclarationScreenType(EditIEType) == "E" ? declaration_->ESpecialEditPanel
                                                  : declaration_->ISpecialEditPanel;
}

void TEditBodyFrm::SwitchEditScreen(bool toggle) {
  PostData();
  if (DataSet* body = tables_.Body(); body != nullptr && body->Active() && !body->IsEmpty()) body->First();
  // The screen chosen holds for the rest of the run; the setting only gives
  // the first one.
  if (toggle) {
    WideGridMode = false;
    Global.EditBodyFixForm = !Global.EditBodyFixForm;
  }
  // The list follows the screen: the declaration-style screens keep the
  // declaration form listed whatever the class.
  if (!classPanel_->isHidden()) FillFormList(false);
  if (Global.EditBodyFixForm) {
    std::vector<int> formNos;
    for (const FormListEntry& form : tables_.FormList({})) formNos.push_back(form.FormNo);
    const int declarationForm = Global.Roles.AF[0];
    const std::string problem = DeclarationFormProblem(declarationForm, formNos);
    if (!problem.empty()) {
      ShowMessageBox(DeclarationScreenWarning(problem), mtWarning, mbOK);
      Global.EditBodyFixForm = false;
    } else if (tables_.CurrentForm().FormNo != declarationForm) {
      if (ShowForm(declarationForm)) SelectListedForm(declarationForm);
    }
  }
  DeclarationScreen = Global.EditBodyFixForm;
  // The screens are made when first shown.
  if (DeclarationScreen) DeclarationWidgets();
  // The grid screen's strip gives way to the one above the declaration.
  ShowTariffHintStrip();
  // The column-hiding entries belong to the grid screen.
  for (const char* name :
       {"MenuHideField", "HideThisField", "ShowAllField", "SetHideField", "ResetAllFormSEQ"})
    if (auto* item = findChild<QAction*>(name))
      item->setVisible(!DeclarationScreen && !(ReadOnlyData && item->property("WriteCommand").toBool()));
  // Alt+H shows every column on the grid screen; on the declaration screens
  // it is the header button's.
  if (auto* all = findChild<QAction*>("ShowAllField"))
    all->setShortcut(DeclarationScreen ? QKeySequence() : QKeySequence(QStringLiteral("Alt+H")));
  if (auto* item = findChild<QAction*>("DoShowAndHideForm"))
    item->setText(DeclarationWording(DeclarationScreen ? "切換至裝箱單畫面" : "顯示及隱藏表單名稱"));
  // Only the panel in use shows, at its printed size, before the screen
  // shows: the import and the export panel shown at once stretched the
  // window past the screen's bottom, and a window never shrinks back.
  if (DeclarationScreen) {
    const bool exportScreen = DeclarationScreenType(EditIEType) == "E";
    declaration_->ISpecialEditPanel->setVisible(!exportScreen);
    declaration_->ESpecialEditPanel->setVisible(exportScreen);
    LayoutSpecialPanels();
  }
  if (declaration_ != nullptr) declaration_->SpecialMainPanel->setVisible(DeclarationScreen);
  ShareWindowHeight();
  if (DeclarationScreen)
    ShowDeclarationScreen();
  else
    ShowGridScreen();
  ShowBodyTypeCommands();
  dataMKGrid_->DataChanged();
  ShowStatusLine();
}

void TEditBodyFrm::ShowGridScreen() {
  BindDeclarationScreen(false);
  bodyDBGridPanel_->setVisible(BodyFormListShown() && !WideGridMode);
  findChild<QWidget*>("SpeedButtonPanel")->show();
  // The form list comes back at its first width.
  if (auto* splitter = findChild<QSplitter*>("VSplitter")) {
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() == 2) splitter->setSizes({156, std::max(sizes[0] + sizes[1] - 156, 0)});
  }
  dataMKGrid_->show();
  dataMKGrid_->setFocus();
  DisplayHint();
}

void TEditBodyFrm::ShowDeclarationScreen() {
  DeclarationScreenWidgets& screens = DeclarationWidgets();
  const std::string screen = DeclarationScreenType(EditIEType);
  bodyDBGridPanel_->hide();
  dataMKGrid_->hide();
  findChild<QWidget*>("SpeedButtonPanel")->hide();
  PrepareSpecialScreen();
  BindDeclarationScreen(true);
  screens.ISpecialEditPanel->setVisible(screen != "E");
  screens.ESpecialEditPanel->setVisible(screen == "E");
  screens.ISEditMKGrid->setVisible(screen == "I");
  screens.TSEditMKGrid->setVisible(screen == "T");
  screens.IBody1Panel->setVisible(screen == "I");
  screens.IBody3Panel->setVisible(screen == "I");
  screens.ISpecialEditPanel->findChild<QPushButton*>("IEDISBtn")->setVisible(screen == "I");
  screens.ISpecialEditPanel->findChild<QPushButton*>("ICarSBtn")->setVisible(screen == "I");
  if (screen != "I") screens.ICarDataPanel->hide();
  // The FOC prices only where the body has their fields.
  DataSet* body = tables_.Body();
  const auto hasRole = [body](const char* role) {
    const std::string field = Global.Roles.BodyField(role);
    return body != nullptr && !field.empty() && body->FindField(field) != nullptr;
  };
  screens.FOCCBox->setVisible(screen == "E" && hasRole("IV66") && hasRole("IV67"));
  ShowNetWeightOptions();
  LayoutSpecialPanels();
  RefreshSpeedButtons();
  RefreshNavigatorButtons();
  SpecialGrid()->setFocus();
  SpecialGrid()->SetSelectedIndex(0);
}

void TEditBodyFrm::OrderConditionPanel() {
  // The condition panel above the grid, or below it when the box is ticked.
  auto* column = declaration_->IBody1Panel->parentWidget()->layout()->itemAt(0)->layout();
  auto* rows = qobject_cast<QVBoxLayout*>(column);
  if (rows == nullptr) return;
  rows->removeWidget(declaration_->IBody1Panel);
  // Placed by the grid's panel, whatever else the column holds.
  QWidget* grids = declaration_->ISEditMKGrid->parentWidget();
  const int at = rows->indexOf(grids);
  rows->insertWidget(declaration_->PanelOrderCBox->isChecked() ? at + 1 : at, declaration_->IBody1Panel);
}

void TEditBodyFrm::PrepareSpecialScreen() {
  DeclarationScreenWidgets& screens = DeclarationWidgets();
  DataSet* body = tables_.Body();
  if (body == nullptr) return;
  BodyEditor* editor = tables_.Editor();
  const std::string bodyType = editor != nullptr ? editor->CurBodyType() : std::string("I");
  const std::map<std::string, std::string> names = ReadBodyFieldNames(bodyType);
  std::map<std::string, bool> required;
  for (const LayoutColumn& column : tables_.Columns()) required[column.Field] = column.Required;
  const QColor mustColour = PlatformColour(Global.BodyIsMColor);
  const auto nameOf = [&names](const std::string& field) {
    const auto found = names.find(field);
    return found != names.end() ? found->second : field;
  };
  // Edits of fields the body lacks are let go of and greyed; labels of
  // required fields take the required colour.
  for (std::size_t i = 0; i < screens.Edits.size(); ++i) {
    TBodyFieldEdit* edit = screens.Edits[i];
    QLabel* label = screens.Labels[i];
    const bool present = body->FindField(edit->DataField) != nullptr;
    edit->setEnabled(present);
    label->setEnabled(present);
    if (edit->DataField == "F119") {
      edit->setVisible(tables_.HasField119());
      label->setVisible(tables_.HasField119());
    }
    // The import screen shows field 94 only where the body has it.
    if (edit->DataField == "F94") {
      const Field* f94 = body->FindField("F94");
      const bool shown = f94 != nullptr && f94->Size() > 0;
      edit->setVisible(shown);
      label->setVisible(shown);
    }
    label->setText(QtDataCaption(nameOf(edit->DataField)));
    if (required[edit->DataField]) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, mustColour);
      label->setPalette(palette);
    }
    // The caption's second label looks as its first.
    if (auto* second =
            screens.SpecialMainPanel->findChild<QLabel*>(label->objectName().chopped(5) + "BLabel")) {
      second->setPalette(label->palette());
      second->setEnabled(present);
    }
  }
  const std::string currency = Trim(HeaderText(tables_.Entry(), "EY00"));
  for (TMKGrid* grid : {screens.ISEditMKGrid, screens.TSEditMKGrid, screens.ESEditMKGrid}) {
    const std::string screen =
        grid == screens.TSEditMKGrid ? "T" : (grid == screens.ESEditMKGrid ? "E" : "I");
    std::vector<TMKGridColumn> columns;
    const std::vector<std::string>& fields = DeclarationGridFields(screen);
    for (std::size_t c = 0; c < fields.size(); ++c) {
      TMKGridColumn column;
      column.FieldName = fields[c];
      column.Title = nameOf(fields[c]);
      if (screen == "I" && c == 5) column.Title = LocalizeWording("單價"_b5) + "(" + currency + ")";
      if (screen == "I" && c == 6) column.Title = LocalizeWording("外幣總金額"_b5) + "(" + currency + ")";
      const Field* field = body->FindField(fields[c]);
      column.Width = field != nullptr ? DeclarationColumnWidth(field->Size(), column.Title) : 0;
      // A description column with jumper marks shows their ruler as on the
      // grid screen: its "^" are the tab stops of the cells.
      if (const std::string* jumper = JumperTextOf(bodyType, fields[c]);
          jumper != nullptr && !Trim(*jumper).empty())
        column.Title = *jumper;
      column.Visible = field != nullptr;
      column.ReadOnly = ReadOnlyData;
      // A field with a lookup, a "#200" window or a picture gets its button
      // as on the grid screen.
      for (const LayoutColumn& layout : tables_.Columns())
        if (layout.Field == fields[c]) column.EditButton = layout.Ellipsis;
      if (required[fields[c]]) column.TitleColor = mustColour;
      columns.push_back(std::move(column));
    }
    const bool goodsNo = Global.Settings.On(screen == "E" ? "QWXEShowGoodsNo" : GoodsNoSetting(screen));
    const bool quantity = Global.Settings.On(screen == "E" ? "QWXEShowQtyField" : "QWXIShowQtyField");
    const bool declared = Global.Settings.On(screen == "E" ? "QWXEShowAppQtyField" : "QWXIShowAppQtyField");
    for (TMKGridColumn& column : columns) {
      if (column.FieldName == "F2") column.Visible = column.Visible && goodsNo;
      if (column.FieldName == "F5") column.Visible = column.Visible && quantity;
      if (column.FieldName == "F17") column.Visible = column.Visible && declared;
    }
    grid->SetColumns(std::move(columns));
    // An item body's description flows on into the next rows as it is typed.
    grid->WordWrap.clear();
    grid->WrapChecker.clear();
    if (bodyType == "I" && editor != nullptr) {
      grid->WordWrap.push_back(JumperFieldOfBody(bodyType));
      grid->WrapChecker = editor->RowMarkField();
    }
    grid->setEditTriggers(ReadOnlyData ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::AllEditTriggers);
    // The editor's popup commands and their keys work on the screen's grid.
    for (QAction* action : dataMKGrid_->actions())
      if (!grid->actions().contains(action)) grid->addAction(action);
  }
  for (TBodyFieldEdit* edit : screens.Edits) edit->setReadOnly(ReadOnlyData);
  // The header's apportioning options beside them are no less the file's.
  for (QLineEdit* edit : netWeightEdits_) edit->setReadOnly(ReadOnlyData);
  for (const char* box : {"ICalNetWeightCBox", "ECalNetWeightCBox"})
    if (auto* check = findChild<QCheckBox*>(box)) check->setEnabled(!ReadOnlyData);
  SetPriceColumns();
  screens.Ready = true;
}

void TEditBodyFrm::SetPriceColumns() {
  DataSet* body = tables_.Body();
  TMKGrid* grid = DeclarationWidgets().ESEditMKGrid;
  if (body == nullptr || grid->Columns().size() < 7) return;
  const std::string currency = Trim(HeaderText(tables_.Entry(), "EY00"));
  BodyEditor* editor = tables_.Editor();
  const std::vector<DeclarationPriceColumn> prices = DeclarationPriceColumns(
      Global.Settings.On("DefaultShowFOC"), currency,
      ReadBodyFieldNames(editor != nullptr ? editor->CurBodyType() : std::string("E")));
  std::vector<TMKGridColumn> columns = grid->Columns();
  for (std::size_t i = 0; i < prices.size(); ++i) {
    TMKGridColumn& column = columns[5 + i];
    const Field* field = prices[i].Field.empty() ? nullptr : body->FindField(prices[i].Field);
    column.FieldName = prices[i].Field;
    column.Title = prices[i].Title;
    column.Width = field != nullptr ? field->Size() * 8 + 4 : 0;
    column.Visible = field != nullptr;
  }
  grid->SetColumns(std::move(columns));
}

void TEditBodyFrm::BindDeclarationScreen(bool bind) {
  if (declaration_ == nullptr) return;
  DataSet* body = bind && DeclarationScreen ? tables_.Body() : nullptr;
  TMKGrid* shown = body != nullptr ? SpecialGrid() : nullptr;
  for (TMKGrid* grid : {declaration_->ISEditMKGrid, declaration_->TSEditMKGrid, declaration_->ESEditMKGrid})
    if (grid->GetDataSet() != (grid == shown ? body : nullptr))
      grid->SetDataSet(grid == shown ? body : nullptr);
  const bool exportScreen = DeclarationScreenType(EditIEType) == "E";
  for (TBodyFieldEdit* edit : declaration_->Edits) {
    const bool ofScreen = edit->objectName().endsWith('E') == exportScreen;
    // A panel locked for want of an item number keeps its edits bound; the
    // special goods tax edit shows only where the master form has its field.
    const bool shown = (edit->DataField != "F119" || tables_.HasField119()) && !AirEditionHides(edit);
    edit->Bind(ofScreen && shown && !edit->testAttribute(Qt::WA_ForceDisabled) ? body : nullptr);
  }
}

void TEditBodyFrm::SpecialGridMoved(TMKGrid* grid, const QModelIndex& current, const QModelIndex& previous) {
  if (grid->GetDataSet() == nullptr) return;
  // The cell left gets its exit and the cell entered its entry, as on the
  // grid screen.
  CellMoved(grid, previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1,
            current.isValid() ? current.column() : -1);
  UpdateItemNoLock();
  const int column = grid->SelectedIndex();
  const auto& columns = grid->Columns();
  if (BodyEditor* editor = tables_.Editor();
      editor != nullptr && column >= 0 && column < static_cast<int>(columns.size()))
    editor->CurFieldName = columns[static_cast<std::size_t>(column)].FieldName;
}

void TEditBodyFrm::SpecialGridLeft(TMKGrid* grid) {
  DataSet* body = tables_.Body();
  CellProcessor* cells = tables_.Cells();
  const QModelIndex current = grid->currentIndex();
  if (body == nullptr || cells == nullptr || ReadOnlyData || inCellExit_ || grid->GetDataSet() != body ||
      !current.isValid())
    return;
  // Only the cell of the row being worked on: a grid that has not yet
  // followed a jump of the cursor shows another row as current.
  const int row = body->InsertRow() >= 0 ? body->InsertRow() : body->RecNo() - 1;
  const auto& columns = grid->Columns();
  if (current.row() != row || current.column() >= static_cast<int>(columns.size())) return;
  const std::string field = columns[static_cast<std::size_t>(current.column())].FieldName;
  if (field.empty()) return;
  inCellExit_ = true;
  try {
    ExitCellLeft(grid, current.row(), field);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.DataMKGridColExit", error);
  }
  inCellExit_ = false;
  RefreshSpecialEdits();
  FollowTariffNotice();
}

bool TEditBodyFrm::SpecialCellColour(int row, int column, QColor& colour) {
  BodyEditor* editor = tables_.Editor();
  const TMKGrid* grid = SpecialGrid();
  const auto& columns = grid->Columns();
  if (editor == nullptr || grid->GetDataSet() == nullptr || column < 0 ||
      column >= static_cast<int>(columns.size()))
    return false;
  const QModelIndex current = grid->currentIndex();
  const bool plain = !(current.row() == row && current.column() == column);
  colour = PlatformColour(static_cast<std::int32_t>(BodyRowCellColour(
      *editor, cellColours_, row + 1, columns[static_cast<std::size_t>(column)].FieldName, plain)));
  return true;
}

void TEditBodyFrm::RefreshSpecialGrid() {
  // Screens not made yet have no grid to refresh.
  if (declaration_ == nullptr) return;
  TMKGrid* grid = SpecialGrid();
  // Told while an edit has the focus, the grid would reopen its cell
  // editor and take the focus: it follows the cursor when it paints.
  if (grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()))
    grid->DataChanged();
  else
    grid->viewport()->update();
}

void TEditBodyFrm::RefreshSpecialEdits() {
  if (declaration_ == nullptr || !DeclarationScreen) return;
  for (TBodyFieldEdit* edit : declaration_->Edits)
    if (edit->Bound()) edit->ShowRecord();
  UpdateItemNoLock();
}

void TEditBodyFrm::SpecialEditEntered(TBodyFieldEdit* edit) {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || !edit->Bound()) return;
  editor->CurFieldName = edit->DataField;
  // The tariff notice covers the condition edits and the description.
  const QString name = edit->objectName();
  if (ccCodeHintPanel_->isVisible() &&
      (name == "F16_3" || name == "F43_3" || name == "F12_2" || name == "F13_25"))
    ccCodeHintPanel_->hide();
  CellProcessor* cells = tables_.Cells();
  if (cells == nullptr || ReadOnlyData) return;
  // The entry fill of the field (a value from the header or the item
  // above) shows in the edit at once.
  try {
    cells->ColumnEnter(edit->DataField);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.SpecialEditEnter", error);
  }
  if (Field* field = tables_.Body()->FindField(edit->DataField);
      field != nullptr && QtFromBig5(Trim(field->AsString())) != edit->text()) {
    edit->ShowRecord();
    RefreshSpecialGrid();
  }
}

void TEditBodyFrm::SpecialEditLeft(TBodyFieldEdit* edit) {
  DataSet* body = tables_.Body();
  if (body == nullptr || !edit->Bound() || !body->Active()) return;
  // Storing a row the grid started makes the grid open a cell editor on
  // its current cell, which takes the focus: it goes where the user sent it.
  const QPointer<QWidget> next = QApplication::focusWidget();
  // The focus passing through the grid below is no leaving of its cell.
  struct Leaving {
    bool& Flag;
    bool Was;
    ~Leaving() { Flag = Was; }
  } leaving{inSpecialEditExit_, inSpecialEditExit_};
  inSpecialEditExit_ = true;
  // The field's exit formats it and runs its formulas before the row is
  // stored; a field left unchanged still gets the lookup and formula its
  // mode runs on every exit. The change is what the edit holds against the
  // row as entered, or a cell of the screen's grid typed into.
  if (CellProcessor* cells = tables_.Cells(); cells != nullptr && !ReadOnlyData) {
    TMKGrid* grid = SpecialGrid();
    const bool typed = grid->EditorModified;
    grid->EditorModified = false;
    try {
      cells->ColumnExit(edit->DataField, typed);
    } catch (const DbError& error) {
      ShowDBEngineError("TEditBodyFrm.SpecialEditExit", error);
    }
  }
  if (body->State() != DataSetState::Browse) PostData();
  RefreshSpecialGrid();
  // A tariff the exit looked up may bring its notice.
  FollowTariffNotice();
  for (TBodyFieldEdit* other : declaration_->Edits)
    if (other != edit && other->Bound()) other->ShowRecord();
  if (!edit->hasFocus()) edit->ShowRecord();
  if (next != nullptr && next != QApplication::focusWidget() && next->isVisible() && next->isEnabled())
    next->setFocus();
}

bool TEditBodyFrm::FocusFirstSpecialEdit(bool byPanelOrder) {
  if (declaration_ == nullptr) return false;
  const std::string screen = DeclarationScreenType(EditIEType);
  const char* first =
      screen == "E" ? "F15_28E" : (byPanelOrder && Global.Settings.On("QWXPanelOrder") ? "F16_3" : "F8_11");
  auto* edit = findChild<TBodyFieldEdit*>(first);
  if (edit == nullptr || !edit->isEnabled() || !edit->isVisible()) {
    edit = nullptr;
    for (TBodyFieldEdit* candidate : declaration_->Edits)
      if (candidate->Bound() && candidate->isEnabled() && candidate->isVisible()) {
        edit = candidate;
        break;
      }
  }
  if (edit == nullptr) return false;
  edit->setFocus();
  return true;
}

bool TEditBodyFrm::FocusDeclarationField(const std::string& field) {
  if (!DeclarationScreen || declaration_ == nullptr) return false;
  for (TBodyFieldEdit* edit : declaration_->Edits) {
    if (edit->DataField != field || !edit->Bound() || !edit->isEnabled()) continue;
    // An edit of the hidden car panel shows the panel first.
    if (edit->parentWidget() == declaration_->ICarDataPanel && declaration_->ICarDataPanel->isHidden())
      ICarSBtnClick();
    if (edit->isVisibleTo(this)) {
      edit->setFocus();
      return true;
    }
  }
  TMKGrid* grid = SpecialGrid();
  const auto& columns = grid->Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == field && columns[i].Visible) {
      grid->setFocus();
      grid->SetSelectedIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

void TEditBodyFrm::MoveToPriorItem() { StepToItem(-1); }

void TEditBodyFrm::MoveToNextItem() { StepToItem(1); }

void TEditBodyFrm::StepToItem(int step) {
  BodyEditor* editor = tables_.Editor();
  DataSet* body = tables_.Body();
  if (editor == nullptr || body == nullptr || !body->Active() || body->IsEmpty()) return;
  PostData();
  Field* mark = body->FindField(editor->RowMarkField());
  const int here = body->RecNo();
  const int count = body->RecordCount();
  int row = here;
  // The next row that starts an item; the first or last row when none does.
  for (int next = here + step; next >= 1 && next <= count; next += step) {
    row = next;
    if (mark != nullptr && !Trim(body->FieldTextAt(next - 1, mark->Index())).empty()) break;
  }
  editor->ExitOnScroll = editor->EnterOnScroll = false;
  try {
    body->SetRecNo(row);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.MoveToItem", error);
  }
  editor->ExitOnScroll = editor->EnterOnScroll = true;
  RowEntered();
  RefreshSpecialGrid();
  RefreshSpecialEdits();
}

void TEditBodyFrm::DoShowAndHideFormClick() {
  PostData();
  bool& listShown = BodyFormListShown();
  if (WideGridMode) listShown = false;
  WideGridMode = false;
  if (DeclarationScreen) {
    // Over to the packing list on the grid screen, without the form list.
    listShown = false;
    SwitchEditScreen(true);
    const int packingForm = Global.Roles.AF[3];
    if (packingForm > 0 && ShowForm(packingForm)) SelectListedForm(packingForm);
    return;
  }
  listShown = !listShown;
  bodyDBGridPanel_->setVisible(listShown);
  // The caption names the form shown while the list is hidden, after its
  // first twelve bytes ("編輯表身資料"); showing the list takes the name out.
  std::string caption = Big5FromQt(windowTitle());
  if (!formInCaption_.empty())
    if (const std::size_t at = Big5Find(caption, formInCaption_); at != std::string::npos)
      caption.erase(at, formInCaption_.size());
  formInCaption_.clear();
  if (!bodyDBGridPanel_->isVisible()) {
    const std::size_t head = Big5SafeHead(caption, 12).size();
    formInCaption_ = " [" + std::to_string(tables_.CurrentForm().FormNo) + " " +
                     Trim(tables_.CurrentForm().FormName) + "]";
    caption.insert(head, formInCaption_);
  }
  setWindowTitle(QtFromBig5(caption));
}

void TEditBodyFrm::RefreshSpeedButtons() {
  for (const DeclarationScreenWidgets::CommandButton& command : DeclarationWidgets().CommandButtons) {
    if (command.Commands.empty()) {
      command.Button->setEnabled(!command.ChangesFile || !ReadOnlyData);
      continue;
    }
    QAction* action = nullptr;
    for (const char* name : command.Commands)
      if ((action = findChild<QAction*>(name)) != nullptr) break;
    if (action == nullptr || IsCommandUnbuilt(action)) {
      if (!IsCommandUnbuilt(command.Button)) MarkCommandUnbuilt(command.Button);
      continue;
    }
    command.Button->setEnabled(action->isEnabled() && (!command.ChangesFile || !ReadOnlyData));
  }
}

void TEditBodyFrm::RunSpeedButton(QPushButton* button) {
  const std::string name = button->objectName().toStdString();
  if (name == "IHeadSBtn" || name == "ITailerSBtn" || name == "IEDISBtn") return EditEntrySBtnClick();
  if (name == "IEditCalculatorSBtn" || name == "EEditCalculatorSBtn") return SpeedCalculatorClick();
  if (name == "CalendarSBtn") {
    TCalendarFrm calendar(this);
    calendar.exec();
    return;
  }
  if (name == "ITABSBtn") {
    QWidget* focused = QApplication::focusWidget();
    auto* grid = qobject_cast<TMKGrid*>(focused);
    if (grid == nullptr && focused != nullptr) grid = qobject_cast<TMKGrid*>(focused->parentWidget());
    if (grid == nullptr) {
      focusNextChild();
      return;
    }
    int next = -1;
    const auto& columns = grid->Columns();
    for (int i = grid->SelectedIndex() + 1; i < static_cast<int>(columns.size()) && next < 0; ++i)
      if (columns[static_cast<std::size_t>(i)].Visible) next = i;
    if (next >= 0)
      grid->SetSelectedIndex(next);
    else if (grid == declaration_->TSEditMKGrid)
      grid->SetSelectedIndex(grid->FixedCol());
    else
      FocusFirstSpecialEdit(false);
    return;
  }
  for (const DeclarationScreenWidgets::CommandButton& command : declaration_->CommandButtons) {
    if (command.Button != button) continue;
    if (command.ChangesFile && ReadOnlyData) return;
    for (const char* commandName : command.Commands)
      if (auto* action = findChild<QAction*>(commandName)) {
        action->trigger();
        break;
      }
  }
  RefreshSpecialGrid();
  RefreshSpecialEdits();
}

void TEditBodyFrm::SpeedCalculatorClick() {
  BodyEditor* editor = tables_.Editor();
  DataSet* body = tables_.Body();
  TSCalculatorFrm calculator(this);
  const std::string field = editor != nullptr ? editor->CurFieldName : std::string();
  calculator.ReturnEnabled =
      !field.empty() && !ReadOnlyData && body != nullptr && body->FindField(field) != nullptr;
  if (calculator.exec() != QDialog::Accepted || !calculator.ReturnEnabled) return;
  // The result goes into the current field of the row.
  try {
    if (body->State() == DataSetState::Browse) {
      if (body->IsEmpty())
        body->Append();
      else
        body->Edit();
    }
    body->FieldByName(field).SetAsString(FloatToPlainText(calculator.Result));
    body->Post();
    tables_.TableChanged();
  } catch (const DbError&) {
    // A result the field cannot take is left out.
  }
  RefreshSpecialGrid();
  RefreshSpecialEdits();
  ShowStatusLine();
}

}  // namespace vyr
