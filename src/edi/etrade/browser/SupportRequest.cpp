/*
 * Puts together the files and the text of a support mail about one message. HelpMe adds the data
 * file and the sent XML to what its callers found, then MailSupportRequest adds the company's
 * details and sends. Backup files are matched by reading the message number inside them, narrowed
 * first by their change time. Database errors while gathering only leave texts or files out, so
 * the mail is still attempted, and its result is returned unchanged through all the callers.
 */
#include "edi/etrade/browser/SupportRequest.h"

#include <fnmatch.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/TextFiles.h"
#include "common/system/SupportMail.h"
#include "common/system/SystemNames.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The number after the word in the line; false when the brackets around it
// are missing or out of order.
bool XMLNumberAfterWord(const std::string& line, std::size_t wordAt, std::string& number) {
  // Ten is less than the length of either word searched for, so the rest still begins before the
  // closing bracket of the tag. In "<ReferenceID>A123</ReferenceID>" the word is at 1, the rest is
  // "D>A123</ReferenceID>" and the number "A123". It is set only on success.
  const std::string rest = wordAt + 10 < line.size() ? line.substr(wordAt + 10) : std::string();
  const std::size_t open = rest.find('>');
  if (open == std::string::npos) return false;
  const std::size_t close = rest.find('<', open + 1);
  if (close == std::string::npos) return false;
  number = Trim(rest.substr(open + 1, close - open - 1));
  return true;
}

std::string SupportColumnText(DataSet& company, const char* column) {
  Field* field = company.FindField(column);
  return field ? field->AsString() : std::string();
}

// Both folders are the VAN's own backups unless the program talks to the VAN.
bool SupportBackupByProgram(const ETradeSettings& settings) {
  return settings.VANID == "1" || settings.UVCByVYR;
}

}  // namespace

// The first word is looked for in all lines before the second is tried, so a MESSAGEIDENTIFIER
// wins over a REFERENCEID that stands earlier. The first line with a word decides: if its value is
// not on that same line the answer is false, and no later line is tried.
bool MessageNumberOfXML(const std::vector<std::string>& lines, std::string& number) {
  for (const char* word : {"MESSAGEIDENTIFIER", "REFERENCEID"}) {
    for (const std::string& line : lines) {
      // The position found in the upper-case copy is used on the original line, so the conversion
      // must not change the line's length.
      const std::size_t at = Big5UpperCase(line).find(word);
      if (at == std::string::npos) continue;
      return XMLNumberAfterWord(line, at, number);
    }
  }
  return false;
}

// Empties files first; false means either that the folder cannot be opened or that nothing
// matched, so after true there is at least one path.
bool FindMessageXMLFiles(const std::string& folder, const std::string& msgId, TDateTime sendDate,
                         bool firstOnly, std::vector<std::string>& files) {
  files.clear();
  std::error_code error;
  std::filesystem::directory_iterator entries(ToFsPath(folder), error);
  if (error) return false;
  for (const auto& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = FromFsPath(entry.path().filename());
    if (fnmatch("*.xml", name.c_str(), FNM_CASEFOLD) != 0) continue;
    const std::string path = AddPathBackslash(folder) + name;
    const double changed = FileChangeTime(path);
    // Dates count in days, so a file passes from sendDate up to and including seven days later:
    // 45000 accepts 45000 to 45007. The name and time tests come before the file is loaded, which
    // spares reading a large backup folder in full.
    if (changed < sendDate || changed > sendDate + 7.0) continue;
    std::vector<std::string> lines;
    std::string number;
    if (!LoadTextLines(path, lines) || !MessageNumberOfXML(lines, number) || number != msgId) continue;
    files.push_back(path);
    // Directory order is unspecified, so when several files match, which one is taken is not
    // fixed.
    if (firstOnly) break;
  }
  return !files.empty();
}

std::string SendBackupFolder(const ETradeSettings& settings) {
  return SupportBackupByProgram(settings) ? AddPathBackslash(settings.DataPath) + "Backup/"
                                          : AddPathBackslash(settings.JUVCPath) + "Backup/OrgOut/";
}

// Follows the same switch as SendBackupFolder, so both searches look on the same side, but the
// program's own replies lie under ASKPath and not DataPath.
std::string ReplyBackupFolder(const ETradeSettings& settings) {
  return SupportBackupByProgram(settings) ? AddPathBackslash(settings.ASKPath) + "Backup/"
                                          : AddPathBackslash(settings.JUVCPath) + "Backup/in/";
}

// Takes the first Company row; with no row or no table the labels are still written, with nothing
// after them. The labels are Big5 and the values are joined on as bytes, so closing must be Big5
// as well.
std::string SupportMailText(const std::string& database, const std::string& closing) {
  std::string name, businessId, telNo, address;
  try {
    Query company(database);
    company.SetSQL("Select * From `Company`");
    company.Open();
    if (!company.IsEmpty()) {
      company.First();
      name = SupportColumnText(company, "Name");
      businessId = SupportColumnText(company, "BusinessID");
      telNo = SupportColumnText(company, "TelNo");
      address = SupportColumnText(company, "Address");
    }
  } catch (const DbError&) {
    // Without the company table the lines stay empty.
  }
  return "公司名稱："_b5 + name + "\r\n" + "統一編號："_b5 + businessId + "\r\n" + "電話號碼："_b5 + telNo +
         "\r\n" + "登入人員："_b5 + Global.OPName + " (" + ReadComputerName() + ")\r\n" + "公司地址："_b5 +
         address + "\r\n\r\n" + closing;
}

// Attaches in a fixed order: data file, sent XML, the given files, the reply file. The given files
// are added without a test, so the caller answers for their existence; a missing data or reply
// file is left out quietly.
int HelpMe(const std::string& database, const SendLogRow& message, const std::vector<std::string>& files,
           const std::string& replyFile, const std::string& closing, const std::string& subject) {
  std::vector<std::string> attachments;
  const std::string dataFile = AddPathBackslash(message.DBDFilePath) + message.DBDFileName + ".DBD";
  if (!message.DBDFileName.empty() && LocalFileExists(dataFile)) attachments.push_back(dataFile);
  std::vector<std::string> sent;
  // Asks for one match only; front() is valid because a true result means the list is not empty.
  if (FindMessageXMLFiles(SendBackupFolder(LoadETradeSettings()), message.MsgID, message.SendDate, true,
                          sent))
    attachments.push_back(sent.front());
  attachments.insert(attachments.end(), files.begin(), files.end());
  if (!replyFile.empty() && LocalFileExists(replyFile)) attachments.push_back(replyFile);
  return MailSupportRequest(database, attachments, closing, subject);
}

// Attachments are passed on as given, so each caller checks its own. The company's name is read
// here for its own argument; the full details come from SupportMailText, which runs its own query.
int MailSupportRequest(const std::string& database, const std::vector<std::string>& attachments,
                       const std::string& closing, const std::string& subject) {
  std::string companyName;
  try {
    Query company(database);
    company.SetSQL("Select * From `Company`");
    company.Open();
    if (!company.IsEmpty()) companyName = SupportColumnText(company, "Name");
  } catch (const DbError&) {
    companyName.clear();
  }
  return MailToSupportDesk(subject, companyName, SupportMailText(database, closing), attachments);
}

int HelpMeWithMessage(const std::string& database, const SendLogRow& message) {
  std::vector<std::string> replies;
  // Takes every matching reply, not just the first. The result is ignored because a message
  // without replies simply adds none.
  FindMessageXMLFiles(ReplyBackupFolder(LoadETradeSettings()), message.MsgID, message.SendDate, false,
                      replies);
  std::string replyFile;
  try {
    Query formatError(database);
    formatError.SetSQL("Select * From `X903Base` Where `MsgID` = :MsgID");
    formatError.ParamByName("MsgID").SetAsString(message.MsgID);
    formatError.Open();
    // The first row's file is used. No row, no such column or no table leaves the name empty, and
    // HelpMe then attaches no reply file.
    if (!formatError.IsEmpty()) replyFile = SupportColumnText(formatError, "XMLFile");
  } catch (const DbError&) {
    replyFile.clear();
  }
  return HelpMe(database, message, replies, replyFile, "eTrade 檔案如附件，需要支援。"_b5,
                "eTrade 問題需要支援"_b5);
}

// The caller already knows the reply file, so neither the reply backups nor X903Base are searched.
int HelpMeWithFormatError(const std::string& database, const SendLogRow& message,
                          const std::string& replyFile) {
  return HelpMe(database, message, {}, replyFile, "X903 錯誤如附件，需要支援。"_b5, "X903 錯誤需要支援"_b5);
}

}  // namespace vyr
