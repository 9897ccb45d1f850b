// Building the main menu from its layout and connecting the entries whose
// tools exist.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "common/forms/ui/UnbuiltCommands.h"
#include "mainwindow/ui/MainButtonGrid.h"
#include "mainwindow/ui/MainMenuLayout.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

namespace {

// Turns the static menu layout into Qt menus and actions, then binds those actions to the window's
// handlers. BuildMenu must run before ConnectMenu: it files each action under its layout name in
// entries_, and the connecting step finds actions there by name. Connecting also records the name
// in working_. Whatever entries_ holds that working_ lacks at the end is marked as unbuilt, so a
// new command needs both a layout item and a connection.
QString FromView(std::string_view text) {
  // The length is passed explicitly because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shortcuts that the window's own key handling runs (Ctrl+E, I, P, R, V,
// Alt with a button letter, F2, F3, F5, F6) are only shown beside the
// caption; registering them too would run the command twice or take the key
// from the window before it decides.
bool WindowRunsShortcut(std::string_view shortcut) {
  if (shortcut == "F2" || shortcut == "F3" || shortcut == "F5" || shortcut == "F6") return true;
  // Exactly six characters means a single letter after the plus: "Ctrl+E" is matched here, while
  // "Ctrl+F8" has seven, falls through and gets registered with Qt. The comparison is
  // case-sensitive.
  if (shortcut.size() == 6 && shortcut.substr(0, 5) == "Ctrl+")
    return std::string_view("EIPRV").find(shortcut[5]) != std::string_view::npos;
  // The same test one character shorter: in "Alt+V" the letter at index 4 is looked up among the
  // button letters, so a letter without a button stays an ordinary Qt shortcut.
  if (shortcut.size() == 5 && shortcut.substr(0, 4) == "Alt+")
    return std::string_view(kMainLetters).find(shortcut[4]) != std::string_view::npos;
  return false;
}

}  // namespace

// Makes one pass over the layout, so a menu has to be listed before its children. Names should be
// unique, since a repeated one would replace the earlier action in entries_ and leave that one out
// of reach of ConnectMenu.
void TVYRFrm::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("VYRMenu");
  std::map<std::string, QMenu*> menus;
  for (const MainMenuItem& item : MainMenuLayout()) {
    const std::string name(item.Name);
    // An empty parent name puts a menu on the bar itself. A name not yet built makes at() throw,
    // so a misordered or misspelt layout fails at once.
    QMenu* parent = item.Parent.empty() ? nullptr : menus.at(std::string(item.Parent));
    QAction* action = nullptr;
    switch (item.Kind) {
      case MainMenuKind::Menu: {
        auto* menu = new QMenu(FromView(item.Caption), this);
        menu->setObjectName(QString::fromStdString(name));
        // Qt menus do not show the tooltips of their actions unless told to, and the hint on an
        // unbuilt command would otherwise stay unseen.
        menu->setToolTipsVisible(true);
        menus[name] = menu;
        // addMenu does not take ownership; the window, given as the menu's parent, deletes it. The
        // returned action stands for the whole menu, so hiding or disabling it below affects the
        // submenu with its contents.
        action = parent ? parent->addMenu(menu) : bar->addMenu(menu);
        break;
      }
      // Separators and entries use parent without a test, so their layout items must name a menu.
      case MainMenuKind::Separator: action = parent->addSeparator(); break;
      case MainMenuKind::Entry: {
        QString caption = FromView(item.Caption);
        action = new QAction(this);
        if (!item.Shortcut.empty()) {
          // Text after a tab is drawn in the shortcut column without being registered, so both
          // branches look alike in the menu.
          if (WindowRunsShortcut(item.Shortcut))
            caption += '\t' + FromView(item.Shortcut);
          else
            action->setShortcut(QKeySequence(FromView(item.Shortcut)));
        }
        action->setText(caption);
        parent->addAction(action);
        break;
      }
    }
    action->setObjectName(QString::fromStdString(name));
    action->setVisible(!item.Hidden);
    action->setEnabled(!item.Disabled);
    // The action becomes checkable first so that the tick takes effect. setChecked emits toggled,
    // not triggered, so it cannot run a command. An item that starts unticked is not made
    // checkable here.
    if (item.Checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    entries_[name] = action;
    // For a shortcut the window runs itself, this text includes the tab and the key name.
    builtCaptions_[name] = action->text();
  }
}

// Throws when the layout has no such name. Calling it twice for one name would run the handler
// twice per click.
void TVYRFrm::Connect(const char* name, void (TVYRFrm::*handler)()) {
  QAction* action = entries_.at(name);
  // The closing pass of ConnectMenu tests whether the key is present, not its value, so storing
  // false here would still count as working.
  working_[name] = true;
  // Passing the window as context ends the connection when the window is destroyed. The lambda
  // drops the checked flag that triggered carries.
  connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
}

// Several names may share a handler, as MenuExitSystem and MenuExit do, but each still needs its
// own line because working_ goes by name.
void TVYRFrm::ConnectMenu() {
  Connect("LoginStart", &TVYRFrm::LoginStartClick);
  Connect("MenuLogin", &TVYRFrm::MenuLoginClick);
  Connect("MenuLogout", &TVYRFrm::MenuLogoutClick);
  Connect("MenuExitSystem", &TVYRFrm::MenuExitClick);
  Connect("MenuExit", &TVYRFrm::MenuExitClick);
  Connect("MenuImport", &TVYRFrm::MenuImportClick);
  Connect("MenuExport", &TVYRFrm::MenuExportClick);
  Connect("MenuLoadTable", &TVYRFrm::MenuLoadTableClick);
  Connect("MenuLoadData", &TVYRFrm::MenuLoadDataClick);
  Connect("MenuEditBody", &TVYRFrm::MenuEditBodyClick);
  Connect("MenuEditEntry", &TVYRFrm::MenuEditEntryClick);
  Connect("MenuEdit", &TVYRFrm::MenuEditClick);
  Connect("MenuSaveData", &TVYRFrm::MenuSaveDataClick);
  Connect("MenuSaveAs", &TVYRFrm::MenuSaveAsClick);
  Connect("MenuCloseFile", &TVYRFrm::MenuCloseFileClick);
  Connect("MenuBackup", &TVYRFrm::MenuBackupClick);
  Connect("MenuSetRate", &TVYRFrm::MenuSetRateClick);
  Connect("MenuSetParameter", &TVYRFrm::MenuSetParameterClick);
  Connect("MenuSetEnviroment", &TVYRFrm::MenuSetEnviromentClick);
  Connect("MenuSetDefault", &TVYRFrm::MenuSetDefaultClick);
  Connect("ReduceMap", &TVYRFrm::ReduceMapClick);
  Connect("MenuSetColor", &TVYRFrm::MenuSetColorClick);
  Connect("FromMKUpgradeMenuItem", &TVYRFrm::FromMKUpgradeMenuItemClick);
  Connect("MenuMSManager", &TVYRFrm::MenuMSManagerClick);
  Connect("MenuChangePSW", &TVYRFrm::MenuChangePSWClick);
  Connect("MenuHelp", &TVYRFrm::MenuHelpClick);
  Connect("MenuAbout", &TVYRFrm::MenuAboutClick);
  Connect("eTradeSender", &TVYRFrm::eTradeSenderClick);
  Connect("eTradeReader", &TVYRFrm::eTradeReaderClick);
  Connect("eTradeViewer", &TVYRFrm::eTradeViewerClick);
  Connect("MenuSetCCCode", &TVYRFrm::MenuSetCCCodeClick);
  Connect("MenuCompany1", &TVYRFrm::MenuCompanyClick);
  Connect("MenuCompany2", &TVYRFrm::MenuCompanyClick);
  Connect("MenuLogicalCheck1", &TVYRFrm::MenuLogicalCheck1Click);
  Connect("MenuEDI", &TVYRFrm::MenuEDIClick);
  Connect("MenuLogicalCheck2", &TVYRFrm::MenuLogicalCheck1Click);
  Connect("MenuPrint", &TVYRFrm::MenuPrintClick);
  Connect("MenuData", &TVYRFrm::MenuDataClick);
  Connect("MenuImportData", &TVYRFrm::MenuImportDataClick);
  Connect("MenuExportData", &TVYRFrm::MenuExportDataClick);
  Connect("ExportToDatabase", &TVYRFrm::ExportToDatabaseClick);
  Connect("SetTansferMap", &TVYRFrm::SetTansferMapClick);
  Connect("PDF2Text", &TVYRFrm::PDF2TextClick);
  Connect("NewPDF2Text", &TVYRFrm::NewPDF2TextClick);
  Connect("WordFrameData2Text", &TVYRFrm::WordFrameData2TextClick);
  // Has to stay ahead of the final loop, so that names it puts into working_ are counted there.
  ConnectServiceEntries();
  Connect("MenuGenTable", &TVYRFrm::MenuGenTableClick);
  Connect("ImportMasterForm", &TVYRFrm::ImportMasterFormClick);
  Connect("ExportMasterForm", &TVYRFrm::ExportMasterFormClick);
  Connect("Report5204MenuItem", &TVYRFrm::Report5204MenuItemClick);
  Connect("Report5110MenuItem", &TVYRFrm::Report5110MenuItemClick);
  Connect("MenuResetDefaultValue", &TVYRFrm::MenuResetDefaultValueClick);
  Connect("GenReportSpecMenuItem", &TVYRFrm::GenReportSpecMenuItemClick);
  Connect("MenuBreakDown", &TVYRFrm::MenuBreakDownClick);
  Connect("MenuDatabase", &TVYRFrm::MenuDatabaseClick);
  Connect("ConvertTablesToGB", &TVYRFrm::ConvertTablesToGBClick);
  Connect("Open2ndFile", &TVYRFrm::Open2ndFileClick);
  Connect("ImportSubForm", &TVYRFrm::ImportSubFormClick);
  Connect("ExportSubForm", &TVYRFrm::ExportSubFormClick);
  Connect("BMP2TIF", &TVYRFrm::BMP2TIFClick);
  Connect("MergePDFMenuItem", &TVYRFrm::MergePDFMenuItemClick);
  Connect("CTCOLMenuItem", &TVYRFrm::CTCOLMenuItemClick);
  Connect("CTSODMenuItem", &TVYRFrm::CTSODMenuItemClick);
  Connect("MenuRestore", &TVYRFrm::MenuRestoreClick);
  Connect("MenuDBRepair", &TVYRFrm::MenuDBRepairClick);
  Connect("MenuExchangeData", &TVYRFrm::MenuExchangeDataClick);
  Connect("MenuSearchHAWB", &TVYRFrm::MenuSearchHAWBClick);
  Connect("ImportBrevanMeunItem", &TVYRFrm::ImportBrevanMeunItemClick);
  Connect("ImportBrevanMeunItem_A", &TVYRFrm::ImportBrevanMeunItemClick);
  Connect("Plen5203DataItemMenu", &TVYRFrm::Plen5203DataItemMenuClick);
  Connect("Plen5203DataItemMenu_A", &TVYRFrm::Plen5203DataItemMenuClick);
  Connect("ExcelItemMenu", &TVYRFrm::ExcelItemMenuClick);
  Connect("MemuDBase2DBD", &TVYRFrm::MemuDBase2DBDClick);
  Connect("TransferCustomer", &TVYRFrm::TransferCustomerClick);
  Connect("Export95aMenuItem", &TVYRFrm::Export95aMenuItemClick);
  Connect("Export95aMenuItem_A", &TVYRFrm::Export95aMenuItemClick);
  Connect("ExportEDI304MenuItem", &TVYRFrm::ExportEDI304MenuItemClick);
  Connect("ExportEDI304MenuItem_A", &TVYRFrm::ExportEDI304MenuItemClick);
  Connect("QuenmarSOItemMenu", &TVYRFrm::QuenmarSOItemMenuClick);
  Connect("QuenmarSOItemMenu_A", &TVYRFrm::QuenmarSOItemMenuClick);
  Connect("VelkorSOItemMenu", &TVYRFrm::VelkorSOItemMenuClick);
  Connect("VelkorSOItemMenu_A", &TVYRFrm::VelkorSOItemMenuClick);
  Connect("ExportHarnelSO", &TVYRFrm::ExportHarnelSOClick);
  Connect("ExportHarnelSO_A", &TVYRFrm::ExportHarnelSOClick);
  Connect("SOBookingConfirmation", &TVYRFrm::SOBookingConfirmationClick);
  // Tags count from 1, so the first entry is "RecentFile1", and the layout must hold a name for
  // each tag up to kRecentFileCount.
  for (int tag = 1; tag <= static_cast<int>(kRecentFileCount); ++tag) {
    const std::string name = "RecentFile" + std::to_string(tag);
    working_[name] = true;
    // Connected directly because the handler takes a number, which Connect cannot pass. The tag is
    // captured by value, since the loop variable is gone by the time of a click.
    connect(entries_.at(name), &QAction::triggered, this, [this, tag] { RecentFileClick(tag); });
  }
  // Menus and submenus open whatever they hold.
  for (const MainMenuItem& item : MainMenuLayout())
    if (item.Kind != MainMenuKind::Entry) working_[std::string(item.Name)] = true;
  // Everything else waits for its tool: present, but disabled, its hint
  // saying so.
  for (const auto& [name, action] : entries_)
    if (!working_.count(name)) MarkCommandUnbuilt(action);
}

}  // namespace vyr
