// The program-wide state: identity texts, paths, the open data file and the
// eleven work-file slots, modes, the logged-in user and the settings switches.
// Only the user-interface thread touches it. Texts are Big5; folder texts end
// with the path delimiter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/datafile/RoleFields.h"
#include "common/declaration/DeclarationValueParams.h"
#include "platform/rawport/RawPortTarget.h"

namespace vyr {

// One work-file slot: slot 0 is the data file in the editors, slots 1 to 10
// the secondary data files. The defaults are those of an empty slot.
struct TDBDInfo {
  std::string Folder;
  std::string Name;  // without ".DBD"
  std::string WorkFolder;
  std::string Customer;
  std::string Operator;
  std::string IEType;
  std::string Note;
  std::int32_t FormNo = 11200;
  std::int32_t EntryNo = 0;
  std::int32_t BodyRow = -1;
  std::array<std::int32_t, 2> GridValues{-1, -1};
  std::int32_t SavedValue = 0;
  bool ReadOnlySetting = true;
  std::string SelectedField;  // empty: none
  std::int32_t TextCount = 0;
  std::vector<std::string> SavedTexts = std::vector<std::string>(301);
  bool Modified = false;
};

inline constexpr int kWorkFileSlotCount = 11;

// One value to be read from an XML reply: the tag path from the root
// (upper-case, LevelCount of the four used) and the value read.
struct TXMLWorkArea {
  std::string ObjName;
  int LevelCount = 1;
  std::string Level1, Level2, Level3, Level4;
  std::string Value;
};

// Optional columns of the file registry (FileMgr): true when the table has
// the column at its minimum width.
struct FileMgrColumnFlags {
  bool InvoiceNo = false, Consignee = false, Country = false, Origin = false, Port = false;
  bool OrderNo = false, Shipper = false, CustomNo = false, MAWBNo = false, HAWBNo = false;
  bool SONo = false, Registration = false, ManifestNo = false, SeaAir = false;
  bool NetWeight = false, GrossWeight = false, ContainerNo = false, SendDate = false;
  std::array<bool, 5> Note{};  // Note1 ... Note5
  bool TaxAmount = false, ImportDate = false, Status = false;
  bool FileSize = false, ItemNo = false, PAKGNo = false;
};

// Optional columns of the declaration registry (EDIBase).
struct EDIBaseColumnFlags {
  bool CustomNo = false, OrderNo = false, SONo = false, Registration = false;
  bool ManifestNo = false, MAWBNo = false, HAWBNo = false;
};

// The named values of the command line ("-KEY:value").
struct CommandLineValues {
  std::string Alias, VYRIni, ID, Password, Customer, IE, DBT, DBD, OK, NO, Mode, Mgr;
};

struct GlobalState {
  // Identity (changed only at main-window creation).
  std::string ProductShortName;
  std::string EditionCode;
  std::string ProgramFileName;
  std::string ProductTitle;
  std::string CompanyName;
  std::string LogoName;
  std::string SystemSection;
  std::string AliasName;
  std::string DefaultSectionName;
  std::string ImportSectionName;
  std::string ExportSectionName;
  std::string DefaultFontName;
  std::vector<std::string> TabStopPatterns;
  std::string DateFormatText;
  std::string PowerOfAttorneyLabel;

  // Paths.
  std::string ProgramPath;
  std::string WindowsPath;  // the per-user settings folder on this platform
  std::string DatabasePath;
  std::string BaseDatabasePath;
  std::string UserImagePath;
  std::string VYRHostPath;
  std::string NetFileDir;
  std::string SpecifyWorkPath;
  bool IsSpecifyWorkPath = false;
  std::string WorkRootPath;
  std::string WorkMainPath;
  std::string WorkDataPath;
  std::string XMLEDIOutputPath;
  std::string XMLEDIInputPath;
  std::string PlugInPath;
  std::string CustomerFTP;  // upper-cased prefix of paths on a customer's FTP host

  // The open data file and the work-file slots.
  std::string OpenDataFolder;
  std::string OpenDataName;  // with ".DBD"
  std::string DataIEType;
  std::vector<std::string> DataTables;
  std::string IEType;
  bool UseDOZ = false;
  // Rounding of decimal code 191 after the master form's switch FI12: 'n'
  // rounds up, 'd' rounds half away from zero, any other letter cuts.
  char FI12RoundingLetter = 'c';
  std::int32_t WorkFormNo = 0;
  std::int32_t WorkEntryNo = 0;
  int CurrentSlot = 0;
  std::array<TDBDInfo, kWorkFileSlotCount> WorkFileSlots{};
  // The header and line-item editors park the closing of their open datasets
  // here while another data file may be loaded (see CloseSharedTables).
  std::array<std::function<void()>, 3> SharedEditorDatasets{};
  // Options of the open data file: comma-separated lists of the processing
  // switches ("FI01,FM02"), header entries and body formula steps ("#1,#12")
  // suspended for this file.
  std::string SuspendFormular;
  std::string SuspendEntry;
  std::string SuspendBody;
  // Set while the line-item editor runs its sum pass: formula messages and
  // dialogs stay silent.
  bool SumPassRunning = false;
  // The CB25 block that lays out the line-item editor's special input
  // windows, named by the last "#200" formula run.
  std::string SpecialWindowBlockName;
  // The sum's questions of inspection mode 8 for goods tax and for special
  // goods tax were dealt with; each is asked once until they are cleared.
  bool GoodsTaxInspectionAsked = false;
  bool SpecialTaxInspectionAsked = false;
  // Cleared while the header formulas evaluate a line: the header editor
  // ignores the changes of its memo until it is set again.
  bool FormulaLineIdle = true;
  // Set by the header formulas that copy the totals of the trade-facilitation
  // items; the sum pass clears and reads it.
  bool ETradeTotalCopied = false;

  // The role field numbers of the loaded master form.
  RoleFieldNumbers Roles;

  // The value parameters of the declaration last loaded, and the switches
  // their computations read.
  DeclarationValueParams ValueParams;
  DeclarationValueSwitches ValueSwitches;

  // Modes and locale.
  int DatabaseMode = 2;  // 2 local tables, 1 shared SQL server
  std::string LocaleCountryCode;
  bool SeaEdition = true;
  bool AirEdition = false;
  // The freight mode the program runs in: sea first, and the main window
  // turns air mode on at start-up. The single-window checks pick their
  // captions by SeaMode, the XML writers their transport codes by AirMode.
  bool SeaMode = true;
  bool AirMode = false;
  // From 2023-08-08 on certificate goods names may run to 5120 bytes.
  bool LongGoodsNameRule = false;
  bool RemoteDesktopMode = false;
  std::string ComputerName;
  std::string WindowsUserName;
  int WindowsVersionCode = 11;
  bool StartupComplete = false;
  bool MainWindowReady = false;
  bool SettingsReadOnly = false;
  bool UserTableFailed = false;
  bool HasFixedDriveD = false;
  bool AEOMode = false;
  std::string SaveOriginTag;
  // The engine code of the last database error handled by ShowDBEngineError;
  // -1 while a routine handles database errors quietly.
  int LastDBErrorCode = 0;
  // Off after the user chose [Ignore] on a registry error: database errors
  // are then recorded but not shown.
  bool ShowDBErrors = true;

  // The logged-in user and rights.
  std::string LoginID;
  std::string OPName;
  bool Supervisor = false;
  bool CanUpdate = false;
  bool CanUpdateEDI = false;
  bool CanDelete = false;
  bool CanAgent = false;
  bool CanDBMgr = false;
  bool CanDBase = false;
  bool CanTable = false;
  bool CanLIB = false;
  bool CanDTX = false;
  bool CanPrint = false;
  bool CanPrintDB = false;
  bool CanEDI = false;
  bool CanExport = false;
  bool CanImport = false;
  bool CanHelp = false;
  std::string TeamStr;
  std::string VANID;
  bool UserTableExists = false;
  std::string SQLUserName;
  std::string SQLPassword;
  std::string RemoteSQLUserName;
  std::string RemoteSQLPassword;

  // The switches most subsystems test. Yes-keys start off, No-keys on.
  bool VYRDebugMode = false;
  bool PrintUnderLine = true;
  bool IsWelmarTaiwan = false;
  // The item-code filter the reference-data forms set before they open the
  // customer's goods table live (with IsWelmarTaiwan).
  std::string GoodsItemCodeFilter;
  bool SetDisplayDefaultFont = false;
  bool BigBPrintUnderline = false;
  bool UnderLineKeepPos = false;
  bool IsnotFileExists = false;
  bool UpperCaseOn = false;
  bool UnitNotUppercase = false;
  bool EDIUseCompanyEDI = false;
  bool FileManager = false;
  bool ChangeDriverToUNC = true;
  bool UsageWindowsDir = false;
  bool UseNormalPrevFrm = false;
  bool PrintBackground = false;
  bool PasswordSystem = true;
  bool DBaseInsertQuery = false;  // ask before a new row copies the current one

  // Settings of the shared checks, logs and report paper.
  bool DatabaseIsUNC = false;    // DatabasePath names a network share
  std::string PaperSize = "A4";  // section Printer
  double TopMargin = 10;         // millimetres
  double BottomMargin = 15;
  // The header field behind each of the registry columns Note1 ... Note5
  // (FileMgrNoteDefine1 ... 5); 0 when the column mirrors no field.
  std::array<std::int32_t, 5> FileMgrNoteField{};
  std::string VYRDBDLogPath;  // folder of the daily access log; empty: the program folder
  bool AccessDBDLog = false;
  std::string MorvekHostIP;  // the service host's addresses
  std::string MorvekFTPIP;

  // Environment: command line, the work tree, message-exchange and plug-in
  // folders, per-user work defaults and colours, data-file locks, company
  // EDI folders and the shared tables kept per VAN account. Every folder
  // text ends with the path delimiter.
  std::vector<std::string> ProgramArguments;  // the command line without the program
  std::string WorkLibraryPath;
  std::string WorkSourcePath;
  std::string WorkSenderPath;
  std::string WorkReceiverPath;
  std::string WorkToDBasePath;
  std::string WorkToVYRDBDPath;
  std::string WorkPreviewPath;
  std::string WorkIDBTPath;
  std::string WorkEDBTPath;
  std::string WorkTempDBTPath;
  std::string WorkDataXPath;
  std::string WorkProvisionalPath;
  std::string WorkDXPrintPath;
  std::string WorkUpgradePath;
  std::string RegistryDatabasePath;
  std::string XMLEDISenderPath;
  // The result lines of the last single-window check or send, for the
  // result viewer, with the line it opens on; and the counts of that check.
  std::vector<std::string> LastETradeCheckLines;
  int LastETradeCheckLineNo = 0;
  int LastDXCheckErrors = 0;
  int LastDXCheckWarnings = 0;
  // Send records go to the remote database of the senders (SendRecordBase,
  // "" the program's own) while RemoteSendMode holds; both senders share it.
  bool RemoteSendMode = false;
  std::string SendRecordBase;
  // Whose Mirtan data a check or send reads: 1 the broker's, 2 the customer's.
  int KOVADataMode = 0;
  std::string XMLEDIAttachPath;
  std::string PlugInToolPath;
  std::string PlugInTurnBigFile;
  std::string PlugInOutboxPath;
  std::string PlugInLogFile;
  std::string PlugInSendTargetPath;
  std::string PlugInSendBakPath;
  std::string PlugInSendErrPath;
  std::string PlugInRecvTargetPath;
  std::string PlugInRecvBakPath;
  std::string PlugInRecvSrcPath;
  std::string PlugInRecvErrPath;
  // Per-user work defaults (sections Default, 進口 and 出口).
  std::string DefaultTable;
  std::string DefaultDataPath;
  std::string DefaultDataName;
  std::string NewFileFormat;
  std::string NewFileMode;
  std::string EditFormClass;
  // The colour scheme of section VYRColor (platform colour numbers).
  std::int32_t BodyFixGridColor = 0, BodyDataGridColor = 0, BodyFormGridColor = 0;
  std::int32_t BodyDataTitleColor = 0, BodyFormTitleColor = 0, BodyReadOnlyColor = 0;
  std::int32_t BodyHasItemNoColor = 0, BodyItemDataColor = 0, BodyEmptyDataColor = 0;
  std::int32_t BodyBaseColor = 0, BodyBoxColor = 0, BodyButtonColor = 0;
  std::int32_t BodyMarkColor = 0, BodyIsMColor = 0, EntryDataTitleColor = 0;
  std::int32_t EntryFormTitleColor = 0, EntryReadOnlyColor = 0, EntryIndicatorColor = 0;
  std::int32_t EntryDataGridColor = 0, EntryFormGridColor = 0, EntryDataMemoColor = 0;
  std::int32_t EntryBaseColor = 0, EntryBoxColor = 0, EntryButtonColor = 0;
  std::int32_t EntryIsMColor = 0, SysBackColor = 0, SysHintColor = 0;
  std::int32_t SysPanelColor = 0, SysEditColor = 0, SysGridDoneColor = 0;
  std::int32_t SysGridTitleColor = 0, MainBackColor = 0, MainMasterPanelColor = 0;
  std::int32_t MainSelectedBtnColor = 0, MainSelectedFNTColor = 0, MainMasterBtnColor = 0;
  std::int32_t MainMasterFNTColor = 0, MainBottomPanelColor = 0, MainTitleFontColor = 0;
  std::int32_t MainIETitleFontColor = 0, MainReadOnlyColor = 0, MainBelongToColor = 0;
  // Data-file user locks.
  bool SetDBDToReadOnly = false;
  bool RecordLoginUser = false;
  bool DataFileReadOnly = false;  // the open data file's read-only option
  std::string UserLockPath;
  bool UserLockWasReadOnly = false;
  // The EDI sender programs of the companies of a shared installation.
  struct TCompanyEdiPath {
    std::string Folder;  // ending with the path delimiter
    std::string FileName;
    std::string BrokerBox;
    std::string CName;
  };
  std::array<TCompanyEdiPath, 32> CompanyEdiPaths{};
  std::string OwnCompanyName;  // Name of the own company profile
  int CompanyEdiCount = 0;
  // Which shared tables carry a VANID column (set at start-up).
  bool TWCOHasVanId = false;
  bool UNCOHasVanId = false;
  bool CustomerHasVanId = false;
  bool GoodsHasVanId = false;
  bool CompanyHasVanId = false;
  bool VYRPSWHasVanId = false;
  bool TransferHasVanId = false;
  // Switches of the shared routines, read at start-up from section System.
  bool Uppercase = false;        // folder settings are upper-cased
  bool EditBodyFixForm = false;  // the line-item editor keeps the form's own layout letter
  bool DefaultShowFOC = false;   // ... and shows the free-of-charge layout "f"
  std::string SeaCargoSplitCode = "/,";
  bool UsageAEOPassword = false;  // the AEO password rules apply (with AEOMode)
  bool HelpMailByVYR = false;     // support mail through the program's own sending
  bool eMailCCOwner = false;
  std::string eMailAddress;  // the user's own address
  bool eMailByVYR = false;
  bool RetentionCheck = false;
  int RetentionDays = 0;  // ten-day rate periods kept by an update
  // The open data file's option: one "B" mark stands for the following rows.
  bool UseOneBigBMark = false;
  bool OldExpressType = false;
  bool CanntGetReadOnly = false;
  bool AutoExportCUSRES = false;
  bool Export_Korvane858 = false;
  bool AutoExportDrevinText = false;
  bool AutoExportT3EX = false;

  // The file registry: the archive table browsed instead of FileMgr, the
  // file manager adding a new data file, the optional columns the tables
  // have (set by DetectRegistryColumns), and the last pair (registry
  // customer, new customer) the user was asked about.
  bool QueryFileInUse = false;
  std::string QueryFileTable = "FileBak";
  bool CreatingDataFile = false;
  // The registry grid's size lookup of rows with FileSize 0: off after a
  // network folder was found missing, until the program ends.
  bool FileMgrSizeLookupOff = false;
  // The title colour of the file manager's sort column (128 or 0xFFFFFF);
  // sorting again by the same column switches it.
  int FileMgrSortTitleColor = 128;
  FileMgrColumnFlags FileMgrHas;
  EDIBaseColumnFlags EDIBaseHas;
  std::string AskedRegistryCustomer;
  std::string AskedNewCustomer;

  // Edit rights of the open data file: the last decision, the answer to the
  // question about changing sent data (-1 not asked), and the data-file
  // options that lock it.
  bool MayChangeData = true;
  int SentDataAnswer = -1;
  bool LockedByEDI = false;
  bool LockedByUser = false;
  std::string DataLoginUser;
  // The full path and the name without ".DBD" of the open data file, beside
  // OpenDataFolder and OpenDataName.
  std::string OpenDataPath;
  std::string OpenDataBareName;

  // Export file names: the page composer's current form name ("." as "-")
  // for the length of its naming call, the work folder of the data file a
  // batch run names (empty: WorkDataPath), and the customer chosen in the
  // file registry's filter.
  std::string ExportFormName;
  std::string ExportNameDataFolder;
  std::string FileMgrFilterCustomer;

  // The settings defaults of the underline print options, the open data
  // file's country code and the user's default import/export type, which a
  // fresh data file starts from.
  bool DefaultBigBPrintUnderline = false;
  bool DefaultPrintUnderLine = true;
  bool DefaultUnderLineKeepPos = false;
  std::string DataCountryCode;
  std::string UserDefaultIEType;

  // The rows an XML reply is read into; row 0 names the root tag.
  std::vector<TXMLWorkArea> XMLWorkArea;
  // Whether XS01Base, and XS02Base, opened once in this run: the insurance
  // readers check a table until it has.
  bool XS01BaseTested = false;
  bool XS02BaseTested = false;

  // The command line: its first two arguments, the automation type and
  // state (0 none, 1 to 5 the job) and its named values.
  std::string CommandArg1;
  std::string CommandArg2;
  std::string AutomationIEType;
  int AutomationState = 0;
  CommandLineValues CommandLine;

  // The loaded master form: the format date ("yyymmdd", ROC) it will be
  // written in and the date of the file last read, whether that file held
  // UTF-8 texts, the switches its codes FI06 and FI12 set for the data-file
  // reader, and the item columns ("F" and a number) of the codes IV97 and
  // IV98. The start-up sets the site flags of the extended designer tools
  // (two more master-form indexes), the 8.3 backup names setting, the
  // permit rule switch and whether the database folder is shared.
  std::string MasterFormFormatDate = "1060615";
  std::string MasterFormFileDate;
  bool MasterFormUTF8Flag = false;
  bool ThreeDecimalMode = false;
  bool TaxFieldsSwitch = false;
  std::string IV97FieldName;
  std::string IV98FieldName;
  bool MakerSite = false;
  bool DesignPartnerSite = false;
  bool DOS83FileName = false;
  bool PermitRuleSwitch = false;
  bool DatabaseIsShared = false;
  // Form preparation: whether the main database has the report-layout table
  // RepSpec (noted once at start-up), the report-layout set-up mode
  // (GenReportSpec) and the font that replaces the screen fonts
  // (DisplayDefaultFont, 細明體 until set).
  bool RepSpecExists = false;
  bool GenReportSpec = false;
  std::string DisplayDefaultFont = "\xB2\xD3\xA9\xFA\xC5\xE9";

  // Data files (.DBD): the column-jump masks of the open data file (one byte
  // per body column, blank or "^"); the version of the file last read and
  // what made the last read refuse it (UTF-8 file read, multi-body file
  // refused, the Unicode question declined); the text of header entry 16004
  // read, for the access log; the full path of the master form loaded now,
  // written into a saved file; the UTF-8 question answered "Yes to all";
  // whether FileMgr has the column F10Value; and the item F10 values that
  // the content writer collects for it ("/" between them).
  std::string ItemJumper, PakgJumper, StatJumper, PK13Jumper, PK15Jumper, PK16Jumper;
  std::string DataFileVersion;
  bool DataFileIsUTF8 = false;
  bool MultiBodyFileRefused = false;
  bool UnicodeFileDeclined = false;
  std::string DataEntry16004;
  std::string LoadedMasterFormPath;
  bool UTF8YesToAll = false;
  bool FileMgrHasF10Value = false;
  std::string SavedF10Values;

  // Saving and opening data files. Settings of the save: a time-stamped
  // .DBDBak copy of every saved file (into SaveDBDBackupDir, empty:
  // DBDBackup/ beside the file), the question
  // before a declaration is saved into another declaration's file, the
  // automatic FileXRep update, and the customer's FTP host ("host[port]"),
  // user and password for targets under the CustomerFTP prefix.
  bool SaveDBDBackup = false;
  std::string SaveDBDBackupDir;
  bool CheckSaveDeclNo = false;
  bool AutoSaveToDBase = false;
  std::string CustomerFTPSite, CustomerFTPID, CustomerFTPPSW;
  // Set by the reply readers while they write replies into data files: a
  // save into a file of another declaration then fails without a question.
  bool ReplyWriteBackMode = false;
  // The answer to "released, transfer again?" of a new data file: "Y", "N",
  // "X" (no release date) or empty while not asked; the database export reads it.
  std::string ReleasedExportAnswer;
  // The declaration number PeekDBDDeclNo found in a data file.
  std::string PeekedDeclNo;
  // The name without extension of the data file whose tables WorkDataPath
  // holds (empty: none), the import/export side chosen in the main window
  // (empty: none chosen).
  std::string LastLoadedName;
  std::string ChosenIEType;
  // What ReadDBDToFolder leaves for its caller: the import/export type and
  // the EDI lock of the file just read into a secondary folder.
  std::string SecondaryDataIEType;
  bool SecondaryLockedByEDI = false;
  // Printers and pictures: the serial printer speed (ComBaudRate: 9600,
  // 4800, 2400, anything else 1200), the printer ports this workstation may
  // print to raw (port name without colon, upper-case: "LPT1", "COM1" ...)
  // and the lp program that takes raw jobs for CUPS queues; the picture last
  // reported missing, and the default print font the page composer set.
  int ComBaudRate = 0;
  std::map<std::string, RawPortTarget> RawPorts;
  std::string RawPrintProgram = "/usr/bin/lp";
  std::string MissingPictureName;
  std::string DefaultPrintFontName;
  // The search dialog: the English tariff names listed with the Chinese
  // names beside them (setting CCENameAndCCCName), the table names of the
  // domestic and foreign firms, and the firm codes the firm editors keep
  // while they are open (FirmCodeListOpen), refilled by a search they start.
  bool CCENameAndCCCName = false;
  std::string TWCOFileName = "TWCO";
  std::string UNCOFileName = "UNCO";
  bool FirmCodeListOpen = false;
  std::vector<std::string> FirmCodeList;
  // The trade-facilitation field map, the export-to-database formats and
  // their transfer settings, and the mandate switch of the remarks.
  bool XNoMap2Found = false;  // table XNoMap2 exists (set at start-up)
  // Fields of the trade-facilitation messages as the field map gives them
  // (LoadETradeFieldNumbers): the body-type letter of X101275, two field
  // numbers and the field names ("F" and the number) by key ("X101315").
  struct TETradeFieldCache {
    std::string BodyType;
    int X101120FieldNo = -1;
    int X301191FieldNo = -1;
    std::vector<std::pair<std::string, std::string>> Names;
  };
  TETradeFieldCache ETradeFields;
  // One header format of the export to an outside database (a code of
  // JRWForm), with its settings from JRWBase.INI; the defaults are those of
  // a format without settings.
  struct TExportDBaseEntry {
    std::string Code;
    int DBType = 0;  // 0 Paradox, 1 dBase, 2 MySQL, 3 CSV text, 4 MSSQL
    int DBMode = 0;  // 0 by date, 1 fixed name, 2 by file-name pattern
    std::string DBName, DBAlias;
    bool DBAuto = false;
    std::string LoginUser, ExportIE;  // "全部" for all (set by the loader)
    std::string ExportSYS = "All";
    std::string ByAppType;
    // With ByAppType set, a data file also needs an item of tariff
    // 70060000000 or 70052990205 (the row-per-file engines).
    bool RequireTariff = false;
    bool DBByEntry = false;
    int DBEntryNo = 0;
    bool DBClear = false;
    std::vector<std::string> DBCust;  // empty: every customer
    bool DBByField = false;
    std::string DBDataField;
    bool DBExcelUseTemp = true, DBExcelOutHead = false, DBExcelOldMethod = false;
    std::string DBExcelTemp, DBExcelSheet, DBExcelOutFile;
    bool DBExcelDelete = true;
  };
  // One body format (a code of JRWBody): the header settings and the rows
  // and tables it exports.
  struct TExportDBaseBody : TExportDBaseEntry {
    bool DBBMark = false, DBTotal = false, DBSTotal = false, DBSpace = false;
    bool DBPAKG = false, DBeTrade = false, DBBody = false;
    int DBData = 0, DBByWhat = 0;
  };
  // The arrays keep their grown capacity between loads; Count entries are used.
  std::vector<TExportDBaseEntry> ExportDBaseEntries;
  int ExportDBaseEntryCount = 0;
  int ExportDBaseEntryIndex = 0;
  std::vector<TExportDBaseBody> ExportDBaseBodies;
  int ExportDBaseBodyCount = 0;
  int ExportDBaseBodyIndex = 0;
  bool ExportDBaseOff = false;  // a format table failed to open: no export this run
  // Section EDI2DBase of JRWBase.INI: declarations taken from the EDI
  // registry into an outside database.
  bool EDI2DBaseOn = false;
  std::string NewOracleAlias, NewMySQLAlias, NewMSSQLAlias;
  std::string EDI2DBaseCustomer, EDI2DBaseType, EDI2DBaseAlias;
  std::string EDI2DBaseStoreMode, EDI2DBaseStoreTime, EDI2DBaseStoreEntry;
  std::string ReleaseVYRITable, ReleaseVYRETable, ReleaseCondition;
  // The alias of the customer's dedicated database export, replaced by the
  // new alias of EDI2DBase for that customer.
  std::string DedicatedExportAlias;
  // Section DBD2File: data files written out as files.
  bool DBD2FileOn = false;
  std::string DBD2FilePath, DBD2FileMode, DBD2FileTime;
  // Settings switch DonotAppoint (section System): no mandate remark lines.
  bool DonotAppoint = false;
  // While the update form is open the main window's timer asks the update
  // service nothing.
  bool ServiceChannelBusy = false;

  // The sub-form library in hand (.DBL): the format date ("yyymmdd", ROC) it
  // will be written in, raised by the sub-form designer, and the date of the
  // file last read.
  std::string LibraryFormatDate = "1060615";
  std::string LibraryFileDate;
  // The library loaded in the designer (folder ending in the delimiter and
  // file name, both empty when none), and the path of the library read last.
  std::string LibraryFolder;
  std::string LibraryFileName;
  std::string LibraryFilePath;

  // Start-up settings. The keys of section System that have no value of
  // their own above live in Settings by the key's name as the key table
  // spells it (filled at start-up; an absent name reads off, 0 or empty).
  // BaseDatabasePath is the configured database folder, never switched to
  // the sea or air database; it holds VYRNet.INI, VYRData.INI, JRWBase.INI.
  struct TSettingStore {
    std::map<std::string, bool> Switches;
    std::map<std::string, int> Numbers;
    std::map<std::string, double> Decimals;  // also dates as day counts
    std::map<std::string, std::string> Texts;
    bool On(const std::string& key) const {
      const auto it = Switches.find(key);
      return it != Switches.end() && it->second;
    }
    int Number(const std::string& key) const {
      const auto it = Numbers.find(key);
      return it == Numbers.end() ? 0 : it->second;
    }
    double Decimal(const std::string& key) const {
      const auto it = Decimals.find(key);
      return it == Decimals.end() ? 0 : it->second;
    }
    std::string Text(const std::string& key) const {
      const auto it = Texts.find(key);
      return it == Texts.end() ? std::string() : it->second;
    }
  };
  TSettingStore Settings;
  // The user-defined registry columns Note1 ... Note5 (FileMgrNoteDefine1
  // ... 5): a width above 0 puts the column in use.
  struct TNoteColumn {
    int Width = 0;
    std::string Caption, Extra;
  };
  std::array<TNoteColumn, 5> FileMgrNoteColumns{};
  // The customs EDI folders ("EDIPath" 1 to 10) and sender programs (at
  // least three) offered for sending.
  std::vector<std::string> EDIPaths;
  std::vector<std::string> EDIPrograms{"EDI.EXE", "EDISYS.EXE", "VYREDI.EXE"};
  // The EDI conversion form's remembered customer, operator and message (-1: none).
  std::string EDIMsgCustomer, EDIMsgOperator;
  int EDIMsgIndex = -1;
  int CustomerFTPPort = 21;              // from "[port]" behind CustomerFTPSite
  std::string DatabaseNetControlFolder;  // NetFileDir, else a shared database folder
  bool FileMgrSortDescending = false;    // OrderQuerySEQ "Desc"
  // The report preview's colours (grids, top panel and status bar, window)
  // taken from the Sys colours, and whether colours were loaded.
  std::int32_t PreviewGridColor = 0, PreviewPanelColor = 0, PreviewBackColor = 0;
  bool PreviewColorsLoaded = false;
  // The user's defaults: the text transfer of the data import, the fill
  // fields of the body tables.
  std::string TXTransfer, TXDataPath;
  std::string DefaultItemFillField, DefaultPakgFillField, DefaultStatFillField;
  std::string DefaultTradeFillField, DefaultBodyFillField;
  // Section Printer beside PaperSize and the margins.
  bool PrinterColor = false, PrinterBottomMark = false;
  int MaxPreviewData = 0;
  // The batch exchange of the Ostrel, Faymor and Grendal groups (the later
  // group wins): its folder and whether its files are registered.
  std::string BatchExchangePath;
  bool BatchExchangeSaveFM = true;

  // Converting other firms' files into data files, shared with the import:
  // the conversion table chosen in the open dialog (its file and data
  // folder), the multi-file run (the current group's key, the path chosen
  // for the data files, the source line the group starts at, the source
  // kinds: many declarations in one text file or in one sheet), the name
  // proposed for the group's data file and the import's rename choice ("1"
  // asks for a name), and whether spreadsheets are read by the program's
  // own readers (kept from the last conversion table that said so).
  std::string TransferFilePath;
  std::string TransferDataPath;
  std::string MultiFileKey;
  std::string MultiFileTarget;
  int MultiFileGroupStart = 0;
  bool MultiFileLineMode = false;
  bool MultiFileSheetMode = false;
  std::string ImportedDataName;
  std::string ImportRenameChoice;
  // The data id of the text reader's entry sections: an ::ENTRY:: section
  // without an id of its own takes the last one set while the program runs
  // (::ENTRY1:: "A1", ::ENTRY2:: "A2", a ::DATAID:: line), in any later import too.
  std::string ImportEntryDataId;
  bool ReadByOwnReaders = false;
  // Exchange forms: the export file name the VYRText or VYRXML writer
  // computed from the settings' file-name pattern for its caller.
  std::string ExchangeExportFileName;

  // The user accounts: the logged-in user's team (users without CanAgent see
  // only the data of these operators), named in the SQL fragment and the
  // table filter as the parameters :TeamOP1, :TeamOP2 ... (both empty when no
  // team applies); the operator the file manager's operator filter remembers;
  // whether declaration numbers are drawn per user; the work factors of the
  // password hashes (0: the library's interactive limits).
  std::vector<std::string> TeamOperatorNames;
  std::string TeamOperatorSQL;
  std::string TeamOperatorFilter;
  std::string FileMgrFilterOperator;
  bool DeclNoByUser = false;
  std::uint64_t PasswordHashOps = 0;
  std::size_t PasswordHashMemory = 0;

  // The start-up structure upgrade: the file-registry and message-registry
  // columns it found (FileMgrHas holds the others), the width of the customer
  // codes (FileMgr.Customer, which rebuilt tables take over), the widths of
  // the registry's Shipper and Note1 ... Note5 (0 when absent), which
  // optional tables the main database has, the VANID flags of the mail
  // tables (the others are the *HasVanId flags above: VANID exactly 10 wide)
  // and the width of EMailFTP.Address.
  bool FileMgrHasEDIPrinted = false;
  bool FileMgrHasDBDData = false;
  int CustomerCodeWidth = 10;
  int FileMgrShipperWidth = 0;
  std::array<int, 5> FileMgrNoteWidth{};
  bool X000BaseHasCustomer = false;
  bool X000BaseHasVANID = false;
  bool X000BaseHasAPUnit = false;
  bool X000BaseHasIsXMLEDI = false;
  bool X000BaseHasProcessNo = false;
  bool X000BaseHasAttachments = false;
  bool HasCCC2StatTable = false;
  bool HasLoginSNoTable = false;
  bool HasASKPageTable = false;
  bool HasCCCode2dTable = false;
  bool HasGTMIDPSWTable = false;
  bool HasX601Son1Table = false;
  bool HasX601Son2Table = false;
  bool EMailFTPHasVanId = false;
  bool EmailLogHasVanId = false;
  int EMailFTPAddressWidth = 0;

  // Set while the combined declaration's data parameters dialog has filled
  // the value parameters; the value computation may rely on them then.
  bool ValueParamsDialogFilled = false;

  // The program shell: whether start-up could set the database mode, the
  // first activation ran to its end, start-up is still busy (service
  // requests are refused meanwhile) and a user's work is open; the loaded
  // master form (full path, its folder for the next load, its file name;
  // empty when none), the folder data files are opened and created in,
  // its switch FI69 (whether its name says XML is in ValueSwitches); the
  // editors' requests to switch to the header/footer (EditorSwitchToEntry)
  // or the line-item editor (EditorSwitchToBody), above 0 when pending and
  // -1 when none, with the two texts and three form numbers telling where
  // to go on; whether the work folder has been written back into the open
  // data file; the index of the highlighted or last run main command.
  bool StartupSucceeded = false;
  bool ActivationDone = false;
  bool SystemBusy = true;
  bool LoggedIn = false;
  std::string MasterFormFile;
  std::string MasterFormFolder;
  std::string MasterFormName;
  std::string CurrentDataFolder;
  bool UseNX101Origin = false;
  int EditorSwitchToEntry = -1;
  int EditorSwitchToBody = -1;
  std::string ReportedFieldRef;
  std::string ReportedMessageKind;
  std::array<std::int32_t, 3> EditorSwitchFormNos{};
  // The kind of the line-item editor's last copy; a new editor starts from it.
  int LastClipboardKind = 0;
  bool WorkFileSaved = true;
  int CurrentMainCommand = 0;

  // Start-up of the main window: the title of this edition; whether the
  // shared database connected; the customs rule changes in force today (on
  // or after each date); whether the Big5 user-defined characters are
  // offered (setting ExtendedBig5); whether a customs EDI sender program was
  // found; the customer named on the command line; the optional tables of
  // the main database and of the program's EDI 856 folders; the forwarders'
  // shipping-order folders of the program folder; the build date as yymmdd;
  // whether the tables of the trade-facilitation replies X502 and X602 (or
  // DX6021st) exist.
  std::string AppTitle;
  bool SQLConnected = false;
  bool Since20080501 = false, Since20110101 = false, Since20120229 = false;
  bool Since20230401 = false, Since20230703 = false, Since20230808 = false;
  bool ExtendedBig5 = false;
  bool EDIProgramFound = false;
  std::string CurrentCustomer;
  bool HasEMailFTP = false, HasSI95A = false, HasEDI304 = false, HasEDI310 = false;
  bool HasEDIBase = false, HasEDI5204 = false, HasTVK2VYR = false, HasDeclSEQ = false;
  bool HasDeclSANo = false, HasDPRole = false, HasEDI856 = false, HasEDI856V2 = false;
  bool HasQuenmarFolder = false, HasVelkorFolder = false;
  std::string ProgramVersionDate;
  bool HasX502Base = false, HasX602Base = false;
  // The open data file's creation month and day ("mmdd", from its registry
  // row's CreateDate when the default work loads it), used in the numbers
  // of its EDI messages.
  std::string DataCreateMonthDay;
};

// The one program-wide state.
extern GlobalState Global;

// Puts every program-wide value back to its state at program start (tests
// start from here too).
void ResetGlobalState();

// Sets the identity texts of the sea or the air edition.
void ApplyEdition(bool airEdition);

// Sets the program folder from the executable's file and the default folders
// that the settings may later replace: settings in the user's configuration
// folder, the database in the user's data folder.
void SetUpProgramPaths(const std::string& executableFile);

// Forgets the logged-in user: no rights, and the operator name is the first
// eight bytes of the system user name.
void ResetLoginState();

// True in mainland mode (the locale's country code is "86").
bool IsMainlandMode();

// Settings switches: a Yes-key is on only for "YES", a No-key unless "NO"
// (the value's comment cut, trimmed and upper-cased).
bool IsYesKeyOn(const std::string& value);
bool IsNoKeyOn(const std::string& value);

}  // namespace vyr
