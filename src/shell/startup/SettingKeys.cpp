/*
 * Describes the program's settings in one table and gives typed access to their values. A table
 * entry holds a key, a kind and a start value, and may add a target, flags and a condition. The
 * values live outside the table: in a GlobalState member, behind an accessor function, or in the
 * maps of Global.Settings under the key's name. Getters and setters try the target first and fall
 * back to the maps. ApplySettingStartValues overwrites the values from the table, so it belongs
 * before any loading. SettingConditionOn judges by current switch values, so those must be loaded
 * before it is asked.
 */
#include "shell/startup/SettingKeys.h"

#include <cmath>
#include <cstdio>

#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Start-value markers resolved at run time.
constexpr const char* kUserDataFiles = "<user data files>";
// The broker code of the stock reports until the settings give one.
constexpr const char* kDefaultBrokerCode = "AA0000";
// Keys read only while one of the three XML-output switches is on.
constexpr const char* kAnyOutEDIXML = "OutEDIXML*";

// The switches behind these accessors cannot be named by a pointer to a GlobalState member; this
// one and the next sit in the object that TariffNotes() returns. The result is a reference, so one
// function serves SettingSwitch for reading and SetSettingSwitch for assigning.
bool& DontHintRecoveryValue() { return TariffNotes().DonthintRecovery; }
bool& OnSaveQueryValue() { return TariffNotes().OnSaveQuery; }
// ValueSwitches is an object inside Global, and a pointer to member reaches only a direct member
// of GlobalState, so its inner switches go through a function too.
bool& AutoCopyNetWeightValue() { return Global.ValueSwitches.AutoCopyNetWeight; }
bool& UsageAWBFreightValue() { return Global.ValueSwitches.UsageAWBFreight; }

// Sets only key, kind and start number; target, flags, condition and start text stay at the type's
// own defaults until the chained calls in BuildKeys add them. The start number is a double for
// every kind: switches read it as zero or nonzero, Number keys cast it to int, and text and note
// keys ignore it.
SystemSettingKey Make(const char* key, SettingKind kind, double value = 0) {
  SystemSettingKey entry;
  entry.Key = key;
  entry.Kind = kind;
  entry.Default = value;
  return entry;
}
// A text key without a start text begins empty, which holds for all the Text entries of the table.
SystemSettingKey Text(const char* key) { return Make(key, SettingKind::Text); }
// The functions here treat KeptText exactly like Text; the kind only travels with the entry. All
// start texts in the table hang on keys of this kind.
SystemSettingKey KeptKey(const char* key) { return Make(key, SettingKind::KeptText); }
// The start value should be whole, because SetSettingNumber casts it to int for this kind: 60
// stays 60, but 7.5 would become 7.
SystemSettingKey Num(const char* key, double value = 0) { return Make(key, SettingKind::Number, value); }
// Keeps its fraction, since the value goes to the Decimals map uncast; a factor such as 1.72 has
// to be declared with this helper and not with Num.
SystemSettingKey Dec(const char* key, double value = 0) { return Make(key, SettingKind::Decimal, value); }
// Leaves the start number at 0, so the switch is off until something sets it.
SystemSettingKey Yes(const char* key) { return Make(key, SettingKind::YesSwitch); }
// Passes 1 as the start number, so the switch is on until something clears it. Choosing between
// Yes and No therefore decides how an installation behaves when its settings are silent about the
// key.
SystemSettingKey No(const char* key) { return Make(key, SettingKind::NoSwitch, 1); }
// Takes its start state from the argument instead of from the kind, so on and off starts share one
// kind.
SystemSettingKey KeptSw(const char* key, bool on = false) {
  return Make(key, SettingKind::KeptSwitch, on ? 1 : 0);
}
// The key must end in a digit from 1 up, because NoteColumnIndex takes the column from its last
// character.
SystemSettingKey Note(const char* key) { return Make(key, SettingKind::NoteColumn); }

// Builds the whole table by value; SystemSettingKeys calls it once and keeps the result. The type
// given to To must suit the kind: the accessors test only for the member types they know, so a
// text key pointed at a bool member would still compile as a lookup but be served from
// Global.Settings, leaving the member untouched.
std::vector<SystemSettingKey> BuildKeys() {
  // A key's name is also its slot in Global.Settings and what FindSettingKey searches for, so it
  // must be unique: of two equal names only the first would be found. The name in If must be that
  // of a switch listed here, or the marker kAnyOutEDIXML; with an unknown name the condition is
  // false and the entry counts as switched off for good. A new entry needs no other registration
  // for its start value or its text form, as those functions walk or accept table entries.
  return {
      // Service host and time
      Text("MorvekIP").To(&GlobalState::MorvekHostIP),
      Text("MorvekFTPIP").To(&GlobalState::MorvekFTPIP),
      Text("MorvekFTPIP2"),
      Text("UTCServerIP"),
      Num("RGServerPort"),
      Num("TCPIPServerPort"),
      // Web addresses
      Text("AirMAWBURL"),
      Text("CPTStatusSiteE"),
      Text("CPTStatusSiteI"),
      Text("CPTStatusSiteT"),
      Text("DXVesselReg"),
      Text("DGOCShipQuery"),
      Text("DGOCSeaList"),
      Text("DGOCAirList"),
      Text("MorvekHttpURL"),
      Text("DGOCMFTURL"),
      Text("GOVTradeSite"),
      Text("GOVTradeQuery"),
      Text("YangMingURL"),
      Text("EverGreenURL"),
      Text("WANHAIURL"),
      Text("TradeTWCOURL"),
      KeptKey("AppURL"),
      // Customer PDF export
      Text("KestranePDFPath"),
      Text("AutoCreatePDFPath"),
      Text("AutoCreatePDFForm"),
      Text("AutoCreatePDFForm1").With(skCustom),
      Text("AutoCreatePDFForm2").With(skCustom),
      Text("AutoCreatePDFForm3").With(skCustom),
      Text("AutoCreatePDFForm4").With(skCustom),
      Text("AutoSendXMLToFTP"),
      Dec("KestraneStartDate").With(skCustom),
      Yes("KestraneServer"),
      Num("KNIntervalMins", 60),
      // Customer FTP
      Text("CustomerMap"),
      Text("CustomerFTP").To(&GlobalState::CustomerFTP),
      Text("CustomerFTPSite").To(&GlobalState::CustomerFTPSite),
      Text("CustomerFTPID").To(&GlobalState::CustomerFTPID),
      Text("CustomerFTPPSW").To(&GlobalState::CustomerFTPPSW).With(skSecret),
      // Folders and databases
      Text("NetFileDir").To(&GlobalState::NetFileDir),
      Text("DatabasePath").To(&GlobalState::DatabasePath).With(skCustom),
      Text("DatabasePathForSea").With(skFirstPassOnly),
      Text("DatabasePathForAir").With(skFirstPassOnly),
      Text("VYRHostPath").To(&GlobalState::VYRHostPath),
      Text("UserImagePath").To(&GlobalState::UserImagePath),
      Text("ExcelTableDir"),
      Text("PreviewFileSpec"),
      Text("SpecifyWorkPath").To(&GlobalState::SpecifyWorkPath),
      Text("SpecifyBrokerBox"),
      Text("DirForCopyFile"),
      Text("RecvErrorLogPath"),
      Text("DeclIOImportPath"),
      Text("FileBakDefaultPath"),
      Text("TaxRefundExportName"),
      Text("TaxRefundExportPath"),
      Text("DataToolSourcePath"),
      Text("VYRDBDLogPath").To(&GlobalState::VYRDBDLogPath),
      Text("SaveDBDBackupDir").To(&GlobalState::SaveDBDBackupDir),
      Text("PDF2HTMLExePath"),
      KeptKey("MoveFileDir"),
      KeptKey("TWCOFileName").To(&GlobalState::TWCOFileName).Start("TWCO"),
      KeptKey("UNCOFileName").To(&GlobalState::UNCOFileName).Start("UNCO"),
      KeptKey("ImportPath").Start(kUserDataFiles),
      KeptKey("ExportPath").Start(kUserDataFiles),
      KeptKey("AdjviewExportPath").Start(kUserDataFiles),
      KeptKey("FMExportPath").Start(kUserDataFiles),
      Yes("IsSpecifyWorkPath").To(&GlobalState::IsSpecifyWorkPath),
      Yes("IsSpecifyBrokerBox"),
      Yes("HasSpecifyBrokerBox"),
      // Trade facilitation and VAN
      Text("eTradeVANID"),
      Text("eTradeDataPath"),
      Text("eTradeDTXPath"),
      Text("eTradeASKPath"),
      Text("eTradeJUVCPath"),
      Text("XSEADataPath"),
      Text("XSEAASKPath"),
      Text("TWCOTextFullName"),
      Text("QJVInvoiceForm"),
      Text("QJVPackageForm"),
      Text("SeaCargoSplitCode").To(&GlobalState::SeaCargoSplitCode),
      Text("SO_ExportPath"),
      Num("eTradeShowMode").With(skOnlyWhenPresent),
      Num("eTradeShowDays").With(skOnlyWhenPresent),
      Dec("eTradeStartShowDate").With(skCustom),
      Dec("eTradeEndShowDate").With(skCustom),
      Num("DX5901OPMode", 3),
      Num("eTradeUsageIDPSW"),
      Num("eTradeDefaultXMode"),
      Num("HVMRMode").With(skOnlyWhenPresent),
      Yes("eTradeUVCSendMode"),
      Yes("eTradeTVSendMode"),
      Yes("eTradeTransCNo2ECFA"),
      Yes("CopyItemNo2Pakg"),
      Yes("eTradeEditBeforeSent"),
      Yes("eTradeX101PureSum"),
      Yes("DoSVTPolicy"),
      Yes("DoKOVAPolicy"),
      Yes("DoHVMRPolicy"),
      Yes("UsageKZWSOXML"),
      Yes("UsageGTNSOXML"),
      Yes("SO_PrintAutoSend"),
      Yes("MustSendEAX101"),
      No("eTradeUVCReceiveMode"),
      No("eTradeTVReceiveMode"),
      No("SeaCargoByVYR"),
      No("eTradeUVCByVYRASK"),
      No("eTradeTVByVYRASK"),
      No("DoSeaCargo"),
      Yes("eTradeUVCByVYR").With(skCustom),
      Yes("eTradeTVByVYR").With(skCustom),
      // E-mail and FTP
      Text("eMailSMTP"),
      Text("eMailName"),
      Text("eMailAddress").To(&GlobalState::eMailAddress),
      Yes("DonotCheckMail"),
      Yes("UsageEMailFTP"),
      Yes("HelpMailByVYR").To(&GlobalState::HelpMailByVYR),
      Yes("OldMAPISendMail"),
      Yes("eMailByVYR").To(&GlobalState::eMailByVYR),
      Yes("eMailCCOwner").To(&GlobalState::eMailCCOwner),
      // The support desk and the SMTP server that carries mail to it
      Text("SupportMailAddress"),
      Text("SupportMailName"),
      Text("SupportMailFrom"),
      Text("SupportSMTPURL"),
      Text("SupportSMTPUser"),
      Text("SupportSMTPPassword").With(skSecret),
      Yes("UsageMailAlias"),
      Yes("FromMKActiveMode"),
      Yes("FromMKPassiveMode"),
      Yes("UVCFTPActiveMode"),
      Yes("UVCFTPPassiveMode"),
      Yes("UVCFTPTestMsg"),
      Yes("XSeaFTPActiveMode"),
      Yes("XSeaFTPPassiveMode"),
      Yes("MorvekFTPPassive"),
      Yes("IgnoreFTPPutError"),
      Yes("DirectOpenFTPFile"),
      No("SelectEMailFirst"),
      No("FTPUsePassive"),
      // Customs EDI and single-window XML
      Text("OutEDIXMLDefault"),
      Text("XMLEDIOutputPath").To(&GlobalState::XMLEDIOutputPath),
      Text("XMLEDIInputPath").To(&GlobalState::XMLEDIInputPath),
      Text("XMLEDIAccount"),
      Text("Mode0Account"),
      Text("Mode1Account"),
      Text("Mode2Account"),
      Text("Mode3Account"),
      Text("PlugInPath").To(&GlobalState::PlugInPath),
      Text("XMLEDIeTradeSite"),
      Dec("DeleteLogMonth", 6),
      Text("DefaultMAWBNoHAWBNo"),
      Text("AppointCustoms"),
      Text("HAWBBodyUsage"),
      Text("Remote5110Report"),
      Text("Remote5111Report"),
      Text("RemoteEDIBase"),
      Text("RemoteFileMgr"),
      Text("RemoteTradeBase"),
      Text("ImportXMLDBDName").If(kAnyOutEDIXML),
      Text("ImportXMLSrcPath").If(kAnyOutEDIXML),
      Text("ImportDBDObjPath").If(kAnyOutEDIXML),
      Text("ExportXMLSrcPath").If(kAnyOutEDIXML),
      Text("ExportDBDObjPath").If(kAnyOutEDIXML),
      Text("N5301XMLSrcPath").If(kAnyOutEDIXML),
      Text("N5301DBDObjPath").If(kAnyOutEDIXML),
      Yes("LoginUserAsOPName").If(kAnyOutEDIXML),
      Yes("SearchCustomerAlias").If(kAnyOutEDIXML),
      Num("GetMFTGetMode"),
      Num("GetMFTSaveMode"),
      Num("Quick5110FilterIndex", 1).With(skOnlyWhenPresent),
      Num("Quick5111FilterIndex", 1).With(skOnlyWhenPresent),
      Dec("EDIFeeBytes", 1000),
      Dec("EDIFeeNTD", 7.5),
      Dec("EDIFeeRate", 1),
      Dec("EDIFeeDir", 2),
      Dec("XMLFeeBytes", 1000),
      Dec("XMLFeeNTD1", 1.72),
      Dec("XMLFeeNTD2", 1.07),
      Dec("XMLFeeRate", 0.45),
      Dec("XMLFeeDir", 2),
      Yes("UseMorvekEDI"),
      Yes("CanReadEDIMsg"),
      Yes("AutoOutEDIXML"),
      Yes("EDI5110Printed"),
      Yes("EDI5110EndDate"),
      Yes("EDI5111Printed"),
      Yes("EDI5111IssueDate"),
      Yes("SetLockedByEDI"),
      Yes("ReadEDIResult"),
      Yes("AirEDIAMode"),
      Yes("F5_DoToEDI"),
      Yes("AirF5_DoToEDI"),
      Yes("EDIUseCompanyEDI").To(&GlobalState::EDIUseCompanyEDI),
      Yes("OutEDIXML"),
      Yes("OutEDIXMLForI"),
      Yes("OutEDIXMLForE"),
      Yes("ExportMajorDesc"),
      Yes("N5110BlueBitmap"),
      Yes("N5110Ink16C"),
      Yes("N5111BlueBitmap"),
      Yes("N5111Ink16C"),
      Yes("EDILDCSCountryQuery"),
      Yes("EDIGoodsRateNo100"),
      Yes("SWCODEIsUTF8"),
      Yes("ForceSendXML"),
      Yes("ForceWarningSend"),
      Yes("SkipWarningData"),
      Yes("PlugInValidateXML"),
      Yes("EDICheckAmount"),
      Yes("EDICheckCIFValue"),
      Yes("CheckCYAndCFS"),
      Yes("ShowContainerNo"),
      Yes("EDIPreviewXML"),
      Yes("GetMFTAdvance"),
      Yes("VesselGetIMONoForE"),
      Yes("DX5101HByYear"),
      Yes("VYRTFileMgr2EDIBase"),
      Yes("Export_SI95A"),
      Yes("Export_EDI304"),
      Yes("Export_EDI310"),
      Yes("Export_CUSRES"),
      Yes("AutoExportCUSRES").To(&GlobalState::AutoExportCUSRES),
      Yes("Export_ICEICC"),
      Yes("AutoExportT3EX").To(&GlobalState::AutoExportT3EX),
      Yes("EDI210Backup"),
      Yes("EDI214Backup"),
      Yes("EDI304Backup"),
      Yes("EDI310Backup"),
      Yes("EDI95ABackup"),
      No("N5110PrintCName"),
      No("EDILDCSDefaultTax"),
      No("EDICheckDeclDate1"),
      No("XMLSaveMoneyMode"),
      No("TranslateToChinese"),
      No("ProcessDXLogTable"),
      No("VesselGetIMONoForI"),
      Text("CUSRESEDIPath"),
      Text("CUSRESEDIPathWQE"),
      Text("CUSRESEDICustomer"),
      Text("ICEICCTextPath"),
      // Printing and page export
      Text("LocalPrinterPort"),
      Text("TotalPageFormNo"),
      KeptKey("InDateFormat").Start("yy/mm/dd"),
      KeptKey("OutDateFormat").Start("mmm dd, yyyy"),
      KeptKey("ToWordFontName").Start("細明體"),
      KeptKey("VYRPageSize").Start("A4"),
      KeptKey("VYRCPageSize").Start("A4"),
      KeptKey("SmallNote").Start("-DO-"),
      Num("ExcelDefaultRow").With(skPositiveOnly),
      Num("ExcelDefaultCol").With(skPositiveOnly),
      Num("PrinterModel"),
      Num("PreviewExportType"),
      Num("ComBaudRate").To(&GlobalState::ComBaudRate),
      Num("ToWordFontSize").With(skPositiveOnly),
      Num("PrinterSleepTime", 100).With(skOnlyWhenPresent),
      Dec("RealVAdjust"),
      Dec("RealHAdjust"),
      Dec("RealVAdjust1").With(skCustom),
      Dec("RealVAdjust2").With(skCustom),
      Dec("RealVAdjust3").With(skCustom),
      Dec("RealHAdjust1").With(skCustom),
      Dec("RealHAdjust2").With(skCustom),
      Dec("RealHAdjust3").With(skCustom),
      Dec("WinVAdjust"),
      Dec("WinHAdjust"),
      Dec("FaxVAdjust"),
      Dec("FaxHAdjust"),
      Dec("PDFCharSpacing", 0.155),
      Yes("ToBeContinue"),
      Yes("ToWait"),
      Yes("WindowsToWait"),
      Yes("PrintBackground").To(&GlobalState::PrintBackground),
      Yes("KeepSpaceLine"),
      Yes("UseNormalPrevFrm").To(&GlobalState::UseNormalPrevFrm),
      Yes("NoneNewPageWhenEOF"),
      Yes("BigBPrintUnderline").To(&GlobalState::BigBPrintUnderline),
      Yes("UnderLineKeepPos").To(&GlobalState::UnderLineKeepPos),
      Yes("GenReportSpec").To(&GlobalState::GenReportSpec),
      Yes("PrintByClass"),
      Yes("PrintAdditionCode"),
      Yes("SplitMarkBySpace"),
      Yes("UsageMaxLine"),
      Yes("WordSaveAsDialog"),
      Yes("PrintSubCNTSymbol"),
      Yes("PrintOneOfAdding"),
      Yes("DeclSheetIncludeSpace"),
      Yes("ForceBMarkAtOnePage"),
      Yes("DeclReport01A"),
      No("PrintUnderLine").To(&GlobalState::PrintUnderLine),
      No("CheckRealPrinter"),
      No("Printer"),
      No("Color"),
      No("PaperSize"),
      No("TopMargin"),
      No("BottomMargin"),
      No("BottomMark"),
      No("MaxPreviewData"),
      // Editing of header, footer and line items
      Num("KeyUsage"),
      Num("UseEntryCheckItemNo"),
      Num("UseEntryNoCheckItem"),
      Num("FixedColNo", 1),
      Num("CustomerEditorSize"),
      KeptKey("DisplayDefaultFont").To(&GlobalState::DisplayDefaultFont).Start("細明體"),
      KeptKey("CustomerEditorFont"),
      Yes("UTF8YesToAll").To(&GlobalState::UTF8YesToAll),
      Yes("LookupTableConfirm"),
      Yes("LookupTableForce"),
      Yes("IsZVNTaiwan"),
      Yes("IsWelmarTaiwan").To(&GlobalState::IsWelmarTaiwan),
      Yes("LookupEntryKeyCanNull"),
      Yes("GoodsRestoreMode"),
      Yes("DBDAdvanceAutoSave"),
      Yes("AutoCopyNetWeight").To(&AutoCopyNetWeightValue),
      Yes("UpperCaseOn").To(&GlobalState::UpperCaseOn),
      Yes("EntryLookupTableAutoEdit"),
      Yes("EntryLookupTableAutoFind"),
      Yes("TUNAFish"),
      Yes("BodyLookupTableAutoEdit"),
      Yes("BodyLookupTableAutoFind"),
      Yes("BodyGridFixColor"),
      Yes("PAKGFromBatchKX"),
      Yes("UnitNotUppercase").To(&GlobalState::UnitNotUppercase),
      Yes("NoCustWriteBack"),
      Yes("EditBodyFullSize"),
      Yes("EditBodyFixForm").To(&GlobalState::EditBodyFixForm),
      Yes("SaveQtyUnit"),
      Yes("ImportContainer"),
      Yes("NewItemAndCopy"),
      Yes("CopyNotWrap"),
      Yes("CtrlMReplaceMode"),
      Yes("AutoItemRenumber"),
      Yes("CopyDescription"),
      Yes("CheckCTNNoInItem"),
      Yes("DefaultShowFOC").To(&GlobalState::DefaultShowFOC),
      Yes("DeleteExcludeF4"),
      Yes("QWXIShowQtyField"),
      Yes("QWXEShowQtyField"),
      Yes("QWXTShowGoodsNo"),
      Yes("QWXBodyFullSize"),
      Yes("QWXAutoContainer"),
      Yes("QWXPanelOrder"),
      Yes("DonotAppoint").To(&GlobalState::DonotAppoint),
      Yes("GetContainerData"),
      Yes("OnSaveQuery").To(&OnSaveQueryValue),
      Yes("AutoSaveToDBase").To(&GlobalState::AutoSaveToDBase),
      Yes("GoodsCodeOnly"),
      Yes("DontHintRecovery").To(&DontHintRecoveryValue),
      Yes("JumpWithEnterKey"),
      Yes("SetDisplayDefaultFont").To(&GlobalState::SetDisplayDefaultFont),
      Yes("CCENameAndCCCName").To(&GlobalState::CCENameAndCCCName),
      Yes("UsageAWBFreight").To(&UsageAWBFreightValue),
      Yes("ShowCCCodeNote"),
      Yes("CalContainerNo"),
      Yes("HideByForm"),
      Yes("SetBusinessTax"),
      Yes("CopyExecFormular"),
      Yes("SetFixedColumn"),
      Yes("DontCareCaption"),
      Yes("DontCarePaddedBorder"),
      Yes("OldExpressType").To(&GlobalState::OldExpressType),
      Yes("EntryOneLineEdit"),
      Yes("ShiftF7JumpCN"),
      Yes("ToolMenuAtMainPanel"),
      No("DisplayCCCodeSymbol"),
      No("ShowOverdueCCCode"),
      No("AltJCopyPriorItem"),
      No("AltJCopySpaceLine"),
      No("F4AbortAndExit"),
      No("NotAutoCreateBMark"),
      No("QWXIShowAppQtyField"),
      No("QWXEShowAppQtyField"),
      No("QWXIShowGoodsNo"),
      No("QWXEShowGoodsNo"),
      No("QWXI2ndVisible"),
      No("CCCodeDefaultCName"),
      No("DefaultIIsItemNo"),
      No("DefaultEIsItemNo"),
      No("AutoGenCondenseNo"),
      No("PutMakerByLine"),
      KeptSw("STotReItemNo", true),
      KeptSw("STotReCalculate"),
      KeptSw("STotSumTotal", true),
      KeptSw("STotReDuty", true),
      KeptSw("STotReDistribute", true),
      // File manager
      Text("FileMgrDefaultFilter"),
      Text("GlobalSortFName"),
      Text("OrderQuerySEQ"),
      Text("ReloadFMInfoMode"),
      Text("FileBakDate"),
      Num("NearDeclDaysInt"),
      Num("SAppDateBeforeDays"),
      Num("SAppDateAfterDays"),
      Num("PAppDateBeforeDays"),
      Num("PAppDateAfterDays"),
      Num("SGenDateBeforeDays"),
      Num("SGenDateAfterDays"),
      Num("PGenDateBeforeDays"),
      Num("PGenDateAfterDays"),
      Note("FileMgrNoteDefine1"),
      Note("FileMgrNoteDefine2"),
      Note("FileMgrNoteDefine3"),
      Note("FileMgrNoteDefine4"),
      Note("FileMgrNoteDefine5"),
      Yes("FileManager").To(&GlobalState::FileManager),
      Yes("FileManagerReadOnly"),
      Yes("EDIFileMgrOPNameAll"),
      Yes("IsnotFileExists").To(&GlobalState::IsnotFileExists),
      Yes("CheckNewFileExists"),
      Yes("CheckOrderNo"),
      Yes("NearDeclDays"),
      Yes("SetDBDToReadOnly").To(&GlobalState::SetDBDToReadOnly),
      Yes("RecordLoginUser").To(&GlobalState::RecordLoginUser),
      Yes("CanntGetReadOnly").To(&GlobalState::CanntGetReadOnly),
      Yes("FileMgrUseStatus"),
      Yes("LockAfterRelease"),
      Yes("AutoFilterByField"),
      Yes("SaveDBDBackup").To(&GlobalState::SaveDBDBackup),
      Yes("ClearSuspendSetting"),
      Yes("DataToolUseDefine"),
      Yes("ImportTradePermitNo"),
      Yes("FileBakByYear"),
      Yes("FMOnlyOKDate"),
      Yes("FMNotOkDate"),
      Yes("FMSendEDI"),
      Yes("FMUnsendEDI"),
      Yes("FMEDIRelease"),
      Yes("FMEDIUnrelease"),
      Yes("FMEDIOnlyOKDate"),
      Yes("FMEDINotOkDate"),
      Yes("FMEDISendEDI"),
      Yes("FMEDIUnsendEDI"),
      Yes("FMEDIEDIRelease"),
      Yes("FMEDIEDIUnrelease"),
      Yes("DoShowAppDate"),
      Yes("SAppDateDefaultToday"),
      Yes("SAppDateDefaultRange"),
      Yes("DoPressAppDate"),
      Yes("PAppDateDefaultToday"),
      Yes("PAppDateDefaultRange"),
      Yes("DoShowGenDate"),
      Yes("SGenDateDefaultToday"),
      Yes("SGenDateDefaultRange"),
      Yes("DoPressGenDate"),
      Yes("PGenDateDefaultToday"),
      Yes("PGenDateDefaultRange"),
      Yes("ExculdeSentFile"),
      Yes("DefaultCreateDate"),
      Yes("DefaultCreate15"),
      Yes("DefaultCreate30"),
      Yes("DefaultCreate60"),
      Yes("FMUseCustomerCode"),
      Yes("FMDefaultSelectAll"),
      Yes("ShowEDISentFile"),
      Yes("SetCondenseToFM"),
      Yes("ShowFileMgrMemo"),
      Yes("CheckSaveDeclNo").To(&GlobalState::CheckSaveDeclNo),
      Yes("KeepOriginalFile"),
      Yes("RenameExtraFile"),
      No("AddFileWithUser"),
      No("DirectOpenFile"),
      No("FirstAfterFMSort"),
      No("ShoweTradeSentFile"),
      No("DataEditFileMgr"),
      Yes("AutoGetIEDate").With(skCustom),
      Yes("UseAdvanceCopy").With(skCustom),
      Yes("ShowOKFileFirst").With(skCustom),
      Yes("IEDataAutoSaveToDBD").With(skCustom),
      Yes("UppercaseDatabase").To(&GlobalState::Uppercase).With(skCustom),
      Yes("UppercaseFileName").With(skCustom),
      Yes("ExcludeGoodsNo").With(skCustom),
      Yes("UpdateVYRLog").With(skCustom),
      // System, users and updates
      Num("CheckBackupDay"),
      Num("RetentionDays").To(&GlobalState::RetentionDays),
      Num("LoadManagerDefault"),
      Num("VYRCOPMode"),
      Num("VYRMKinds"),
      Text("SavedImportDBTName"),
      Text("SavedExportDBTName"),
      Text("ExpAppStr"),
      Text("ExpAppFlatStr"),
      Text("LastUpgradeDate"),
      KeptKey("VYRMPageSize").Start("A4"),
      KeptKey("VYRMPCode").Start("F3"),
      KeptKey("VYRMRoleField"),
      KeptKey("VYRMStockField"),
      KeptKey("VYRMIEType"),
      KeptKey("VYRMBroker").Start(kDefaultBrokerCode),
      KeptKey("VYRMInSerialNoFormat"),
      KeptKey("VYRMOutSerialNoFormat"),
      Yes("ExtendedBig5").To(&GlobalState::ExtendedBig5),
      // The installation works under the rules for authorised economic
      // operators: read once at start-up, before the login.
      Yes("AEOMode").To(&GlobalState::AEOMode),
      Yes("UsageAEOPassword").To(&GlobalState::UsageAEOPassword),
      Yes("AEOFileBakReadOnly"),
      Yes("EnglishWeekName"),
      Yes("DOS83FileName").To(&GlobalState::DOS83FileName),
      Yes("CloseAutoCustomer"),
      Yes("AccessDBDLog").To(&GlobalState::AccessDBDLog),
      Yes("AutoUpgradeTable"),
      Yes("AutoUpdateRate"),
      Yes("AutoSetUTCTime"),
      Yes("AutoUpdateCCCode"),
      Yes("FullHistoryCCCode"),
      Yes("AutoUpdateNewCode"),
      Yes("RetentionCheck").To(&GlobalState::RetentionCheck),
      Yes("VYRDebugMode").To(&GlobalState::VYRDebugMode),
      Yes("UsageWindowsDir").To(&GlobalState::UsageWindowsDir),
      Yes("DownloadByHttp"),
      Yes("DBaseInsertQuery").To(&GlobalState::DBaseInsertQuery),
      Yes("BestWayUsage"),
      Yes("VYRMByStock"),
      No("PasswordSystem").To(&GlobalState::PasswordSystem),
      No("CanUpgrade"),
      No("CheckBackupDate"),
      No("ChangeDriverToUNC").To(&GlobalState::ChangeDriverToUNC),
      No("DBaseUseTable"),
      No("VYRMInByStock"),
      No("VYRMOutByStock"),
      // Export to other databases and files
      Text("VYRXMLFilePath"),
      Text("VYRXMLFileName"),
      Text("VYRTextFilePath"),
      Text("VYRTextFileName"),
      Text("DBD2DBaseType"),
      Text("DBD2AliasName"),
      Text("DBD2DBaseMasterName"),
      Text("DBD2DBaseDetailName"),
      Text("JRWDefault"),
      Text("JRWCode"),
      Text("JRWDataName"),
      Text("JRWAliasName"),
      Text("JRBDefault").With(skOnlyWhenPresent),
      Text("ToMSSQLUserName"),
      Text("ToMSSQLPassword").With(skSecret),
      Text("ExchangeImport"),
      Text("ExchangeExport"),
      Text("CTN_DBase"),
      Text("CTN_AppNo"),
      Text("CTN_RegCode"),
      Text("CTN_SONo"),
      Text("CTN_Container"),
      Text("CTN_Style"),
      Text("CTN_By"),
      Text("CTN_QTY"),
      Text("CTN_QTYUnit"),
      Num("JRWType"),
      Num("JRWMode"),
      Num("JRWEntryNo"),
      Yes("DBD2XMLOn"),
      Yes("DBD2TextOn"),
      Yes("JRWAuto"),
      Yes("JRWByEntry"),
      Yes("JRWClear"),
      Yes("ToMSSQLOn"),
      Yes("JRWAutoRelease"),
      Text("JRWImportDBTFile").If("JRWAutoRelease"),
      Text("JRWExportDBTFile").If("JRWAutoRelease"),
      Text("JRWReleaseFormat").If("JRWAutoRelease"),
      // Single-customer exchanges
      Yes("ExportHarnelSO"),
      Text("ExportHarnelPath").If("ExportHarnelSO"),
      Text("HarneleMailSMTP").If("ExportHarnelSO"),
      Text("HarneleMailName").If("ExportHarnelSO"),
      Text("HarneleMailAddress").If("ExportHarnelSO"),
      Text("HarneleMail").If("ExportHarnelSO"),
      Yes("PlenAddition"),
      Yes("Plen5203Data"),
      Text("Plen5203DataSrcPath").If("Plen5203Data"),
      Text("Plen5203ObjDBDPath").If("Plen5203Data"),
      Yes("NirvexImportNW"),
      Yes("NirvexMSSQL2DBD"),
      Yes("NirvexExportDBase"),
      Yes("Export_N1717"),
      Text("N1717DataPath").If("Export_N1717"),
      Yes("DoVrundProject"),
      Text("VrundSendRole").If("DoVrundProject"),
      Text("VrundSenderPath").If("DoVrundProject"),
      Yes("AutoExportDrevinText").To(&GlobalState::AutoExportDrevinText),
      Text("DrevinTextCustomer").If("AutoExportDrevinText"),
      Text("DrevinPreCheckFTP").If("AutoExportDrevinText"),
      Text("DrevinRlsCheckFTP").If("AutoExportDrevinText"),
      Text("DrevinTextFTPPort").If("AutoExportDrevinText"),
      Text("DrevinTextFTPID").If("AutoExportDrevinText"),
      Text("DrevinTextFTPPSW").If("AutoExportDrevinText").With(skSecret),
      Text("DrevinTexteMailSMTP").If("AutoExportDrevinText"),
      Text("DrevinTexteMailName").If("AutoExportDrevinText"),
      Text("DrevinTexteMailAddress").If("AutoExportDrevinText"),
      Text("DrevinCS004Subject").If("AutoExportDrevinText"),
      Text("DrevinBS004Subject").If("AutoExportDrevinText"),
      Text("DrevinCS004BodyText").If("AutoExportDrevinText"),
      Text("DrevinBS004BodyText").If("AutoExportDrevinText"),
      Text("DrevinNX5105PDFForm").If("AutoExportDrevinText"),
      Text("DrevinPDFSubject").If("AutoExportDrevinText"),
      Text("DrevinImportDBTName").If("AutoExportDrevinText"),
      Text("DrevinCS004eMail").If("AutoExportDrevinText").With(skUncut),
      Text("DrevinBS004eMail").If("AutoExportDrevinText").With(skUncut),
      Text("DrevinPDFeMail").If("AutoExportDrevinText").With(skUncut),
      Yes("IsYorvelTaiwan"),
      Text("YorvelTaiwanTXTPath").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanXMLPath").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanXMLSendPath").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanPDFPath").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanFTPID").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanFTPPSW").If("IsYorvelTaiwan").With(skSecret),
      Text("YorvelTaiwanFTPSite").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanXMLSite").If("IsYorvelTaiwan"),
      Text("YorvelImportDBTFile").If("IsYorvelTaiwan"),
      Text("YorvelExportDBTFile").If("IsYorvelTaiwan"),
      Text("YorvelImportDTXFile").If("IsYorvelTaiwan"),
      Text("YorvelExportDTXFile").If("IsYorvelTaiwan"),
      Text("Yorvel5110PDFPath").If("IsYorvelTaiwan"),
      Text("Yorvel5111PDFPath").If("IsYorvelTaiwan"),
      Text("YorvelTaiwanGAPSrcPath").If("IsYorvelTaiwan"),
      Text("YorvelJSONInPath").If("IsYorvelTaiwan"),
      Text("YorvelJSONDBDPath").If("IsYorvelTaiwan"),
      Text("YorvelJSONDBDFile").If("IsYorvelTaiwan"),
      No("YorvelJSONSaveFM").If("IsYorvelTaiwan"),
      Yes("IsOstrel"),
      Yes("IsFaymor"),
      Yes("IsGrendal"),
      Text("OstrelDBDPath").If("IsOstrel"),
      Text("FaymorDBDPath").If("IsFaymor"),
      Text("GrendalDBDPath").If("IsGrendal"),
      No("OstrelSaveFM").If("IsOstrel"),
      No("FaymorSaveFM").If("IsFaymor"),
      No("GrendalSaveFM").If("IsGrendal"),
      Yes("Import_EDI856"),
      Text("EDI856InPath").If("Import_EDI856"),
      Text("EDI856DBDPath").If("Import_EDI856"),
      Text("EDI856DBDFile").If("Import_EDI856"),
      Text("EDI856ECutMode").If("Import_EDI856"),
      Text("EDI856BCutMode").If("Import_EDI856"),
      Text("WQInvoiceInPath").If("Import_EDI856"),
      Text("WQInvoiceDBDPath").If("Import_EDI856"),
      No("EDI856SaveFM").If("Import_EDI856"),
      No("WQInvoiceSaveFM").If("Import_EDI856"),
      Yes("Import_EDI856V2"),
      Text("EDI856V2InPath").If("Import_EDI856V2"),
      Text("EDI856V2DBDPath").If("Import_EDI856V2"),
      Text("EDI856V2DBDFile").If("Import_EDI856V2"),
      No("EDI856V2SaveFM").If("Import_EDI856V2"),
      Yes("UsageWQ856EDI"),
      Yes("Import_Ulvar"),
      Yes("ImportBrevan"),
      Text("BrevanTextSrcPath").If("ImportBrevan"),
      Text("BrevanInvoiceName").If("ImportBrevan"),
      Text("BrevanInvoiceDetail").If("ImportBrevan"),
      Text("BrevanPackingName").If("ImportBrevan"),
      Text("BrevanPackingDetail").If("ImportBrevan"),
      Text("BrevanObjDBDPath").If("ImportBrevan"),
  };
}

// Turns the last digit of a note key into a zero-based index: "FileMgrNoteDefine1" gives '1' - '1'
// = 0 and "FileMgrNoteDefine5" gives 4. Only meaningful for NoteColumn entries; other keys may end
// in a letter and would give a senseless index.
int NoteColumnIndex(const SystemSettingKey& key) {
  const std::string name = key.Key;
  // Only one digit is looked at, so a tenth column could not be told from a name ending in 0. The
  // name must not be empty, as back() has no defined result then.
  return name.back() - '1';
}

// Writes a number without a needless fraction: 60 becomes "60" and 7.5 becomes "7.5". Number and
// Decimal keys both pass through here, so a Decimal that happens to be whole, such as 1000, also
// comes out without a point.
std::string SettingNumberText(double value) {
  // Below 1e15 a whole double is held exactly and fits long long, so the cast loses nothing. The
  // bound also keeps an infinity away from the cast, which equals its own floor; a NaN fails the
  // first comparison, and both go on to the formatted branch.
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  // The g format keeps six significant digits and drops trailing zeros: 0.155 gives "0.155", while
  // 1234567.5 gives "1.23457e+06". Its longest result is far shorter than the 32 characters of the
  // buffer. The decimal point follows the C locale in force.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Hands out the one shared table. It describes the settings but does not hold their current
// values, so it is the same before and after loading.
const std::vector<SystemSettingKey>& SystemSettingKeys() {
  // Built on the first call, and the language guarantees that this happens once even if several
  // threads arrive together. The vector is const and lives until the program ends, so pointers to
  // its entries, as FindSettingKey returns them, stay valid.
  static const std::vector<SystemSettingKey> keys = BuildKeys();
  return keys;
}

// Finds the table entry of a key by a scan from the top, several hundred comparisons for a late or
// unknown key; keep the pointer when the same key is needed repeatedly. The entry belongs to the
// table and must not be deleted.
const SystemSettingKey* FindSettingKey(const std::string& key) {
  for (const auto& entry : SystemSettingKeys())
    if (SameName(entry.Key, key)) return &entry;
  // A name that is not in the table is an ordinary outcome, so callers have to test for null, as
  // SettingConditionOn does.
  return nullptr;
}

// Reads a switch from wherever the entry says it lives: a bool member of Global, an accessor
// function, or the settings by name. The kind is not checked, so the caller must pass a switch
// entry. SetSettingSwitch tests the same places in the same order; the two have to change
// together, or a value would be written to one place and read from another.
bool SettingSwitch(const SystemSettingKey& key) {
  // get_if yields a pointer to the stored member pointer, or null when the target holds another
  // type. The expression reads as the operator .* applied to Global and *member: the first star
  // belongs to the operator, the second unwraps what get_if returned.
  if (const auto* member = std::get_if<bool GlobalState::*>(&key.Target)) return Global.**member;
  // Here the target is a function, so it is unwrapped and called on each read; the reference it
  // returns is copied into the bool result.
  if (const auto* ref = std::get_if<bool& (*)()>(&key.Target)) return (*ref)();
  // Reached by entries without a To call, which is the larger part of the switches; the key name
  // alone identifies the value.
  return Global.Settings.On(key.Key);
}

// Stores a switch in the place from which SettingSwitch reads it. Code that uses a targeted member
// of Global directly sees the change at once, while for such a key nothing is written to the
// Switches map; asking the map for a targeted key would therefore miss the value.
void SetSettingSwitch(const SystemSettingKey& key, bool on) {
  if (const auto* member = std::get_if<bool GlobalState::*>(&key.Target))
    Global.** member = on;
  else if (const auto* ref = std::get_if<bool& (*)()>(&key.Target))
    (*ref)() = on;
  else
    Global.Settings.Switches[key.Key] = on;
}

// Gives the text of a text or note key. Note keys have no stored text: theirs is put together from
// the column's parts on each call, so a change to the column shows in the next result.
std::string SettingText(const SystemSettingKey& key) {
  // Tested before the target, because a note key has none and would otherwise be looked up among
  // the plain texts.
  if (key.Kind == SettingKind::NoteColumn) {
    const auto& column = Global.FileMgrNoteColumns[static_cast<std::size_t>(NoteColumnIndex(key))];
    // A column without a positive width counts as undefined and gives an empty text, even if its
    // caption is filled.
    if (column.Width <= 0) return {};
    // The order is width, caption, extra. Width 12 with caption "ABC" gives "12,ABC", and with
    // extra "X" it gives "12,ABC,X".
    std::string text = std::to_string(column.Width) + "," + column.Caption;
    // The third part brings its own comma, so an empty extra leaves no trailing separator.
    if (!column.Extra.empty()) text += "," + column.Extra;
    return text;
  }
  if (const auto* member = std::get_if<std::string GlobalState::*>(&key.Target)) return Global.**member;
  return Global.Settings.Text(key.Key);
}

// Stores the text as given, without trimming or converting it; ApplySettingStartValues converts
// start texts to Big5 before calling. It has no case for note keys, whose text SettingText derives
// from Global.FileMgrNoteColumns, so those columns have to be filled directly.
void SetSettingText(const SystemSettingKey& key, const std::string& text) {
  if (const auto* member = std::get_if<std::string GlobalState::*>(&key.Target))
    Global.** member = text;
  else
    Global.Settings.Texts[key.Key] = text;
}

// Returns every numeric setting as a double, which holds any 32-bit int exactly, so one function
// can serve both kinds. A target decides by the type of the member, and the kind matters only for
// entries without one.
double SettingNumber(const SystemSettingKey& key) {
  if (const auto* member = std::get_if<int GlobalState::*>(&key.Target)) return Global.**member;
  if (const auto* member = std::get_if<double GlobalState::*>(&key.Target)) return Global.**member;
  // Decimals and whole numbers sit in separate maps, and the kind selects the map.
  // SetSettingNumber makes the same choice, so a key that changes from Num to Dec moves in both
  // functions together.
  if (key.Kind == SettingKind::Decimal) return Global.Settings.Decimal(key.Key);
  return Global.Settings.Number(key.Key);
}

// Writes to the place SettingNumber reads from. Whether a fraction survives depends on that place:
// an int member or a Number key cuts it off towards zero, so 7.9 is stored as 7 and -7.9 as -7,
// while a double member or a Decimal key keeps it. For the int cases the value has to lie within
// the range of int, as the cast is undefined beyond it.
void SetSettingNumber(const SystemSettingKey& key, double value) {
  if (const auto* member = std::get_if<int GlobalState::*>(&key.Target))
    Global.** member = static_cast<int>(value);
  else if (const auto* member = std::get_if<double GlobalState::*>(&key.Target))
    Global.** member = value;
  else if (key.Kind == SettingKind::Decimal)
    Global.Settings.Decimals[key.Key] = value;
  else
    Global.Settings.Numbers[key.Key] = static_cast<int>(value);
}

// Gives the text form of a setting whatever its kind, by passing it to the getter that fits. The
// result for a switch is the word, not the start state, so a key declared with No reads "Yes"
// while it is on.
std::string SettingValueText(const SystemSettingKey& key) {
  // Passwords are read and written through the secret store only.
  if ((key.Flags & skSecret) != 0) return {};
  // The kind picks the getter, since the getters themselves do not check that they were given a
  // suitable entry.
  switch (key.Kind) {
    case SettingKind::YesSwitch:
    case SettingKind::NoSwitch:
    // All three switch kinds share the two words. Straight after the start values are applied,
    // "KestraneServer" gives "No" and "FTPUsePassive" gives "Yes".
    case SettingKind::KeptSwitch: return SettingSwitch(key) ? "Yes" : "No";
    case SettingKind::Number:
    // With the start values, EDIFeeNTD gives "7.5" and EDIFeeBytes gives "1000".
    case SettingKind::Decimal: return SettingNumberText(SettingNumber(key));
    // Takes Text, KeptText and NoteColumn. A new kind added to the enumeration would also land
    // here and be treated as text until it gets a case of its own.
    default: return SettingText(key);
  }
}

// Puts every setting in a defined state, so that a key the settings do not mention still has a
// value. Flags and conditions are not consulted: entries that depend on a switch and password
// entries are reset like the rest. Running it again after loading would throw away the loaded
// values.
void ApplySettingStartValues() {
  for (const auto& key : SystemSettingKeys()) {
    switch (key.Kind) {
      case SettingKind::YesSwitch:
      case SettingKind::NoSwitch:
      // Any nonzero start number means on, which covers the 1 from No and the 1 or 0 from KeptSw.
      case SettingKind::KeptSwitch: SetSettingSwitch(key, key.Default != 0); break;
      case SettingKind::Number:
      // The setter narrows the double for whole-number places, so both numeric kinds can share
      // this line.
      case SettingKind::Decimal: SetSettingNumber(key, key.Default); break;
      case SettingKind::NoteColumn:
        // The column's definition and its entry in FileMgrNoteField are reset as a pair under the
        // same index. Clearing only one would leave the other describing a column that is gone.
        Global.FileMgrNoteColumns[static_cast<std::size_t>(NoteColumnIndex(key))] = {};
        Global.FileMgrNoteField[static_cast<std::size_t>(NoteColumnIndex(key))] = 0;
        break;
      case SettingKind::Text:
      case SettingKind::KeptText:
        // Three cases: no start text empties the setting, the marker is replaced by the folder
        // found at this moment, and other texts are converted from the UTF-8 of the source to
        // Big5. The font name "細明體" goes from nine bytes to six that way. The null test must come
        // first, since a std::string cannot be built from a null pointer. The marker is compared
        // by content, so it does not matter which copy of the literal an entry points to, and it
        // must be caught before the conversion or it would be stored as a path.
        if (key.StartText == nullptr)
          SetSettingText(key, {});
        else if (std::string(key.StartText) == kUserDataFiles)
          SetSettingText(key, UserDataFilesFolder());
        else
          SetSettingText(key, Utf8ToBig5(key.StartText));
        break;
    }
  }
}

// True only if both files exist in the program folder; the second is not looked for when the first
// is absent. Both names must be given, as a null pointer cannot be appended to a string.
bool ProgramFilesPresent(const char* first, const char* second) {
  // The names are appended without a separator, so Global.ProgramPath has to end in one, or the
  // names have to begin with it.
  return LocalFileExists(Global.ProgramPath + first) && LocalFileExists(Global.ProgramPath + second);
}

// Tells whether an entry's condition holds at the moment of the call. Nothing is remembered, so
// the answer can differ before and after the controlling switch is loaded: with IsOstrel still at
// its start value, OstrelDBDPath counts as off.
bool SettingConditionOn(const SystemSettingKey& key) {
  // An entry without an If call has no condition and always applies.
  if (key.When == nullptr) return true;
  // The marker is not a key of the table, so it has to be caught before the lookup below. The
  // three switches are asked for directly in Global.Settings, which works because their entries
  // have no target; if one of them were given a To, this would have to go through SettingSwitch.
  if (std::string(key.When) == kAnyOutEDIXML)
    return Global.Settings.On("OutEDIXML") || Global.Settings.On("OutEDIXMLForI") ||
           Global.Settings.On("OutEDIXMLForE");
  // Looked up as an entry and not straight in Global.Settings, because the switch may live in a
  // member of Global, as AutoExportDrevinText does.
  const SystemSettingKey* sw = FindSettingKey(key.When);
  // An unknown name counts as off. Only the named switch is tested, not a condition the switch
  // itself may carry, so conditions do not chain.
  return sw != nullptr && SettingSwitch(*sw);
}

}  // namespace vyr
