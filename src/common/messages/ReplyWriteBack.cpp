#include "common/messages/ReplyWriteBack.h"
#include "common/text/TextOperations.h"

#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The bracket OpenDBDFilePath ... CloseDBDFilePath in progress (brackets do
// not nest).
struct Bracket {
  bool HeaderOnly = false;
};

Bracket& CurrentBracket() {
  static Bracket bracket;
  return bracket;
}

ReplyNumberChangedHook& NumberChangedHook() {
  static ReplyNumberChangedHook hook;
  return hook;
}

void NumberChanged(const std::string& folder, const std::string& name, const std::string& stored,
                   const std::string& expected) {
  if (NumberChangedHook()) NumberChangedHook()(folder, name, stored, expected);
}

int DeclarationNoField() { return Global.Roles.EY[39]; }

// The exports that follow a save need the body tables: the file is then
// read and written whole.
bool AfterSaveExportsNeedBodies() {
  return Global.AutoExportCUSRES || Global.Export_Korvane858 || Global.AutoExportDrevinText ||
         Global.AutoExportT3EX;
}

enum class ReplyCheck { Write, SameValue, NumberChanged };

// Whether a reply's value may be written into a work database: not when the
// field already holds it, nor when the declaration number is set and
// differs from the expected one.
ReplyCheck CheckReply(const std::string& database, int fieldNo, const std::string& expectedNo,
                      const std::string& value, std::string& storedNo) {
  if (ReadEntryFieldIn(database, fieldNo) == value) return ReplyCheck::SameValue;
  storedNo = expectedNo.empty() ? std::string() : ReadEntryFieldIn(database, DeclarationNoField());
  return !storedNo.empty() && storedNo != expectedNo ? ReplyCheck::NumberChanged : ReplyCheck::Write;
}

void WriteReplyFields(const std::string& database, int fieldNo, const std::string& value, int fieldNo2,
                      const std::string& value2) {
  try {
    WriteEntryFieldIn(database, fieldNo, value);
    if (fieldNo2 != 0) WriteEntryFieldIn(database, fieldNo2, value2);
  } catch (const DbError&) {
  }
}

// Writes the reply's fields into the data file on disk: unpacked header-only
// into ToVYRDBD, checked, written there and saved back header-only, so that
// its body tables come back byte for byte.
void WriteIntoFileOnDisk(int fieldNo, const std::string& folder, const std::string& name,
                         const std::string& expectedNo, const std::string& value, bool replySave,
                         bool noConditionExports, int fieldNo2, const std::string& value2,
                         const char* originTag) {
  const std::string scratch = Global.WorkToVYRDBDPath;
  if (scratch.empty()) return;
  const std::string target = DBDFilePathOf(folder, name);
  ClearWorkFolder(scratch);
  if (MakeWorkTables(scratch, true, false) && ReadDBDToFolder(target, scratch, true, false)) {
    std::string storedNo;
    switch (CheckReply(scratch, fieldNo, expectedNo, value, storedNo)) {
      case ReplyCheck::SameValue: break;
      case ReplyCheck::NumberChanged: NumberChanged(folder, name, storedNo, expectedNo); break;
      case ReplyCheck::Write:
        WriteReplyFields(scratch, fieldNo, value, fieldNo2, value2);
        Global.SaveOriginTag = originTag;
        SaveFolderToDBD(scratch, target, true, false, replySave, noConditionExports, true, false);
        break;
    }
  }
  ClearWorkFolder(scratch);
}

void LogWriteBackProblem(const std::string& text) {
  LogReadWriteError(LocalizeWording(text), Global.VYRDebugMode);
}

}  // namespace

void SetReplyNumberChangedHook(ReplyNumberChangedHook hook) { NumberChangedHook() = std::move(hook); }

void SaveDataToVYRDBD(int fieldNo, const std::string& folder, const std::string& name,
                      const std::string& expectedNo, const std::string& value, bool replySave,
                      bool noConditionExports, int fieldNo2, const std::string& value2) {
  if (fieldNo <= 0) return;
  if (!IsSlotDataFile(folder, name, Global.CurrentSlot)) {
    WriteIntoFileOnDisk(fieldNo, folder, name, expectedNo, value, replySave, noConditionExports, fieldNo2,
                        value2, "Tools.SaveDataToVYRDBD2");
    return;
  }
  // The open data file: the values go into its tables, where the user sees
  // them, and the whole open file is saved with them.
  std::string storedNo;
  switch (CheckReply(Global.WorkDataPath, fieldNo, expectedNo, value, storedNo)) {
    case ReplyCheck::SameValue: return;
    case ReplyCheck::NumberChanged: NumberChanged(folder, name, storedNo, expectedNo); return;
    case ReplyCheck::Write: break;
  }
  WriteReplyFields(Global.WorkDataPath, fieldNo, value, fieldNo2, value2);
  Global.SaveOriginTag = "Tools.SaveDataToVYRDBD1";
  WriteDBDFile(Global.WorkDataPath, DBDFilePathOf(folder, name), true, false, replySave, noConditionExports,
               false, false);
}

void OpenDBDFilePath(int fieldNo, const std::string& expectedNo, const std::string& folder,
                     const std::string& name, std::string& workPath) {
  workPath.clear();
  Bracket& bracket = CurrentBracket();
  bracket = Bracket{};
  if (name.empty()) return;
  const std::string target = DBDFilePathOf(folder, name);
  const std::string label = fieldNo == DeclarationNoField() ? "報單號碼："_b5 : "訊息編號："_b5;
  // The file open in the editors takes the reply into its tables, without a
  // number check; closing the bracket saves it whole.
  if (IsSlotDataFile(folder, name, Global.CurrentSlot)) {
    workPath = Global.WorkDataPath;
    return;
  }
  if (!LocalFileExists(target)) {
    if (Global.VYRDebugMode)
      ShowMessageBox(label + expectedNo + kCrLf + "寫回訊至 DBD 資料檔時，"_b5 + kCrLf + "找不到資料檔 ["_b5 +
                         target + "]。"_b5,
                     mtInformation, mbOK);
    return;
  }
  const std::string receiver = Global.WorkReceiverPath;
  const bool headerOnly = !AfterSaveExportsNeedBodies();
  ClearWorkFolder(receiver);
  if (receiver.empty() || !MakeWorkTables(receiver, headerOnly, false)) {
    LogWriteBackProblem("寫回訊至 ("_b5 + target + ") 時，開啟暫時工作資料檔失敗!"_b5);
    ClearWorkFolder(receiver);
    return;
  }
  if (!ReadDBDToFolder(target, receiver, headerOnly, false)) {
    LogWriteBackProblem("寫回訊至 ("_b5 + target + ") 時，開啟 DBD 檔失敗!"_b5);
    ClearWorkFolder(receiver);
    return;
  }
  bracket.HeaderOnly = headerOnly;
  const std::string stored = ReadEntryFieldIn(receiver, fieldNo);
  if (stored == expectedNo || stored.empty()) {
    workPath = receiver;
    return;
  }
  ClearWorkFolder(receiver);
  if (Global.VYRDebugMode) {
    NumberChanged(folder, name, stored, expectedNo);
    ShowMessageBox(label + expectedNo + kCrLf + "寫回訊至 DBD 資料檔時，號碼已被改過。"_b5 + kCrLf + kCrLf +
                       "DBD 資料檔："_b5 + target + kCrLf + "資料檔內的號碼："_b5 + stored + kCrLf + kCrLf +
                       "回訊沒有寫回資料檔 !"_b5,
                   mtInformation, mbOK);
  }
}

bool CloseDBDFilePath(std::string& workPath, const std::string& folder, const std::string& name,
                      bool replySave, bool noConditionExports) {
  const std::string target = DBDFilePathOf(folder, name);
  Bracket& bracket = CurrentBracket();
  Global.SaveOriginTag = "Tools.CloseDBDFilePath1";
  if (workPath.empty()) {
    ClearWorkFolder(Global.WorkReceiverPath);
    bracket = Bracket{};
    return true;
  }
  if (workPath == Global.WorkDataPath) {
    // The open file is saved whole, the user's edits in its tables with it;
    // the writer reports its own failure.
    bracket = Bracket{};
    workPath.clear();
    return WriteDBDFile(Global.WorkDataPath, target, true, false, replySave, noConditionExports, false,
                        false);
  }
  Global.SaveOriginTag = "Tools.CloseDBDFilePath2";
  const bool saved = SaveFolderToDBD(workPath, target, true, false, replySave, noConditionExports,
                                     bracket.HeaderOnly, false);
  if (!saved)
    LogWriteBackProblem("這個檔案 ["_b5 + target + "] 沒有存檔成功 !"_b5 + kCrLf +
                        "有些[回覆訊息的資料]沒有成功地寫回資料檔內。"_b5);
  ClearWorkFolder(workPath);
  workPath.clear();
  bracket = Bracket{};
  return saved;
}

}  // namespace vyr
