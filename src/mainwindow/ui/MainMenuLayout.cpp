/*
 * Builds the main menu as one flat table of rows in which nesting is expressed by a row naming its
 * parent. The fixed rows stand in constant arrays, and BuildLayout joins them around two lists
 * generated from the special data entries, one under the tools menu and one under a hidden
 * top-level menu. MainMenuLayout builds the table on its first call and then hands out the same
 * one. The rows hold views, so their text must stay in place as long as the table does: literals
 * do, and the generated twin names are kept in a static vector.
 */
#include "mainwindow/ui/MainMenuLayout.h"

#include <string>

namespace vyr {

namespace {

using K = MainMenuKind;

// Entries of the special data submenu "匯出 / 匯入特製資料..."; the hidden
// top-level copy "匯出匯入" carries the same entries under twin names.
struct SpecialEntry {
  // Used as it stands in the tools submenu and with kSpecialTwinSuffix added in the hidden copy,
  // so neither form may clash with another name in the layout.
  std::string_view Name;
  // Shared unchanged by both copies; only the names differ.
  std::string_view Caption;
};

// A row added here appears in both submenus, at the same place in each, because BuildLayout walks
// this array twice. The texts are literals, so views on them stay valid for the whole run.
constexpr SpecialEntry kSpecialEntries[] = {
    {"ImportBrevanMeunItem", "匯入 Brevan 資料"},
    {"ExportEDI304MenuItem", "匯出 EDI304 檔案"},
    {"Export95aMenuItem", "匯出 SI(95a) 檔案"},
    {"N1717MenuItem", "匯出Sarvel資料"},
    {"ExportVYRText", "匯出 VYRText"},
    {"ExportVYRXML", "匯出 VYRXML"},
    {"ExportEDIFlatFile", "匯出Kestrane EDI 文字檔 "},
    {"ExportHarnelSO", "匯出Harnel SO 資料檔"},
    {"Plen5203DataItemMenu", "匯入Plen出口資料"},
    {"QuenmarSOItemMenu", "傳送Quenmar SO 檔案"},
    {"VelkorSOItemMenu", "傳送Velkor SO 檔案"},
    {"TransferDeclData", "匯出及匯入報單資料"},
    {"BatchImportDeclData", "批次匯入報單資料"},
    {"ImportVYRXP2MenuItem", "匯入VYRXP2快遞資料"},
    {"EDI856MenuItem", "匯入 EDI856 資料"},
    {"EDI856V2MenuItem", "匯入 EDI856V2 資料"},
    {"Export3B18MenuItem", "匯出 3B18 XML 檔"},
    {"Import3B18MenuItem", "下載 3B18 XML 檔"},
    {"HandleCSReleaseMenuItem", "檢查 A858/CUSRES 匯出情形"},
    {"ImportInspectNoMenuItem", "匯入報驗號碼至報單"},
};

// The menu in order up to the tools' special submenu, which follows, and
// the rest after it.
const MainMenuItem kHead[] = {
    {K::Menu, "", "MMenuStart", "開始", ""},
    {K::Entry, "MMenuStart", "MenuCompany1", "公司基本資料", ""},
    {K::Entry, "MMenuStart", "LoginStart", "登入", ""},
    {K::Separator, "MMenuStart", "StartSplitter", "-", ""},
    {K::Entry, "MMenuStart", "MenuExitSystem", "結束", ""},

    {K::Menu, "", "ManifestMenuItem", "空運艙單(&W)", "", true, true},
    {K::Entry, "ManifestMenuItem", "ManifestInputMenuItem", "輸入資料", ""},
    {K::Entry, "ManifestMenuItem", "ManifestSendMenuItem", "傳送視窗", ""},
    {K::Entry, "ManifestMenuItem", "ManifestReplyMenuItem", "回訊視窗", ""},

    {K::Menu, "", "MMenuFile", "檔案(&F)", ""},
    {K::Entry, "MMenuFile", "MenuImport", "進口( &I ) ", "Ctrl+I"},
    {K::Entry, "MMenuFile", "MenuExport", "出口 ( &E ) ", "Ctrl+E", false, false, true},
    {K::Separator, "MMenuFile", "FileSplitter1", "-", ""},
    {K::Entry, "MMenuFile", "MenuLoadTable", "載入主表單檔 ( &T )", ""},
    {K::Entry, "MMenuFile", "MenuLoadData", "載入資料檔 (開新檔) ( &D )", ""},
    {K::Entry, "MMenuFile", "MenuSaveData", "存檔 (&S)", ""},
    {K::Entry, "MMenuFile", "MenuSaveAs", "另存新檔 (&A)", ""},
    {K::Entry, "MMenuFile", "MenuCloseFile", "關閉檔案 (&C)", ""},
    {K::Entry, "MMenuFile", "Open2ndFile", "開啟及關閉副檔", "F6"},
    {K::Separator, "MMenuFile", "FileSplitter2", "-", ""},
    {K::Entry, "MMenuFile", "MenuPrint", "列印表單 ( &P )", "Alt+P"},
    {K::Entry, "MMenuFile", "MenuLockFile", "鎖住檔案", ""},
    {K::Entry, "MMenuFile", "MenuLockEDI", "解除 EDI 鎖住", ""},
    {K::Separator, "MMenuFile", "FileSplitter3", "-", ""},
    {K::Entry, "MMenuFile", "MenuExportData", "資料匯出 (&O)", "Alt+O"},
    {K::Entry, "MMenuFile", "MenuImportData", "資料匯入 (&M)", "Alt+M"},
    {K::Entry, "MMenuFile", "SetTansferMap", "設定匯入資料轉換表", ""},
    {K::Entry, "MMenuFile", "ExportToDatabase", "匯出資料至資料庫", ""},
    {K::Entry, "MMenuFile", "ExcelItemMenu", "資料庫匯出至 Excel", ""},
    {K::Entry, "MMenuFile", "MemuDBase2DBD", "資料庫匯入至 DBD 檔", ""},
    {K::Entry, "MMenuFile", "TransferCustomer", "系統間客戶資料轉換", ""},
    {K::Menu, "MMenuFile", "ExportImportFormMenuItem", "匯出 / 匯入表單...", ""},
    {K::Entry, "ExportImportFormMenuItem", "ImportMasterForm", "匯入主表單", ""},
    {K::Entry, "ExportImportFormMenuItem", "ImportSubForm", "匯入副表單", ""},
    {K::Entry, "ExportImportFormMenuItem", "ExportMasterForm", "匯出主表單", ""},
    {K::Entry, "ExportImportFormMenuItem", "ExportSubForm", "匯出副表單", ""},
    {K::Entry, "MMenuFile", "FillCertNoMenuItem", "填寫產證號碼", "", true},
    {K::Entry, "MMenuFile", "XMLOKQueryMenuItem", "產生 XMLOK 產證查詢檔", "", true},
    {K::Entry, "MMenuFile", "VYRXMLEDITestMenuItem", "VYRXMLEDI Test", "", true},
    {K::Entry, "MMenuFile", "ExportExcelFileMenuItem", "Export Excel File", ""},
    {K::Separator, "MMenuFile", "FileSplitter4", "-", ""},
    {K::Menu, "MMenuFile", "RecentFilesMenuItem", "最近使用的檔案...", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile1", "1.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile2", "2.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile3", "3.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile4", "4.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile5", "5.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile6", "6.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile7", "7.", "", true},
    {K::Entry, "RecentFilesMenuItem", "RecentFile8", "8.", "", true},
    {K::Separator, "MMenuFile", "FileSplitter5", "-", ""},
    {K::Entry, "MMenuFile", "MenuLogout", "登出", ""},
    {K::Entry, "MMenuFile", "MenuLogin", "重新登入", ""},
    {K::Entry, "MMenuFile", "MenuExit", "結束操作 ( &X )", "Alt+X"},

    {K::Menu, "", "MMenuEdit", "編輯(&E)", ""},
    {K::Entry, "MMenuEdit", "MenuEdit", "輸入資料 ( &B )", "Alt+B"},
    {K::Entry, "MMenuEdit", "MenuEditBody", "修改表身資料 ( &I )", "Alt+I"},
    {K::Entry, "MMenuEdit", "MenuEditEntry", "修改表頭/表尾 ( &U )", "Alt+U"},
    {K::Entry, "MMenuEdit", "MutiDataMenuItem", "切換多重表身(表頭)", "Alt+F6"},
    {K::Entry, "MMenuEdit", "CancelMutiDataMenuItem", "取消多重表身(表頭)", ""},
    {K::Separator, "MMenuEdit", "EditSplitter1", "-", ""},
    {K::Entry, "MMenuEdit", "MenuEDI", "EDI 通關系統  ( &N )", "Alt+N"},
    {K::Entry, "MMenuEdit", "MenuExchangeData", "轉入進口資料 ( &S )", "Alt+S"},
    {K::Entry, "MMenuEdit", "MenuBreakDown", "製作 Break Down ( &L )", "Alt+L"},
    {K::Entry, "MMenuEdit", "ReduceMap", "製作濃縮表 ( &T )", ""},
    {K::Entry, "MMenuEdit", "CTCOLMenuItem", "CTCOL 提單資料", "", true},
    {K::Entry, "MMenuEdit", "CTSODMenuItem", "CTSOD 託運資料", "", true},
    {K::Entry, "MMenuEdit", "MenuLogicalCheck1", "通關邏輯檢查及傳送", "F5"},
    {K::Entry, "MMenuEdit", "MenuSearchHAWB", "搜尋 HAWB 資料", ""},
    {K::Entry, "MMenuEdit", "N5167MenuItem", "N5167 進口貨物查驗申請書", "", true},
    {K::Entry, "MMenuEdit", "N5303MenuItem", "N5303 多國集併貨櫃(物)轉運申請書", ""},
    {K::Entry, "MMenuEdit", "NX5901MenuItem", "NX5901 檢附申辦文件訊息", ""},
    {K::Separator, "MMenuEdit", "EditSplitter2", "-", ""},
    {K::Entry, "MMenuEdit", "Report5110MenuItem", "列印稅費繳納證(N5110)", ""},
    {K::Entry, "MMenuEdit", "Report5111MenuItem", "列印國庫專戶存款書(N5111)", ""},
    {K::Entry, "MMenuEdit", "Report5204MenuItem", "列印通關放行通知", ""},
    {K::Entry, "MMenuEdit", "DeclareReportMenuItem", "列印通關明細表", "", true},
    {K::Entry, "MMenuEdit", "TrafficQTYMenuItem", "列印貨量排行榜", "", true},

    {K::Menu, "", "MMenuTools", "工具(&K)", ""},
    {K::Entry, "MMenuTools", "MenuDatabase", "資料庫維護 ( &V )", "Alt+V"},
    // Ctrl+Alt+F12 opens the same window, but X desktops keep that key for
    // switching consoles.
    {K::Entry, "MMenuTools", "ConvertTablesToGB", "資料庫轉成 GB 碼 ...", ""},
    {K::Entry, "MMenuTools", "MenuData", "資料檔維護 ( &C )", "Alt+C"},
    {K::Entry, "MMenuTools", "MenuGenTable", "表單檔維護 ( &A )", "Alt+A"},
    {K::Separator, "MMenuTools", "ToolsSplitter1", "-", ""},
    {K::Entry, "MMenuTools", "MenuLogicalCheck2", "通關邏輯檢查及傳送", "F5"},
    {K::Entry, "MMenuTools", "DirectEDIGen", "EDI 封包及傳送狀況", "Alt+F5"},
    {K::Entry, "MMenuTools", "EDIReader", "讀取 EDI 通關回覆訊息", "Ctrl+F5"},
    {K::Entry, "MMenuTools", "EDIViewer", "閱讀 EDI 邏輯檢查結果", "Shift+F5"},
    {K::Entry, "MMenuTools", "eTradeSender", "貿易便捷化  XML 訊息", "F8"},
    {K::Entry, "MMenuTools", "eTradeReader", "讀取貿易便捷化回覆訊息", "Ctrl+F8"},
    {K::Entry, "MMenuTools", "eTradeViewer", "閱讀貿易便捷化邏輯檢查結果", "Shift+F8"},
    {K::Entry, "MMenuTools", "PlugInLogMenuItem", "關港貿 Plug-In 通關日誌檔", "", true},
    {K::Separator, "MMenuTools", "ToolsSplitter2", "-", ""},
    {K::Entry, "MMenuTools", "MenuResetDefaultValue", "還原成表單檔的預設值", ""},
    {K::Entry, "MMenuTools", "MenuBackup", "資料庫及資料檔備份", ""},
    {K::Entry, "MMenuTools", "MenuRestore", "資料庫及資料檔還原", ""},
    {K::Entry, "MMenuTools", "MenuDBRepair", "資料庫救護及重整", ""},
    {K::Separator, "MMenuTools", "ToolsSplitter3", "-", ""},
    {K::Entry, "MMenuTools", "MenuMSNote", "小作家 (WordPad)", ""},
    {K::Entry, "MMenuTools", "MenuCalculator", "線上計算機(Alt+*)", "Alt+8"},
    {K::Entry, "MMenuTools", "MenuLunarCalendar", "線上日曆　(Alt+!)", "Alt+1"},
    {K::Entry, "MMenuTools", "PDF2Text", "轉換 PDF 至文字檔", ""},
    {K::Entry, "MMenuTools", "NewPDF2Text", "轉換 PDF 至文字檔(內建)", ""},
    {K::Entry, "MMenuTools", "SetUnicodeMenuItem", "設定自造字碼", ""},
    {K::Entry, "MMenuTools", "TVK2VYRData", "轉換WinTVK至VYR資料", "", true},
    {K::Entry, "MMenuTools", "GoodsQueryMenuItem", "查詢料號之稅則審核", "", true},
    {K::Menu, "MMenuTools", "OtherToolsMenuItem", "其他...", ""},
    // Copying the browser helper from the host has no meaning here.
    {K::Entry, "OtherToolsMenuItem", "CopyVYRWebPartMenuItem", "從主機拷貝程式輔助模組", "", true},
    {K::Entry, "OtherToolsMenuItem", "BMP2TIF", "轉換 BMP 與 TIF 圖檔", ""},
    {K::Entry, "OtherToolsMenuItem", "WordFrameData2Text", "轉換 Word 圖文框資料", ""},
    {K::Entry, "OtherToolsMenuItem", "MergePDFMenuItem", "合併 PDF 檔", ""},
    {K::Entry, "OtherToolsMenuItem", "GetIPAddressMenuItem", "取得 IP 位置", ""},
    {K::Entry, "OtherToolsMenuItem", "GetStdTime", "校正系統時間", ""},
    {K::Entry, "OtherToolsMenuItem", "SOBookingConfirmation", "查詢海運訂艙單回覆", "", true},
    {K::Menu, "MMenuTools", "ExportSpecialData", "匯出 / 匯入特製資料...", ""},
};

// Rows with five values take the defaults of MainMenuItem: shown, enabled and unchecked. A sixth
// value sets Hidden, so MenuCCCRatio, with true in that place, is built but starts out of sight.
// Separators carry names too, so that they can be told apart like entries.
const MainMenuItem kSettings[] = {
    {K::Menu, "", "MMenuSet", "設定(&G)", ""},
    {K::Entry, "MMenuSet", "MenuCompany2", "公司基本資料", "Ctrl+P"},
    {K::Separator, "MMenuSet", "SetSplitter1", "-", ""},
    {K::Entry, "MMenuSet", "MenuNewCode", "更新通關代碼", ""},
    {K::Entry, "MMenuSet", "MenuSetCCCode", "稅則稅率資料庫", ""},
    {K::Entry, "MMenuSet", "MenuSetRate", "匯率資料庫", "F2"},
    {K::Entry, "MMenuSet", "MenuSetParameter", "報單資料參數", "F3"},
    {K::Entry, "MMenuSet", "MenuSetEnviroment", "系統環境參數", "Ctrl+V"},
    {K::Entry, "MMenuSet", "MenuSetDefault", "預設資料夾及名稱", "Ctrl+R"},
    {K::Entry, "MMenuSet", "GenReportSpecMenuItem", "調整報表字型及位置", ""},
    {K::Entry, "MMenuSet", "MenuSetColor", "螢幕顏色", ""},
    {K::Separator, "MMenuSet", "SetSplitter2", "-", ""},
    {K::Entry, "MMenuSet", "MenuCCCRatio", "統計數量換算表", "", true},
    {K::Entry, "MMenuSet", "MenuComplexTable", "複數單位轉換表", ""},
    {K::Entry, "MMenuSet", "MenuQty2NetWeight", "數量至淨重換算表", ""},
    {K::Entry, "MMenuSet", "MenuAppUnit", "報關數量單位轉換表", ""},
    {K::Entry, "MMenuSet", "MenuSayTotalUnits", "Say Total 單位轉換表", ""},
    {K::Entry, "MMenuSet", "DutyQtyRatioMenuItem", "完稅數量換算表", "", true},
    {K::Separator, "MMenuSet", "SetSplitter3", "-", ""},
    {K::Entry, "MMenuSet", "FromMKUpgradeMenuItem", "檢查是否有更新檔", ""},
    {K::Entry, "MMenuSet", "CheckOfficialUpdateMenuItem", "檢查官方更新檔", "", true},
    {K::Entry, "MMenuSet", "CheckPlugInUpdateMenuItem", "檢查 PlugIn 更新檔", "", true},
    {K::Separator, "MMenuSet", "SetSplitter4", "-", ""},
    {K::Entry, "MMenuSet", "MenuLoginSNo", "員工登入統計", ""},
    {K::Separator, "MMenuSet", "PSWSplitter", "-", ""},
    {K::Entry, "MMenuSet", "MenuMSManager", "員工登入帳號", ""},
    {K::Entry, "MMenuSet", "MenuChangePSW", "更改密碼", ""},
};

// Kept apart from kSettings because the hidden twin menu is put between the two; this array comes
// last in the table, which makes help the last top-level menu.
const MainMenuItem kHelp[] = {
    {K::Menu, "", "MMenuHelp", "說明(&H)", ""},
    {K::Entry, "MMenuHelp", "MenuHelp", "操作說明 (&H)", "F1"},
    {K::Entry, "MMenuHelp", "MenuAbout", "版本說明 (&A)", ""},
};

// Joins the pieces in menu order: kHead, the special entries, kSettings, the twin menu with its
// entries, then kHelp. It is meant to run once, from the initialiser in MainMenuLayout. A second
// run would append another 20 names to the same static vector, go past the reserved room and move
// the strings that the first table still views.
std::vector<MainMenuItem> BuildLayout() {
  // The twin names must outlive the table, which holds views on them.
  static std::vector<std::string> twinNames;
  // Without this the vector would reallocate while the second loop fills it. Moving a short
  // std::string such as "ExportVYRXML_A" usually moves its characters as well, since they lie
  // inside the string object, and the views already stored in the rows would then point at
  // released memory. The room needed is one name for each special entry, 20 at present.
  twinNames.reserve(std::size(kSpecialEntries));
  // The last row of kHead is the ExportSpecialData submenu, so the rows appended next come
  // directly after their parent. A menu added at the end of kHead would part the two.
  std::vector<MainMenuItem> items(std::begin(kHead), std::end(kHead));
  // These rows view the literals in kSpecialEntries directly and need no storage of their own. The
  // entries get no flags, so they start shown and enabled.
  for (const SpecialEntry& entry : kSpecialEntries)
    items.push_back({K::Entry, "ExportSpecialData", entry.Name, entry.Caption, ""});
  // The settings rows open with their own top-level menu, MMenuSet, which ends the tools menu
  // begun in kHead.
  items.insert(items.end(), std::begin(kSettings), std::end(kSettings));
  // Only the menu itself is marked hidden; its children below start without the flag and are out
  // of sight merely because their parent is. The name is written out in full, so a change of
  // kSpecialTwinSuffix would have to be repeated here and in the parent name used in the loop.
  items.push_back({K::Menu, "", "ExportSpecialData_A", "匯出匯入", "", true});
  // Same order as in the first loop, so the two submenus match entry by entry.
  for (const SpecialEntry& entry : kSpecialEntries) {
    // Makes, for example, "EDI856MenuItem_A" from "EDI856MenuItem". Both parts are turned into
    // std::string first because the two views cannot simply be joined with a plus sign.
    twinNames.push_back(std::string(entry.Name) + std::string(kSpecialTwinSuffix));
    // The row views the string inside twinNames, not a temporary, so the name has to be stored
    // before the row is made. Passing the joined text straight into the row would leave a view on
    // a string destroyed at the end of the statement.
    items.push_back({K::Entry, "ExportSpecialData_A", twinNames.back(), entry.Caption, ""});
  }
  // The help rows follow the hidden copy, so while that copy is hidden, help stands directly after
  // settings.
  items.insert(items.end(), std::begin(kHelp), std::end(kHelp));
  // Leaving the function ends only the local vector's name; the characters behind the views belong
  // to literals or to the static twinNames and stay where they are.
  return items;
}

}  // namespace

// Callers get a reference to shared, constant data. A changed state such as a shown or disabled
// entry therefore has to be kept elsewhere, not written back into these rows.
const std::vector<MainMenuItem>& MainMenuLayout() {
  // Initialised on the first call, and by one thread only if several arrive together. The static
  // twinNames inside BuildLayout is complete before this vector is, so at program end this one is
  // destroyed first and its views never outlive the names they point at.
  static const std::vector<MainMenuItem> layout = BuildLayout();
  // The reference and the rows behind it stay valid until the static objects are destroyed at
  // program end, so a caller may keep pointers to rows.
  return layout;
}

}  // namespace vyr
