// Reading and writing one record of the master-form file by its layout, and
// moving a record between a table row and memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/ContainerFileReader.h"
#include "common/files/ContainerFileWriter.h"
#include "formats/masterform/MasterFormLayout.h"

namespace vyr {

class DataSet;
class Table;

// The values of a master-form file, read through the buffered reader. Every
// read is false when the file ends before the value is complete or a system
// error occurred, so a truncated file is never taken for a whole one.
class DbtFileReader {
 public:
  DbtFileReader(ContainerFileReader& reader, FileHandle handle) : reader_(reader), handle_(handle) {}

  bool ReadStr(std::string& text);
  bool ReadInt(std::int32_t& value);
  bool ReadDbl(double& value);
  bool ReadByte(bool& value);
  bool ReadNBool(std::optional<bool>& value);

  // The UTF-8 variant: texts marked UTF-8 in the layout are converted to Big5.
  bool Utf8 = false;

 private:
  bool ReadExactly(void* destination, int n);

  ContainerFileReader& reader_;
  FileHandle handle_;
};

// The values of a master-form file, written through the buffered writer.
// Every write is false when it failed; Failed() remembers any failure.
class DbtFileWriter {
 public:
  DbtFileWriter(ContainerFileWriter& writer, FileHandle handle) : writer_(writer), handle_(handle) {}

  bool WriteStr(std::string_view text);
  bool WriteInt(std::int32_t value);
  bool WriteDbl(double value);
  bool WriteByte(bool value);
  bool WriteNBool(const std::optional<bool>& value);
  bool Failed() const { return failed_; }

 private:
  bool Note(bool ok) {
    if (!ok) failed_ = true;
    return ok;
  }

  ContainerFileWriter& writer_;
  FileHandle handle_;
  bool failed_ = false;
};

// Reads one record into record (which the caller clears): fields in the file
// are stored by their rule, fields the file is too old for get their Absent
// value. False when the file ends inside the record or a read failed.
bool ReadDbtRecord(const DbtTableLayout& layout, DbtFileReader& file, std::string_view formatDate,
                   DbtRecord& record);

// Writes one record in the layout of the format date. False when a write failed.
bool WriteDbtRecord(const DbtTableLayout& layout, DbtFileWriter& file, std::string_view formatDate,
                    const DbtRecord& record);

// The current row of a table as a record (every column, Null included).
DbtRecord RecordOfRow(DataSet& table);
// Appends the record as a new row; false (the row dropped) when the database
// refuses it, such as a duplicate key, or when a text is longer than its
// column (logged and shown: the text is never cut).
bool AppendRecord(Table& table, const DbtRecord& record);

}  // namespace vyr
