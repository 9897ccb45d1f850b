/*
 * Sets up and inspects master-form data for tests, both as tables in a work folder and as the
 * binary file made from them. The helpers share nothing but the folder path: each opens its own
 * Table objects, so tests can mix them with the real reader and writer. Rows travel as DbtRecord
 * values, which are either appended to a table or serialized in the order of MasterFormLayouts.
 * Serializing a folder first collects its rows into a map per table, then hands that map to the
 * routine that writes raw records. The tables must exist before rows are added, which is why
 * building a form starts with CreateDBTTables.
 */
#include "MasterFormFixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "common/datafile/RoleFields.h"
#include "common/files/ContainerFileWriter.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace literals;

namespace {

// Columns not named in the list are never set on the record, so each fixture row states just the
// values its case needs.
DbtRecord Rec(std::initializer_list<std::pair<const char*, Variant>> values) {
  DbtRecord record;
  for (const auto& [column, value] : values) record.Set(column, value);
  return record;
}

}  // namespace

std::map<std::string, std::vector<std::string>> DumpMasterForm(const std::string& folder) {
  std::map<std::string, std::vector<std::string>> dump;
  for (const std::string& name : MasterFormTableNames()) {
    Table table(name, folder);
    table.Open();
    // Indexing creates the entry before the loop runs, so an empty table still shows up in the
    // dump with an empty list, and comparing two dumps covers it too.
    auto& rows = dump[name];
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row;
      for (int i = 0; i < table.FieldCount(); ++i) {
        Field& field = table.Fields(i);
        // Null gets its own marker because an empty text would otherwise look the same:
        // "Note=<null>;" against "Note=;".
        row += field.FieldName() + "=" + (field.IsNull() ? "<null>" : field.Value().AsString()) + ";";
      }
      rows.push_back(row);
    }
  }
  return dump;
}

// The ASSERT has to sit in a void function, and on failure it leaves this function only: a caller
// such as BuildMasterForm goes on with its next row.
void AddRow(const std::string& folder, const std::string& table, const DbtRecord& record) {
  Table open(table, folder);
  open.Open();
  ASSERT_TRUE(AppendRecord(open, record)) << table;
}

void BuildMasterForm(const std::string& folder) {
  CreateDBTTables(folder);
  FillCB2F0Defaults(folder);
  // Texts use the _b5 suffix because records hold Big5, the encoding WriteDbtFixture converts
  // from. Form number 11200 ties this row to the CB23 and CB24 rows below, so change them
  // together.
  AddRow(folder, "CB20",
         Rec({{"FormNo", 11200},
              {"FormName", "進口報單"_b5},
              {"FormDesc", "進口報單格式"_b5},
              {"Class", "標準"_b5},
              {"FormWidth", 210.0},
              {"FormHeight", 297.0},
              {"BodyHeight", 120.5},
              {"TitleType", "1"},
              {"TailerType", "E"},
              {"FormType", "I"},
              {"BodyPrintMode", "3"},
              {"HOffset", 1.5},
              {"VOffset", -2.0},
              {"BHOffset", 0.5},
              {"BVOffset", 0.25},
              {"MasterForm", true},
              {"PrintForm", true},
              {"NextFormNo", 11201},
              {"NextFormName", "續頁"_b5},
              {"NextBodyHeight", 200.0},
              {"Orientation", false},
              {"Continued", true},
              {"AddCountry", true},
              {"CombineD", false},
              {"AddItemLineNo", 2},
              {"AddBodyLineNo", 0},
              {"SpaceLines", 1},
              {"PrintLines", 3},
              {"NullCondition", 7},
              {"LineHeight", 4.2},
              {"PrintTotal", true},
              {"PrintV", false},
              {"FontName", "細明體"_b5},
              {"FontSize", 10},
              {"Note", "備註"_b5}}));
  AddRow(folder, "CB20", Rec({{"FormNo", kCombinedPrintFormNo}, {"FormName", "COMBINE"}}));
  // Fills the first and the last of the twelve list pairs and leaves 2 to 11 unset, so a shift
  // anywhere in the look-up group shows. The -5 covers a negative entry number.
  AddRow(folder, "CB21",
         Rec({{"EntryNo", 10001},
              {"EntryName", "報單號碼"_b5},
              {"Attribute", "A"},
              {"InputWidth", 20},
              {"InputHeight", 1},
              {"CopyClear", true},
              {"CopyDo", true},
              {"FormularMode", "E"},
              {"Formular", "=Today"},
              {"LookupMode", "X"},
              {"LookupTable", "Port"},
              {"LookupField", "Code"},
              {"ListField1", "CName"},
              {"ListEntryNo1", 10002},
              {"ListField12", "EName"},
              {"ListEntryNo12", -5},
              {"SourceNo", 10001},
              {"Note", "說明"_b5}}));
  // LookupMode N is the case in which newer format dates leave the look-up group out of the
  // record.
  AddRow(folder, "CB21",
         Rec({{"EntryNo", 10002},
              {"EntryName", "港口"_b5},
              {"CopyClear", false},
              {"CopyDo", false},
              {"LookupMode", "N"},
              {"SourceNo", 10002}}));
  // Both transfer numbers are set because old format dates hold them combined in one number: the
  // golden-bytes test has 2003 read back as TransferNo 3 and Transfer2ndNo 2.
  AddRow(folder, "CB22", Rec({{"Type", "I"},         {"FieldNo", 6},           {"FieldName", "單價"_b5},
                              {"FieldLength", 12},   {"GridWidth", 80},        {"UnitLength", 3},
                              {"UnitPosition", "R"}, {"DefaultUnit", "PCE"},   {"Decimal", 191},
                              {"Attribute", "R"},    {"SumMode", "X"},         {"TransferNo", 6},
                              {"Transfer2ndNo", 2},  {"ToX1stNo", 9},          {"ToT3rdNo", 4},
                              {"SourceNo", 6},       {"Hide", false},          {"SubTotal", true},
                              {"SumLine", true},     {"Unicode", true},        {"UseDOZ", false},
                              {"SumField", false},   {"FormularMode", "X"},    {"Formular", "#1(5,6,7)"},
                              {"LookupMode", "A"},   {"LookupTable", "Goods"}, {"ListField3", "Price"},
                              {"ListfieldNo3", 6},   {"Note", "單價說明"_b5}}));
  // SEQ runs in steps of 10 because the reader numbers items 10, 20 and so on. Other values would
  // make a dump taken after a round trip differ from this one.
  AddRow(folder, "CB23",
         Rec({{"FormNo", 11200},
              {"SEQ", 10},
              {"EntryNo", 10001},
              {"EntryName", "報單號碼"_b5},
              {"Type", "E"},
              {"RefEntryNo", 10002},
              {"VPos", 10.0},
              {"HPos", 20.0},
              {"PrintWidth", 30.0},
              {"PrintHeight", 5.0},
              {"Attribute", "H"},
              {"Underline", true},
              {"IsM", true},
              {"FontName", "標楷體"_b5},
              {"FontSize", 12},
              {"LineHeight", 4.5},
              {"HOffset", 2.0},
              {"Mask", "###"},
              {"Note", "項"_b5}}));
  // Nothing after the underline character: written up to the end marker.
  AddRow(folder, "CB23",
         Rec({{"FormNo", 11200},
              {"SEQ", 20},
              {"EntryNo", 10002},
              {"EntryName", "港口"_b5},
              {"Type", "E"},
              {"VPos", 15.0},
              {"HPos", 25.0},
              {"Underline", false}}));
  AddRow(folder, "CB23", Rec({{"FormNo", kCombinedPrintFormNo}, {"SEQ", 10}, {"EntryNo", 10001}}));
  AddRow(folder, "CB24",
         Rec({{"FormNo", 11200},
              {"EntryNo", 20001},
              {"SEQ", 10},
              {"Type", "I"},
              {"FieldNo", 6},
              {"FieldName", "單價"_b5},
              {"IsEdit", true},
              {"VPos", 1.0},
              {"VLine", 2},
              {"HField", 3},
              {"HPos", 40.0},
              {"PrintDec", 2},
              {"PrintWidth", 12.0},
              {"PrintHeight", 1},
              {"WidthUnit", 1},
              {"WordWrap", true},
              {"Underline", true},
              {"IsM", false},
              {"LineWidth", 1},
              {"Attribute", "U"},
              {"PrintLines", false},
              {"Part", "T"},
              {"FixField", 4},
              {"Condition", "3"},
              {"FontName", "細明體"_b5},
              {"FontSize", 9},
              {"ImageWidth", 30},
              {"PrintNo", 5},
              {"Mask", "#,##0.00"},
              {"Note", "欄"_b5}}));
  // Shares form and entry with the row before, so SEQ is what tells the rows apart in the key.
  AddRow(folder, "CB24",
         Rec({{"FormNo", 11200},
              {"EntryNo", 20001},
              {"SEQ", 20},
              {"Type", "I"},
              {"FieldNo", 5},
              {"IsEdit", true},
              {"VLine", 1},
              {"HPos", 60.0},
              {"PrintDec", -1},
              {"Underline", true},
              {"PrintLines", false},
              {"Part", "A"}}));
  AddRow(folder, "CB24", Rec({{"FormNo", 11200}, {"EntryNo", 20001}, {"SEQ", 30}, {"IsDummy", true}}));
  // 2048 bytes fill one memo piece, so the single "b" is pushed into a second one.
  AddRow(folder, "CB25",
         Rec({{"BlockName", "FORMULA1"}, {"Memo", std::string(2048, 'a') + "b"}, {"Note", "區塊"_b5}}));
  AddRow(folder, "CB25", Rec({{"BlockName", "EMPTY"}}));

  // FM41 comes from FillCB2F0Defaults, so it is edited in place, not appended. Files of old format
  // dates carry this switch under its former code FI20.
  Table codes("CB2F0", folder);
  codes.Open();
  ASSERT_TRUE(codes.Locate("Code", {"FM41"}));
  codes.Edit();
  codes.FieldByName("DoIt").SetAsBoolean(true);
  codes.FieldByName("FieldNo").SetAsInteger(12);
  // Post stores the edited row before the same open table is used to append another.
  codes.Post();
  AppendRecord(codes,
               Rec({{"Code", "ZZ01"}, {"Type", "F"}, {"FieldType", "F"}, {"FieldNo", 3}, {"DoIt", true}}));
}

void WriteDbtFixture(const std::string& path, const std::string& signature, const std::string& date,
                     const std::map<std::string, std::vector<DbtRecord>>& tables, bool utf8Texts) {
  const int handle = ::open(ToFsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(handle, 0);
  ContainerFileWriter writer;
  writer.BufWriteInit();
  DbtFileWriter file(writer, handle);
  file.WriteStr(signature);
  file.WriteStr(date);
  // The file follows the layout order, not the map's. A table without records still gets its count
  // of 0, since the reader expects a count for each table.
  for (const DbtTableLayout& layout : MasterFormLayouts()) {
    const auto found = tables.find(layout.Table);
    const std::vector<DbtRecord> none;
    const std::vector<DbtRecord>& records = found == tables.end() ? none : found->second;
    file.WriteInt(static_cast<std::int32_t>(records.size()));
    // Iterates by copy so that the UTF-8 conversion below doesn't change the caller's map.
    for (DbtRecord record : records) {
      if (utf8Texts) {
        // Null columns are skipped so that they stay null and don't turn into converted texts.
        for (const DbtField& field : layout.Fields)
          if (field.Utf8 && !record.IsNull(field.Column))
            record.Set(field.Column, Big5ToUtf8(record.Text(field.Column)));
      }
      // The date decides which fields the record has, so it must be the one written in the header.
      WriteDbtRecord(layout, file, date, record);
    }
  }
  // Flushing comes before the close, and EXPECT is used so that a failure still reaches the close.
  EXPECT_GE(writer.BufWriteFlush(handle, -1), 0);
  EXPECT_FALSE(file.Failed());
  ::close(handle);
}

void WriteFolderAsFixture(const std::string& folder, const std::string& path, const std::string& signature,
                          const std::string& date, bool utf8Texts) {
  std::map<std::string, std::vector<DbtRecord>> tables;
  for (const DbtTableLayout& layout : MasterFormLayouts()) {
    Table table(layout.Table, folder);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      DbtRecord record = RecordOfRow(table);
      // Rows the layout excludes are dropped here because WriteDbtFixture takes the record count
      // from the list size: three rows with one excluded must give 2.
      if (!layout.NotWritten || !layout.NotWritten(record)) tables[layout.Table].push_back(record);
    }
  }
  WriteDbtFixture(path, signature, date, tables, utf8Texts);
}

std::string FileBytes(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// Key columns are joined by semicolons, with values in the same order, such as "FormNo;SEQ" with
// {30100, 10}. A missing row gives a text, not null, so a test expecting a null column fails when
// the row itself is absent.
Variant RowValue(const std::string& folder, const std::string& table, const std::string& keys,
                 const std::vector<Variant>& values, const std::string& column) {
  Table open(table, folder);
  open.Open();
  if (!open.Locate(keys, values)) return Variant("<no row>");
  return open.FieldByName(column).Value();
}

int RowCount(const std::string& folder, const std::string& table) {
  Table open(table, folder);
  open.Open();
  return open.RecordCount();
}

bool WithFileSizeLimit(std::size_t limitBytes, const std::function<bool()>& save) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit return an
  // error that save can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Lowers just the soft limit; the hard one stays, so the old value can be restored without
  // privileges.
  small.rlim_cur = limitBytes;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool result = save();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  return result;
}

}  // namespace vyr::test
