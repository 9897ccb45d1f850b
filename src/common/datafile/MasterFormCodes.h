// Looking a code up in the loaded master form's code table CB2F0: the
// processing switches (FI56, FM01 ...) keep their parameter number in
// FieldNo and their on/off state in DoIt.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vyr {

class DataSet;
class Field;

struct FieldDefNo {
  std::int32_t FieldNo = -1;
  bool DoIt = false;
};

// The row of CB2F0 (work folder of the master form, WorkMainPath) whose Code
// equals code exactly, letter case included. A missing table, field or row
// gives -1 and false; nothing is reported.
FieldDefNo GetFieldDefNo(const std::string& code);

// Sets the master form's switches that the import and export value
// computations read (Global.ValueSwitches: FI06's parameter, FI22, FI27,
// FI32, FI66 and its parameter) from the loaded master form. A missing code
// turns its switch off.
void ReadValueSwitches();
// The same from the code table already open.
void ReadValueSwitches(DataSet& codes);

// The value switches taken from the rows of an open code table as a walk
// over it passes them, for a walk that reads the table for more: a code's
// first row counts, as a search for it would find it. A table without the
// columns turns every switch off.
class ValueSwitchRows {
 public:
  explicit ValueSwitchRows(DataSet& codes);
  void TakeCurrentRow();
  // Sets Global.ValueSwitches from the rows taken.
  void Apply() const;

 private:
  Field* code_ = nullptr;
  Field* fieldNo_ = nullptr;
  Field* doIt_ = nullptr;
  std::map<std::string, std::optional<FieldDefNo>> found_;
};

}  // namespace vyr
