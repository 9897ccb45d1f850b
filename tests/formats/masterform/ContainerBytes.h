// Container files built byte by byte in the tests: little-endian fields as
// the master-form and sub-form library files hold them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace vyr::test {

class Bytes {
 public:
  Bytes& Str(const std::string& text) {
    Raw(static_cast<std::uint32_t>(text.size()), 2);
    bytes_ += text;
    return *this;
  }
  Bytes& Int(std::int32_t value) {
    Raw(static_cast<std::uint32_t>(value), 4);
    return *this;
  }
  Bytes& Dbl(double value) {
    char raw[8];
    std::memcpy(raw, &value, 8);
    bytes_.append(raw, 8);
    return *this;
  }
  Bytes& Byte(bool value) {
    bytes_ += value ? '\1' : '\0';
    return *this;
  }
  Bytes& NBool(bool value) {
    bytes_ += '\1';
    return Byte(value);
  }
  Bytes& NullBool() {
    bytes_ += '\0';
    return *this;
  }
  const std::string& Text() const { return bytes_; }

 private:
  void Raw(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  std::string bytes_;
};

}  // namespace vyr::test
