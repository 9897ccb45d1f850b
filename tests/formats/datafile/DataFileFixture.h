// A master form's CB22 and a working set made in the test, the files written
// from it by our own writer, and bytes of hand-made data files for the
// version gates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestServices.h"

namespace vyr::test {

// One body field definition of the test master form.
struct TestField {
  char Type;
  int FieldNo;
  std::string Name;
  int Length;
  std::string Attribute;
  int Decimal = 0;
};

// The fields of the test master form: items I1 (mark), I2 (name, 20 bytes,
// wrapped), I12 (amount, 10 bytes, R); packing P1, P2; other forms T1, T2.
std::vector<TestField> StandardFields();

class DataFileTest : public ProgramTest {
 protected:
  void SetUp() override;

  // CB22 of the master folder, with the columns of the master-form table.
  void MakeMasterForm(const std::vector<TestField>& fields);
  // A folder under the test folder, created.
  std::string SubFolder(const std::string& name) const;
  void PutEntry(const std::string& folder, int entryNo, const std::string& text);
  std::string EntryText(const std::string& folder, int entryNo);
  void AppendRow(const std::string& folder, const std::string& table, const std::vector<std::string>& values);
  // Rows of a body table, each its columns' texts (housekeeping columns left out).
  std::vector<std::vector<std::string>> Rows(const std::string& folder, const std::string& table);
  std::vector<std::string> Columns(const std::string& folder, const std::string& table);

  // Writes the working set into a data file through the buffered writer.
  bool WriteDataFile(const std::string& folder, const std::string& path, bool headerOnly = false);
  std::string FileBytes(const std::string& path) const;
  void PutBytes(const std::string& path, const std::string& bytes) const;

  std::string master, work;
};

// Bytes of a data file, field by field.
class DbdBytes {
 public:
  DbdBytes& Str(const std::string& text);
  DbdBytes& Int(std::int32_t value);
  DbdBytes& Flag(bool on);
  // A CB22D row of a file with every version-gated flag present from version.
  DbdBytes& FieldRow(const TestField& field, const std::string& version);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace vyr::test
