// The keys of section System of the settings files: each key's kind of
// reader, its default or start value, the switch that must be on before it
// is read, and the program-wide value it sets. The table's order is the
// reading order.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/Global.h"

namespace vyr {

enum class SettingKind {
  Text,        // the value; empty when absent (override: only a non-empty value)
  KeptText,    // only a non-empty value replaces the current one
  Number,      // a whole number; the default when absent or no number
  Decimal,     // a number; keeps its value when absent, 0 for a bad first-pass value
  YesSwitch,   // on only for "YES"
  NoSwitch,    // off only for "NO"
  KeptSwitch,  // "YES" on, any other value off; an empty value keeps it
  NoteColumn,  // "width,caption[,extra]" of a user-defined registry column
};

// Flags of a key.
enum SettingKeyFlag : unsigned {
  skCustom = 1,           // read by its own step of the reader, not by the table walk
  skFirstPassOnly = 2,    // VYR.INI only; the override files never change it
  skUncut = 4,            // the value is taken whole, ";" included
  skOnlyWhenPresent = 8,  // a key missing from the file leaves the value
  skSecret = 16,          // a password: kept in the owner-only secret store
  skPositiveOnly = 32,    // only a number of 1 or more replaces the value
};

// A key's program-wide value: a member of GlobalState when the program has
// one by that name (or near it), else the slot of Global.Settings named
// like the key.
using SettingTarget = std::variant<std::monostate, bool GlobalState::*, std::string GlobalState::*,
                                   int GlobalState::*, double GlobalState::*, bool& (*)()>;

struct SystemSettingKey {
  const char* Key = "";
  SettingKind Kind = SettingKind::Text;
  double Default = 0;               // Number: the default; Decimal: the start value
  const char* StartText = nullptr;  // KeptText/Text: the start value
  const char* When = nullptr;       // read only while this yes-switch is on
  unsigned Flags = 0;
  SettingTarget Target{};

  SystemSettingKey& If(const char* switchKey) {
    When = switchKey;
    return *this;
  }
  SystemSettingKey& With(unsigned flags) {
    Flags |= flags;
    return *this;
  }
  SystemSettingKey& Start(const char* text) {
    StartText = text;
    return *this;
  }
  template <class Member>
  SystemSettingKey& To(Member member) {
    Target = member;
    return *this;
  }
};

// Every key of section System in reading order.
const std::vector<SystemSettingKey>& SystemSettingKeys();
// The key of that name (ASCII case ignored); nullptr when there is none.
const SystemSettingKey* FindSettingKey(const std::string& key);

// True when the key has no condition or its switch is on.
bool SettingConditionOn(const SystemSettingKey& key);

// The key's value as the program holds it now: "Yes"/"No" for switches, the
// number or the text. Note columns give "width,caption[,extra]".
std::string SettingValueText(const SystemSettingKey& key);
bool SettingSwitch(const SystemSettingKey& key);
void SetSettingSwitch(const SystemSettingKey& key, bool on);
std::string SettingText(const SystemSettingKey& key);
void SetSettingText(const SystemSettingKey& key, const std::string& text);
double SettingNumber(const SystemSettingKey& key);
void SetSettingNumber(const SystemSettingKey& key, double value);

// Gives every key its start value: the kind's default, the default or start
// value of the table, and the program folder for the export folders. Runs
// once before the first pass (LoadStartupSettings) and in tests.
void ApplySettingStartValues();

// True when a file of that name lies in the program folder; the two VAN
// send switches are no-switches when both their libraries are present.
bool ProgramFilesPresent(const char* first, const char* second);

}  // namespace vyr
