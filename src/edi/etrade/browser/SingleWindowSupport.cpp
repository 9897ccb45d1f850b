#include "edi/etrade/browser/SingleWindowSupport.h"

#include <algorithm>

#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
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

int HelpMeWithSingleWindowError(const std::string& database, const SendLogRow& message) {
  return HelpMe(database, message, SingleWindowReplyFiles(message.MsgID), {},
                "關港貿 NX903 錯誤如附件，需要支援。"_b5, "關港貿 NX903 錯誤需要支援"_b5);
}

}  // namespace vyr
