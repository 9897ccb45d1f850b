// The fields of a data file as its reader takes them: every field the layout
// requires must be there in full, so that a file cut short is reported as
// incomplete and never read as a file with empty values. Only the trailer is
// read up to the end of the file.
#pragma once

#include <cstdint>
#include <string>

#include "common/files/ContainerFile.h"
#include "common/files/ContainerFileReader.h"

namespace vyr::datafile {

class DataFileInput {
 public:
  DataFileInput(ContainerFileReader& reader, FileHandle handle) : reader_(reader), handle_(handle) {}

  // False when the file ended inside the field or could not be read; Error
  // then tells why.
  bool Int(std::int32_t& value);
  bool String(std::string& text);
  bool Flag(bool& value);
  // A string where the end of the file is allowed: it then reads as empty.
  bool OptionalString(std::string& text);

  // Whether the rest of the file can hold count records of at least
  // bytesEach bytes; a count read from a file is checked so before it is
  // used. False sets Error.
  bool Holds(std::int64_t count, std::int64_t bytesEach);

  const std::string& Error() const { return error_; }
  ContainerFileReader& Reader() { return reader_; }
  FileHandle Handle() const { return handle_; }

 private:
  bool Bytes(void* destination, int n);

  ContainerFileReader& reader_;
  FileHandle handle_;
  std::string error_;
};

}  // namespace vyr::datafile
