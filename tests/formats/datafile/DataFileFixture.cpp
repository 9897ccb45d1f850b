/*
 * Builds on disk what the data file tests work with, and reads it back for comparison. SetUp makes
 * the folders and points Global at them; a test then calls MakeMasterForm, makes the work tables
 * from it, and fills them with PutEntry and AppendRow before WriteDataFile saves them. The helpers
 * open their tables anew by folder and name, so the state between calls lies in the folders and in
 * Global. DbdBytes is separate: it lays out file bytes by hand, without the writer.
 */
#include "formats/datafile/DataFileFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace literals;

// Other tests rely on the order and the values: BodyTableReaderTest widens the name field as
// element 1, and the golden bytes test spells out the same seven rows. Where the last number is
// left out, Decimal is 0.
std::vector<TestField> StandardFields() {
  return {{'I', 1, "項次"_b5, 5, "A"}, {'I', 2, "貨物名稱"_b5, 20, "W"}, {'I', 12, "金額"_b5, 10, "R", 2},
          {'P', 1, "箱號"_b5, 8, "A"}, {'P', 2, "淨重"_b5, 10, "R"},     {'T', 1, "序號"_b5, 4, "A"},
          {'T', 2, "備註"_b5, 30, "L"}};
}

void DataFileTest::SetUp() {
  ProgramTest::SetUp();
  master = SubFolder("main");
  work = SubFolder("data");
  Global.WorkRootPath = Folder();
  Global.WorkMainPath = master;
  Global.WorkDataPath = work;
  // The golden bytes test expects this user, country code, form path and type in the header of a
  // written file, so a change here must be made there too.
  Global.OPName = "tester";
  Global.LocaleCountryCode = "886";
  Global.LoadedMasterFormPath = "/forms/IMPORT.DBT";
  Global.DataIEType = "I";
}

std::string DataFileTest::SubFolder(const std::string& name) const {
  // The delimiter at the end lets callers append a file name directly.
  const std::string folder = Folder() + name + kPathDelim;
  // An existing folder is no error, so a test may ask for the same one twice.
  std::filesystem::create_directories(ToFsPath(folder));
  return folder;
}

void DataFileTest::MakeMasterForm(const std::vector<TestField>& fields) {
  Table cb22("CB22", master);
  // The definition supplies the columns, so it has to be set before CreateTable.
  cb22.Definition = MasterFormTableDef("CB22");
  cb22.CreateTable();
  cb22.Open();
  for (const TestField& field : fields) {
    cb22.Append();
    cb22.FieldByName("Type").SetAsString(std::string(1, field.Type));
    cb22.FieldByName("FieldNo").SetAsInteger(field.FieldNo);
    cb22.FieldByName("FieldName").SetAsString(field.Name);
    cb22.FieldByName("FieldLength").SetAsInteger(field.Length);
    cb22.FieldByName("Decimal").SetAsInteger(field.Decimal);
    cb22.FieldByName("Attribute").SetAsString(field.Attribute);
    // These three values are the same for all fields and match the "X", UseDOZ on and Hide off in
    // the hand-made field rows; otherwise files written back would differ from them.
    cb22.FieldByName("SumMode").SetAsString("X");
    cb22.FieldByName("UseDOZ").SetAsBoolean(true);
    cb22.FieldByName("Hide").SetAsBoolean(false);
    cb22.Post();
  }
  cb22.Close();
}

void DataFileTest::PutEntry(const std::string& folder, int entryNo, const std::string& text) {
  // A failed ASSERT marks the test as failed but leaves only this helper; the caller carries on.
  ASSERT_TRUE(WriteEntryFieldIn(folder, entryNo, text));
}

std::string DataFileTest::EntryText(const std::string& folder, int entryNo) {
  Table entry("Entry", folder);
  entry.Open();
  // The marker tells an entry that does not exist from one whose text is empty.
  if (!entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))})) return "<missing>";
  return entry.FieldByName("Data").AsString();
}

void DataFileTest::AppendRow(const std::string& folder, const std::string& table,
                             const std::vector<std::string>& values) {
  Table body(table, folder);
  body.Open();
  body.Append();
  // Values go in by column position, so {"1", "name", "5"} fills F1, F2 and F12 of the standard
  // Item table. Columns beyond the list are not set.
  for (std::size_t i = 0; i < values.size(); ++i) body.Fields(static_cast<int>(i)).SetAsString(values[i]);
  body.Post();
}

std::vector<std::string> DataFileTest::Columns(const std::string& folder, const std::string& table) {
  Table body(table, folder);
  body.Open();
  std::vector<std::string> names;
  for (int i = 0; i < body.FieldCount(); ++i) names.push_back(body.Fields(i).FieldName());
  return names;
}

std::vector<std::vector<std::string>> DataFileTest::Rows(const std::string& folder,
                                                         const std::string& table) {
  Table body(table, folder);
  body.Open();
  std::vector<std::vector<std::string>> rows;
  for (body.First(); !body.Eof(); body.Next()) {
    std::vector<std::string> row;
    for (int i = 0; i < body.FieldCount(); ++i) {
      const std::string& name = body.Fields(i).FieldName();
      // Left out so that the expected rows list only the fields of the form.
      if (name == "FA" || name == "F999") continue;
      row.push_back(body.Fields(i).AsString());
    }
    rows.push_back(row);
  }
  return rows;
}

bool DataFileTest::WriteDataFile(const std::string& folder, const std::string& path, bool headerOnly) {
  // O_TRUNC empties a file left by an earlier save to the same path, so no old bytes remain behind
  // a shorter one.
  const int fd = ::open(ToFsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The name without folder and extension, "A1234" for "A1234.DBD"; header-only writing builds its
  // side file name from it.
  const std::string base = ToFsPath(path).stem().string();
  return datafile::WriteDBDContent(folder, datafile::kWriteBuffered, fd, headerOnly, -1, base);
}

std::string DataFileTest::FileBytes(const std::string& path) const {
  std::ifstream in(ToFsPath(path), std::ios::binary);
  // A file that cannot be opened gives an empty string, not an error.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void DataFileTest::PutBytes(const std::string& path, const std::string& bytes) const {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // reader opens the path.
  std::ofstream(ToFsPath(path), std::ios::binary | std::ios::trunc) << bytes;
}

DbdBytes& DbdBytes::Str(const std::string& text) {
  // The length has two bytes, so the text may have at most 65535. They are copied in the machine's
  // byte order, which is the file's low-byte-first order on a little-endian host.
  const auto length = static_cast<std::uint16_t>(text.size());
  bytes_.append(reinterpret_cast<const char*>(&length), 2);
  bytes_ += text;
  return *this;
}

DbdBytes& DbdBytes::Int(std::int32_t value) {
  // Four bytes in the machine's order: 3 becomes 03 00 00 00 on a little-endian host.
  bytes_.append(reinterpret_cast<const char*>(&value), 4);
  return *this;
}

DbdBytes& DbdBytes::Flag(bool on) {
  bytes_ += static_cast<char>(on ? 1 : 0);
  return *this;
}

// The chain of calls is the column order of the file, so it must not be rearranged. Each gate adds
// its flags only from its version on; with all gates passed, eight flags follow Hide, and below
// the first the row ends at Hide.
DbdBytes& DbdBytes::FieldRow(const TestField& field, const std::string& version) {
  Str(std::string(1, field.Type)).Int(field.FieldNo).Str(field.Name).Int(field.Length).Int(0).Str("").Str("");
  Int(field.Decimal).Str(field.Attribute).Str("X").Str("").Flag(false);
  if (version >= datafile::kSubTotalFrom) Flag(false);
  if (version >= datafile::kSumLineFrom) Flag(false);
  if (version >= datafile::kUseDOZFrom) Flag(true);
  if (version >= datafile::kSuspendFormularFrom) Flag(false);
  if (version >= datafile::kCopyFlagsFrom) Flag(false).Flag(false).Flag(false).Flag(false);
  return *this;
}

}  // namespace vyr::test
