// The paper sizes a report can be set to, by the names the user-report
// definitions store ("A4", "Letter", "Legal", "B4", "Custom" ...).
#pragma once

#include <string_view>

namespace vyr {

enum class PaperKind {
  Custom,
  Letter,
  LetterSmall,
  Tabloid,
  Ledger,
  Legal,
  Statement,
  Executive,
  A3,
  A4,
  A4Small,
  A5,
  B4,
  B5,
  Folio,
  Quarto,
  Size10x14,
  Size11x17,
  Note,
  Env9,
  Env10,
  Env11,
  Env12,
  Env14,
  CSheet,
  DSheet,
  ESheet
};

struct PaperSizeMm {
  double Width = 0;
  double Height = 0;
};

// Portrait size of the paper; zero for Custom (its size is the report's own).
PaperSizeMm PaperSizeOf(PaperKind paper);

// The paper of a stored name, compared exactly ("qr10X14" and "qr11X17" for
// the two American sizes); false when the name is none of them.
bool PaperKindByName(std::string_view name, PaperKind& paper);
std::string_view PaperKindName(PaperKind paper);

}  // namespace vyr
