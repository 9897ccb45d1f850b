/*
 * Turns the text of one setting into an XML file on disk and an upload of it. SendXmlFileToFtp
 * first passes the setting through SecureXmlFtpRule, so a password is moved out of it before the
 * rule is read, and then leaves at once unless the rule is for the given form. After that the file
 * is named, written and uploaded in that order, since the upload reads the written file back from
 * disk. The two helpers show their own message when a step fails and hand back only false.
 */
#include "print/printing/XmlFtpSend.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "platform/net/FtpSession.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/printing/AfterOutput.h"

namespace vyr {

using namespace literals;

namespace {

// One run of the XML writer, released however the write ends.
class XmlWriteRun {
 public:
  XmlWriteRun() { BeginDTXXMLWrite(); }
  ~XmlWriteRun() { EndDTXXMLWrite(); }
  XmlWriteRun(const XmlWriteRun&) = delete;
  XmlWriteRun& operator=(const XmlWriteRun&) = delete;
};

bool WriteRuleXml(const XmlFtpRule& rule, const std::string& xmlPath) {
  // A table named without a folder lies in the program's folder.
  std::string table = rule.ConversionTable;
  // An empty name stays empty instead of turning into the bare folder path, and a name that starts
  // with "/" is used as it is.
  if (!table.empty() && table.front() != '/') table = Global.ProgramPath + table;
  try {
    // Declared inside the try, so that EndDTXXMLWrite has already run when the handler below shows
    // its message.
    XmlWriteRun run;
    return WriteDTXXMLFile(table, xmlPath, "All", 8, false);
  } catch (const std::exception& error) {
    ShowMessageBox("無法產生 XML 檔 !\r\n"_b5 + error.what(), mtWarning, mbOK, 0);
    return false;
  }
}

// Logs in and uploads the XML file; false (the user told why) when it did
// not go.
bool UploadRuleXml(const XmlFtpRule& rule, const std::string& xmlPath, const std::string& baseName) {
  FtpSite site;
  site.Host = rule.Server;
  site.Port = rule.Port;
  site.User = rule.User;
  site.Password = rule.Password;
  site.Passive = rule.Passive;
  FtpSession ftp(site);
  if (!ftp.Connect()) {
    ShowMessageBox("無法傳送 XML 檔至 FTP !\r\n無法登入 "_b5 + rule.Server + " !", mtWarning, mbOK, 0);
    return false;
  }
  const bool inRoot = rule.RemoteFolder == "/";
  std::vector<FtpListEntry> entries;
  // Listing serves as the test that the folder can be reached; the entries themselves are not
  // used.
  if (!inRoot && !ftp.List(rule.RemoteFolder, Today(), entries)) {
    ShowMessageBox("傳 FTP 時切換資料夾 ["_b5 + rule.RemoteFolder + "] 失敗 !"_b5, mtWarning, mbOK, 0);
    return false;
  }
  // Folder "/in" and base name "A1" give "/in/A1.xml"; the root gets no prefix, because "/" with
  // another slash would double it.
  const std::string remote = (inRoot ? std::string() : rule.RemoteFolder + "/") + baseName + ".xml";
  if (!ftp.Upload(xmlPath, remote)) {
    ShowMessageBox("無法傳送 XML 檔至 FTP !\r\n"_b5 + xmlPath + "\r\n" + ftp.Error(), mtWarning, mbOK, 0);
    return false;
  }
  return true;
}

}  // namespace

std::string SecureXmlFtpRule(const std::string& setting) {
  std::string password;
  const std::string rule = XmlFtpRuleWithoutPassword(setting, password);
  if (password.empty()) return setting;
  // The store is written before the INI file: if it fails, the setting goes back unchanged and the
  // password still stands in it.
  if (!WriteSecretValue("System", kXmlFtpPasswordKey, password)) return setting;
  WriteSystemINI("System", "AutoSendXMLToFTP", rule, true);
  // The setting in memory must match the INI file, or later readers would still get the text with
  // the password.
  Global.Settings.Texts["AutoSendXMLToFTP"] = rule;
  return rule;
}

bool SendXmlFileToFtp(const std::string& setting, const std::string& formRef, std::string& baseName) {
  XmlFtpRule rule = ReadXmlFtpRule(SecureXmlFtpRule(setting), Global.ProgramPath);
  if (rule.FormRef != formRef) return false;
  // A password still in the rule, as after a failed write to the store, goes before the stored
  // one.
  if (rule.Password.empty()) rule.Password = ReadSecretValue("System", kXmlFtpPasswordKey);
  std::error_code ignored;
  std::filesystem::create_directories(ToFsPath(rule.LocalFolder), ignored);
  // Set before anything is written, so the caller has the name even when the result is false.
  baseName =
      RemoveFileExt(NameOfPath(BuildExportFileName(0, rule.LocalFolder, rule.Pattern, "1", "", false, 0)));
  const std::string xmlPath = rule.LocalFolder + baseName + ".xml";
  // A rule without a server still gets its XML file, which stays on disk, but the result is false.
  if (!WriteRuleXml(rule, xmlPath) || !LocalFileExists(xmlPath) || rule.Server.empty()) return false;

  const bool sent = UploadRuleXml(rule, xmlPath, baseName);
  // Whether or not it went, the local file goes when the rule says so.
  if (rule.DeleteAfter) {
    // The error code form does not throw, so a file that cannot be deleted leaves the upload's
    // result as it was.
    std::error_code error;
    std::filesystem::remove(ToFsPath(xmlPath), error);
  }
  return sent;
}

}  // namespace vyr
