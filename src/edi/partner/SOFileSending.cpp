/*
 * Produces the XML and PDF files for a forwarder, lists the files in the forwarder's folder and
 * sends them by FTP. The SOForwarder record steers each stage: its export code and PDF form, its
 * folder, and its Velkor flag, which decides whether files are sent singly or as XML and PDF
 * pairs. SendSOFiles looks up the account, connects, and passes each file to UploadAndBackup; what
 * was sent moves to a Backup subfolder. Problems are mostly shown as warnings, and the result
 * tells the caller whether all went well.
 */
#include "edi/partner/SOFileSending.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/printing/PageCounts.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/AccountPasswords.h"
#include "exchange/export/ExportService.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/net/FtpSession.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The VAN code of the maker's FTP host in XFTPID, whose rows the forwarders'
// accounts are.
constexpr const char* kForwarderVan = "4";

// The second byte of a Big5 character can equal an ASCII letter, so a plain byte-wise upper-casing
// could change the character.
std::string SOUpperExtension(const std::string& name) { return Big5UpperCase(ExtractFileExt(name)); }

std::string SONameStem(const std::string& name) {
  // Only the extension is cut, so a full path keeps its folder; ProduceSOFiles relies on this.
  return name.substr(0, name.size() - ExtractFileExt(name).size());
}

// The PDF that travels with a Quenmar XML: the file of the same name with a
// ".PDF" extension in any letter case; empty when there is none.
std::string CompanionPdfOf(const std::string& folder, const std::string& xmlName) {
  const std::string stem = SONameStem(xmlName);
  // Where several spellings exist, the first in this order is taken.
  for (const char* extension : {".pdf", ".PDF", ".Pdf"})
    if (LocalFileExists(folder + stem + extension)) return stem + extension;
  return {};
}

void WarnSO(const std::string& text) { ShowMessageBox(text, mtWarning, mbOK); }

std::string DataFilePath() { return AddPathBackslash(Global.OpenDataFolder) + Global.OpenDataName; }

}  // namespace

// The name must match exactly, including case. The array lives for the whole run, so the returned
// pointer stays valid.
const SOForwarder* FindSOForwarder(const std::string& name) {
  static const std::array<SOForwarder, 2> forwarders = {
      SOForwarder{"Quenmar", "QUENSO", "SOQUEN", "Quenmar SO 資料夾："_b5, false},
      SOForwarder{"Velkor", "VELKSO", "SOVELK", "Velkor SO 資料夾："_b5, true}};
  for (const SOForwarder& forwarder : forwarders)
    if (forwarder.Name == name) return &forwarder;
  return nullptr;
}

std::string SOFolder(const SOForwarder& forwarder) {
  return AddPathBackslash(UserFilesFolder() + forwarder.Name);
}

std::vector<std::string> ListSOFiles(const SOForwarder& forwarder) {
  const std::string folder = SOFolder(forwarder);
  std::vector<std::string> names;
  std::error_code error;
  // The error code form does not throw: a missing folder gives an empty list, and an error midway
  // ends the list with the names read so far.
  for (std::filesystem::directory_iterator it(ToFsPath(folder), error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error)) continue;
    std::string name = FromFsPath(it->path().filename());
    const std::string extension = ExtractFileExt(name);
    // For Velkor a fully upper-case extension is changed to lower case on disk as well, so A1.XML
    // becomes A1.xml.
    if (forwarder.Velkor && (extension == ".XML" || extension == ".PDF")) {
      const std::string lower = SONameStem(name) + (extension == ".XML" ? ".xml" : ".pdf");
      std::error_code renamed;
      std::filesystem::rename(it->path(), ToFsPath(folder + lower), renamed);
      // If the rename fails the old name is listed, since that is what the file is still called.
      if (!renamed) name = lower;
    }
    names.push_back(name);
  }
  // A directory iterator promises no order; sorting gives the caller a stable one.
  std::sort(names.begin(), names.end());
  return names;
}

std::string SOCompanionPdf(const std::string& soPdf, const std::string& tag) {
  const std::size_t slash = soPdf.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string name = soPdf.substr(start);
  // Only the file name is searched, so a folder containing _SO_ stays as it is: /out/A_SO_1.pdf
  // with _IV_ becomes /out/A_IV_1.pdf.
  const std::string replaced = Big5ReplaceAll(name, "_SO_", tag);
  // Without the mark the target would be the source PDF itself, and rendering would overwrite it;
  // the empty result prevents that.
  if (replaced == name) return {};
  return soPdf.substr(0, start) + replaced;
}

bool ProduceSOFiles(const SOForwarder& forwarder, const SOExtraForms& extras) {
  std::string xml;
  {
    ExportService service;
    service.OpenExpMsg(0);
    if (service.RunExportCommandByCode("", forwarder.ExportCode)) xml = service.LastOutputFile();
    service.CloseExpMsg();
  }
  if (xml.empty() || !LocalFileExists(xml)) return false;
  const std::string pdf = SONameStem(xml) + ".pdf";
  const std::string dataFile = DataFilePath();
  if (!RenderDataFileToPdf(dataFile, pdf, {forwarder.PdfForm}) || !LocalFileExists(pdf)) {
    // The XML is useless without its PDF, so it is removed rather than left as half a pair.
    ForceDeleteFile(xml);
    WarnSO(pdf + "\r\n" + "資料檔匯出失敗 !"_b5);
    return false;
  }
  if (!forwarder.Velkor) return true;
  const struct {
    bool Wanted;
    std::string Form;
    const char* Tag;
    const char* Key;
  } kinds[] = {{extras.Invoice, Trim(extras.InvoiceForm), "_IV_", "QJVInvoiceForm"},
               {extras.Package, Trim(extras.PackageForm), "_PL_", "QJVPackageForm"}};
  for (const auto& kind : kinds) {
    // Trim was applied to the form name above, so one of blanks only counts as not chosen.
    if (!kind.Wanted || kind.Form.empty()) continue;
    const std::string target = SOCompanionPdf(pdf, kind.Tag);
    if (!target.empty() && RenderDataFileToPdf(dataFile, target, {kind.Form}) && LocalFileExists(target)) {
      // A form is remembered only after it rendered successfully, and written only when it differs
      // from the stored one.
      if (kind.Form != Global.Settings.Text(kind.Key)) {
        Global.Settings.Texts[kind.Key] = kind.Form;
        WriteSystemINI("System", kind.Key, kind.Form);
      }
    } else {
      // A failed extra document only warns; the function still returns true because the main XML
      // and PDF exist.
      WarnSO((target.empty() ? pdf + " " + kind.Tag : target) + "\r\n" + "資料檔匯出失敗 !"_b5);
    }
  }
  return true;
}

bool FindSOAccount(const SOForwarder& forwarder, FtpSite& site) {
  try {
    if (!FindDatabase("")->TableExists("XFTPID")) return false;
    Query rows;
    rows.SetSQL("Select * From `XFTPID` Where `VAN` = :VAN");
    rows.ParamByName("VAN").SetAsString(kForwarderVan);
    rows.SetRequestLive(true);
    rows.Open();
    // The first row with TX equal to T and the forwarder's name, compared without regard to case,
    // wins. The site is left untouched when no row fits.
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (Trim(rows.FieldByName("TX").AsString()) != "T") continue;
      if (Big5UpperCase(Trim(rows.FieldByName("CName").AsString())) != Big5UpperCase(forwarder.Name))
        continue;
      const std::string host = Trim(rows.FieldByName("Host").AsString());
      site.Host = host.empty() ? Trim(Global.MorvekFTPIP) : host;
      const std::string port = Trim(rows.FieldByName("Port").AsString());
      // atoi gives 0 for text that is no number, so an empty, non-numeric or non-positive port
      // falls back to 21, the standard FTP port; 2121 is taken as it is.
      site.Port = port.empty() || std::atoi(port.c_str()) <= 0 ? 21 : std::atoi(port.c_str());
      site.User = Trim(rows.FieldByName("LoginID").AsString());
      site.Password = ReadAccountPassword(rows);
      return true;
    }
  } catch (const DbError&) {
    // An unreadable table has no account to offer.
  }
  return false;
}

bool ChooseSOPassiveMode() {
  bool passive = Global.Settings.On("MorvekFTPPassive");
  const bool xPassive = Global.Settings.On("XSeaFTPPassiveMode");
  const bool xActive = Global.Settings.On("XSeaFTPActiveMode");
  // With both switches on the user decides, and any answer other than Yes means passive. With
  // neither on, MorvekFTPPassive stands.
  if (xPassive && xActive)
    passive =
        ShowMessageBox(
            "XSeaFTPPassiveMode 及 XSeaFTPActiveMode 同時為 Yes\r\n使用主動式選 [是]，使用被動式選 [否]。"_b5,
            mtConfirmation, mbYes | mbNo) != mrYes;
  else if (xActive)
    passive = false;
  else if (xPassive)
    passive = true;
  return passive;
}

// The folder must end in a separator, as SOFolder returns it. The result reflects the rename
// alone, because that call resets the error left by creating the directory.
bool MoveSOFileToBackup(const std::string& folder, const std::string& name) {
  const std::string backup = folder + "Backup/";
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(backup), error);
  std::filesystem::rename(ToFsPath(folder + name), ToFsPath(backup + name), error);
  return !error;
}

bool UploadAndBackup(FtpSession& session, const std::string& folder, const std::string& name,
                     bool moveAfter) {
  // The forwarder picks up only complete files: the upload runs under a
  // name its pick-up ignores and takes the real name in one rename.
  const std::string temporary = SONameStem(name) + ".tmp" + FormatDateTimeGeneral("hhnnsszzz", Now());
  // Stays null while all goes well; otherwise it names the failed step for the warning.
  const char* step = nullptr;
  if (!session.Upload(folder + name, temporary))
    step = "Put";
  else if (!session.Rename(temporary, name))
    step = "Rename";
  if (step) {
    WarnSO("上載檔案時發生錯誤("_b5 + step + ") !\r\n\r\n" + session.Error());
    return false;
  }
  // The return value speaks of the upload only, not of this move.
  if (moveAfter) MoveSOFileToBackup(folder, name);
  return true;
}

bool SendSOFiles(const SOForwarder& forwarder, const std::vector<std::string>& files,
                 const std::function<void(std::size_t index)>& showing) {
  FtpSite site;
  if (!FindSOAccount(forwarder, site)) {
    WarnSO("找不到 FTP 帳號！"_b5);
    return false;
  }
  site.Passive = ChooseSOPassiveMode();
  site.TryTls = true;
  std::unique_ptr<FtpSession> session = std::make_unique<FtpSession>(site);
  if (!session->Connect()) {
    // Kept because the session is replaced below; it is shown when the second attempt gives no
    // error text.
    const std::string first = session->Error();
    // A network may allow only one of the two transfer modes, so the login is tried once more in
    // the other mode with a new session.
    site.Passive = !site.Passive;
    session = std::make_unique<FtpSession>(site);
    if (!session->Connect()) {
      WarnSO("登入 FTP 時發生錯誤 !"_b5 + "\r\n\r\n" + (session->Error().empty() ? first : session->Error()));
      return false;
    }
  }
  const std::string folder = SOFolder(forwarder);
  bool allSent = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (showing) showing(i);
    const std::string& name = files[i];
    if (forwarder.Velkor) {
      // The upload stands left of && so that it still runs after an earlier file has failed.
      allSent = UploadAndBackup(*session, folder, name) && allSent;
      continue;
    }
    const std::string extension = SOUpperExtension(name);
    // A PDF goes up with its XML, so one met in the list is neither sent by itself nor counted as
    // a failure.
    if (extension == ".PDF") continue;
    if (extension != ".XML") {
      allSent = false;
      continue;
    }
    const std::string pdf = CompanionPdfOf(folder, name);
    // A pair that is not complete on disk is not started, so the forwarder does not get an XML
    // without its PDF from here.
    if (!LocalFileExists(folder + name) || pdf.empty()) {
      allSent = false;
      continue;
    }
    // The pair leaves the folder together once both went up, so that a
    // failed PDF sends its XML again with it next time.
    if (UploadAndBackup(*session, folder, name, false) && UploadAndBackup(*session, folder, pdf, false)) {
      MoveSOFileToBackup(folder, name);
      MoveSOFileToBackup(folder, pdf);
    } else {
      allSent = false;
    }
  }
  return allSent;
}

}  // namespace vyr
