#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <vector>

#include "common/DataFilePaths.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/Wording.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The data-file fields of a write-back: the field-map key and the field
// number used when the map has no row of the key.
struct ReplyField {
  const char* Key;
  int Number;
};

constexpr ReplyField kCertificateMsgID{"X101005", 15700};

// Writes the non-empty values into the message's data file once the
// reading is stored; nothing without the master form's switch or a data
// file of the message.
void WriteBackTradeReply(const ReplyReading& reading, const std::string& msgId, ReplyField check,
                         const std::vector<std::pair<ReplyField, std::string>>& values) {
  if (!reading.WriteBack || Trim(msgId).empty()) return;
  std::vector<ReplyFieldValue> fields;
  for (const auto& [field, value] : values)
    if (!value.empty()) fields.push_back({ReplyFieldNo(field.Key, field.Number), value});
  if (fields.empty()) return;
  std::string folder, name;
  if (!FindMessageDataFile(reading.Database, msgId, folder, name)) return;
  WriteReplyFields(msgId, ReplyFieldNo(check.Key, check.Number), folder, name, fields);
}

// The archive path's folder and name into XMLFilePath and XMLFileName.
void SetReplyFileColumns(ReplyBaseRow& row, const std::string& target) {
  row.Set("XMLFilePath", Variant(FolderOfPath(target)));
  row.Set("XMLFileName", Variant(NameOfPath(target)));
}

std::string FilingTargetOf(const ReplyReading& reading, const std::string& replyFile) {
  return reading.FilingTarget ? reading.FilingTarget(replyFile) : DatedReplyTarget(replyFile);
}

}  // namespace

ReplyReadResult ReadTradeReply(const std::string& kind, const ReplyReading& reading,
                               const std::string& replyFile, const TradeReply& reply) {
  if (kind == "X102") return ReadX102Reply(reading, replyFile, reply);
  ReplyReadResult result;
  result.Error = kind + " 回覆訊息尚無讀取程式"_b5;
  return result;
}

ReplyReadResult ReadX102Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  if (!CheckReplyValues("X102", {2, 5, 6})) return {};
  const std::shared_ptr<Database> db = FindDatabase(reading.Database);
  if (!db->TableExists("X102Base")) return {false, "X102Base 資料表不存在"_b5};
  const TableInfo& info = db->Describe("X102Base");
  if (const int at = info.FieldIndex("MsgID");
      at >= 0 && info.Fields[static_cast<std::size_t>(at)].Size < 20) {
    ShowMessageBox(LocalizeWording("X102Base 的 MsgID 欄位不夠 20 Bytes，"_b5) + "\r\n" +
                       LocalizeWording("請聯絡本公司服務人員更新此資料庫。"_b5),
                   mtInformation, mbOK);
    return {};
  }
  ReplyBaseRow row(reading.Database, "X102Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  const std::string certificateNo = Trim(row.Text("CertificateNo"));
  const std::string validationCode = Trim(row.Text("ValidationCode"));
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X102Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Set("IsXMLEDI", Variant("X"));
    row.Set("OPName", Variant(Global.OPName));
    row.Set("LastRCVTime", Variant::DateTime(CutToSeconds(Now())));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, reply.FileTime, "X101", "X102", sno);
    if (!SetResultByReplyValue(reading.Database, msgId, "Result", "Y", "Y"))
      SetResultByReplyValue(reading.Database, msgId, "Result", "N", "N");
    if (WorkAreaValue("Remarks") == "比對相符"_b5) SetCompareResult(reading.Database, msgId, "Y");
    if (!certificateNo.empty()) UpdateX000BaseColumn(reading.Database, "Description", msgId, certificateNo);
    if (!processingNo.empty()) UpdateX000BaseColumn(reading.Database, "ProcessNo", msgId, processingNo);
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto writeBack = [&] {
    WriteBackTradeReply(reading, msgId, kCertificateMsgID,
                        {{{"X101018", 15728}, certificateNo},
                         {{"X101019", 15729}, processingNo},
                         {{"X101026", 15772}, validationCode}});
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

}  // namespace vyr
