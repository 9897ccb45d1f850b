/*
 * Collects the files on disk that belong to one sent message and passes them to
 * MailSupportRequest. The data file and the declared XML file are found from the row itself, the
 * replies by looking up its MsgID in the reply tables. Both support requests attach the same files
 * and differ only in their texts. The database argument serves the mail alone; the reply lookup
 * uses the program's own database.
 */
#include "edi/etrade/browser/SingleWindowSupport.h"

#include <algorithm>

#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/browser/SupportRequest.h"
#include "edi/singlewindow/sender/ReplyFolders.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::vector<std::string> SingleWindowReplyFiles(const std::string& msgId) {
  static const char* const tables[] = {"DX1021st", "DX2021st", "DX3021st", "DX4021st",
                                       "DX6021st", "DX9011st", "DX9021st", "DX9031st",
                                       "X102Base", "X402Base", "X901Base", "X902Base"};
  std::vector<std::string> files;
  for (const char* table : tables) {
    if (!DbTableExists(table)) continue;
    // The try sits inside the loop, so a failing table is passed over while the files already
    // found stay and the remaining tables are still read.
    try {
      Query query("");
      query.SetSQL(std::string("Select `XMLFileName` From `") + table + "` Where `MsgID` = :MsgID");
      query.ParamByName("MsgID").SetAsString(msgId);
      for (query.Open(); !query.Eof(); query.Next()) {
        const std::string name = query.Fields(0).AsString();
        if (name.empty()) continue;
        const std::string file = GetXMLEDIInputFilePath(name, false);
        if (LocalFileExists(file) && std::find(files.begin(), files.end(), file) == files.end())
          files.push_back(file);
      }
    } catch (const DbError&) {
      // A table without the file column names no file.
    }
  }
  return files;
}

std::string DeclaredXmlFile(const std::string& xmlFileName) {
  const std::string name = NameOfPath(xmlFileName);
  if (name.empty()) return {};
  const std::string output = GetXMLEDIOutputFilePath(name, false);
  const std::string dataFolder = LoadETradeSettings().DataPath;
  // The result is not proof that the file exists: without a data folder the output path is
  // returned unchecked, and the data folder's path below is not tested either. Callers must be
  // ready for a missing file.
  if (LocalFileExists(output) || dataFolder.empty()) return output;
  return AddPathBackslash(dataFolder) + name;
}

std::vector<std::string> SingleWindowSupportFiles(const SendLogRow& message) {
  std::vector<std::string> files;
  // Every candidate goes through this one filter, which drops empty, missing and repeated paths
  // and keeps the order of the calls.
  auto add = [&files](const std::string& file) {
    if (!file.empty() && LocalFileExists(file) && std::find(files.begin(), files.end(), file) == files.end())
      files.push_back(file);
  };
  // The name is tested first, since an empty one would make a path ending in just ".DBD".
  if (!message.DBDFileName.empty()) add(AddPathBackslash(message.DBDFilePath) + message.DBDFileName + ".DBD");
  if (const std::string name = NameOfPath(message.XMLFileName); !name.empty()) {
    // IsXMLEDI picks one folder and the other is not tried, unlike in DeclaredXmlFile, which falls
    // back to the data folder.
    if (message.IsXMLEDI == "Y")
      add(GetXMLEDIOutputFilePath(name, false));
    else if (const std::string dataFolder = LoadETradeSettings().DataPath; !dataFolder.empty())
      add(AddPathBackslash(dataFolder) + name);
  }
  for (const std::string& file : SingleWindowReplyFiles(message.MsgID)) add(file);
  return files;
}

int HelpMeWithSingleWindowMessage(const std::string& database, const SendLogRow& message) {
  return MailSupportRequest(database, SingleWindowSupportFiles(message),
                            "關港貿 XML(eTrade) 檔案如附件，需要支援。"_b5,
                            "關港貿 XML(eTrade) 問題需要支援"_b5);
}

int HelpMeWithSingleWindowError(const std::string& database, const SendLogRow& message) {
  return MailSupportRequest(database, SingleWindowSupportFiles(message),
                            "關港貿 NX903 錯誤如附件，需要支援。"_b5, "關港貿 NX903 錯誤需要支援"_b5);
}

}  // namespace vyr
