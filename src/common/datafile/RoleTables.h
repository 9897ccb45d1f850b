// The built-in rows of the master-form table CB2F0: the 409 role rows that a
// new master form starts with and the 76 processing switches FI01 ... FM50.
#pragma once

#include <array>
#include <cstdint>

namespace vyr {

// One built-in role row. Texts are UTF-8 in the source; the kind ("N"
// number, "A" text, "D" date, "@" time, "C" declaration number) is not stored
// in CB2F0. The body letter is stored as FieldType: "F" a form number, "E" a
// header entry, "I" item body, "P" packing list, "S" condensed list.
struct TParameter {
  const char* Code;
  const char* Description;
  const char* Kind;
  const char* BodyLetter;
  std::int32_t DefaultFieldNo;
};

// One built-in processing switch (type "F" rows of CB2F0).
struct TFormular {
  const char* Code;
  const char* Description;
  std::int32_t DefaultParameter;
  bool DefaultOn;
};

inline constexpr int kParameterCount = 409;
inline constexpr int kFormularCount = 76;

const std::array<TParameter, kParameterCount>& ParameterTable();
const std::array<TFormular, kFormularCount>& FormularTable();

// The built-in row of a code; nullptr when there is none.
const TParameter* FindParameter(const char* code);
const TFormular* FindFormular(const char* code);

}  // namespace vyr
