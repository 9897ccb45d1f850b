// What the import and export value parameters share when they read and write
// the header: the Entry table given by the caller or opened for the call,
// and the writing of value texts by how a field treats "0" and empty texts.
#pragma once

#include <memory>
#include <string>

namespace vyr {

class DataSet;
class Table;

// The caller's header table, or Entry of the work data folder opened for the
// lifetime of this object (read-only unless write is set).
class ValueEntryAccess {
 public:
  ValueEntryAccess(DataSet* given, bool write);
  ~ValueEntryAccess();
  ValueEntryAccess(const ValueEntryAccess&) = delete;
  ValueEntryAccess& operator=(const ValueEntryAccess&) = delete;
  DataSet& operator*() { return *entry_; }

 private:
  DataSet* entry_ = nullptr;
  std::unique_ptr<Table> owned_;
};

// The header field of a role code of the master form (-1 when none).
int ValueRole(const char* code);
// The value of a header field; empty for a field number of 0 or less.
std::string ReadValueText(DataSet& entry, int entryNo);
std::string ReadValueText(DataSet& entry, const char* code);
// True when the field holds "Y" (any case).
bool ReadValueFlag(DataSet& entry, int entryNo);
bool ReadValueFlag(DataSet& entry, const char* code);

// Reads the members both kinds of declaration share into Global.ValueParams:
// currency, rate, freight, insurance, trade terms, net weight (the packing
// list's total net weight when empty and AutoCopyNetWeight is on), decimals
// captions, charges, type, total, FOB, harbour fee (only while no automatic
// computation is set), promotion fee, total of taxes and fees, insurance
// currency and amount, container count, check net weight and the
// no-automatic-computation and net-weight flags; EY91 "Y"/"N" sets FI22.
void ReadSharedValueFields(DataSet& entry);

// How a value field treats the texts "0" and empty.
enum class ZeroText {
  Empty,    // both written empty
  Zero,     // both written "0" (charges, totals, business tax base)
  Freight,  // "0" written; empty written empty unless the stored value is "0"
};

// Writes the value text into header field entryNo (nothing for a field
// number of 0 or less).
void WriteValueField(DataSet& entry, int entryNo, const std::string& text, ZeroText rule = ZeroText::Empty);

// The rounding mode "浮動" (floating decimals) of the value texts.
inline constexpr int kFloatingMode = 17;

// "Y" or "N".
inline const char* FlagText(bool on) { return on ? "Y" : "N"; }

// The number of an amount text for the NT$ FOB, 0 when the text before the
// number ends with "-" (a typed placeholder, not a negative amount).
double AmountUnlessDashed(const std::string& text);

}  // namespace vyr
