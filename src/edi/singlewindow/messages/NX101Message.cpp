/*
 * Describes the NX101 certificate-of-origin message as data: three rule tables that check it and
 * one layout table that writes its XML, both handed to shared runners at the end. The business
 * kind in entry 15702 steers nearly everything, through small predicates that the tables and the
 * hand-written checks share. The checks pass data from header to items through one static state,
 * so the header rules must run before the item rules. The writing side does not use that state and
 * reads the entries again. Several limits, column positions and field choices therefore appear on
 * both sides and have to change together.
 */
#include "edi/singlewindow/messages/NX101Message.h"

#include <algorithm>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/declaration/ManufacturerRecords.h"
#include "common/declaration/Validators.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/DeclarationRules.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/LongGoodsItems.h"
#include "edi/singlewindow/messages/Segments.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Entry numbers that several functions use are named here; the rest stand as literals beside their
// captions. A literal such as 15744 appears both in a check and in the layout, so a renumbered
// field has to be followed through both.
constexpr int kKindEntry = 15702;
constexpr int kFunctionEntry = 15754;
constexpr int kManufacturerEntry = 15160;
constexpr int kCountryEntry = 15712;
constexpr int kDeclarationLinesEntry = 15726;
// The finding text and its data in CheckCountriesAndDocuments spell out 33 as well, so a new limit
// has to be entered there too.
constexpr int kMostCountries = 33;

// The certificate's manufacturer ids and whether the items need their ECFA
// declaration, read once per check run.
struct CertificateCheckState {
  // Holds one id for each manufacturer record, blank ones included, in record order.
  // CheckManufacturers refills it and CheckItemParties searches it.
  std::vector<std::string> ManufacturerIds;
  // Set in CheckCertificateStart and read for each item, where it makes the item's ECFA
  // declaration number and line number mandatory.
  bool EcfaDeclarationRequired = false;
};
// One instance serves the whole process, not one for each DXWorkSet. A check run must overwrite
// both members before its item rules read them, or they would be judged by the previous
// certificate.
CertificateCheckState& CertificateState() {
  static CertificateCheckState state;
  return state;
}

// The kind is read from the entry on each call and not cached, so the predicates below follow the
// work set they are given.
std::string Kind(DXWorkSet& run) { return Trim(GetCheckFieldText(run, kKindEntry)); }
// Wrapping both sides in slashes makes the search match whole codes. Kind "1" is sought as "/1/",
// which "/09/11/13/14/" does not contain, while "11" is found as "/11/". A blank kind belongs to
// no group.
bool KindIn(DXWorkSet& run, const char* kinds) {
  const std::string kind = Kind(run);
  return !kind.empty() && ("/" + std::string(kinds) + "/").find("/" + kind + "/") != std::string::npos;
}
bool Ecfa(DXWorkSet& run) { return Kind(run) == "15"; }
// A blank kind counts as not ECFA, so rows with this condition also apply while entry 15702 is
// still empty. It exists as a function of its own because the tables take a plain predicate for
// When and RequiredWhen.
bool NotEcfa(DXWorkSet& run) { return !Ecfa(run); }
// The groups overlap, so moving one kind can touch several requirements. GroupE is GroupA plus 15,
// 18 and 19, and GroupF is GroupE without 15. A field required by GroupE is therefore required for
// ECFA, and one required by GroupF is not.
bool GroupA(DXWorkSet& run) { return KindIn(run, "09/11/13/14"); }
bool GroupC(DXWorkSet& run) { return KindIn(run, "01/07/08/10/15/16/17"); }
bool GroupE(DXWorkSet& run) { return KindIn(run, "09/11/13/14/15/18/19"); }
bool GroupF(DXWorkSet& run) { return KindIn(run, "09/11/13/14/18/19"); }
bool GroupG(DXWorkSet& run) { return KindIn(run, "01/07/10"); }
bool Has(DXWorkSet& run, int field) { return IsCheckFieldFilled(run, field); }
// The larger limit goes with the same global switch that lets PrepareCertificateItems split long
// names before writing. The item marks in field 148 use this limit as well.
int NameLimit() { return Global.LongGoodsNameRule ? 5120 : 512; }

// The captioned lines are turned in place into fixed-width records. Both the check and the writer
// go through here, so they see the same columns, and MakerColumn must not be used on lines that
// have skipped the conversion.
std::vector<std::string> ManufacturerRecords(DXWorkSet& run) {
  std::vector<std::string> lines;
  GetCheckEntryLines(run, kManufacturerEntry, lines);
  NX101ManufacturerCaptionsToRecords(lines);
  return lines;
}
// Positions count from 1 and are bytes, with one unused byte between columns. The English name
// takes 1 to 220, so the Chinese name starts at 222, and the id's 50 bytes from 885 end at 934,
// before the phone at 936. Widening a column shifts the ones after it, here and in
// WriteCertificateOrigins.
std::string MakerColumn(const std::string& record, int from, int length) {
  return Trim(CopyBytes(record, from, length));
}

// The production countries: one a line, "/" also separating them.
std::vector<std::string> Countries(DXWorkSet& run) {
  std::vector<std::string> lines, countries;
  GetCheckEntryLines(run, kCountryEntry, lines);
  for (const std::string& line : lines) {
    std::size_t start = 0;
    // Blank parts are kept: "JP/ KR/" gives "JP", "KR" and an empty string, and an empty line
    // gives one empty string. Both callers have to drop the blanks themselves.
    while (true) {
      const auto slash = line.find('/', start);
      countries.push_back(
          Trim(line.substr(start, slash == std::string::npos ? std::string::npos : slash - start)));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return countries;
}

// Each trimmed line of the entry longer than the bytes allowed.
void CheckLineBytes(DXWorkSet& run, int entry, const std::string& caption, std::size_t most) {
  std::vector<std::string> lines;
  GetCheckEntryLines(run, entry, lines);
  for (const std::string& line : lines) {
    const std::string value = Trim(line);
    if (value.size() > most) {
      AddDXFinding(run, entry, caption, value, "資料長度超過 "_b5 + std::to_string(most) + " 碼 !"_b5, true);
    }
  }
}

// The caption arrives as UTF-8 and is converted here, while data and message must already be Big5.
// That is why callers pass captions as plain literals but mark their messages with _b5.
void AddMaker(DXWorkSet& run, const char* caption, const std::string& data, const std::string& message,
              bool isError) {
  AddDXFinding(run, kManufacturerEntry, Utf8ToBig5(caption), data, message, isError);
}

void CheckManufacturers(DXWorkSet& run) {
  CertificateCheckState& state = CertificateState();
  state.ManufacturerIds.clear();
  const std::vector<std::string> records = ManufacturerRecords(run);
  // The ids are gathered before the early return, because the item check compares against them for
  // kinds 08 and 17 too, even though the records themselves are not checked for those kinds.
  for (const std::string& record : records) state.ManufacturerIds.push_back(MakerColumn(record, 885, 50));
  if (KindIn(run, "08/17")) return;
  const std::string kind = Kind(run);
  const bool ecfa = kind == "15";
  const bool groupA = GroupA(run);
  const std::string ecfaRequired = "申請業務別為 15(ECFA) 時，此欄必須填入 !"_b5;
  int mains = 0;
  for (const std::string& record : records) {
    const std::string english = MakerColumn(record, 1, 220), chinese = MakerColumn(record, 222, 220);
    const std::string chineseAddress = MakerColumn(record, 443, 220),
                      englishAddress = MakerColumn(record, 664, 220);
    const std::string id = MakerColumn(record, 885, 50), code = MakerColumn(record, 1031, 3);
    // The column holds 220 bytes, so a name over the limit of 80 arrives whole enough to be
    // measured and reported. The address limit of 120 below works in the same way.
    if (MeasureCheckText(run, kManufacturerEntry, english) > 80) {
      AddMaker(run, "製造廠商英文名稱", english,
               "資料長度超過 80 個字元 !||超過的部份可以填入中文名稱欄位。"_b5, true);
    }
    if (!IsEnglishText(english))
      AddMaker(run, "製造廠商英文名稱", english, "製造廠商英文名稱僅限填入英文字 !"_b5, false);
    // Chinese texts are limited by characters, not bytes. Seventy Big5 characters take 140 bytes
    // and a hundred take 200, so both limits fit inside the 220-byte columns.
    if (Big5CharCount(chinese) > 70)
      AddMaker(run, "製造廠商中文名稱", chinese, "資料長度超過 70 個字元 !"_b5, true);
    // One of the two names is enough, except for ECFA, which needs the Chinese one. The else keeps
    // an ECFA record with neither name to a single finding here. The addresses follow the same
    // pattern.
    if (english.empty() && chinese.empty()) {
      AddMaker(run, "製造廠商中英文名稱", "", "必須至少擇一填入 !"_b5, true);
    } else if (ecfa && chinese.empty()) {
      AddMaker(run, "製造廠商中文名稱", "", ecfaRequired, true);
    }
    if (Big5CharCount(chineseAddress) > 100) {
      AddMaker(run, "製造廠商的中文地址", chineseAddress, "資料長度超過 100 個字元 !"_b5, true);
    }
    if (MeasureCheckText(run, kManufacturerEntry, englishAddress) > 120) {
      AddMaker(run, "製造廠商的英文地址", englishAddress,
               "資料長度超過 120 個字元 !||超過的部份可以填入中文地址欄位。"_b5, true);
    }
    if (!IsEnglishText(englishAddress)) {
      AddMaker(run, "製造廠商的英文地址", englishAddress, "製造廠商英文地址僅限填入英文字 !"_b5, false);
    }
    if (englishAddress.empty() && chineseAddress.empty()) {
      AddMaker(run, "製造廠商的中英文地址", "", "必須至少擇一填入 !"_b5, true);
    } else if (ecfa && chineseAddress.empty()) {
      AddMaker(run, "製造廠商中文地址", "", ecfaRequired, true);
    }
    // The order of this chain decides the result. Id 123 with code 53 stops at the ZZZ branch, and
    // id 123 with ZZZ is accepted for GroupA and reported for other kinds. Code 160 outside GroupA
    // gets just the hyphen test, so CheckIDByKind is not reached for it. What remains for that
    // last branch is code 58 for any kind, and 53 or 174 outside GroupA.
    if (id.empty()) {
      if (GroupE(run)) AddMaker(run, "統一編號", "", "製造廠商的統一編號必填 !"_b5, true);
    } else if (id == "123" && code != "ZZZ") {
      // One of the identity rules applies to a record, the first that fits.
      AddMaker(run, "身分識別代碼", code, "統一編號為 123 時，身分識別代碼必須為 ZZZ !"_b5, false);
    } else if (code != "53" && code != "58" && code != "174" && code != "160" &&
               !(id == "123" && code == "ZZZ")) {
      AddMaker(run, "身分識別代碼", code, "身分識別代碼錯誤 !"_b5, true);
    } else if (id == "123" && code == "ZZZ") {
      if (!groupA) AddMaker(run, "統一編號", id, "申請業務別為 09/11/13/14 時,才可填 123 !"_b5, false);
    } else if (code == "160" && groupA) {
      AddMaker(run, "身分識別代碼", code, "申請業務別為 "_b5 + kind + " 時,不可選擇工廠登記證 !"_b5, false);
    } else if (code == "160") {
      if (id.find('-') != std::string::npos) {
        AddMaker(run, "工廠登記證", id, "工廠登記證號碼內不可輸入 - 字元 !"_b5, false);
      }
    } else if ((code == "53" || code == "174") && groupA) {
      AddMaker(run, "身分識別代碼", code, "申請業務別為 "_b5 + kind + " 時,不可選擇 53/174 !"_b5, false);
    } else if (std::string message; !CheckIDByKind(id, code, message)) {
      AddMaker(run, "統一編號", id, message, false);
    }
    // The phone, fax and mail are demanded for kind 15 alone, and for other kinds they are not
    // checked at all. The three column positions are the ones WriteCertificateOrigins reads when
    // it writes the contacts.
    if (ecfa) {
      static const struct {
        int From, Length, Most;
        const char* Caption;
        const char* Name;
      } kContacts[] = {{936, 20, 20, "製造廠商電話號碼", "電話號碼"},
                       {957, 20, 20, "製造廠商傳真號碼", "傳真號碼"},
                       {978, 50, 50, "製造廠商電子郵件", "電子郵件"}};
      for (const auto& contact : kContacts) {
        const std::string value = MakerColumn(record, contact.From, contact.Length);
        const std::string name = Utf8ToBig5(contact.Name);
        if (value.empty()) {
          AddMaker(run, contact.Caption, "", "申請業務別為 15(ECFA) 時，製造廠商"_b5 + name + "必填 !"_b5,
                   false);
        } else if (MeasureCheckText(run, kManufacturerEntry, value) > contact.Most) {
          AddMaker(run, contact.Caption, value, "製造廠商"_b5 + name + "超長 !"_b5, false);
        }
      }
    }
    const std::string mark = MakerColumn(record, 1029, 1);
    // The marks are counted over the records so that exactly one main manufacturer can be demanded
    // after the loop. Marks Y, N, N pass, while Y, Y gives the finding for more than one. With no
    // records the count stays 0, so a certificate of a kind other than 08 or 17 cannot pass
    // without a manufacturer.
    if (mark == "Y") ++mains;
    if (mark != "Y" && mark != "N") AddMaker(run, "主要製造廠商", mark, "必須為 Y 或 N !"_b5, true);
  }
  if (mains == 0) {
    AddMaker(run, "主要製造廠商", "", "必須要有一家主要製造廠商 !"_b5, true);
  } else if (mains > 1) {
    AddMaker(run, "主要製造廠商", "(超過一個)"_b5, "主要製造廠商僅能唯一 !"_b5, true);
  }
}

void CheckCertificateStart(DXWorkSet& run) {
  // All three conditions must hold: kind 15, entry 15795 anything but "N", and entry 15774 exactly
  // "N". With 15795 blank and 15774 "N" the declaration is required; with 15774 blank it is not.
  // Entry 15774 is validated only in the later rules, so its raw text is used here.
  CertificateState().EcfaDeclarationRequired =
      Ecfa(run) && Trim(GetCheckFieldText(run, 15795)) != "N" && Trim(GetCheckFieldText(run, 15774)) == "N";
  CheckLineBytes(run, 15716, "產地證明書號碼(原產國產證編號)"_b5, 35);
  std::vector<std::string> lines;
  GetCheckEntryLines(run, 15716, lines);
  if (Kind(run) == "17" && lines.empty()) {
    AddDXFinding(run, 15716, "產地證明書號碼(原產國產證編號)"_b5, "", "申請業務別為 17 時此欄必須填入 !"_b5,
                 true);
  }
  // This call sits in the header rules because the items depend on the ids it collects. Moving it
  // to the rules after the items would leave CheckItemParties with an outdated list.
  CheckManufacturers(run);
}

void CheckCountriesAndDocuments(DXWorkSet& run) {
  const std::string caption = "生產國別代碼"_b5;
  std::vector<std::string> countries = Countries(run);
  // Blanks go first, so that a trailing slash is neither counted towards the limit nor looked up
  // as a country. It also makes an entry holding just separators count as not filled in.
  countries.erase(std::remove(countries.begin(), countries.end(), std::string()), countries.end());
  if (countries.size() > kMostCountries) {
    AddDXFinding(run, kCountryEntry, caption, "(超過 33 個)"_b5, "生產國別代碼最多只能填 33 個 !"_b5, true);
  } else if (countries.empty() && KindIn(run, "08/16/17")) {
    AddDXFinding(run, kCountryEntry, caption, "沒有填列"_b5,
                 "當申請業務別為 08/16/17 時，生產國別代碼必須填列 !"_b5, true);
  }
  // The lookup runs even when there are too many countries, so each unknown code is reported along
  // with the count.
  for (const std::string& country : countries) {
    if (!CheckTable(run, "VYR26", "", "", "Code", country)) {
      AddDXFinding(run, kCountryEntry, caption, country, "在 VYR26 資料庫找不到此國別 !"_b5, true);
    }
  }
  CheckLineBytes(run, 15121, "進口證明文件"_b5, 35);
  std::vector<std::string> certificates, documents;
  GetCheckEntryLines(run, 15716, certificates);
  GetCheckEntryLines(run, 15121, documents);
  // For kinds 08 and 16 either the origin certificate numbers or the import documents will do. One
  // finding, placed on the import documents, covers both being absent.
  if (KindIn(run, "08/16") && certificates.empty() && documents.empty()) {
    AddDXFinding(run, 15121, "進口證明文件"_b5, "",
                 "申請業務別為 08/16 時，原產國產證編號(E15716)與||進口證明文件至少擇一填入 !"_b5, true);
  }
}

void CheckVoyage(DXWorkSet& run) {
  const std::string caption = Global.AirMode ? "航機班次"_b5 : "船舶航次"_b5;
  std::string result;
  CheckFieldText(run, 15798, caption, false, 0, 12, false, result);
  if (Global.SeaMode) CheckFieldText(run, 15797, "出口船舶名稱"_b5, false, 0, 35, false, result);
  // For ECFA at sea, either the voyage or the vessel name satisfies the rule. In other modes the
  // vessel name is not considered, so the voyage entry itself must be filled.
  if (Ecfa(run) && !Has(run, 15798) && (!Global.SeaMode || !Has(run, 15797))) {
    AddDXFinding(run, 15798, caption, "",
                 "當申請業務別為 15 時，"_b5 + caption + "及出口船舶名稱(E15797)須擇一填列 !"_b5, false);
  }
  // A filled port code must exist in the Port table, while an empty one just draws a
  // recommendation, reported with the error flag off.
  if (Has(run, 11223)) {
    CheckFieldCode(run, 11223, "裝貨港代碼"_b5, false, "Port", "Code", "", "", true, result);
  } else {
    AddDXFinding(run, 11223, "裝貨港代碼"_b5, "", "此項資料建議填列 !"_b5, false);
  }
  const std::string shipped = Trim(GetCheckFieldText(run, 11154));
  // A result of 0 from the parser means that no pattern fitted. A blank shipping date is accepted.
  if (!shipped.empty() && ParseDateAnyPattern(shipped) == 0) {
    AddDXFinding(run, 11154, "裝船日期"_b5, shipped, "裝船日期錯誤 !"_b5, false);
  }
  // ECFA keeps the name of its loading port in another field. WriteShipmentTransport makes the
  // same choice, so the two must agree or the checked field would not be the written one.
  const int port = Ecfa(run) ? 11224 : 11118;
  CheckFieldText(run, port, "裝貨港"_b5, GroupC(run), 0, 70, false, result);
}

// An English text: its length limit with the hint, and English letters only.
void CheckEnglishEntry(DXWorkSet& run, int entry, const std::string& caption, int most,
                       const std::string& hint, const std::string& tooLongData,
                       const std::string& notEnglish) {
  std::string result;
  CheckFieldText(run, entry, caption, false, 0, most, false, result);
  const std::string value = Trim(GetCheckFieldText(run, entry));
  // The finding on length carries the short tooLongData text instead of the long value, and the
  // hint tells the user to continue in the Chinese field. Both findings here have the error flag
  // off.
  if (MeasureCheckText(run, entry, value) > most) AddDXFinding(run, entry, caption, tooLongData, hint, false);
  if (!IsEnglishText(value)) AddDXFinding(run, entry, caption, value, notEnglish, false);
}

void CheckExporter(DXWorkSet& run) {
  std::string result;
  CheckFieldInList(run, 15745, "出口人(貨物輸出人)身分識別代碼"_b5, false, "53/58/174", true, result);
  CheckFieldText(run, 15744, "出口人(貨物輸出人)統一編號"_b5, false, 0, 14, false, result);
  const std::string needed = "當申請業務別為 09/11/13/14/15/18/19 時，本資料為必須填列 !"_b5;
  // For GroupE the id, its code, the phone and the fax are needed, and they share one message.
  // ECFA adds the Chinese name and the mail further down.
  const bool groupE = GroupE(run);
  if (groupE) {
    if (!Has(run, 15745)) AddDXFinding(run, 15745, "出口人(貨物輸出人)身分識別代碼"_b5, "", needed, false);
    if (!Has(run, 15744)) AddDXFinding(run, 15744, "出口人(貨物輸出人)統一編號"_b5, "", needed, false);
  }
  const std::string id = Trim(GetCheckFieldText(run, 15744));
  if (std::string message; !CheckIDByKind(id, Trim(GetCheckFieldText(run, 15745)), message)) {
    AddDXFinding(run, 15744, "出口人(貨物輸出人)統一編號"_b5, id, message, false);
  }
  CheckFieldText(run, 15736, "出口人(貨物輸出人)中文名稱"_b5, false, 0, 70, false, result);
  if (Ecfa(run) && !Has(run, 15736)) {
    AddDXFinding(run, 15736, "出口人(貨物輸出人)中文名稱"_b5, "",
                 "當申請業務別為 15 時，出口人(貨物輸出人)中文名稱必須填列 !"_b5, false);
  }
  CheckEnglishEntry(run, 15738, "出口人(貨物輸出人)英文名稱"_b5, 80, "超過的部份可以填入中文名稱欄位。 !"_b5,
                    "英文名稱超長"_b5, "出口人(貨物輸出人)英文名稱僅限填入英文字 !"_b5);
  CheckEnglishEntry(run, 15742, "出口人(貨物輸出人)英文地址"_b5, 120, "超過的部份可以填入中文地址欄位。 !"_b5,
                    "英文地址超長"_b5, "出口人(貨物輸出人)英文地址僅限填入英文字 !"_b5);
  CheckFieldText(run, 15740, "出口人(貨物輸出人)中文地址"_b5, false, 0, 100, false, result);
  // The captions in these pairs are plain UTF-8 literals, so they are converted at each use,
  // unlike the _b5 captions around them.
  for (const auto& [entry, caption] :
       {std::pair{15746, "出口人(貨物輸出人)電話"}, std::pair{15748, "出口人(貨物輸出人)傳真"}}) {
    CheckFieldText(run, entry, Utf8ToBig5(caption), false, 0, 20, false, result);
    if (groupE && !Has(run, entry)) AddDXFinding(run, entry, Utf8ToBig5(caption), "", needed, false);
  }
  CheckFieldText(run, 15750, "出口人(貨物輸出人)電子郵件"_b5, false, 0, 60, false, result);
  if (Ecfa(run) && !Has(run, 15750)) {
    AddDXFinding(run, 15750, "出口人(貨物輸出人)電子郵件"_b5, "",
                 "當申請業務別為 15 時，出口人(貨物輸出人)電子郵件必須填列 !"_b5, false);
  }
}

// Checks heading rows that stand above an item's own row by narrowing the shared block for one
// call. With First 5 and ItemRow 8, the call sees ItemRow 5 and Last 7, so rows 5 to 7 are
// measured and row 8 is left to CheckItemCodes. An item without heading rows is skipped.
void CheckItemNames(DXWorkSet& run) {
  ItemBlock& block = run.Block;
  if (block.First >= 1 && block.First < block.ItemRow) {
    // The product-name heading rows above the item row alone.
    const ItemBlock whole = block;
    block.ItemRow = whole.First;
    block.Last = whole.ItemRow - 1;
    CheckBodyByteLength(run, 4, "(大品名)貨物名稱"_b5, true, 1, NameLimit(), false);
    // The block belongs to the run and the following item rules use it, so it must be restored
    // before returning. An early return added above this line would leave them looking at the
    // heading rows.
    block = whole;
  }
}

void CheckItemCodes(DXWorkSet& run) {
  std::string result;
  CheckBodyTextLength(run, 27, "型號"_b5, false, 0, 80, true, result);
  CheckBodyByteLength(run, 4, "貨物名稱"_b5, true, 1, NameLimit(), false);
  CheckBodyTextLength(run, 26, "商標(牌名)"_b5, false, 0, 50, true, result);
  std::string print;
  CheckFieldInList(run, 144, "貨品分類號列列印選擇"_b5, true, "N/1/2/3", true, print);
  const std::string kind = Kind(run);
  // The kind is compared only after the value has passed as one of the choices, since
  // CheckFieldInList has already been given the others to report.
  if (!print.empty() && std::string("N/1/2/3").find(print) != std::string::npos) {
    // Kinds 15 and 18 accept just "2", and 09, 11 and 14 just "1"; the rest, 13 among them, may
    // use any of the four choices. The two flags cannot both be true, so the message can pick its
    // digit from one of them.
    const bool two = kind == "15" || kind == "18", one = kind == "09" || kind == "11" || kind == "14";
    if ((two && print != "2") || (one && print != "1")) {
      AddDXFinding(run, 144, "貨品分類號列列印選擇"_b5, print,
                   "申請業務別為 "_b5 + kind + " 此欄僅可以輸入 "_b5 + (two ? "2" : "1") + " !", true);
    }
  }
}

void CheckItemInvoiceAndQuantities(DXWorkSet& run) {
  const TDateTime invoice = CheckDateField(run, 189, "發票日期"_b5, GroupE(run), true);
  // A date of 0 stands for no usable date and is left out of the comparison. The test is strict,
  // so an invoice dated today passes.
  if (Ecfa(run) && invoice != 0 && invoice > Today()) {
    AddDXFinding(run, 189, "發票日期"_b5, FormatDateTimeGeneral("yyyy/mm/dd", invoice),
                 "當申請業務別為 15 時，發票日期應早於或等於申請日期 !"_b5, true);
  }
  std::string result;
  if (Ecfa(run)) CheckNumberField(run, 7, "發票價格"_b5, true, 18, 4, 0, 0, false);
  CheckFieldCode(run, 43, "發票幣別"_b5, Ecfa(run), "VYR27", "Code", "", "", true, result);
  const double quantity = CheckNumberField(run, 17, "數量"_b5, true, 15, 4, 0, 0, false);
  // ECFA takes its unit from field 267 and the ECFAUnit table, while the other kinds take the unit
  // that goes with the quantity in field 17. The layout writes tw_UnitCode from the same two
  // sources under the same condition.
  if (Ecfa(run)) {
    CheckFieldCode(run, 267, "數量單位"_b5, true, "ECFAUnit", "NCode", "", "", true, result);
  } else {
    CheckUnitCode(run, 17, "數量單位"_b5, true, "VYR06", "Code", "", "");
  }
  // The printed quantity is compulsory outside ECFA. For ECFA it is checked only once something
  // has been entered, so leaving it empty is not a difference from field 17.
  if (NotEcfa(run) || Has(run, 294)) {
    const double printed = CheckNumberField(run, 294, "數量(產證列印)"_b5, true, 15, 4, 0, 0, false);
    CheckFieldText(run, 294, "數量單位(產證列印)"_b5, true, 0, 32, false, result);
    // Only the numbers are compared, not the units. Both come from CheckNumberField with the same
    // digits and decimals, so equal input compares equal: 12.5 against 12.5 passes whatever the
    // units, and 12 against 12.5 is reported.
    if (printed != quantity) {
      AddDXFinding(run, 294, "數量(產證列印)"_b5, FloatToPlainText(printed),
                   "數量(產證列印)[X294] 與 數量[X17] 數值不同 !"_b5, true);
    }
  }
}

void CheckItemParties(DXWorkSet& run) {
  std::string result;
  const bool declaration = CertificateState().EcfaDeclarationRequired;
  CheckFieldText(run, 188, "製造廠商統一編號"_b5, GroupE(run), 0, 14, false, result);
  CheckBodyTextLength(run, 148, "標記"_b5, Ecfa(run), 0, NameLimit(), true, result);
  CheckFieldText(run, 292, "報單號碼(ECFA)"_b5, declaration, 14, 14, false, result);
  CheckNumberField(run, 293, "報單項次(ECFA)"_b5, declaration, 4, 0, 0, 0, false);
  const std::string maker = Trim(GetCheckFieldText(run, 188));
  const auto& ids = CertificateState().ManufacturerIds;
  // Both sides are trimmed, and the match is exact and sensitive to case. Blank ids in the list do
  // no harm, because a blank maker is not looked up.
  if (!maker.empty() && std::find(ids.begin(), ids.end(), maker) == ids.end()) {
    AddDXFinding(run, 188, "製造廠商統一編號"_b5, maker, "在 <E15160> 製造廠商統一編號找不到此編號 !"_b5,
                 false);
  }
}

// Lines of entry 15726: the declaration number (the one above when blank)
// and the item.
struct DeclarationLine {
  std::string Number, Item;
};
std::vector<DeclarationLine> DeclarationLines(DXWorkSet& run) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, kDeclarationLinesEntry, lines);
  std::vector<DeclarationLine> result;
  std::string above;
  for (const std::string& line : lines) {
    // The number takes bytes 1 to 14 and the item bytes 16 to 19, with byte 15 between them.
    std::string number = Trim(CopyBytes(line, 1, 14));
    // A blank number repeats the one above, so a declaration with items 1, 2 and 3 needs its
    // number on the first line only. If the first line has none, the number stays empty: the check
    // reports its length and the writer leaves the line out.
    if (number.empty()) number = above;
    above = number;
    result.push_back({number, Trim(CopyBytes(line, 16, 4))});
  }
  return result;
}

void CheckDeclarationLines(DXWorkSet& run) {
  const std::vector<DeclarationLine> lines = DeclarationLines(run);
  for (const DeclarationLine& line : lines) {
    if (Big5CharCount(line.Number) != 14) {
      AddDXFinding(run, kDeclarationLinesEntry, "報單號碼"_b5, line.Number, "資料長度應為 14 碼 !"_b5, true);
    }
    // Anything but digits is reported, so a sign, a decimal point or a space inside the number
    // does not pass.
    if (line.Item.empty() || line.Item.find_first_not_of("0123456789") != std::string::npos) {
      AddDXFinding(run, kDeclarationLinesEntry, "報單項次"_b5, line.Item, "資料應為正整數 !"_b5, true);
    }
  }
  // ECFA certificates give the declaration on each item, in fields 292 and 293, so these header
  // lines must stay empty for them.
  if (Ecfa(run) && !lines.empty()) {
    AddDXFinding(run, kDeclarationLinesEntry, "報單號碼及項次"_b5, "(有填列資料)"_b5,
                 "當申請業務別為 15 時，本資料不可填列 !"_b5, true);
  }
  // The counts 4 and 2 are also passed to WriteLongStatements for the same entries, so the check
  // and the writer have to be changed together.
  CheckOverlongEntry(run, 15722, 4, "其他申報事項"_b5);
  CheckOverlongEntry(run, 15723, 2, "附註說明"_b5);
  std::string result;
  // Header marks are for kinds other than ECFA, and the layout writes them under the same
  // condition. ECFA carries its marks on the items, where field 148 is required.
  if (NotEcfa(run)) CheckEntryTextLength(run, 15721, "標記"_b5, false, 0, 512, false, result);
}

void CheckOldCertificateAndCopies(DXWorkSet& run) {
  std::string result;
  const std::string caption = "舊產證編號"_b5;
  CheckFieldText(run, 15758, caption, false, 0, 35, false, result);
  const std::string old = Trim(GetCheckFieldText(run, 15758));
  if (old.find('-') != std::string::npos) {
    AddDXFinding(run, 15758, caption, old, "舊產證編號的 - 符號及後面的字元不能輸入 !"_b5, false);
  }
  const std::string function = Trim(GetCheckFieldText(run, kFunctionEntry));
  // A reissue (17) or a replacement (18) refers to an earlier certificate, so its number becomes
  // mandatory. Since the outer test admits just these two codes, the message can be chosen by
  // testing for one of them.
  if (old.empty() && (function == "17" || function == "18")) {
    AddDXFinding(run, 15758, caption, "",
                 function == "17" ? "訊息功能代碼為 17 (遺失補發) 時，本資料必須填列 !"_b5
                                  : "訊息功能代碼為 18 (換發申請) 時，本資料必須填列 !"_b5,
                 true);
  }
  CheckFieldInList(run, 15776, "專案申請選擇"_b5, true, "Y/N", true, result);
  CheckFieldText(run, 15777, "專案核准收件編號"_b5, false, 0, 18, false, result);
  const double originals = CheckNumberField(run, 15708, "申請正本份數"_b5, true, 2, 0, 0, 0, false);
  const std::string count = FloatToPlainText(originals);
  // The limit on originals depends on the kind, and the branches exclude each other, so one
  // certificate gets at most one of these findings. They have the error flag off, as has the one
  // for copies.
  if (Ecfa(run) && originals > 1) {
    AddDXFinding(run, 15708, "申請正本份數"_b5, count, "ECFA 正本只能申請 1 份 !"_b5, false);
  } else if (!Ecfa(run) && originals > 5) {
    AddDXFinding(run, 15708, "申請正本份數"_b5, count, "正本份數 5 份以上時需專案申請，另填寫專案申請書 !"_b5,
                 false);
  }
  const double copies = CheckNumberField(run, 15710, "申請副本份數"_b5, false, 2, 0, 0, 0, false);
  if (copies > 10) {
    AddDXFinding(run, 15710, "申請副本份數"_b5, FloatToPlainText(copies),
                 "副本份數 10 份以上時需專案申請，另填寫專案申請書 !"_b5, false);
  }
}

// The table row before this one checks the reason code against VYR127. What is added here is the
// dependency: a "Y" in entry 15774 makes the reason compulsory, except for ECFA.
void CheckReleaseReason(DXWorkSet& run) {
  if (NotEcfa(run) && Trim(GetCheckFieldText(run, 15774)) == "Y" && !Has(run, 15775)) {
    AddDXFinding(run, 15775, "貨品放行前申請產證原因"_b5, "", "貨品放行前申請時，須填列原因 !"_b5, true);
  }
}

void CheckCertificateImporter(DXWorkSet& run) {
  std::string result;
  CheckFieldText(run, 15016, "產證進口人辨識碼"_b5, GroupF(run), 0, 30, false, result);
  CheckFieldText(run, 15210, "產證進口人中文名稱"_b5, Ecfa(run), 0, 70, false, result);
  CheckEnglishEntry(run, 11200, "產證進口人英文名稱"_b5, 80, "超過的部份可以填入中文名稱欄位 !"_b5,
                    "英文名稱超長"_b5, "產證進口人英文名稱僅限填入英文字 !"_b5);
  // At least one of the two names must be present, and the same goes for the addresses below. For
  // ECFA the Chinese name is required in any case, so an English one alone is not enough.
  if (!Has(run, 15210) && !Has(run, 11200)) {
    AddDXFinding(run, 15210, "產證進口人中文名稱"_b5, "", "產證進口人中文/英文名稱必須擇一填入 !"_b5, true);
  }
  CheckEnglishEntry(run, 11202, "產證進口人英文地址"_b5, 120, "超過的部份可以填入中文地址欄位 !"_b5,
                    "英文地址超長"_b5, "產證進口人英文地址僅限填入英文字 !"_b5);
  CheckFieldText(run, 15212, "產證進口人中文地址"_b5, false, 0, 100, false, result);
  if (!Has(run, 11202) && !Has(run, 15212)) {
    AddDXFinding(run, 11202, "產證進口人中文地址"_b5, "", "產證進口人中文/英文地址必須擇一填入 !"_b5, true);
  }
  CheckFieldText(run, 11205, "產證進口人電話"_b5, false, 0, 20, false, result);
  CheckFieldText(run, 11155, "產證進口人電子郵件"_b5, false, 0, 60, false, result);
  CheckFieldText(run, 11153, "產證進口人傳真"_b5, false, 0, 20, false, result);
}

// One filled agent field makes the agent's id, name, code and Chinese address compulsory. The
// phone is not compulsory itself, but entering it alone is enough to demand the others.
bool AgentFilled(DXWorkSet& run) {
  return Has(run, 13124) || Has(run, 13120) || Has(run, 13125) || Has(run, 13122) || Has(run, 13126);
}

// The foreign discharge port appears twice under opposite conditions: 16052 and 11120 with the
// Port table, and 11225 and 11226 with PortCN for ECFA. Rows that name no Check take the default
// of the row type and give their limits in Min and Max. CheckCertificateStart must stay in this
// table because it prepares the state the items read.
std::vector<CheckRuleRow> NX101HeaderRules() {
  using R = RuleCheck;
  return {
      {.Field = 15754, .Caption = "訊息功能代碼", .Check = R::InList, .Required = true, .Text = "9/17/18"},
      {.Field = 15702,
       .Caption = "申請業務別",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR111",
       .Key = "NX101"},
      {.Check = R::Custom, .Run = CheckCertificateStart},
      {.Check = R::Custom, .Run = CheckCountriesAndDocuments},
      {.Field = 16052,
       .Caption = "國外卸貨港代碼",
       .Check = R::Code,
       .Text = "Port",
       .When = NotEcfa,
       .RequiredWhen = GroupC},
      {.Field = 11120, .Caption = "國外卸貨港", .Min = 0, .Max = 70, .When = NotEcfa, .RequiredWhen = GroupC},
      {.Field = 11225,
       .Caption = "國外卸貨港代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "PortCN",
       .When = Ecfa},
      {.Field = 11226, .Caption = "國外卸貨港", .Required = true, .Min = 0, .Max = 70, .When = Ecfa},
      {.Check = R::Custom,
       .Run =
           [](DXWorkSet& run) {
             // These two entries hold one number a line, so the limits of 30 and 14 bytes apply to
             // each line and not to the entry as a whole.
             CheckLineBytes(run, 15724, "出口憑證號碼"_b5, 30);
             CheckLineBytes(run, 15725, "出口報單證明用聯"_b5, 14);
             CheckVoyage(run);
           }},
      {.Field = 15788, .Caption = "是否為預計裝船日期", .Check = R::InList, .Text = "Y/N"},
      {.Field = 15765,
       .Caption = "貨櫃號碼",
       .Check = R::ColumnLines,
       .Min = 1,
       .Max = 17,
       .From = 1,
       .Length = 12},
      {.Field = 15766, .Caption = "目的地代碼", .Check = R::Code, .Required = true, .Text = "Port"},
      {.Check = R::Custom, .Run = CheckExporter},
  };
}

// Conditional requirements show the groups at work. For kind 15 the preference criterion (198) and
// the invoice number (190) are required through GroupE, while the producer note (191) and the
// other criterion (47) are not, since GroupF leaves 15 out. CheckItemNames handles the heading
// rows before CheckItemCodes takes the item's own name.
std::vector<CheckRuleRow> NX101ItemRules() {
  using R = RuleCheck;
  return {
      {.Field = 291, .Caption = "原產地認定標準", .Check = R::Code, .Text = "VYR124", .RequiredWhen = GroupG},
      {.Check = R::Custom, .Run = CheckItemNames},
      {.Field = 198, .Caption = "優惠關稅待遇", .Check = R::Code, .Text = "VYR125", .RequiredWhen = GroupE},
      {.Field = 191, .Caption = "生產者註記", .Check = R::Code, .Text = "VYR126", .RequiredWhen = GroupF},
      {.Field = 47, .Caption = "其他標準", .Check = R::Code, .Text = "VYR125", .RequiredWhen = GroupF},
      {.Check = R::Custom, .Run = CheckItemCodes},
      {.Field = 9, .Caption = "貨品分類號列", .Check = R::Tariff, .Required = true, .Min = 11, .Max = 11},
      {.Field = 146,
       .Caption = "進口國貨品分類號列",
       .Check = R::Code,
       .Text = "CNCode",
       .RequiredWhen = Ecfa},
      {.Field = 147,
       .Caption = "包裝件數及種類",
       .Check = R::BodyText,
       .Min = 0,
       .Max = 240,
       .RequiredWhen = Ecfa},
      {.Field = 28, .Caption = "成分及規格", .Check = R::BodyText, .Min = 0, .Max = 256},
      {.Field = 190, .Caption = "發票編號", .Min = 0, .Max = 35, .RequiredWhen = GroupE},
      {.Check = R::Custom, .Run = CheckItemInvoiceAndQuantities},
      {.Check = R::Custom, .Run = CheckItemParties},
  };
}

// The ids of the agent and of the applicant each have two rows. The first covers presence and
// length; the second, placed after the row of the code it depends on, tests the id against that
// code through KindField.
std::vector<CheckRuleRow> NX101AfterRules() {
  using R = RuleCheck;
  return {
      {.Check = R::Custom, .Run = CheckDeclarationLines},
      {.Check = R::Custom, .Run = CheckOldCertificateAndCopies},
      {.Field = 15790, .Caption = "ECFA列印備註", .Check = R::EntryText, .Min = 0, .Max = 256},
      {.Field = 15792, .Caption = "歐盟鋼鐵宣告類別", .Check = R::InList, .Text = "01/02"},
      {.Field = 15793, .Caption = "歐盟鋼鐵期別", .Check = R::Number, .Min = 2, .Max = 0},
      {.Field = 15794, .Caption = "漁船名稱", .Min = 0, .Max = 35},
      {.Field = 15795, .Caption = "未經出口報關程序捕獲魚貨產證", .Check = R::InList, .Text = "Y/N"},
      {.Field = 15774,
       .Caption = "貨品放行前申請產證選擇",
       .Check = R::InList,
       .Required = true,
       .Text = "Y/N"},
      {.Field = 15775, .Caption = "貨品放行前申請產證原因", .Check = R::Code, .Text = "VYR127"},
      {.Check = R::Custom, .Run = CheckReleaseReason},
      {.Field = 15732, .Caption = "製造廠商資料列印選擇", .Check = R::Code, .Text = "VYR123"},
      {.Field = 15718, .Caption = "觀察記錄", .Check = R::EntryText, .Min = 0, .Max = 250},
      {.Field = 15770,
       .Caption = "繳回舊產證選擇",
       .Check = R::InList,
       .Text = "Y/N",
       .RequiredWhen = [](DXWorkSet& run) { return Trim(GetCheckFieldText(run, kFunctionEntry)) == "18"; }},
      {.Field = 15730, .Caption = "列印選擇", .Check = R::Code, .Required = true, .Text = "VYR123"},
      {.Field = 15796, .Caption = "三角貿易", .Check = R::InList, .Text = "Y/N"},
      {.Field = 13124,
       .Caption = "報驗/申辦代理人統一編號",
       .Required = true,
       .Min = 1,
       .Max = 14,
       .When = AgentFilled},
      {.Field = 13120,
       .Caption = "報驗/申辦代理人中文名稱",
       .Required = true,
       .Min = 1,
       .Max = 70,
       .When = AgentFilled},
      {.Field = 13125,
       .Caption = "報驗/申辦代理人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174",
       .When = AgentFilled},
      {.Field = 13124,
       .Caption = "報驗/申辦代理人統一編號",
       .Check = R::IDByKind,
       .KindField = 13125,
       .When = AgentFilled},
      {.Field = 13122,
       .Caption = "報驗/申辦代理人中文地址",
       .Required = true,
       .Min = 1,
       .Max = 100,
       .When = AgentFilled},
      {.Field = 13126, .Caption = "報驗/申辦代理人電話", .Min = 0, .Max = 20, .When = AgentFilled},
      {.Field = 15706, .Caption = "產證簽發單位代號", .Required = true, .Min = 2, .Max = 2},
      {.Field = 15260, .Caption = "申請人中文名稱", .Required = true, .Min = 1, .Max = 70},
      {.Field = 15254, .Caption = "申請人統一編號", .Required = true, .Min = 1, .Max = 14},
      {.Field = 15255,
       .Caption = "申請人身分識別代碼",
       .Check = R::InList,
       .Required = true,
       .Text = "53/58/174"},
      {.Field = 15720, .Caption = "申請人切結", .Check = R::InList, .Required = true, .Text = "Y"},
      {.Field = 15262, .Caption = "申請人中文地址", .Required = true, .Min = 1, .Max = 100},
      {.Field = 15266, .Caption = "申請人電話", .Required = true, .Min = 1, .Max = 20},
      {.Field = 15254, .Caption = "申請人統一編號", .Check = R::IDByKind, .KindField = 15255},
      {.Check = R::Custom, .Run = CheckCertificateImporter},
  };
}

// The English names and addresses are left out of an ECFA certificate
// unless the user asks for them.
bool WithEnglish(DXWorkSet& run) { return !Ecfa(run) || Trim(GetFieldValue(run, 15799)) == "Y"; }

std::vector<std::string> HeaderLinesOf(DXWorkSet& run, int entry) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, entry, lines);
  return lines;
}

// A group holding one value element for each non-blank trimmed line.
void WriteLineGroups(DXWorkSet& run, int level, int entry, const char* group, const char* tag,
                     bool blanksToo) {
  for (const std::string& line : HeaderLinesOf(run, entry)) {
    const std::string value = Trim(line);
    // With blanksToo set, a blank line still gets its group, which the layout uses for entry
    // 15716. The other uses skip blank lines.
    if (value.empty() && !blanksToo) continue;
    AddXmlLine(run, level, std::string("<") + group + ">");
    WriteXmlElement(run, level + 1, std::string("<") + tag + ">", value);
    AddXmlLine(run, level, std::string("</") + group + ">");
  }
}

void WriteContact(DXWorkSet& run, int level, const std::string& id, const char* type) {
  // Returning first for a blank id avoids a Communication group that holds nothing but its type.
  if (id.empty()) return;
  AddXmlLine(run, level, "<Communication>");
  WriteXmlElement(run, level + 1, "<ID>", id);
  WriteXmlElement(run, level + 1, "<TypeID>", type);
  AddXmlLine(run, level, "</Communication>");
}

void WriteCertificateOrigins(DXWorkSet& run, int level) {
  std::vector<std::string> records;
  // Kinds 08 and 17 write no manufacturers, matching CheckManufacturers, which does not check the
  // records for them. Leftover records in the entry therefore stay out of the message.
  if (!KindIn(run, "08/17")) records = ManufacturerRecords(run);
  std::vector<std::string> countries = Countries(run);
  const std::vector<std::string> documents = HeaderLinesOf(run, 15121);
  // Returning here also leaves out the UnloadingLocation at the end. Data that passed the check
  // does not get this far empty, since 08 and 17 need a country and the other kinds need a main
  // manufacturer.
  if (records.empty() && HeaderLinesOf(run, kCountryEntry).empty() && documents.empty()) return;
  AddXmlLine(run, level, "<GovernmentAgencyGoodsItem>");
  for (const std::string& record : records) {
    AddXmlLine(run, level + 1, "<Manufacturer>");
    const int inner = level + 2;
    WriteXmlElement(run, inner, "<ID>", MakerColumn(record, 885, 50));
    WriteXmlElement(run, inner, "<Name>", MakerColumn(record, 1, 220));
    WriteXmlElement(run, inner, "<tw_ChineseName>", MakerColumn(record, 222, 220));
    WriteXmlElement(run, inner, "<tw_MainManufacturer>", MakerColumn(record, 1029, 1));
    WriteXmlElement(run, inner, "<tw_TypeCode>", MakerColumn(record, 1031, 3));
    const std::string english = MakerColumn(record, 664, 220), chinese = MakerColumn(record, 443, 220);
    if (!english.empty() || !chinese.empty()) {
      AddXmlLine(run, inner, "<Address>");
      WriteXmlElement(run, inner + 1, "<Line>", english);
      WriteXmlElement(run, inner + 1, "<tw_ChineseLine>", chinese);
      AddXmlLine(run, inner, "</Address>");
    }
    // The contacts go out as phone, mail, fax, although the record stores them as phone, fax,
    // mail. The exporter's contacts are passed in the same written order.
    WriteContact(run, inner, MakerColumn(record, 936, 20), "TE");
    WriteContact(run, inner, MakerColumn(record, 978, 50), "MA");
    WriteContact(run, inner, MakerColumn(record, 957, 20), "FX");
    AddXmlLine(run, level + 1, "</Manufacturer>");
  }
  // "JP/KR" on one line gives two Origin groups. Countries keeps blank parts, so they are dropped
  // here.
  for (const std::string& country : countries) {
    if (country.empty()) continue;
    AddXmlLine(run, level + 1, "<Origin>");
    WriteXmlElement(run, level + 2, "<CountryCode>", country);
    AddXmlLine(run, level + 1, "</Origin>");
  }
  WriteLineGroups(run, level + 1, 15121, "PreviousDocument", "ID", false);
  AddXmlLine(run, level, "</GovernmentAgencyGoodsItem>");
  // Picks the same pair of fields as the ECFA and non-ECFA rows in the header rules.
  const int id = Ecfa(run) ? 11225 : 16052, name = Ecfa(run) ? 11226 : 11120;
  if (HasFieldValue(run, id) || HasFieldValue(run, name)) {
    AddXmlLine(run, level, "<UnloadingLocation>");
    WriteXmlField(run, level + 1, "<ID>", id, "A");
    WriteXmlField(run, level + 1, "<Name>", name, "A");
    AddXmlLine(run, level, "</UnloadingLocation>");
  }
}

void WriteShipmentTransport(DXWorkSet& run, int level) {
  if (HasFieldValue(run, 15723)) WriteLongStatements(run, level, 15723, 2, 2);
  const int port = Ecfa(run) ? 11224 : 11118;
  const std::pair<int, const char*> means[] = {{15798, "BorderTransportMeans"},
                                               {15797, "DepartureTransportMeans"}};
  // The tag depends on the entry: the voyage is written as a JourneyID and the vessel as a Name.
  // Each group appears only if its own entry is filled.
  for (const auto& [entry, group] : means) {
    if (!HasFieldValue(run, entry)) continue;
    AddXmlLine(run, level, std::string("<") + group + ">");
    WriteXmlField(run, level + 1, entry == 15798 ? "<JourneyID>" : "<Name>", entry, "A");
    AddXmlLine(run, level, std::string("</") + group + ">");
  }
  // The condition names each field written inside the group, so a field added to LoadingLocation
  // has to be added here too, or it would be lost when it is the only one filled.
  if (HasFieldValue(run, 11223) || HasFieldValue(run, port) || HasFieldValue(run, 11154) ||
      HasFieldValue(run, 15788)) {
    AddXmlLine(run, level, "<LoadingLocation>");
    WriteXmlField(run, level + 1, "<ID>", 11223, "A");
    WriteXmlField(run, level + 1, "<LoadingDateTime>", 11154, "DA");
    WriteXmlField(run, level + 1, "<Name>", port, "A");
    WriteXmlField(run, level + 1, "<tw_EstimatedLoadingCode>", 15788, "A");
    AddXmlLine(run, level, "</LoadingLocation>");
  }
  for (const std::string& line : HeaderLinesOf(run, 15765)) {
    // The container number is the first 12 bytes of the line, the same column the rule for 15765
    // names. Whatever follows on the line is not written.
    const std::string number = Trim(CopyBytes(line, 1, 12));
    if (number.empty()) continue;
    AddXmlLine(run, level, "<TransportEquipment>");
    WriteXmlElement(run, level + 1, "<ID>", number);
    AddXmlLine(run, level, "</TransportEquipment>");
  }
  // This group is written without a condition, because the header rules make the destination in
  // entry 15766 mandatory.
  AddXmlLine(run, level, "<UnloadingLocation>");
  WriteXmlField(run, level + 1, "<ID>", 15766, "A");
  AddXmlLine(run, level, "</UnloadingLocation>");
}

void WriteCertificateMeasures(DXWorkSet& run, int level) {
  if (Ecfa(run)) return;
  for (const std::string& line : HeaderLinesOf(run, 15764)) {
    std::string plain = line;
    // Spaces are removed before the split, so "120 KGM" is handed over as "120KGM". A line whose
    // number comes out as zero or less writes nothing, and text found before the number is
    // dropped.
    plain.erase(std::remove(plain.begin(), plain.end(), ' '), plain.end());
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(plain, prefix, number, unit);
    if (number <= 0) continue;
    AddXmlLine(run, level, "<GoodsMeasure>");
    WriteXmlElement(run, level + 1, "<TariffQuantity>", FloatToPlainText(number));
    WriteXmlElement(run, level + 1, "<tw_CustomUnitCode>", Trim(unit));
    AddXmlLine(run, level, "</GoodsMeasure>");
  }
}

// Over-long goods names become several items of the writer's copy of the
// body before the items are written.
void PrepareCertificateItems(DXWorkSet& run, int) {
  // The flag is cleared before the items and read after them, where the layout writes
  // tw_DescriptionTooLong. Without the reset, a cut from earlier use of the work set could mark
  // this certificate.
  run.TextCutFlag = false;
  if (Global.LongGoodsNameRule && run.UseETradeOver && run.BodyTable) SplitLongGoodsItems(*run.BodyTable);
}

void WriteDeclarationLines(DXWorkSet& run, int level) {
  for (const DeclarationLine& line : DeclarationLines(run)) {
    // A line lacking its number or its item is left out whole, so no half-filled declaration
    // reaches the message.
    if (line.Number.empty() || line.Item.empty()) continue;
    AddXmlLine(run, level, "<tw_AdditionalDeclaration>");
    WriteXmlElement(run, level + 1, "<tw_ID>", line.Number);
    WriteXmlElement(run, level + 1, "<tw_SequenceNumeric>", line.Item);
    AddXmlLine(run, level, "</tw_AdditionalDeclaration>");
  }
}

bool AnyFilled(DXWorkSet& run, std::initializer_list<int> fields) {
  for (int field : fields)
    if (HasFieldValue(run, field)) return true;
  return false;
}

// Row order and level together give the shape of the XML: a row belongs to the nearest row above
// it with a smaller level. Moving a row or changing its level therefore changes its parent. The
// condition on a group is meant to cover the fields of its children.
std::vector<XmlLayoutRow> NX101Layout() {
  using S = XmlSource;
  return {
      LayoutEntry(2, "FunctionalReferenceID", 15700),
      LayoutEntry(2, "FunctionCode", 15754),
      LayoutGroup(2, "Consignment"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      WriteLineGroups(run, level, 15716, "AdditionalDocument", "ID", true);
                    }),
      LayoutSegment(3, WriteCertificateOrigins),
      LayoutGroup(2, "GoodsShipment"),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      WriteLineGroups(run, level, 15724, "AdditionalDocument", "ID", false);
                    }),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      WriteLineGroups(run, level, 15725, "AdditionalInformation", "tw_ApprovalID", false);
                    }),
      LayoutGroup(3, "Consignment"),
      LayoutSegment(4, WriteShipmentTransport),
      LayoutGroup(3, "Exporter",
                  [](DXWorkSet& run) {
                    // The list covers the exporter fields written under this group, address and
                    // contacts included. A new child needs its field added here, or an exporter
                    // with that field alone would be left out.
                    return AnyFilled(run, {15744, 15738, 15736, 15745, 15742, 15740, 15746, 15750, 15748});
                  }),
      LayoutEntry(4, "ID", 15744),
      LayoutEntry(4, "Name", 15738, "A", WithEnglish),
      LayoutEntry(4, "tw_ChineseName", 15736),
      LayoutEntry(4, "tw_TypeCode", 15745),
      LayoutGroup(4, "Address",
                  [](DXWorkSet& run) {
                    return AnyFilled(run, {15742, 15740});
                  }),
      LayoutSegment(5,
                    [](DXWorkSet& run, int level) {
                      // The lengths 120 and 100 are the limits CheckExporter applies to these two
                      // addresses.
                      if (WithEnglish(run)) WriteXmlHeaderLines(run, level, "<Line>", 15742, 120, false);
                      WriteXmlHeaderLines(run, level, "<tw_ChineseLine>", 15740, 100, false);
                    }),
      LayoutSegment(4, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level, 15746, 15750, 15748); }),
      LayoutSegment(3, WriteCertificateMeasures),
      LayoutSegment(3, PrepareCertificateItems),
      {.Level = 3, .Tag = "GovernmentAgencyGoodsItem", .Source = S::Blocks},
      LayoutEntry(4, "SequenceNumeric", 194, "I"),
      LayoutEntry(4, "tw_CriteriaCode", 291),
      LayoutEntry(4, "tw_PreferentialCriteria", 198),
      LayoutEntry(4, "tw_ProducerCode", 191),
      LayoutEntry(4, "tw_OtherCriteria", 47),
      LayoutGroup(4, "Commodity"),
      {.Level = 5, .Tag = "CommercialCategorizationID", .Source = S::BlockText, .Field = 27},
      LayoutSegment(
          5, [](DXWorkSet& run, int level) { WriteXmlItemText(run, level, "<Description>", 4, 512, true); }),
      {.Level = 5, .Tag = "Name", .Source = S::BlockText, .Field = 26},
      LayoutEntry(5, "tw_PrintingTariffCode", 144),
      LayoutGroup(5, "Classification", [](DXWorkSet& run) { return HasFieldValue(run, 9); }),
      LayoutEntry(6, "ID", 9, "CC"),
      LayoutLiteral(6, "IdentificationTypeCode", "HS"),
      LayoutGroup(5, "Classification", [](DXWorkSet& run) { return HasFieldValue(run, 146); }),
      LayoutEntry(6, "ID", 146),
      LayoutLiteral(6, "IdentificationTypeCode", "ZZZ"),
      LayoutGroup(5, "CommodityRelatedPackaging", [](DXWorkSet& run) { return HasFieldValue(run, 147); }),
      {.Level = 6, .Tag = "tw_Specification", .Source = S::BlockValues, .Field = 147},
      LayoutGroup(5, "Constituent", [](DXWorkSet& run) { return HasFieldValue(run, 28); }),
      {.Level = 6, .Tag = "ElementDescription", .Source = S::BlockValues, .Field = 28},
      LayoutGroup(5, "Invoice",
                  [](DXWorkSet& run) {
                    return AnyFilled(run, {189, 190});
                  }),
      LayoutEntry(6, "ID", 190),
      LayoutEntry(6, "IssueDateTime", 189, "D"),
      LayoutGroup(
          5, "InvoiceLine",
          [](DXWorkSet& run) { return HasFieldValue(run, 43) || (Ecfa(run) && HasFieldValue(run, 7)); }),
      LayoutEntry(6, "ItemChargeAmount", 7, "N", Ecfa),
      LayoutEntry(6, "tw_CurrencyTypeCode", 43),
      LayoutGroup(4, "GoodsMeasure"),
      LayoutEntry(5, "TariffQuantity", 17, "N"),
      LayoutEntry(5, "tw_UnitCode", 17, "U", NotEcfa),
      LayoutEntry(5, "tw_UnitCode", 267, "A", Ecfa),
      LayoutEntry(5, "tw_CustomUnitCode", 294, "U"),
      LayoutGroup(4, "Manufacturer", [](DXWorkSet& run) { return HasFieldValue(run, 188); }),
      LayoutEntry(5, "ID", 188),
      LayoutGroup(4, "Packaging", [](DXWorkSet& run) { return HasFieldValue(run, 148); }),
      LayoutSegment(5, [](DXWorkSet& run,
                          int level) { WriteXmlItemText(run, level, "<MarksNumbers>", 148, 512, true); }),
      LayoutGroup(4, "tw_AdditionalDeclaration",
                  [](DXWorkSet& run) {
                    return AnyFilled(run, {292, 293});
                  }),
      LayoutEntry(5, "tw_ID", 292),
      LayoutEntry(5, "tw_SequenceNumeric", 293),
      LayoutSegment(3, WriteDeclarationLines),
      LayoutSegment(2, [](DXWorkSet& run, int level) { WriteLongStatements(run, level, 15722, 4, 1); }),
      LayoutGroup(2, "Packaging", [](DXWorkSet& run) { return NotEcfa(run) && HasFieldValue(run, 15721); }),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      // The parent group already excludes ECFA, so the kind is not tested again
                      // here.
                      WriteXmlHeaderLines(run, level, "<MarksNumbers>", 15721, 512, true);
                    }),
      LayoutGroup(2, "PreviousDocument", [](DXWorkSet& run) { return HasFieldValue(run, 15758); }),
      LayoutEntry(3, "ID", 15758),
      LayoutGroup(2, "tw_Application"),
      LayoutEntry(3, "tw_AdhocCode", 15776),
      LayoutEntry(3, "tw_AdhocProcessNumber", 15777),
      LayoutEntry(3, "tw_CopyQuantity", 15710),
      LayoutLiteral(3, "tw_DescriptionTooLong", "Y", [](DXWorkSet& run) { return run.TextCutFlag; }),
      LayoutSegment(3,
                    [](DXWorkSet& run, int level) {
                      WriteXmlHeaderLines(run, level, "<tw_ECFAPrintingDescription>", 15790, 256, false);
                    }),
      LayoutEntry(3, "tw_EUSteelDeclarationCode", 15792),
      LayoutEntry(3, "tw_EUSteelPhaseCode", 15793),
      LayoutEntry(3, "tw_FishingBoatName", 15794),
      LayoutEntry(3, "tw_FishingCONoExport", 15795),
      LayoutEntry(3, "tw_GoodsReleaseCode", 15774),
      LayoutEntry(3, "tw_GoodsReleaseReasonCode", 15775),
      LayoutEntry(3, "tw_ManufacturerPrintingCode", 15732),
      LayoutEntry(3, "tw_Observations", 15718),
      LayoutEntry(3, "tw_OriginalCopyQuantity", 15708),
      LayoutEntry(3, "tw_PreviousCORenderCode", 15770),
      LayoutEntry(3, "tw_PrintingCode", 15730),
      LayoutEntry(3, "tw_TriangularTradeCode", 15796),
      LayoutEntry(3, "tw_TypeCode", 15702),
      LayoutGroup(3, "Agent",
                  [](DXWorkSet& run) {
                    // The same five fields as in AgentFilled, so the group is written under the
                    // condition that makes its rules apply.
                    return AnyFilled(run, {13124, 13120, 13125, 13122, 13126});
                  }),
      LayoutEntry(4, "ID", 13124),
      LayoutEntry(4, "Name", 13120),
      LayoutEntry(4, "tw_TypeCode", 13125),
      LayoutGroup(4, "Address", [](DXWorkSet& run) { return HasFieldValue(run, 13122); }),
      LayoutEntry(5, "tw_ChineseLine", 13122),
      LayoutSegment(
          4, [](DXWorkSet& run, int level) { WriteContact(run, level, GetFieldValue(run, 13126), "TE"); }),
      LayoutGroup(3, "ContactOffice", [](DXWorkSet& run) { return HasFieldValue(run, 15706); }),
      LayoutEntry(4, "ID", 15706),
      LayoutGroup(3, "tw_Applicant"),
      LayoutEntry(4, "tw_ChineseName", 15260),
      LayoutEntry(4, "tw_ID", 15254),
      LayoutEntry(4, "tw_TypeCode", 15255),
      LayoutEntry(4, "tw_UndertakeCode", 15720),
      LayoutGroup(4, "Address"),
      LayoutEntry(5, "tw_ChineseLine", 15262),
      LayoutGroup(4, "Communication"),
      LayoutEntry(5, "ID", 15266),
      LayoutLiteral(5, "TypeID", "TE"),
      LayoutGroup(2, "tw_COImporter",
                  [](DXWorkSet& run) {
                    // These eight fields are the ones CheckCertificateImporter examines and the
                    // rows below write.
                    return AnyFilled(run, {15210, 15016, 11200, 11202, 15212, 11205, 11155, 11153});
                  }),
      LayoutEntry(3, "tw_ChineseName", 15210),
      LayoutEntry(3, "tw_ID", 15016),
      LayoutEntry(3, "tw_Name", 11200, "A", WithEnglish),
      LayoutGroup(3, "Address"),
      LayoutSegment(4,
                    [](DXWorkSet& run, int level) {
                      if (WithEnglish(run)) WriteXmlHeaderLines(run, level, "<Line>", 11202, 120, false);
                      WriteXmlHeaderLines(run, level, "<tw_ChineseLine>", 15212, 100, false);
                    }),
      // The importer's numbers follow its address one level deeper than
      // their siblings, as the message has always carried them.
      LayoutSegment(
          3, [](DXWorkSet& run, int level) { WritePhoneMailFax(run, level + 1, 11205, 11155, 11153); }),
  };
}

}  // namespace

const InspectionMessage& NX101Message() {
  // The message is built on the first call and then reused, so the reference stays valid until the
  // program ends. The tables hold field numbers, captions and function pointers but no certificate
  // data, which lets one object serve different folders.
  static const InspectionMessage message = [] {
    InspectionMessage m;
    m.Kind = "NX101";
    m.CommissionKind = "NX101";
    // This entry is also written as FunctionalReferenceID at the top of the layout, as field 194
    // below is written as each item's SequenceNumeric.
    m.MessageIDEntry = 15700;
    m.FunctionCodeEntry = kFunctionEntry;
    m.DocumentEntry = 16004;
    m.ItemNumberField = 194;
    m.ItemNumberCaption = "產證項次";
    m.Body = DXBodyKind::ETrade;
    m.CheckLastSum = false;
    m.ItemColumnRequired = false;
    m.CertificateLengths = true;
    m.CertificateWriter = true;
    // The three tables are kept apart so that the item rules can run between header and closing
    // rules. The first prepares what the second needs, and the third checks entries that do not
    // depend on either.
    m.HeaderRules = NX101HeaderRules();
    m.ItemRules = NX101ItemRules();
    m.AfterRules = NX101AfterRules();
    // The certificate's schema has one revision whatever the plug-in.
    m.Revisions = {{"", "R-01-00"}};
    m.Layout = NX101Layout();
    return m;
  }();
  return message;
}

// Both entry points pass the same message object, so the rules and the layout come from one
// description.
bool CheckNX101Data(const std::string& folder, std::vector<std::string>& lines) {
  return RunInspectionCheck(NX101Message(), folder, lines);
}

// The wrapper makes no call to CheckNX101Data, so a caller that wants the findings first has to
// run the check itself.
bool WriteNX101XML(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written) {
  return WriteInspectionXml(NX101Message(), folder, lines, written);
}

}  // namespace vyr
