#include "formats/sublibrary/SubLibraryReader.h"

#include <array>
#include <cstdint>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/ContainerFileReader.h"
#include "common/files/ReadWriteLog.h"
#include "common/text/Wording.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/sublibrary/SubLibraryLayout.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr std::size_t kLibrarySections = 3;  // CB20L, CB23L, CB24L

// The records of the three sections, and the record count each section
// announced (which the write-error messages quote).
struct LibraryContent {
  std::array<std::vector<DbtRecord>, kLibrarySections> Records;
  std::array<std::int32_t, kLibrarySections> Counts{};
};

// The fixes a record gets before it is posted.
void RepairRecord(std::size_t section, DbtRecord& record) {
  if (section == 1) {
    // Barcode items were once placed 70 wide, which the printed bars overrun.
    if (record.Int("EntryNo") == 16004 &&
        Big5Find(record.Text("EntryName"), "Barcode") != std::string::npos &&
        record.Float("ImageWidth") == 70)
      record.Set("ImageWidth", 68.0);
  } else if (section == 2) {
    // The designer once stored "no decimals given" as 100 and up.
    if (!record.IsNull("PrintDec") && record.Int("PrintDec") >= 100) record.Set("PrintDec", -1);
  }
}

// Reads the three sections after the date. False when the file ends early or
// is damaged.
bool ReadSections(DbtFileReader& file, const std::string& date, LibraryContent& content) {
  const std::vector<DbtTableLayout>& layouts = SubLibraryLayouts();
  for (std::size_t section = 0; section < kLibrarySections; ++section) {
    std::int32_t& count = content.Counts[section];
    if (!file.ReadInt(count)) return false;
    for (std::int32_t n = 0; n < count; ++n) {
      DbtRecord record;
      if (!ReadDbtRecord(layouts[section], file, date, record)) return false;
      RepairRecord(section, record);
      content.Records[section].push_back(std::move(record));
    }
  }
  return true;
}

// A library of Taiwan wording read in mainland mode: any of these words in a
// sub-form's description gives it away.
bool WrittenInTaiwanWording(const LibraryContent& content) {
  static const std::array<std::string, 7> kWords{"公司"_b5, "空白"_b5, "申請"_b5, "銀行"_b5,
                                                 "證明"_b5, "關稅"_b5, "通關"_b5};
  for (const DbtRecord& record : content.Records[0]) {
    const std::string desc = record.Text("FormDesc");
    for (const std::string& word : kWords)
      if (Big5Find(desc, word) != std::string::npos) return true;
  }
  return false;
}

void LocalizeTexts(LibraryContent& content) {
  static const std::array<std::vector<const char*>, kLibrarySections> kTexts{
      {{"FormName", "FormDesc", "Note"}, {"EntryName", "Note"}, {"FieldName", "Note"}}};
  for (std::size_t section = 0; section < kLibrarySections; ++section)
    for (DbtRecord& record : content.Records[section])
      for (const char* column : kTexts[section])
        if (!record.IsNull(column)) record.Set(column, LocalizeWording(record.Text(column)));
}

std::string Number(const DbtRecord& record, const char* column) { return std::to_string(record.Int(column)); }

void ShowPostFailure(std::size_t section, std::int32_t count, const std::string& path,
                     const DbtRecord& record, const std::string& reason) {
  const std::string table = SubLibraryLayouts()[section].Table;
  std::string text = "寫入 "_b5 + table + " 時發生錯誤 !(Count="_b5 + std::to_string(count) + ")\r\n" +
                     "FileName : " + path + "\r\n" + "FormName : " + record.Text("FormName") + "\r\n" +
                     "FormNo : " + Number(record, "FormNo") + "\r\n";
  if (section == 1)
    text += "SEQ : " + Number(record, "SEQ") + "\r\n" + "EntryNo : " + Number(record, "EntryNo") + "\r\n" +
            "EntryName : " + record.Text("EntryName") + "\r\n";
  else if (section == 2)
    text += "EntryNo : " + Number(record, "EntryNo") + "\r\n" + "SEQ : " + Number(record, "SEQ") + "\r\n";
  ShowMessageBox(text + reason, mtWarning, mbOK);
}

// Appends the records of one section to its table, opened exclusively. A row
// the table refuses is shown and ends the section with false; the rows
// posted before it stay.
bool PostSection(const std::string& folder, std::size_t section, const LibraryContent& content,
                 const std::string& path) {
  Table table(SubLibraryLayouts()[section].Table, folder);
  table.SetOpenMode(OpenMode::Exclusive);
  table.Open();
  bool posted = true;
  table.Db()->RunInTransaction(
      [&] {
        for (const DbtRecord& record : content.Records[section]) {
          try {
            table.Append();
            for (const auto& [column, value] : record.Values())
              if (Field* field = table.FindField(column)) field->SetValue(value);
            table.Post();
          } catch (const DbError& error) {
            table.Cancel();
            ShowPostFailure(section, content.Counts[section], path, record, error.what());
            posted = false;
            return;
          }
        }
      },
      false);
  return posted;
}

std::string DamagedText(const std::string& path, const std::string& reason) {
  return "副表單檔名:["_b5 + path + "]\r\n" + reason;
}

// Reads the library from its signature on; the handle is open. path is the
// file read (the local copy when one was made).
bool ReadOpenLibrary(ContainerFileReader& reader, FileHandle handle, const std::string& path,
                     const std::string& file, const std::string& folder) {
  DbtFileReader in(reader, handle);
  std::string signature;
  if (!in.ReadStr(signature)) signature.clear();
  if (signature != kLibrarySignature && signature != kLibraryUtf8Signature) {
    ShowMessageBox(DamagedText(path, "副表單檔的格式錯誤 !\r\n請確定是否讀錯檔案。"_b5), mtError, mbOK);
    return false;
  }
  in.Utf8 = signature == kLibraryUtf8Signature;

  std::string date;
  if (!in.ReadStr(date)) {
    LogReadWriteError(DamagedText(path, "副表單檔不完整或已損壞 !"_b5), true);
    return false;
  }
  Global.LibraryFileDate = date;
  Global.LibraryFormatDate = date;
  if (date > kNewestLibraryDate) {
    ShowMessageBox(
        "主程式的規格比副表單檔舊 !\r\n需更新主系統程式才可繼續，\r\n請和本公司服務人員連絡。\r\n\r\n副表單檔名："_b5 +
            file + "\r\n" + "主程式規格："_b5 + std::string(kNewestLibraryDate) + "\r\n" + "副表單規格："_b5 +
            date,
        mtError, mbOK);
    return false;
  }

  // The whole file is read before any row is posted, so that a damaged file
  // leaves the tables as they were.
  LibraryContent content;
  if (!ReadSections(in, date, content)) {
    LogReadWriteError(DamagedText(path, "副表單檔不完整或已損壞 !"_b5), true);
    return false;
  }
  if (IsMainlandMode() && date >= "0890401" && WrittenInTaiwanWording(content)) LocalizeTexts(content);

  try {
    for (std::size_t section = 0; section < kLibrarySections; ++section)
      if (!PostSection(folder, section, content, path)) return false;
  } catch (const DbError& error) {
    LogReadWriteError(DamagedText(path, error.what()), true);
    return false;
  }
  return true;
}

}  // namespace

bool ReadDBLFile(const std::string& file, const std::string& folder) {
  return ReadFormFile(file, [&](ContainerFileReader& reader, FileHandle handle, const std::string& path) {
    return ReadOpenLibrary(reader, handle, path, file, folder);
  });
}

}  // namespace vyr
