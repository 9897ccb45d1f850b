// A main database on either engine with the send log, the reply history,
// XMLApp and the trade-facilitation reply tables, a reply folder named in
// the settings, and helpers that write XMLApp rows and replies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyTestSupport.h"
#include "edi/singlewindow/replies/TradeReplyReaders.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

// A test writes its kind's XMLApp rows, seeds the send log if the case needs it, reads a reply
// with ReadKind and compares what Rows returns, each row being its columns joined by "|". Global
// settings made here outlive a test, so whatever SetUp or a test changes must be put back or set
// again.
class TradeReplyTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    ResetReplySNoCounter();
    // A skip in the base SetUp ends only that function, so this one has to stop by itself before
    // it touches the database.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.OPName = "OP1";
    Global.WindowsPath = Folder();
    Global.HasX502Base = true;
    // A name the catalogue does not know is passed over without a word; a misspelt table shows up
    // only when a test's SQL fails on it.
    for (const char* table :
         {"X000Base", "X001Base", "XMLApp",   "X102Base", "X202Base", "X402Base", "X402_2nd", "X402_3rd",
          "X402_4th", "X901Base", "X901_2nd", "X901_3rd", "X901_4th", "X901_5th", "X902Base", "X903Base",
          "X903_2nd", "X901_4",   "X302Base", "X302_2nd", "X302_3rd", "X502Base", "X502_2nd", "X502_3rd",
          "X802Base", "X802_2nd", "X802_3rd", "X802_4th", "X901A1st", "X901A2nd", "X901A3rd", "X901A4th",
          "X901A5th", "X901A6th", "X902A1st", "XS01Base"})
      if (const TableDef* def = TableCatalogue().Find(table)) db->CreateTable(*def);
    std::filesystem::create_directories(FolderPath() / "ask");
    Settings("");
  }
  void TearDown() override {
    // The counter is reset on both sides of a test, so that numbers given out here do not carry
    // over into the next one.
    ResetReplySNoCounter();
    Global.XMLWorkArea.clear();
    Global.HasX502Base = false;
    DbEngineTest::TearDown();
  }
  // The settings file: the reply folder and the lines given.
  void Settings(const std::string& lines) {
    // The lines given follow straight after the [System] entry, so they belong to that section
    // unless they open one of their own. Folder() already ends with a separator.
    WriteFile("VYR.INI", "[System]\r\neTradeASKPath=" + Folder() + "ask/\r\n" + lines);
  }
  // XMLApp rows of a kind: the root element first, then ObjName and the
  // levels below the root ("A/B").
  void AppRows(const std::string& mode, const std::string& root,
               const std::vector<std::pair<std::string, std::string>>& rows) {
    // The root row has an empty ObjName, only Level1 filled and SEQ 0, which puts it before the
    // element rows numbered from 1.
    AppRow(mode, "", root, "", "", "", 0);
    int seq = 1;
    for (const auto& [objName, path] : rows) {
      std::vector<std::string> levels{root};
      std::string rest = path;
      // Cuts the path at each slash: "Header/MsgID" under X901Msg gives X901Msg, Header, MsgID.
      // The erase runs after the push, so the part is copied before it is removed.
      for (std::size_t at; (at = rest.find('/')) != std::string::npos; rest.erase(0, at + 1))
        levels.push_back(rest.substr(0, at));
      levels.push_back(rest);
      // Pads short paths with empty levels, as the table has four; a path of more than three parts
      // below the root would lose its tail.
      levels.resize(4);
      AppRow(mode, objName, levels[0], levels[1], levels[2], levels[3], seq++);
    }
  }
  void AppRow(const std::string& mode, const std::string& objName, const std::string& l1,
              const std::string& l2, const std::string& l3, const std::string& l4, int seq) {
    Query insert;
    insert.SetSQL(
        "Insert Into `XMLApp` (`Mode`, `ObjName`, `Level1`, `Level2`, `Level3`, `Level4`, `SEQ`) "
        "Values (:m, :o, :a, :b, :c, :d, :s)");
    insert.ParamByName("m").SetAsString(mode);
    insert.ParamByName("o").SetAsString(objName);
    insert.ParamByName("a").SetAsString(l1);
    insert.ParamByName("b").SetAsString(l2);
    insert.ParamByName("c").SetAsString(l3);
    insert.ParamByName("d").SetAsString(l4);
    insert.ParamByName("s").SetAsInteger(seq);
    insert.ExecSQL();
  }
  // A reply in the reply folder (UTF-8 declared).
  std::string Reply(const std::string& name, const std::string& xml) {
    return WriteFile("ask/" + name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml);
  }
  bool InBackup(const std::string& name) {
    // Both halves matter: a file merely copied to Backup would still be in the reply folder and
    // would not count as filed.
    return std::filesystem::exists(FolderPath() / "ask" / "Backup" / name) &&
           !std::filesystem::exists(FolderPath() / "ask" / name);
  }
  bool Waiting(const std::string& name) { return std::filesystem::exists(FolderPath() / "ask" / name); }
  void Exec(const std::string& sql) { ExecReplySql(sql); }
  std::vector<std::string> Rows(const std::string& sql) { return ReplyRows(sql); }

  // Reads a reply of the kind written into the reply folder, filing it under
  // Backup/.
  ReplyReadResult ReadKind(const std::string& kind, const std::string& name, const std::string& xml,
                           bool writeBack = false) {
    const std::string file = Reply(name, xml);
    // Loaded on each call from the table, so the test must have written the rows before it calls
    // ReadKind.
    LoadXMLAppRows("", kind);
    TradeReply reply;
    reply.Kind = kind;
    // An ASSERT cannot be used in a function that returns a value, so a failed preparation is
    // recorded and the reading still runs.
    EXPECT_TRUE(PrepareReplyLines(file, reply));
    ReplyReading reading;
    reading.WriteBack = writeBack;
    // Keeps the file's own name and changes only its folder: ask/Q1.xml is filed as
    // ask/Backup/Q1.xml.
    reading.FilingTarget = [this](const std::string& path) {
      return Folder() + "ask/Backup/" + NameOfPath(path);
    };
    // Made before the reading starts, because FilingTarget names a file inside it.
    std::filesystem::create_directories(FolderPath() / "ask" / "Backup");
    return ReadTradeReply(kind, reading, file, reply);
  }

  // The processing notice's XMLApp rows (application type 1, AppNo 3 and
  // 5, processing number 8).
  void NoticeRows(const std::string& mode, const std::string& root) {
    // AppNo is listed twice on purpose: two elements may carry it, and the order of the rows
    // decides which is looked at first.
    AppRows(mode, root,
            {{"ApplicationType", "Header/ApplicationType"},
             {"MsgID", "Header/MsgID"},
             {"AppNo", "Header/AppNo"},
             {"MessageFunction", "Header/Function"},
             {"AppNo", "Header/SecondAppNo"},
             {"ResponseDate", "Header/Date"},
             {"ResponseTime", "Header/Time"},
             {"ProcessingNo", "Header/ProcessingNo"}});
  }

  // The certificate reply's XMLApp rows (required: 2, 5, 6).
  void CertificateRows() {
    AppRows("X102", "X102Msg",
            {{"MsgID", "Header/MsgID"},
             {"ProcessingNo", "ProcessingNo"},
             {"Result", "Result"},
             {"ErrorCode", "ErrorCode"},
             {"CertificateNo", "Certificate/No"},
             {"ValidationCode", "Certificate/Code"},
             {"Remarks", "Remarks"},
             {"AppDate", "AppDate"}});
  }
  // The arguments are put into the XML as they are, so a caller has to escape markup characters
  // itself. The processing number P1 and the validation code V1 are fixed.
  static std::string Certificate(const std::string& msgId, const std::string& result,
                                 const std::string& error, const std::string& certificateNo,
                                 const std::string& appDate = "2024-01-31") {
    return "<X102Msg>\n<Header><MsgID>" + msgId +
           "</MsgID></Header>\n<ProcessingNo>P1</ProcessingNo>\n<Result>" + result +
           "</Result>\n<ErrorCode>" + error + "</ErrorCode>\n<Certificate>\n<No>" + certificateNo +
           "</No>\n<Code>V1</Code>\n</Certificate>\n<Remarks>比對相符</Remarks>\n<AppDate>" + appDate +
           "</AppDate>\n</X102Msg>\n";
  }
};

}  // namespace vyr::test
