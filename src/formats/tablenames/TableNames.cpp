/*
 * Holds a fixed list of table names and serves it in two ways: whole, as a read-only view, and as
 * a lookup that turns a name in any letter case into the list's spelling. The lookup upper-cases
 * both sides for the comparison only and hands back the entry as it is written in the list.
 * Nothing here changes at run time, so the functions need no set-up and can be called in any
 * order. No database is opened, so a match says nothing about whether the table exists.
 */
#include "formats/tablenames/TableNames.h"

#include <array>

#include "platform/text/Big5.h"

namespace vyr {

namespace {

// The spelling of an entry is the lookup's result, so changing the case of a letter here changes
// what callers receive. Names stand without a file extension. The order is not strictly
// alphabetical: CB21 stands between CarNo and TVK2VYR, and X101_10 comes before X101_2, so a
// binary search would miss entries. Two entries that differ only in case would leave the second
// unreachable by the lookup, which stops at the first match. The array takes its size from the
// list, so a new name needs no count to be adjusted.
constexpr std::array kProgramTableNames = std::to_array<std::string_view>({
    "16090",      "CBY001",     "CBY002",    "CBY003",      "CBY004",      "CBY005",       "ACSVTestDB",
    "APStatus",   "ASKPage",    "Backup",    "Bank",        "KovaGoods",   "KovaInd",      "KovaJob",
    "KovaPack",   "KovaPort",   "KovaTerms", "KovaTitle",   "Business",    "CargoBM",      "CargoCY",
    "CargoDOC",   "CargoQty",   "CargoSex",  "CarNo",       "CB21",        "TVK2VYR",      "CCC2Stat",
    "CCCName",    "CCCode",     "CCCode2d",  "CCCRatio",    "CCEName",     "CCNote",       "CCompany",
    "CCWeight",   "ClientIP",   "CNCode",    "Color",       "Company",     "Complex",      "Contact",
    "Contain",    "CR",         "Currency",  "CurrPool",    "Customer",    "C_5301S",      "JRWBody",
    "JRWForm",    "DataTool",   "DB2XLS1",   "DB2XLS2",     "DBaseDBD",    "DBIndex",      "DBStruct",
    "VYR01",      "VYR01A",     "VYR01R",    "VYR01S",      "VYR02",       "VYR0242",      "VYR02A",
    "VYR03",      "VYR04",      "VYR04A",    "VYR05",       "VYR06",       "VYR06SI",      "VYR07",
    "VYR08",      "VYR09",      "VYR10",     "VYR101",      "VYR101A",     "VYR101N",      "VYR102",
    "VYR103",     "VYR104",     "VYR105",    "VYR106",      "VYR107",      "VYR108",       "VYR109",
    "VYR11",      "VYR110",     "VYR111",    "VYR112",      "VYR112I",     "VYR113",       "VYR114",
    "VYR114A",    "VYR114B",    "VYR114I",   "VYR115",      "VYR116",      "VYR117",       "VYR118",
    "VYR118I",    "VYR119",     "VYR12",     "VYR120",      "VYR120N",     "VYR121",       "VYR122",
    "VYR13",      "VYR14",      "VYR14A",    "VYR15",       "VYR16",       "VYR17",        "VYR17A",
    "VYR18",      "VYR19",      "VYR20",     "VYR21",       "VYR22",       "VYR23",        "VYR24",
    "VYR25",      "VYR26",      "VYR26Low",  "VYR26Rate",   "VYR27",       "VYR28",        "VYR2930",
    "VYR2XML",    "VYR2XML0",   "VYR31",     "VYR32",       "VYR33",       "VYR34",        "VYR35",
    "VYR36",      "VYR37",      "VYR37A",    "VYR37B",      "VYR37C",      "VYR37D",       "VYR38",
    "VYR39",      "VYR40",      "VYR41",     "VYR42",       "VYR43",       "VYR43A",       "VYR43L2",
    "VYR44",      "VYR45",      "VYR46",     "VYR47",       "VYR47R",      "VYR47S",       "VYR48",
    "VYR49",      "VYR50",      "VYR52",     "VYR53",       "VYR54",       "VYR55",        "VYR56",
    "VYR57",      "VYR58",      "VYR59",     "VYR60",       "VYR60A",      "VYR61",        "VYR62",
    "VYR63",      "VYR64",      "VYRCExp",   "VYRCImp",     "VYRCMARK",    "VYRCNo",       "VYRCSS",
    "VYRGenSNo1", "VYRGenSNo2", "VYRHelp",   "VYRKind",     "VYRLog",      "VYRM2File",    "VYRMHand",
    "VYRMKind",   "VYRMOut0",   "VYRMOut1",  "VYRMOut2",    "VYRMSNo",     "VYRPSW",       "VYRSNo",
    "VYRTAuto",   "VYRTData",   "VYRTTime",  "Declare",     "DeclSANo",    "DeclSEQ",      "DOCCopys",
    "DS43Port",   "DX2021st",   "DX3021st",  "DX3022nd",    "DX3023rd",    "DX4021st",     "DX4022nd",
    "DX4023rd",   "DX5101A",    "DX5101B",   "DX5101C",     "DX5101D",     "DX5101E",      "DX5101F",
    "DX5101G",    "DX5101H",    "DX5101HA",  "DX5101HB",    "DX5101HD",    "DX5101HE",     "DX5101HN",
    "DX5101M",    "DX5101N",    "DX5101XA",  "DX5101XB",    "DX5101XC",    "DX5101XD",     "DX5105",
    "DX5105A",    "DX5105B",    "DX5105C",   "DX5105D",     "DX5105DD",    "DX5105E",      "DX51061st",
    "DX51062nd",  "DX51063rd",  "DX51064th", "DX51065th",   "DX51066th",   "DX51067th",    "DX51071st",
    "DX51072nd",  "DX51073rd",  "DX51074th", "DX51081st",   "DX51082nd",   "DX51083rd",    "DX51091st",
    "DX51092nd",  "DX51101st",  "DX51102nd", "DX51111st",   "DX51161st",   "DX51162nd",    "DX51163rd",
    "DX5135A",    "DX5135B",    "DX5135C",   "DX5135D",     "DX5135I",     "DX51671st",    "DX51672nd",
    "DX51673rd",  "DX51674th",  "DX5167Rep", "DX51681st",   "DX51701st",   "DX51702nd",    "DX51703rd",
    "DX5202A",    "DX5202B",    "DX5202C",   "DX5202D",     "DX5202E",     "DX5202F",      "DX5202G",
    "DX5202H",    "DX52041st",  "DX52042nd", "DX52043rd",   "DX5205A",     "DX5205B",      "DX5205C",
    "DX5205D",    "DX5205I",    "DX5262A",   "DX5262B",     "DX5262C",     "DX5262D",      "DX53021st",
    "DX53022nd",  "DX53023rd",  "DX5303A",   "DX5303B",     "DX5901A",     "DX5901B",      "DX5901C",
    "DX5901D",    "DX6021st",   "DX6022nd",  "DX6023rd",    "DX9011st",    "DX9012nd",     "DX9013rd",
    "DX9014th",   "DX9021st",   "DX9031st",  "DX9032nd",    "DXAddDOC",    "DXBase",       "DXBigMap",
    "DXBOXID",    "DXFTPID",    "DXLog",     "DXLogStr",    "DXM9031st",   "DXM9032nd",    "DXMsgNo",
    "DXN9011st",  "DXN9012nd",  "DXN9013rd", "DXN9014th",   "DXN9021st",   "DXN9031st",    "DXN9032nd",
    "DXTXBase",   "DXVANID",    "MKFTP",     "MKYYMMDD",    "E0401A",      "E0401B",       "E0402A",
    "E0402B",     "E0501A",     "ECFAData",  "ECFAUnit",    "EDI304",      "EDI304Pemrak", "EDI304Ruvo",
    "EDI310",     "EDI3I",      "EDIA5108",  "EDIACode",    "EDIApp",      "EDIB5101",     "EDIB5107",
    "EDIB5108",   "EDIB5109",   "EDIB5110",  "EDIB5204",    "EDIBase",     "EDIBase0",     "EDIBase1",
    "EDIBase2",   "EDIBase3",   "EDIBase4",  "EDIBase5",    "EDIBCtrl",    "EDIBoxID",     "EDIC5108",
    "EDICODE",    "EDIVYR01",   "EDIVYR1A",  "EDIECFA",     "EDIECode",    "EDIError",     "EDIH5101",
    "EDIH5107",   "EDIH5108",   "EDIH5109",  "EDIH5110",    "EDIH5114",    "EDIH5168",     "EDIH5204",
    "EDIHCtrl",   "EDIWQSNo",   "EDIMCode",  "EDIMsg",      "EDINoMap",    "EDIOLog",      "EDIReply",
    "EDISEQNo",   "EDISRef",    "EDIVANID",  "EDIXML",      "EFaxFile",    "EMailFTP",     "EmailLog",
    "EPTemp1",    "EPTemp2",    "eTrade1",   "eTrade2",     "eTrade3",     "zUvire4",      "eTrade5",
    "eTrade6",    "eTradeNo",   "ExpApp",    "ExpMsg",      "HVByWay",     "HVGCode",      "HVGoods",
    "HVOriginal", "HVPort",     "HVTrans",   "HVVoyage",    "FileBak",     "FileMgr",      "FileRepM",
    "FileRepX",   "FileSpec",   "FileXRep",  "Goods",       "GoodsCHK",    "GoodsPL",      "GoodsQRY",
    "GoodsTax",   "GOVCode",    "GTMIDPSW",  "HAWB",        "Holiday",     "WQCUSRES",     "HS02Map7",
    "HS02To07",   "H_5301S",    "IATARate",  "InContainer", "insCompany",  "INV01A",       "INV01B",
    "INV02A",     "INV03A",     "INV03B",    "LCMS01T1",    "LCMS01T2",    "LCMS01T3",     "LCMS01T4",
    "LCMS04T1",   "LCMS04T2",   "LCMSHand",  "LCMSList",    "LoginSNo",    "MailBox",      "Manifest",
    "MB5106",     "MB5106S",    "MB5107",    "MB5107S",     "MB5109S",     "MB5110",       "MB5110S",
    "MB5116S",    "MB5204S",    "MB5302S",   "MergeDBD",    "Message",     "MFIOFile",     "MH5106",
    "MH5106S",    "MH5107",     "MH5107S",   "MH5109S",     "MH5110",      "MH5110S",      "MH5111",
    "MH5111S",    "MH5114",     "MH5116",    "MH5116S",     "MH5204",      "MH5204S",      "MH5302S",
    "MM5110S",    "MoveData",   "MsgMgr",    "MutiData",    "N5135Map",    "OCUSOBook",    "OldCName",
    "OTWCO",      "P98Data",    "P98Index",  "Payment",     "Port",        "PortCN",       "PortTW",
    "POStyle",    "PRODUCT",    "Qty2NetW",  "QW",          "Receiver",    "Recovery",     "RepSpec",
    "SayUnits",   "SBank",      "SBIRPSW",   "Ship",        "ShipData",    "Shipmark",     "SIPAXMap",
    "SI_95A",     "SOAction",   "SOrder",    "SOrder4",     "SOUnit",      "SPEDINo",      "StyleNo",
    "SubBank",    "SumNetW",    "TaxFree",   "TaxRatio",    "KZWBook",     "KZWSOASK",     "ToJUVCOK",
    "Transfer",   "TWCO",       "ULDNo",     "UNCO",        "Unicode2CNS", "Unit",         "ValueMap",
    "VCode",      "VCodeSet",   "VCodeTemp", "VRDisk",      "VSO2Base",    "WineTax",      "X000Base",
    "X001Base",   "X101Base",   "X101ECFA",  "X101TWCO",    "X101_1",      "X101_10",      "X101_11",
    "X101_12",    "X101_13",    "X101_14",   "X101_15",     "X101_16",     "X101_17",      "X101_2",
    "X101_3",     "X101_4",     "X101_5",    "X101_6",      "X101_7",      "X101_8",       "X101_9",
    "X102Base",   "X102_2",     "X201_1",    "X201_10",     "X201_11",     "X201_12",      "X201_13",
    "X201_14",    "X201_15",    "X201_16",   "X201_2",      "X201_20",     "X201_3",       "X201_4",
    "X201_5",     "X201_6",     "X201_7",    "X201_8",      "X201_9",      "X201_N3",      "X202Base",
    "X202Memo",   "X202_3",     "X202_4",    "X2SPBase",    "X2SPMemo",    "X2SPWord",     "X2SP_0",
    "X2SP_1",     "X2SP_2",     "X2SP_2nd",  "X2SP_3",      "X2SP_4",      "X2SP_5",       "X2SP_6",
    "X2SP_7",     "X2SP_MF",    "X2SP_No",   "X301_1",      "X301_10",     "X301_11",      "X301_12",
    "X301_13",    "X301_2",     "X301_3",    "X301_4",      "X301_5",      "X301_6",       "X301_7",
    "X301_8",     "X301_9",     "X302Base",  "X302_2",      "X302_2nd",    "X302_3rd",     "X303_2",
    "X303_3",     "X303_5",     "X401_1",    "X401_2",      "X401_3",      "X401_4",       "X401_5",
    "X401_6",     "X402Base",   "X402_2nd",  "X402_3rd",    "X402_4",      "X402_4th",     "X402_5",
    "X502Base",   "X502_2nd",   "X502_3rd",  "X5ID_1",      "X5ID_2",      "X5ID_3",       "X5ID_4",
    "X5ID_6",     "X5ID_7",     "X5ID_Msg",  "X601Son1",    "X601Son2",    "X601_1",       "X601_10",
    "X601_11",    "X601_12",    "X601_13",   "X601_14",     "X601_15",     "X601_2",       "X601_3",
    "X601_4",     "X601_5",     "X601_6",    "X601_7",      "X601_8",      "X601_9",       "X602Base",
    "X602_1",     "X602_2",     "X602_2nd",  "X602_3",      "X602_3rd",    "X801_5",       "X802Base",
    "X802_2nd",   "X802_3rd",   "X802_4th",  "X802_5",      "X802_6",      "X901A1st",     "X901A2nd",
    "X901A3rd",   "X901A4th",   "X901A5th",  "X901A6th",    "X901Base",    "X901_2nd",     "X901_3",
    "X901_3rd",   "X901_4",     "X901_4th",  "X901_5",      "X901_5th",    "X901_6",       "X901_7",
    "X902A1st",   "X902Base",   "X902_3",    "X902_4",      "X902_5",      "X902_6",       "X902_7",
    "X902_8",     "X903Base",   "X903_2nd",  "XFTPID",      "XGlobal_1",   "XGlobal_2",    "XGlobal_3",
    "XGlobal_4",  "XGlobal_5",  "XGlobal_6", "XGlobal_7",   "XIDPSW",      "XMLApp",       "XMLCode",
    "XNoMap",     "XNoMap2",    "XPSheet",   "XReader",     "XS01Base",    "XS02Base",     "TrlIDPSW",
    "TRLSO01",    "ZipCode",
});

}  // namespace

// The span points straight at the constant array, without a copy. The array and the literals
// behind its entries last as long as the program, so a caller may keep the span or single names
// from it. The array is initialised at compile time, which makes the call valid even while static
// objects of other source files are being constructed. Names come in list order, and a caller that
// needs them sorted has to sort its own copy.
std::span<const std::string_view> ProgramTableNames() { return kProgramTableNames; }

// Compares whole names, so X101_1 does not match X101_10, and a name with an extension such as
// VYR26Low.DB matches nothing. For example, vyr26low becomes VYR26LOW, equals the upper-cased form
// of the entry VYR26Low, and returns as VYR26Low. The result is a string of its own and does not
// depend on the argument's buffer. A caller cannot tell from it alone whether the name was found,
// because a name already in the list's spelling also comes back the same.
std::string CanonicalTableName(std::string_view name) {
  // The wanted name is converted once, ahead of the loop, since it is the same for each entry. The
  // second byte of a Big5 character can fall in the range of the ASCII letters, so plain
  // byte-by-byte upper-casing could turn one character into another. Both sides must go through
  // the same function, or equal names could compare as different.
  const std::string wanted = Big5UpperCase(name);
  // Entries are converted as they are compared because the list mixes cases, as in eTradeNo or
  // insCompany. The scan is linear and ends at the first match; a name that is not listed costs
  // one conversion for each entry, which counts when many names are looked up in a row.
  for (const std::string_view entry : kProgramTableNames)
    if (Big5UpperCase(entry) == wanted) return std::string(entry);
  // The argument is returned and not its upper-cased form, so an unlisted name keeps the caller's
  // letters: myTable stays myTable and does not become MYTABLE. An empty name also ends here, as
  // the list has no empty entry.
  return std::string(name);
}

// The parameter has no name because the body does not use it. The function touches neither the
// table list nor any other state, so calling it repeatedly changes nothing.
void ReportPrintHook(const std::string&) {}

}  // namespace vyr
