/*
 * Builds the send-log grid's columns from built-in tables, the layout files and the switches in
 * Global. Loading starts from the built-in table, lets a readable user file replace it whole, and
 * filters the outcome. Resetting reads the default file that loading writes and saving deletes, so
 * it depends on a load since the last save. The filter reads the Global switches on each load and
 * reset, so they must be set beforehand.
 */
#include "edi/etrade/browser/SendLogLayout.h"

#include <algorithm>
#include <span>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Only the optional columns are tested here; any other name passes, so DropUnshownColumns must
// also check names against the designed columns.
bool SendLogHasField(const std::string& field) {
  if (field == "Customer") return Global.X000BaseHasCustomer;
  if (field == "VANID") return Global.X000BaseHasVANID;
  if (field == "APUnit") return Global.X000BaseHasAPUnit;
  if (field == "ProcessNo") return Global.X000BaseHasProcessNo;
  if (field == "AddFiles") return Global.X000BaseHasAttachments;
  return true;
}

bool HasColumnOf(const FileMgrGridColumns& columns, const std::string& field) {
  return std::any_of(columns.begin(), columns.end(),
                     [&field](const FileMgrGridColumn& column) { return column.FieldName == field; });
}

// Keeps the columns of fields the log has and the grid knows, once each.
void DropUnshownColumns(FileMgrGridColumns& columns, const SendLogLayoutFiles& files) {
  // The known names depend on the window: XMLFileName and AddFiles are in the single-window table
  // alone, so the other window drops them.
  const FileMgrGridColumns designed = DefaultSendLogColumns(files);
  FileMgrGridColumns kept;
  // The duplicate check looks at what is already kept, so the first of two equal fields stays:
  // MsgID, AppNo, MsgID becomes MsgID, AppNo.
  for (FileMgrGridColumn& column : columns)
    if (HasColumnOf(designed, column.FieldName) && SendLogHasField(column.FieldName) &&
        !HasColumnOf(kept, column.FieldName))
      kept.push_back(std::move(column));
  columns = std::move(kept);
}

bool ReadSendLogLayout(const char* name, FileMgrGridColumns& columns) {
  std::string text;
  return ReadWholeFile(PerUserFilePath(name), text) && ParseGridLayout(text, columns);
}

}  // namespace

FileMgrGridColumns DefaultSendLogColumns(const SendLogLayoutFiles& files) {
  struct Designed {
    const char* Field;
    const char* Title;
    int Width;  // 0: the grid's own
  };
  static const Designed kSingleWindowColumns[] = {
      {"MsgID", "訊息編號", 166},
      {"AppNo", "報單號碼", 0},
      {"DBDFileName", "資 料 檔 案 名 稱", 164},
      {"XMode", "種類", 44},
      {"SendStr", "異動別", 52},
      {"SendDate", "申請日期", 78},
      {"SendTime", "時間", 44},
      {"Result", "結果", 52},
      {"Compare", "比對", 52},
      {"Description", "說      明", 160},
      {"LastRCVTime", "接收回訊時間", 124},
      {"ProcessNo", "收件編號", 0},
      {"DBDFilePath", "資 料 檔 案 路 徑", 320},
      {"Customer", "客戶簡稱", 0},
      {"VANID", "平台", 42},
      {"APUnit", "簽發", 42},
      {"XMLFileName", "申報的 XML 檔案名稱", 320},
      {"AddFiles", "附檔個數", 72},
  };
  static const Designed kColumns[] = {
      {"MsgID", "訊息編號", 150},
      {"AppNo", "報單號碼", 130},
      {"DBDFileName", "資 料 檔 案 名 稱", 160},
      {"XMode", "種類", 44},
      {"SendStr", "異動別", 60},
      {"SendDate", "申請日期", 78},
      {"SendTime", "時間", 64},
      {"Result", "結果", 60},
      {"Compare", "比對", 44},
      {"Description", "說      明", 200},
      {"LastRCVTime", "接收回訊時間", 140},
      {"ProcessNo", "收件編號", 110},
      {"DBDFilePath", "資 料 檔 案 路 徑", 240},
      {"Customer", "客戶簡稱", 72},
      {"VANID", "平台", 60},
      {"APUnit", "簽發", 44},
  };
  FileMgrGridColumns columns;
  // The tables differ in length, 18 and 16 entries, so both arms become spans to give the
  // conditional one type.
  for (const Designed& designed : files.SingleWindow ? std::span<const Designed>(kSingleWindowColumns)
                                                     : std::span<const Designed>(kColumns)) {
    FileMgrGridColumn column;
    column.FieldName = designed.Field;
    column.Title = Utf8ToBig5(designed.Title);
    column.Width = designed.Width;
    columns.push_back(std::move(column));
  }
  return columns;
}

FileMgrGridColumns LoadSendLogColumns(const SendLogLayoutFiles& files) {
  FileMgrGridColumns columns = DefaultSendLogColumns(files);
  // Written before the filter runs, so the file holds the full designed set and a reset applies
  // the switches as they stand then.
  WriteFileAtomically(PerUserFilePath(files.Default), GridLayoutText(columns));
  FileMgrGridColumns user;
  if (ReadSendLogLayout(files.User, user)) {
    // Only these two columns are tested; a user layout that leaves out ProcessNo, for example, is
    // kept.
    const bool lacksLogColumn = (Global.X000BaseHasCustomer && !HasColumnOf(user, "Customer")) ||
                                (Global.X000BaseHasVANID && !HasColumnOf(user, "VANID"));
    if (!lacksLogColumn) columns = std::move(user);
  }
  // The designed set needs the filter too, as it names optional columns whatever the switches say.
  DropUnshownColumns(columns, files);
  return columns;
}

bool DefaultSendLogLayout(FileMgrGridColumns& columns, const SendLogLayoutFiles& files) {
  // Read into a local first, so a file that fails to parse cannot leave the caller's columns half
  // filled.
  FileMgrGridColumns read;
  if (!ReadSendLogLayout(files.Default, read)) return false;
  DropUnshownColumns(read, files);
  columns = std::move(read);
  return true;
}

void SaveSendLogColumns(const FileMgrGridColumns& columns, const SendLogLayoutFiles& files) {
  WriteFileAtomically(PerUserFilePath(files.User), GridLayoutText(columns));
  const std::string defaultPath = PerUserFilePath(files.Default);
  if (LocalFileExists(defaultPath)) ForceDeleteFile(defaultPath);
}

}  // namespace vyr
