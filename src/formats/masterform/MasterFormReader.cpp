#include "formats/masterform/MasterFormReader.h"

#include <cstdint>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/ContainerFileReader.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/masterform/MasterFormLayout.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/masterform/MasterFormRepairs.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// One transaction per section, so that a section is not written row by row;
// what was read is kept also when the file proves damaged half-way.
class SectionTransaction {
 public:
  explicit SectionTransaction(Table& table) : db_(table.Db()) { db_->StartTransaction(); }
  ~SectionTransaction() {
    try {
      db_->Commit();
    } catch (const DbError&) {
      // The rows posted so far stay as the database keeps them.
    }
  }
  SectionTransaction(const SectionTransaction&) = delete;
  SectionTransaction& operator=(const SectionTransaction&) = delete;

 private:
  std::shared_ptr<Database> db_;
};

// The reading of one file: its handle and what the repairs learn on the way.
class MasterFormLoad {
 public:
  MasterFormLoad(DbtFileReader& file, DbtReadContext& context) : file_(file), context_(context) {}

  // False when the file ends early or is damaged.
  bool ReadSection(const DbtTableLayout& layout) {
    const bool numbered = layout.Table == "CB23" || layout.Table == "CB24";
    std::int64_t formNo = 0;
    std::int64_t seq = 0;
    return ReadRecords(layout, [&](Table& table, DbtRecord& record, std::int32_t index) {
      // Items and fields are numbered 10, 20, 30 ... within each run of one form.
      if (numbered) {
        seq = (index == 0 || record.Int("FormNo") != formNo) ? 10 : seq + 10;
        formNo = record.Int("FormNo");
        record.Set("SEQ", seq);
      }
      if (RepairDbtRecord(layout.Table, record, context_)) AppendRecord(table, record);
    });
  }

  // The codes update the built-in rows of the same code or are appended.
  bool ReadCodes(const DbtTableLayout& layout) {
    Global.ThreeDecimalMode = false;
    return ReadRecords(layout, [&](Table& table, DbtRecord& record, std::int32_t) {
      RepairDbtCode(record, context_);
      const std::string code = record.Text("Code");
      if (code.empty()) return;
      try {
        if (table.FindKey({code})) {
          table.Edit();
        } else {
          table.Append();
          table.FieldByName("Code").SetAsString(code);
        }
        for (const char* column : {"Type", "FieldType", "FieldNo", "DoIt"})
          table.FieldByName(column).SetValue(record.Get(column));
        table.Post();
      } catch (const DbError&) {
        table.Cancel();
      }
    });
  }

 private:
  // Reads the record count and the records of a section into its table,
  // opened exclusively, handing each record to take; the section's own
  // repairs follow. False when the file ends early or is damaged.
  template <typename Take>
  bool ReadRecords(const DbtTableLayout& layout, Take take) {
    Table table(layout.Table, context_.Folder);
    table.SetOpenMode(OpenMode::Exclusive);
    table.Open();
    SectionTransaction transaction(table);
    std::int32_t count = 0;
    if (!file_.ReadInt(count) || count < 0) return false;
    DbtRecord record;
    for (std::int32_t i = 0; i < count; ++i) {
      record.Clear();
      if (!ReadDbtRecord(layout, file_, context_.FormatDate, record)) return false;
      take(table, record, i);
    }
    RepairDbtSection(layout.Table, table, context_);
    return true;
  }

 private:
  DbtFileReader& file_;
  DbtReadContext& context_;
};

void ShowBadSignature(const std::string& path) {
  ShowMessageBox("主表單檔名:["_b5 + path + "]\r\n" + "主表單檔的格式錯誤 !\r\n請確定是否讀錯檔案。"_b5,
                 mtError, mbOK);
}

void ShowTooNew(const std::string& path, const std::string& date) {
  ShowMessageBox(
      "主程式的規格比主表單檔舊 !\r\n需更新主系統程式才可繼續，\r\n請和本公司服務人員連絡。\r\n\r\n主表單檔名："_b5 +
          path + "\r\n" + "主程式規格："_b5 + std::string(kNewestMasterFormDate) + "\r\n" +
          "主表單規格："_b5 + date,
      mtError, mbOK);
}

// Reads the file from its signature on; the handle is open.
bool ReadOpenFormFile(ContainerFileReader& reader, FileHandle handle, const std::string& path,
                      DbtReadContext& context, bool showErrors) {
  DbtFileReader file(reader, handle);
  std::string signature;
  if (!file.ReadStr(signature)) signature.clear();
  Global.MasterFormUTF8Flag = signature == kMasterFormUtf8Signature;
  if (signature != kMasterFormSignature && signature != kMasterFormUtf8Signature) {
    if (showErrors) ShowBadSignature(path);
    return false;
  }
  file.Utf8 = Global.MasterFormUTF8Flag;
  std::string date;
  if (!file.ReadStr(date)) return false;
  Global.MasterFormFileDate = date;
  Global.MasterFormFormatDate = date;
  if (date > kNewestMasterFormDate) {
    if (showErrors) ShowTooNew(path, date);
    return false;
  }
  context.FormatDate = date;
  context.PermitRepairs = Global.PermitRuleSwitch;

  MasterFormLoad load(file, context);
  const std::vector<DbtTableLayout>& layouts = MasterFormLayouts();
  bool whole = true;
  std::optional<std::string> failure;
  {
    BusyCursor busy;
    try {
      for (std::size_t i = 0; whole && i + 1 < layouts.size(); ++i) whole = load.ReadSection(layouts[i]);
      if (whole) whole = load.ReadCodes(layouts.back());
      if (whole) RepairAfterCodes(context);
    } catch (const DbError& error) {
      failure = error.what();
    }
  }
  if (failure) {
    LogReadWriteError("主表單檔名:["_b5 + path + "]\r\n" + *failure, showErrors);
    return false;
  }
  if (!whole) {
    LogReadWriteError("主表單檔名:["_b5 + path + "]\r\n" + "主表單檔不完整或已損壞 !"_b5, showErrors);
    return false;
  }
  if (IsMainlandMode() && context.CondensedFormSeen) LocalizeMasterFormTexts(context.Folder);
  return true;
}

}  // namespace

bool ReadDBTFile(const std::string& file, const std::string& folder, bool taxFields, bool showErrors) {
  Global.IV97FieldName.clear();
  Global.IV98FieldName.clear();
  if (!LocalFileExists(file)) return false;
  Global.TaxFieldsSwitch = false;

  const bool result =
      ReadFormFile(file, [&](ContainerFileReader& reader, FileHandle handle, const std::string& path) {
        DbtReadContext context;
        context.Folder = folder;
        context.FileName = FormFileName(file);
        context.TaxFields = taxFields;
        return ReadOpenFormFile(reader, handle, path, context, showErrors);
      });
  if (Global.TaxFieldsSwitch) EnsureTaxItemFields(folder);
  return result;
}

}  // namespace vyr
