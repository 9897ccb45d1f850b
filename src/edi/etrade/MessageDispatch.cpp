/*
 * Makes the messages of the open data file and sends them. XSendMessage takes one message from the
 * template and number checks through the XML file to the transport, the send log and the count;
 * partner formats branch off to DeliverPartnerMessage, and SendGTMFile has a path of its own into
 * the GTM folder. They share SendRun, which holds the settings, the memo lines shown to the user,
 * the last file and the message count. CloseSendRun comes last, because it words its summary from
 * the count and the memo's last line.
 */
#include "edi/etrade/MessageDispatch.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/messages/ETradeMessageNo.h"
#include "common/printing/PageCounts.h"
#include "common/registry/RegistryCounters.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/MessageNumbers.h"
#include "edi/etrade/partners/HalvarRequests.h"
#include "formats/exchange/VYRXml.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The certificate and permit rules of 29 February 2012: templates of their
// own folder and two more certificate types.
bool FR16RuleInForce(TDateTime today) { return today >= EncodeDate(2012, 2, 29); }

// Output folder, result wording and the way of sending all hang on this list. A new partner format
// belongs here and also in the functions that name the formats one by one, such as
// UploadPartnerFiles and MakeMessageFileName.
bool IsPartnerFormat(const std::string& message) {
  return message == "XSEA" || message == "XSVT" || message == "KOVA" || message == "HVMR";
}

std::string LastBytes(const std::string& text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

// The X201 document class as the file name shows it.
std::string X201NameSuffix(const std::string& docClass) {
  if (docClass >= "01" && docClass <= "02") return "_01";
  if (docClass >= "03" && docClass <= "04") return "_02";
  if (docClass >= "05" && docClass <= "08") return "_03";
  if (docClass == "09") return "_04";
  if (docClass == "10") return "_05";
  if (docClass >= "11" && docClass <= "13") return "_06";
  if (docClass == "A7") return "_07";
  return {};
}

// The copy overwrites the error left by create_directories, so a folder that could not be made
// shows up as a failed copy and needs no test of its own. A file of the same name in the folder is
// replaced.
bool CopyFileTo(const std::string& file, const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(folder), error);
  const auto target = ToFsPath(AddPathBackslash(folder)) / ToFsPath(file).filename();
  return std::filesystem::copy_file(ToFsPath(file), target, std::filesystem::copy_options::overwrite_existing,
                                    error) &&
         !error;
}

// A file that does not exist is no error, and a failed removal is not reported; the error_code
// form keeps it from throwing.
void RemoveFile(const std::string& file) {
  std::error_code error;
  std::filesystem::remove(ToFsPath(file), error);
}

// The X101 elements compared between an amendment and its application.
constexpr const char* kX101Blocks[] = {"fc:CompetentAuthority",
                                       "CertificateType",
                                       "Exporter",
                                       "Applicant",
                                       "Agent",
                                       "Manufacturer",
                                       "Importer",
                                       "LoadingDate",
                                       "fc:ConveyanceReferenceNumber",
                                       "LoadingPlace",
                                       "DischargePlace",
                                       "fc:DeliveryDestinationCountry",
                                       "DestinationCountryName",
                                       "OriginCountry",
                                       "ImportGoodsDeclarationDocument",
                                       "OriginCertificateNumber",
                                       "Observations",
                                       "Remarks",
                                       "ApplicantUndertake",
                                       "ShippingMarks",
                                       "DepartureAreaAndDate",
                                       "fc:SignManager",
                                       "fc:MXPrintFlag",
                                       "fc:PrintRemark",
                                       "fc:TotalTariffQuantitySupplementaryQuantity",
                                       "fc:TotalMeasureUnitQualifier",
                                       "GoodsInformation",
                                       "ExportInformation"};

// The lines of the next block of the element from position at on; at moves
// to the block's last line. Empty when the element does not follow.
std::vector<std::string> NextBlock(const std::vector<std::string>& lines, std::size_t& at,
                                   const std::string& element) {
  const std::string open = "<" + element + ">", close = "</" + element + ">";
  for (std::size_t i = at; i < lines.size(); ++i) {
    if (lines[i].find(open) == std::string::npos) continue;
    for (std::size_t j = i; j < lines.size(); ++j) {
      if (lines[j].find(close) == std::string::npos) continue;
      at = j + 1;
      return {lines.begin() + static_cast<std::ptrdiff_t>(i),
              lines.begin() + static_cast<std::ptrdiff_t>(j) + 1};
    }
    // Without a closing tag the rest of the text is the block, and the next search finds nothing
    // more.
    at = lines.size();
    return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
  }
  // Nothing found leaves at where it was, so the caller can go on asking while the other file
  // still has blocks.
  return {};
}

// These lines take no part in deciding whether two blocks differ, but ListBlock still lists them
// when the blocks differ for another reason.
bool IgnoredInComparison(const std::string& line) {
  return line.find("InformationType") != std::string::npos ||
         line.find("GoodsPrintFlag") != std::string::npos || line.find("PrintRemark") != std::string::npos;
}

// Trimming and joining make indentation and line breaks irrelevant: an element spread over three
// lines equals the same element in one. A missing block joins to an empty text and so differs from
// one with content.
std::string JoinedBlock(const std::vector<std::string>& block) {
  std::string joined;
  for (const std::string& line : block)
    if (!IgnoredInComparison(line)) joined += Trim(line);
  return joined;
}

void ListBlock(const std::vector<std::string>& block, const std::vector<std::string>& other,
               std::vector<std::string>& out) {
  for (const std::string& line : block) {
    // A line is marked when it stands nowhere in the other block, so a line that only moved is not
    // marked. The match includes the indentation, unlike the comparison in JoinedBlock. Three
    // blanks keep unmarked lines level with those behind "[*]".
    bool found = false;
    for (const std::string& candidate : other) found = found || candidate == line;
    out.push_back((found ? "   " : "[*]") + line);
  }
}

// Writes the Halvar request again with its extra files, or the policy
// request when the extra-files form asked for the policy print; false with
// the reason in error.
bool RewriteHalvarRequest(const std::string& workFolder, const std::vector<std::string>& files,
                          std::string& error) {
  try {
    // The options are read anew at this point, after the file choice, so they can carry what was
    // just chosen. The policy request takes the first file alone, hence files must not be empty.
    // When a writer returns false without throwing, error stays empty and DeliverPartnerMessage
    // words the result code instead.
    const HalvarRequestOptions options = LoadHalvarRequestOptions();
    if (options.RequestKind == 2) return WriteHalvarPolicyRequestSOAP(workFolder, files.front(), options);
    return WriteHalvarRequestXML(workFolder, files, options);
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
}

// The name of a code of the insurance proposal's code tables; the names the
// tables are shipped with when the table cannot be read.
std::string CargoCodeName(const std::string& table, const std::string& code) {
  try {
    // A table name cannot be a query parameter, so it is joined into the text and must be one of
    // the program's own names; the code is passed as a parameter. A readable table without the
    // code gives an empty name, not the shipped one.
    Query names;
    names.SetSQL("Select `CName` From `" + table + "` Where `Code` = :Code");
    names.ParamByName("Code").SetAsString(code);
    names.Open();
    return names.IsEmpty() ? std::string() : names.FieldByName("CName").AsString();
  } catch (const DbError&) {
  }
  static const std::map<std::string, std::vector<const char*>> kShipped = {
      {"CargoSex", {"男", "女", "法人"}},
      {"CargoBM", {"本人", "關係企業", "貿易", "報關", "運送人", "其他"}},
      {"CargoCY", {"一般櫃", "開頂櫃", "平板櫃", "冷凍櫃", "冷藏櫃"}}};
  const auto& names = kShipped.at(table);
  // Codes count from 1: "2" in CargoSex gives names[1]. An empty or non-numeric code becomes 0 and
  // yields an empty name. The table itself must be a key of kShipped, as at() throws for others.
  const int index = std::atoi(code.c_str());
  return index >= 1 && index <= static_cast<int>(names.size())
             ? Utf8ToBig5(names[static_cast<std::size_t>(index - 1)])
             : std::string();
}

}  // namespace

// Files go out one after another and the first result other than kDelivered is returned at once,
// so what went before stays sent. error is filled for a PDF that could not be made or a Halvar
// request that threw; the caller words the remaining codes.
int UploadPartnerFiles(SendRun& run, const std::string& message, const std::string& kindCode,
                       const std::string& file, std::string& error) {
  const std::string pdf = RemoveFileExt(file) + ".PDF";
  const auto makePdf = [&](const std::string& form) {
    if (RenderDataFileToPdf(run.Context.DataFilePath, pdf, {form})) return true;
    error = pdf + "\r\n" + "無法產生 PDF 檔，訊息沒有傳送 !"_b5;
    return false;
  };
  const auto upload = [&](const std::string& one) {
    return UploadPartnerFile(message, kindCode, one, run.PartnerAccount);
  };
  const auto uploadAll = [&](const std::vector<std::string>& files) -> int {
    for (const std::string& one : files)
      if (const int code = upload(one); code != kDelivered) return code;
    return kDelivered;
  };
  if (message == "XSVT") {
    if (!makePdf("SOSovett")) return kOtherError;
    std::vector<std::string> files = {file, pdf};
    // The question comes after the PDF exists and before anything is sent, so a user who stops
    // here has sent nothing. Without an installed hook the XML and the PDF go alone.
    const auto& choose = HooksOf<ETradePartnerHooks>().Installed().ChooseSovettFiles;
    if (choose && !choose(run.Context.WorkFolder, files)) return kStoppedByUser;
    return uploadAll(files);
  }
  if (message == "HVMR") {
    std::vector<std::string> files = {file};
    const auto& choose = HooksOf<ETradePartnerHooks>().Installed().ChooseHalvarFiles;
    if (choose && !choose(file, files)) return kStoppedByUser;
    // The request names (or carries) the extra files chosen just now, so it
    // is written again; the policy print asks for the issued policy instead.
    if (choose && !RewriteHalvarRequest(run.Context.WorkFolder, files, error)) return kOtherError;
    // The cut to the first file has to follow the rewriting, which needs the whole list. Only mode
    // 0 uploads the extra files themselves.
    if (run.Settings.HVMRMode != 0) files.resize(1);
    return uploadAll(files);
  }
  const int code = upload(file);
  if (code != kDelivered) return code;
  if (message == "XSEA") {
    const bool twCargo = Trim(ReadHeaderValue(run.Context, 15682)) == "3";
    if (!makePdf(twCargo ? "SeaCargo.TWCargo" : "SeaCargo")) return kOtherError;
    return upload(pdf);
  }
  // Any other exchange kind of KOVA ends with the message file and gets no PDF.
  if (message == "KOVA" && run.KOVAExchangeKind == 0) {
    if (!makePdf("KOVA")) return kOtherError;
    return upload(pdf);
  }
  return code;
}

int DeliverPartnerMessage(SendRun& run, const std::string& message, const std::string& kindCode,
                          const std::string& file, std::string& error) {
  const ETradeSettings& settings = run.Settings;
  if (settings.SeaCargoByVYR) {
    const int code = UploadPartnerFiles(run, message, kindCode, file, error);
    // For kDelivered the text is empty too, and XSendMessage takes an empty error as success. A
    // text already set by UploadPartnerFiles is more exact and is kept.
    if (error.empty()) error = TransportErrorText(Channel::Partner, code);
    if (code == kDelivered) AddResultLine(run, message, kindCode);
    return code;
  }
  // The partner's own program takes the file from its hand-over folder; the
  // file stays in the export folder until it is there.
  CopyFileTo(file, AddPathBackslash(settings.DataPath) + "Backup/");
  if (!CopyFileTo(file, settings.XSEADataPath)) {
    error = file + "\r\n" + "無法拷貝至電子要保書匯出資料夾 "_b5 + settings.XSEADataPath + " !";
    return kTransferFailed;
  }
  // Reached only when the copy has arrived; until then the file in the export folder must not be
  // removed.
  AddResultLine(run, message, kindCode);
  RemoveFile(file);
  return kDelivered;
}

bool PrepareXSEAData(SendRun& run) {
  const SendContext& context = run.Context;
  // The send count of the proposal: 0 for a new one, else how often its
  // number went out.
  std::string count = "0";
  // Anything but "9" counts as sent before. A Times of 3 in the log gives "3". If the number is
  // not in the log, or the log cannot be read, times stays at -1 and the entry's field 10903 plus
  // one is used: 2 gives "3", an empty field gives "1".
  if (Trim(ReadHeaderValue(context, 15681)) != "9") {
    const std::string number = Trim(ReadHeaderValue(context, 15680));
    std::int64_t times = -1;
    try {
      Query log(context.LogDatabase);
      log.SetSQL("Select `Times` From `X000Base` Where `MsgID` = :MsgID");
      log.ParamByName("MsgID").SetAsString(number);
      log.Open();
      if (!log.IsEmpty()) times = log.FieldByName("Times").AsInteger();
    } catch (const DbError&) {
    }
    // A number never logged, or logged without a count, counts on from the
    // entry's own.
    if (times <= 0) times = std::atoi(Trim(ReadHeaderValue(context, 10903)).c_str()) + 1;
    count = std::to_string(times <= 0 ? 1 : times);
  }
  // Each Target field receives the name belonging to the code in its Source field: with code "2"
  // in 15763, field 21198 gets the second CargoCY name. The tables must also be known to
  // CargoCodeName's shipped lists.
  const struct {
    int Target, Source;
    const char* Table;
  } names[] = {{21187, 21186, "CargoSex"},
               {21183, 21182, "CargoSex"},
               {21191, 21190, "CargoBM"},
               {21193, 21192, "CargoBM"},
               {21198, 15763, "CargoCY"}};
  try {
    bool written = WriteEntryFieldIn(context.WorkFolder, 10903, count);
    // The write stands left of &&, so the remaining fields are still written after one has failed,
    // while a single failure keeps written false.
    for (const auto& name : names)
      written = WriteEntryFieldIn(context.WorkFolder, name.Target,
                                  CargoCodeName(name.Table, Trim(ReadHeaderValue(context, name.Source)))) &&
                written;
    if (const auto& text = HooksOf<ETradePartnerHooks>().Installed().BuildEPolicyText)
      written = WriteEntryFieldIn(context.WorkFolder, 21210, text()) && written;
    if (!written) return false;
  } catch (const DbError&) {
    return false;
  }
  // Reached only when all the fields were written, so a half-filled entry is not saved to the data
  // file. On false XSendMessage makes no XML.
  Global.SaveOriginTag = "XSender.PrepareXSEAData";
  return WriteDBDFile(context.WorkFolder, context.DataFilePath, false, true, false, false, false, true);
}

std::string MessageTemplatePath(const std::string& dtxFolder, const std::string& message,
                                const std::string& mode, const std::string& docClass,
                                const std::string& changeKind, bool ecfa, TDateTime today) {
  const std::string folder = AddPathBackslash(dtxFolder);
  const bool fr16 = FR16RuleInForce(today);
  if (message == "X101") {
    // The newest rule is asked first, since each test holds from its day onwards and an older one
    // would match as well. ecfa matters only before the second cut-off; from that day on its
    // folder applies to everyone. A day before all of them has no template, which the empty result
    // says.
    std::string sub;
    if (fr16)
      sub = "X101FR16/";
    else if (today >= EncodeDate(2011, 1, 1) || ecfa)
      sub = "X101ECFA/";
    else if (today >= EncodeDate(2008, 5, 1))
      sub = "X101FR05/";
    else
      return {};
    return folder + sub + "X101-" + mode + ".DTX";
  }
  if (message == "X201") {
    // Such a template has an extra 0 behind the class: class 01 with change kind 0 gives
    // X201-010.DTX. X201 is named by its class and leaves mode unused.
    const bool preview = changeKind == "0" && (docClass == "01" || docClass == "02");
    return folder + (fr16 ? "X201FR16/" : "") + "X201-" + docClass + (preview ? "0" : "") + ".DTX";
  }
  if (message == "XSEA") return folder + "SeaCargo.DTX";
  if (message == "XSVT" || message == "KOVA" || message == "HVMR") return {};
  return folder + message + "-" + mode + ".DTX";
}

std::string MessageOutputFolder(const std::string& message, const ETradeSettings& settings) {
  // Partner files stay in the export folder even when the VAN has folders of its own. The result
  // is closed with a path separator, so callers append the file name directly.
  const bool tradeVan = settings.VANID == "1" && !IsPartnerFormat(message);
  return AddPathBackslash(tradeVan ? GetTradeVanDataFolder(message, settings) : settings.DataPath);
}

// Ends the write on whichever way the owner's scope is left, the early returns of XSendMessage and
// WriteGtmInsurance included. A Begin that failed is not ended.
TemplateWriterRun::~TemplateWriterRun() {
  if (active_) EndDTXXMLWrite();
}

bool TemplateWriterRun::Begin(const std::string& message) {
  active_ = BeginDTXXMLWrite(message);
  return active_;
}

std::string MakeMessageFileName(const std::string& number, const std::string& kindCode,
                                const std::string& mode, const std::string& message, TDateTime now,
                                int hvmrMode, const std::string& docClass) {
  // In these formats "nn" is the minute, because "mm" is the month. The partner names are built
  // round the message number; the others have the time only to the minute and add the number's
  // last four characters to tell files apart. X201 of class 06 starts with "X201_03-X.".
  if (message == "XSEA" || message == "KOVA")
    return number + "_" + FormatDateTimeGeneral("yyyymmddhhnnss", now) + ".xml";
  if (message == "HVMR")
    return std::string(hvmrMode == 0 ? "TI" : hvmrMode == 1 ? "SD" : "HV") + number + ".xml";
  if (message == "XSVT") return "SVT_" + number + ".xml";
  const std::string suffix = message == "X201" ? X201NameSuffix(docClass) : std::string();
  return message + suffix + "-X." + kindCode + "_" + mode + "_" + FormatDateTimeGeneral("yymmddhhnn", now) +
         LastBytes(number, 4) + ".xml";
}

std::string TemplateModeOf(const std::string& message, const KindParameters& kind, TDateTime today) {
  if (message == "X201") return kind.DocClass;
  if (message == "X301") return kind.X301Mode;
  if (message == "X401") return kind.X401Mode;
  if (message == "X501") return kind.X501Mode;
  if (message == "X601") return kind.X601Mode;
  if (message != "X101") return "00";
  // These types name their template by their own code; the rest share "00".
  static const char* const kOwnTemplates[] = {"02", "04", "08", "09", "11", "12", "13", "14", "15"};
  for (const char* type : kOwnTemplates)
    if (kind.X101CertType == type) return type;
  const bool fr16 = FR16RuleInForce(today);
  // Types 16 and 17 get templates of their own only under the rule that also moves
  // MessageTemplatePath to its new folder. Both functions therefore need the same day, or the mode
  // would name a template the folder does not have.
  if (fr16 && (kind.X101CertType == "16" || kind.X101CertType == "17")) return kind.X101CertType;
  return "00";
}

std::string GTMFileName(const std::string& sendBAN, const std::string& recvBAN, const std::string& number,
                        const std::string& extension) {
  // The name has fixed places: 8 + 8 + 12 characters. A short id is filled with zeros in front, a
  // long one keeps its end. Ids 12345678 and 87654321 with number 12345678002402290001 give
  // 1234567887654321002402290001.
  return LastBytes("00000000" + sendBAN, 8) + LastBytes("00000000" + recvBAN, 8) + LastBytes(number, 12) +
         "." + extension;
}

// An empty text means delivered, and XSendMessage decides by it whether to log and count. A code
// without a case gets the unknown-error text, so it cannot pass for success.
std::string TransportErrorText(Channel channel, int code) {
  const bool tv = channel == Channel::TradeVan, uvc = channel == Channel::UVC;
  switch (code) {
    case kDelivered: return {};
    case kClientFailed:
      return tv ? "執行 TymComm 失敗 !"_b5 : uvc ? "執行 JUVC 失敗 !"_b5 : "執行傳送檔案失敗 !"_b5;
    // A quiet failure is still a failure: the message is neither counted
    // nor logged as sent.
    case kQuietFailure:
      return tv ? "TymComm 傳送失敗 !"_b5 : uvc ? "VYR.INI 沒有定義 JUVC 的資料夾 !"_b5 : "檔案傳送失敗 !"_b5;
    case kLoginFailed:
      return tv ? "登入 [關貿] 失敗 !"_b5 : uvc ? "登入 JUVC 失敗 !"_b5 : "登入 [主機] 失敗 !"_b5;
    case kTimedOut:
      return tv ? "連線 [關貿] 逾時 !"_b5 : uvc ? "連線 JUVC 逾時 !"_b5 : "連線 [主機] 逾時 !"_b5;
    case kFileNotFound: return uvc ? "JUVC 找不到要傳送的檔案 !"_b5 : "找不到要傳送的檔案 !"_b5;
    case kNothingToReceive: return uvc ? "JUVC 沒有資料檔可以接收 !"_b5 : "沒有資料檔可以接收 !"_b5;
    case kStoppedByUser: return "由使用者中止 !"_b5;
    case kTransferFailed:
      return channel == Channel::Partner ? "檔案資料傳送失敗 !"_b5 : "eTrade 資料傳送失敗 !"_b5;
    default:
      return tv    ? "TymComm 發生不明的錯誤 !"_b5
             : uvc ? "JUVC 發生不明的錯誤 !"_b5
                   : "FTP 發生不明的錯誤 !"_b5;
  }
}

void AddResultLine(SendRun& run, const std::string& message, const std::string& kindCode) {
  const auto& lines = run.Memo.Lines();
  // rfind with position 0 asks whether the last line begins with that text. Lines of made messages
  // thus follow each other directly, while after another kind of line a blank one and a rule come
  // first. An empty memo needs neither.
  if (!lines.empty() && lines.back().rfind(LocalizeWording("產"_b5), 0) != 0) {
    run.Memo.AddLine("");
    run.Memo.AddLine(std::string(52, '-'));
  }
  // GTM files and the partners' files always read "sent": their own
  // programs take them from where they were put.
  const bool sent =
      (run.Settings.SendMode() && message != "X501") || message == "XGTM" || IsPartnerFormat(message);
  // The verb must stay at the very start of the line, as CloseSendRun takes its own verb from
  // there.
  run.Memo.AddLine(LocalizeWording((sent ? "傳送"_b5 : "產生"_b5) + ResultObjectText(run, message, kindCode) +
                                   " 成功。"_b5));
}

// AddResultLine joins verb and object without a blank, so a blank wanted between them has to be
// part of the text returned here.
std::string ResultObjectText(const SendRun& run, const std::string& message, const std::string& kindCode) {
  if (message == "XSEA") return "Dorvel電子要保書"_b5;
  if (message == "XSVT") return " Sovett裝貨單"_b5;
  if (message == "KOVA" || message == "HVMR") return " " + WarningTitleOf(run, message);
  if (message == "XGTM") return " GTM 資料檔"_b5;
  return " " + kindCode + " (" + message + ") 訊息"_b5;
}

std::string XSEAFolderProblem(const ETradeSettings& settings) {
  // With direct upload the hand-over folder is not used, so its setting is not judged. An empty
  // result means there is no problem.
  if (settings.SeaCargoByVYR) return {};
  if (settings.XSEADataPath.empty()) return "沒有設定電子要保書匯出資料夾 !"_b5;
  if (!FolderExists(settings.XSEADataPath))
    return "電子要保書匯出資料夾不存在 !\r\n"_b5 + settings.XSEADataPath;
  return {};
}

bool ConfirmCertificateOfOrigin(const CertificateChoices& choices, const std::string& platform) {
  const auto line = [](const std::string& label, const char* table, const std::string& code) {
    std::string description;
    LookupTableValue(table, "Code", code, "Description", description);
    // The code stands in brackets beside the description, so the user can recognise the choice
    // even when the description is empty.
    return label + "：["_b5 + code + "] " + description + "\r\n";
  };
  const std::string question =
      line("申請類別"_b5, "X101_9", choices.ApplicantKind) + "傳輸平台：["_b5 + platform + "] \r\n" +
      line("產證類別"_b5, "X101_2", choices.CertType) + line("簽發單位"_b5, "X101_1", choices.IssuingUnit) +
      line("列印選擇"_b5, "X101_3", choices.PrintChoice) + "\r\n" + "確認要傳送嗎 ?"_b5 + "\r\n";
  return ShowMessageBox(question, mtInformation, mbYes | mbNo) == mrYes;
}

// The steps build on each other: checks, keys, template, number, file, comparison, sending, log. A
// return on the way leaves MessageCount unchanged, and the memo or a message box gives the reason
// where the failure is handled here.
void XSendMessage(SendRun& run, const std::string& kindCode, const std::string& message,
                  const std::string& mode) {
  const ETradeSettings& settings = run.Settings;
  if (message == "X101") {
    const std::string vanName = settings.VANID == "1" ? "關貿網路股份有限公司"_b5 : "汎宇電商股份有限公司"_b5;
    if (!ConfirmCertificateOfOrigin(
            {run.Kind.X101ApplicantKind, run.Kind.X101CertType, run.Context.APUnit, run.Kind.X101PrintChoice},
            vanName))
      return;
  }
  if (!FolderExists(settings.DataPath)) {
    ShowMessageBox(settings.DataPath + "\r\n\r\n" + "此匯出資料夾不存在 !"_b5, mtWarning, mbOK);
    return;
  }
  if (settings.DTXPath.empty()) {
    ShowMessageBox("尚未設定 DTX 資料夾 !"_b5, mtWarning, mbOK);
    return;
  }
  SendKeys keys;
  keys.Message = message;
  keys.TemplateMode = mode;
  // Has to precede the template path, which depends on the change kind read here.
  ReadLogKeys(run.Context, keys);
  const std::string templatePath = MessageTemplatePath(settings.DTXPath, message, mode, run.Kind.DocClass,
                                                       keys.ChangeKind, run.Kind.X101Ecfa, Today());
  const bool partner = IsPartnerFormat(message);
  // An empty path has two meanings. The three partner formats need no template, whereas an X101
  // without a template folder for today does need one and goes on to the file test, which stops it
  // with a message.
  const bool usesTemplate =
      !templatePath.empty() || !(message == "XSVT" || message == "KOVA" || message == "HVMR");
  if (usesTemplate && !LocalFileExists(templatePath)) {
    ShowMessageBox("找不到 ["_b5 + templatePath + "] 檔案 !"_b5, mtWarning, mbOK);
    return;
  }
  TemplateWriterRun writer;
  if (usesTemplate) writer.Begin(message);

  const std::string folder = MessageOutputFolder(message, settings);
  bool produced = CheckMessageNo(run.Context, keys);
  // The number is checked first, so a refused one leaves the proposal's fields and count
  // untouched.
  if (produced && message == "XSEA" && !PrepareXSEAData(run)) {
    run.Memo.AddLine(LocalizeWording("    電子要保書的資料無法存入資料檔 !"_b5));
    produced = false;
  }
  const std::string file = folder + MakeMessageFileName(keys.MsgID, kindCode, mode, message, Now(),
                                                        settings.HVMRMode, run.Kind.DocClass);
  // Done even when nothing will be produced, so that a file left from before under this name is
  // not taken for the new one.
  RemoveFile(file);
  if (produced) {
    bool written = false;
    std::string reason;
    // The writers fail in two ways, by returning false or by throwing; both end in the same memo
    // line, and only an exception adds its reason below it.
    try {
      if (message == "XSVT" || message == "KOVA" || message == "HVMR")
        written = WritePartnerXML(message, file);
      else
        written = WriteDTXXMLFile(templatePath, file, run.BodyTypeLetter, 8, false);
    } catch (const std::exception& failure) {
      written = false;
      reason = failure.what();
    }
    if (!written) {
      run.Memo.AddLine(LocalizeWording("    將資料轉成 XML 時發生錯誤 !"_b5));
      if (!reason.empty()) run.Memo.AddLine("    " + reason);
      produced = false;
    }
  }
  if (produced && message == "X101" && !run.Kind.X101BackupFile.empty()) {
    // CompareX101WithBackup appends to the lists, so the result of an earlier message has to be
    // cleared first.
    run.X101Differences[0].clear();
    run.X101Differences[1].clear();
    if (!CompareX101WithBackup(run.Kind.X101BackupFile, file, run.X101Differences[0],
                               run.X101Differences[1])) {
      // An amendment that differs from its application is not sent. The file goes, but the two
      // lists stay in run to show where the differences are.
      RemoveFile(file);
      produced = false;
    }
  }
  if (!produced) return;
  run.LastFile = file;
  // Placed before the sending, so it also runs for a file whose transfer fails afterwards.
  INCTimesByFile(FolderOfPath(run.Context.DataFilePath), NameOfPath(run.Context.DataFilePath), 10000);
  // Without sending, the work is done here. A message that is to be sent gets its line only after
  // delivery, below or in DeliverPartnerMessage.
  if (!settings.SendMode()) AddResultLine(run, message, kindCode);

  std::string error;
  const bool maySend = message != "X501";
  if (maySend && partner) {
    // The result code is not needed: each failure in DeliverPartnerMessage leaves a text in error,
    // and that text decides below.
    if (settings.SendMode()) DeliverPartnerMessage(run, message, kindCode, file, error);
  } else if (maySend && settings.SendMode()) {
    const bool tradeVan = settings.VANID == "1";
    const int code = tradeVan ? SendByTradeVan(kindCode, message, file, run.Account)
                              : SendByUVC(kindCode, message, file, run.Account);
    // The wording goes by the low seven bits, so 0x83 reads like 3, whereas the result line asks
    // for the whole code to be kDelivered.
    error = TransportErrorText(tradeVan ? Channel::TradeVan : Channel::UVC, code & 0x7F);
    if (code == kDelivered) AddResultLine(run, message, kindCode);
  }
  // A failed sending is neither logged nor counted; nothing here removes the file, so it can still
  // be found in its folder.
  if (!error.empty()) {
    run.Memo.AddLine(LocalizeWording("    " + error));
    return;
  }
  if (maySend && settings.SendMode()) {
    SendLogEntry entry{LogModeOf(message), ExpectedReplyOf(message), ""};
    // Partners' messages are logged with an empty AppNo, just as SendGTMFile logs an insurance
    // proposal.
    if (partner) keys.AppNo.clear();
    WriteSendLog(run.Context, keys, entry);
    if (message == "X201")
      WriteX202Memo(run.Context, keys.MsgID, Trim(ReadKeyValue(run.Context, "X201070")),
                    Trim(ReadKeyValue(run.Context, "X201065")));
  }
  // Also reached when the run only makes files, so the count covers made and sent messages alike.
  ++run.MessageCount;
}

void CloseSendRun(SendRun& run) {
  const std::string dashes(52, '-');
  // The verb follows the start of the memo's last line. After a result line the summary comes
  // directly below; any other last line is set off by a blank line and a rule, and the verb stays
  // as set here. Three sent messages read "共傳送了 3 個訊息。".
  std::string verb = "產生"_b5;
  const auto& lines = run.Memo.Lines();
  if (lines.empty()) {
    run.Memo.AddLine(dashes);
  } else if (lines.back().rfind(LocalizeWording("產生"_b5), 0) == 0) {
    verb = "產生"_b5;
  } else if (lines.back().rfind(LocalizeWording("傳送"_b5), 0) == 0) {
    verb = "傳送"_b5;
  } else {
    run.Memo.AddLine("");
    run.Memo.AddLine(dashes);
  }
  run.Memo.AddLine(LocalizeWording(run.MessageCount == 0
                                       ? "    沒有"_b5 + verb + "任何訊息。"_b5
                                       : "    共"_b5 + verb + "了 "_b5 + std::to_string(run.MessageCount) +
                                             " 個訊息。"_b5));
  run.Memo.AddLine(dashes);
}

bool CompareX101WithBackup(const std::string& earlierFile, const std::string& newFile,
                           std::vector<std::string>& earlierLines, std::vector<std::string>& newLines) {
  std::string earlierText, newText;
  // A file that cannot be read ends the comparison with true, the same answer as for equal files,
  // and both lists stay as they were.
  if (!ReadWholeFile(earlierFile, earlierText) || !ReadWholeFile(newFile, newText)) return true;
  const std::vector<std::string> earlier = SplitTextLines(earlierText), later = SplitTextLines(newText);
  int differences = 0;
  for (const char* element : kX101Blocks) {
    // Each element is searched from the top of both files, so the order of different elements does
    // not matter and the list follows kX101Blocks. Repeated blocks are paired by position: with
    // three GoodsInformation blocks against two, the third meets an empty block and its lines are
    // all marked.
    std::size_t atEarlier = 0, atLater = 0;
    for (;;) {
      const std::size_t fromEarlier = atEarlier, fromLater = atLater;
      const std::vector<std::string> a = NextBlock(earlier, atEarlier, element);
      const std::vector<std::string> b = NextBlock(later, atLater, element);
      // The loop ends only when both files have run out, so surplus blocks on either side are
      // still compared.
      if (a.empty() && b.empty()) break;
      if (JoinedBlock(a) != JoinedBlock(b)) {
        ++differences;
        std::string head = "-- " + std::to_string(differences) + " ";
        // The heading is filled to 100 characters: "-- 1 " takes 5 and gets 95 dashes. Both lists
        // receive the same one, so a numbered difference can be found in either.
        head += std::string(head.size() < 100 ? 100 - head.size() : 0, '-');
        earlierLines.push_back(head);
        newLines.push_back(head);
        ListBlock(a, b, earlierLines);
        ListBlock(b, a, newLines);
      }
      if (atEarlier == fromEarlier && atLater == fromLater) break;
    }
  }
  if (differences == 0) return true;
  earlierLines.push_back(std::string(100, '-'));
  newLines.push_back(std::string(100, '-'));
  return false;
}

std::vector<std::string> GtmAccountNames(bool insurance) {
  std::vector<std::string> names;
  try {
    // A database without the table is an ordinary case and gives an empty list, as does a failing
    // query.
    if (!FindDatabase("")->TableExists("GTMIDPSW")) return names;
    Query rows;
    rows.SetSQL("Select `CName`, `FileMode` From `GTMIDPSW` Where `TX` = 'T'");
    rows.Open();
    for (; !rows.Eof(); rows.Next())
      if ((Trim(rows.FieldByName("FileMode").AsString()) == "INS") == insurance)
        names.push_back(Trim(rows.FieldByName("CName").AsString()));
  } catch (const DbError&) {
    // Drops the names read before the failure, so the caller gets the whole list or nothing.
    names.clear();
  }
  return names;
}

bool LoadGtmAccount(const std::string& name, GtmAccount& account, std::string& error, bool insurance) {
  error.clear();
  if (name.empty()) {
    error = insurance ? "沒有設定 GTM 傳送保單的帳號 !"_b5 : "沒有設定 GTM 傳送檔案的帳號 !"_b5;
    return false;
  }
  try {
    if (!FindDatabase("")->TableExists("GTMIDPSW")) {
      error = "找不到 GTM 帳號資料庫(GTMIDPSW) !"_b5;
      return false;
    }
    Query rows;
    rows.SetSQL("Select * From `GTMIDPSW` Where `CName` = :CName");
    rows.ParamByName("CName").SetAsString(name);
    rows.SetRequestLive(true);
    rows.Open();
    if (rows.IsEmpty()) {
      error = name + "\r\n" + "找不到此帳號 !"_b5;
      return false;
    }
    // Tested here as well, because the name need not come from GtmAccountNames, which lists only
    // accounts marked this way.
    if (rows.FieldByName("TX").AsString() != "T") {
      error = name + "\r\n" + "此帳號沒有勾選可傳送的選項 !"_b5;
      return false;
    }
    const auto text = [&](const char* column) { return Trim(rows.FieldByName(column).AsString()); };
    // The values are matched by position and have to keep the order in which GtmAccount takes
    // them. account is filled before the tests below, so after a false result its content must not
    // be used.
    account = {name,
               text("LoginID"),
               ReadAccountPassword(rows),
               text("SendPath"),
               text("RecvPath"),
               text("SendBANCode"),
               text("RecvBANCode"),
               text("FileMode")};
  } catch (const DbError& failure) {
    error = "找不到 GTM 帳號資料庫(GTMIDPSW) !\r\n"_b5 + failure.what();
    return false;
  }
  // The order decides which blank column is reported, as the first one ends the loop. RecvPath is
  // absent and may therefore be blank. The labels are UTF-8 and are converted for the message.
  const struct {
    const std::string* Value;
    const char* Label;
    const char* Column;
  } required[] = {{&account.LoginID, "使用者帳號", "LoginID"},
                  {&account.Password, "使用者密碼", "Password"},
                  {&account.SendBANCode, "送件人統編", "SendBANCode"},
                  {&account.RecvBANCode, "收件人統編", "RecvBANCode"},
                  {&account.SendPath, "傳送資料夾", "SendPath"},
                  {&account.FileMode, "檔案格式", "FileMode"}};
  for (const auto& value : required) {
    if (!value.Value->empty()) continue;
    error = "GTMIDPSW 資料庫的欄位 ["_b5 + Utf8ToBig5(value.Label) + "](" + value.Column + ")" + "\r\n" +
            "的值為空白，請重新設定。"_b5;
    return false;
  }
  if (!FolderExists(account.SendPath)) {
    error = "找不到 GTM 的傳送資料夾 ["_b5 + account.SendPath + "]。"_b5;
    return false;
  }
  // Only an account that passed every test gets here, so a failed load leaves the remembered
  // folder and the loaded account as they were.
  WriteSystemINI("System", "GTMRecvPath", account.RecvPath);
  LoadedGtmAccount() = account;
  return true;
}

GtmAccount& LoadedGtmAccount() {
  // Created at the first call and kept until the program ends. The caller gets the object itself,
  // so an assignment through the reference is seen by all later callers.
  static GtmAccount account;
  return account;
}

namespace {

// The DTX folder of an insurance proposal handed over to GTM: the set one,
// or the program's own "eTradeDTX" folder when it holds the proposal's
// template.
std::string GtmInsuranceTemplateFolder(const ETradeSettings& settings) {
  // A folder that is set is taken without looking for the template; WriteGtmInsurance does that
  // and reports it. The program's own folder counts only when it holds the file, otherwise the
  // empty result leads to the "not set" message.
  if (!settings.DTXPath.empty()) return AddPathBackslash(settings.DTXPath);
  const std::string own = AddPathBackslash(Global.ProgramPath) + "eTradeDTX/";
  return LocalFileExists(own + "SeaCargo.DTX") ? own : std::string();
}

// Writes an insurance proposal into the GTM send folder under a GTM name;
// the file's path, or empty when nothing was written (reported).
std::string WriteGtmInsurance(SendRun& run, const GtmAccount& account, SendKeys& keys) {
  const std::string folder = GtmInsuranceTemplateFolder(run.Settings);
  if (folder.empty()) {
    ShowMessageBox("尚未設定 DTX 資料夾 !"_b5, mtWarning, mbOK);
    return {};
  }
  // Findings from an earlier check would otherwise stop this proposal. Errors end the attempt;
  // warnings leave the decision to the user.
  run.Memo.ClearFlags();
  if (!CheckMessageKind("Cargo", run.Memo, run.Kind) || run.Memo.ErrorFound) return {};
  if (!ConfirmWarnings(run.Memo, "電子要保書"_b5)) return {};
  const std::string templatePath = folder + "SeaCargo.DTX";
  if (!LocalFileExists(templatePath)) {
    ShowMessageBox("找不到 ["_b5 + templatePath + "] 檔案 !"_b5, mtWarning, mbOK);
    return {};
  }
  TemplateWriterRun writer;
  writer.Begin("XSEA");
  keys.Message = "XSEA";
  ReadLogKeys(run.Context, keys);
  // The target's name contains the number, so the keys are read and checked before the name is
  // built.
  if (!CheckMessageNo(run.Context, keys)) return {};
  const std::string target = AddPathBackslash(account.SendPath) +
                             GTMFileName(account.SendBANCode, account.RecvBANCode, keys.MsgID, "XML");
  RemoveFile(target);
  bool written = false;
  try {
    written = WriteDTXXMLFile(templatePath, target, "", 8, false);
  } catch (const std::exception&) {
    written = false;
  }
  if (!written) {
    run.Memo.AddLine(LocalizeWording("    將資料轉成 XML 時發生錯誤 !"_b5));
    return {};
  }
  INCTimesByFile(FolderOfPath(run.Context.DataFilePath), NameOfPath(run.Context.DataFilePath), 10000);
  return target;
}

// Writes the open data file into the GTM send folder as a data file or in
// the program's XML exchange form under a number of its own.
std::string WriteGtmDataFile(SendRun& run, const GtmAccount& account, SendKeys& keys) {
  // Every hand-over has a number of its own, in either file form.
  keys.MsgID = NewETradeMessageNo(account.SendBANCode, false);
  if (keys.MsgID.empty()) return {};
  const std::string target =
      AddPathBackslash(account.SendPath) +
      GTMFileName(account.SendBANCode, account.RecvBANCode, keys.MsgID, account.FileMode);
  // With the old file gone, a file found under this name at the end can only be the new one. That
  // single test stands for both forms, which is why the copy's error is not looked at.
  RemoveFile(target);
  if (account.FileMode == "DBD") {
    std::error_code error;
    std::filesystem::copy_file(ToFsPath(run.Context.DataFilePath), ToFsPath(target),
                               std::filesystem::copy_options::overwrite_existing, error);
  } else {
    std::vector<std::string> lines;
    exchange::BeginVYRXMLFile(lines);
    const std::string folder = FolderOfPath(run.Context.DataFilePath);
    const std::string name = RemoveFileExt(NameOfPath(run.Context.DataFilePath));
    if (exchange::WriteVYRXMLData(lines, folder, name, true, true, true)) {
      lines.push_back("</VYRDBDFiles>");
      // The lines are put together as Big5 in a side file and converted from there, so the target
      // is written only from a complete text. The side file is removed whether or not the
      // conversion worked.
      const std::string big5 = target + ".tmp";
      std::string text;
      for (const std::string& line : lines) text += line + "\r\n";
      if (WriteFileAtomically(big5, text).Ok) ConvertFileToUTF8(big5, target);
      RemoveFile(big5);
    }
  }
  if (!LocalFileExists(target)) {
    run.Memo.AddLine(LocalizeWording("    "_b5 + target + " 無法寫入 GTM 傳送資料夾 !"_b5));
    return {};
  }
  // ReadLogKeys is not called on this path, so the change kind for the log is set by hand.
  keys.ChangeKind = "9";
  return target;
}

}  // namespace

// ResultObjectText uses the KOVA and HVMR titles too, so changing them here also changes the
// result lines.
std::string WarningTitleOf(const SendRun& run, const std::string& message) {
  if (message == "XSEA") return "Dorvel電子要保書"_b5;
  if (message == "XSVT") return "Sovett裝貨單"_b5;
  if (message == "KOVA") return run.KOVAProposalTitle.empty() ? "Mirtan電子要保書"_b5 : run.KOVAProposalTitle;
  if (message == "HVMR") return run.Settings.HVMRMode != 0 ? "Halvar電子要保書"_b5 : "電子要保書"_b5;
  return message;
}

bool ConfirmWarnings(const CheckMemo& memo, const std::string& title) {
  if (!memo.WarningFound) return true;
  // Asked only when there are warnings; every answer but Yes stops the sending.
  return ShowMessageBox(
             "檢查 "_b5 + title + " 時，發現有 [警告性] 的錯誤 !"_b5 + "\r\n\r\n" + "是否要繼續傳送 ?"_b5,
             mtInformation, mbYes | mbNo) == mrYes;
}

void SendGTMFile(SendRun& run, const GtmAccount& account) {
  const bool insurance = account.FileMode == "INS";
  // An account with another file mode does nothing and reports nothing. For the two data forms the
  // mode later serves as the file's extension.
  if (!insurance && account.FileMode != "DBD" && account.FileMode != "XML") return;
  const BusyCursor busy;
  SendKeys keys;
  keys.Message = insurance ? "XSEA" : "XGTM";
  const std::string target =
      insurance ? WriteGtmInsurance(run, account, keys) : WriteGtmDataFile(run, account, keys);
  // The log, the result line and the count below stand for a file that really lies in the send
  // folder.
  if (target.empty()) return;
  if (insurance) {
    keys.AppNo.clear();
    WriteSendLog(run.Context, keys, {"保單"_b5, "XS02", ""});
    AddResultLine(run, "XSEA", "Cargo");
    // Proposals and data files remember their default account under separate names, and only after
    // a successful hand-over, so a failing account does not become the default.
    WriteSystemINI("System", "GTMDefaultINS", account.CName);
  } else {
    WriteSendLog(run.Context, keys, {"XGTM", "XG02", ""});
    AddResultLine(run, "XGTM", "GTM");
    WriteSystemINI("System", "GTMDefaultID", account.CName);
  }
  run.LastFile = target;
  ++run.MessageCount;
}

}  // namespace vyr
