#include "filemgr/SumTotalFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/files/FileHelpers.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "filemgr/OpenFileStandIn.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// What to do with the open data file among the rows: sum it after saving
// its edits, pass over it (its edits stay in the work folder), or stop.
enum class OpenFileStep { Sum, Skip, Stop };

OpenFileStep AskAboutOpenFile(const std::string& path) {
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  if (!slot.Modified) return OpenFileStep::Sum;
  const int answer = ShowMessageBox(path + "\r\n" +
                                        "這個資料檔已修改尚未存檔。\r\n\r\n先存檔再加總，請按 [是] 鈕。\r\n"
                                        "不加總這個檔案，請按 [否] 鈕。"_b5,
                                    mtConfirmation, mbYes | mbNo | mbCancel);
  if (answer == mrNo) return OpenFileStep::Skip;
  if (answer != mrYes) return OpenFileStep::Stop;
  if (SaveSlotWorkFileToDBD(Global.CurrentSlot)) {
    slot.Modified = false;
    return OpenFileStep::Sum;
  }
  ShowMessageBox(path + "\r\n" + "存檔失敗，這個檔案不加總。"_b5, mtError, mbOK);
  return OpenFileStep::Skip;
}

// Reads the file whole into the work folder Source, sums its items and
// saves it; false when it could not be read or saved.
bool SumOneFile(const std::string& folder, const std::string& name, const std::string& path, int passes,
                const FolderItemSum& sum) {
  const std::string source = Global.WorkSourcePath;
  if (source.empty()) return false;
  ClearWorkFolder(source);
  if (!MakeWorkTables(source, false, false) || !ReadDBDToFolder(path, source, false, false)) return false;
  Global.WorkDataPath = source;
  StandInForOpenFile(folder, name);
  if (sum)
    sum(source, passes);
  else
    SumTotalBodyType("I", source, {}, 0, passes, false);
  Global.SaveOriginTag = "FileTool.FileToolSumTotalForm";
  return SaveFolderToDBD(source, path, false, true, false, false, false, true);
}

}  // namespace

int FileToolSumTotalForm(DataSet& rows, std::vector<std::string>& selected, const FolderItemSum& sum) {
  const int answer =
      ShowMessageBox("請選擇要作幾次加總。\r\n\r\n作一次請按 [是] 鈕。\r\n作二次請按 [確定] 鈕。"_b5,
                     mtConfirmation, mbYes | mbOK | mbCancel);
  if (answer != mrYes && answer != mrOk) return 0;
  const int passes = answer == mrYes ? 1 : 2;
  try {
    if (!rows.Active() || rows.IsEmpty()) return 0;
    if (selected.empty()) selected.push_back(rows.GetBookmark());
  } catch (const DbError&) {
    return 0;
  }
  const KeptOpenFileState saved;
  const std::string openPath = saved.Folder() + saved.Name();
  bool openSummed = false, openSaved = false;
  int summed = 0;
  for (const std::string& mark : selected) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    const std::string folder = rows.FieldByName("FilePath").AsString();
    const std::string name = rows.FieldByName("FileName").AsString();
    const std::string path = AddPathBackslash(folder) + name + ".DBD";
    if (!LocalFileExists(path)) continue;
    const bool open = IsOpenDataFileRow(folder, name) || IsOpenDataFileRow(AddPathBackslash(folder), name);
    if (open) {
      const OpenFileStep step = AskAboutOpenFile(path);
      if (step == OpenFileStep::Stop) break;
      if (step == OpenFileStep::Skip) continue;
      openSaved = saved.Slot().Modified;
    }
    const KeptOpenFileState before;
    const bool done = SumOneFile(AddPathBackslash(folder), name, path, passes, sum);
    before.Restore();
    if (!done) continue;
    ++summed;
    openSummed = openSummed || open;
  }
  ClearWorkFolder(Global.WorkSourcePath);
  saved.Restore();
  if (openSaved) Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Modified = false;
  if (openSummed) {
    // The open file was summed on disk: its work folder takes the new
    // totals. Its edits were saved before, so nothing is lost.
    ClearWorkFolder(Global.WorkDataPath);
    if (MakeWorkTables(Global.WorkDataPath, false, false))
      ReadDBDToFolder(openPath, Global.WorkDataPath, false, false);
  }
  return summed;
}

}  // namespace vyr
