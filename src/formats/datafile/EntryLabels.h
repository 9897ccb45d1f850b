// The header fields that the reader and the writer of data files complete in
// Entry: the labels of the declared value, which follow the trade terms.
#pragma once

namespace vyr {
class Table;
}

namespace vyr::datafile {

inline constexpr int kTradeTermsEntry = 10016;
inline constexpr int kValueLabelEntry = 10530;
inline constexpr int kValueLabelEnglishEntry = 10532;
inline constexpr int kDeclarationNoEntry = 16004;

// With trade terms beginning "EXW" the value is the ex-works price, otherwise
// the free-on-board value: when either label row differs, both are written
// (edited, or appended when absent). entry is Entry, open in key order; a
// failed post is cancelled.
void SetValueLabels(Table& entry);

}  // namespace vyr::datafile
