// Looking a code up in the loaded master form's code table CB2F0: the
// processing switches (FI56, FM01 ...) keep their parameter number in
// FieldNo and their on/off state in DoIt.
#pragma once

#include <cstdint>
#include <string>

namespace vyr {

class DataSet;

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

}  // namespace vyr
