/*
 * Keeps one table of paper kinds with their stored names and sizes, and answers every lookup from
 * it by a search from the top. Lookups by kind go through RowOf, which falls back to a row instead
 * of failing. The lookup by name reports failure to the caller.
 */
#include "platform/report/PaperSizes.h"

#include <array>

namespace vyr {
namespace {

struct PaperRow {
  PaperKind Kind;
  std::string_view Name;
  // Width before height; Ledger is wider than high (431.8 by 279.4), so a landscape swap turns it
  // upright.
  PaperSizeMm Size;
};

// B4 and B5 are the Japanese sizes that Windows printer drivers mean by them.
constexpr std::array<PaperRow, 27> kPapers{{
    {PaperKind::Custom, "Custom", {0, 0}},
    {PaperKind::Letter, "Letter", {215.9, 279.4}},
    {PaperKind::LetterSmall, "LetterSmall", {215.9, 279.4}},
    {PaperKind::Tabloid, "Tabloid", {279.4, 431.8}},
    {PaperKind::Ledger, "Ledger", {431.8, 279.4}},
    {PaperKind::Legal, "Legal", {215.9, 355.6}},
    {PaperKind::Statement, "Statement", {139.7, 215.9}},
    {PaperKind::Executive, "Executive", {184.15, 266.7}},
    {PaperKind::A3, "A3", {297, 420}},
    {PaperKind::A4, "A4", {210, 297}},
    {PaperKind::A4Small, "A4Small", {210, 297}},
    {PaperKind::A5, "A5", {148, 210}},
    {PaperKind::B4, "B4", {257, 364}},
    {PaperKind::B5, "B5", {182, 257}},
    {PaperKind::Folio, "Folio", {215.9, 330.2}},
    {PaperKind::Quarto, "Quarto", {215, 275}},
    {PaperKind::Size10x14, "qr10X14", {254, 355.6}},
    {PaperKind::Size11x17, "qr11X17", {279.4, 431.8}},
    {PaperKind::Note, "Note", {215.9, 279.4}},
    {PaperKind::Env9, "Env9", {98.4, 225.4}},
    {PaperKind::Env10, "Env10", {104.8, 241.3}},
    {PaperKind::Env11, "Env11", {114.3, 263.5}},
    {PaperKind::Env12, "Env12", {120.65, 279.4}},
    {PaperKind::Env14, "Env14", {127, 292.1}},
    {PaperKind::CSheet, "CSheet", {431.8, 558.8}},
    {PaperKind::DSheet, "DSheet", {558.8, 863.6}},
    {PaperKind::ESheet, "ESheet", {863.6, 1117.6}},
}};

// A kind outside the table gets the first row, so Custom must stay first: the fallback then has
// zero size.
const PaperRow& RowOf(PaperKind paper) {
  for (const PaperRow& row : kPapers)
    if (row.Kind == paper) return row;
  return kPapers[0];
}

}  // namespace

PaperSizeMm PaperSizeOf(PaperKind paper) { return RowOf(paper).Size; }

// The output is written only on a match, so a value the caller set beforehand survives an unknown
// name.
bool PaperKindByName(std::string_view name, PaperKind& paper) {
  for (const PaperRow& row : kPapers) {
    if (row.Name == name) {
      paper = row.Kind;
      return true;
    }
  }
  return false;
}

std::string_view PaperKindName(PaperKind paper) { return RowOf(paper).Name; }

}  // namespace vyr
