// The goods-name joins: the item data a declaration has no column for
// (moved permit numbers, brand, model, specs, country, goods
// numbers, prior and bonded declaration numbers, the foreign manufacturer,
// aviation material fields) printed under each item's goods name, in the
// added column LongDesc (and CarDesc for vehicles) or in the goods name
// itself. Each works on the print data in memory and says whether it
// changed it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "print/composer/FormTemplates.h"
#include "print/composer/PrintRows.h"

namespace vyr {

// The item columns the joins read, by role.
struct GoodsJoinColumns {
  std::string Goods, Permit, PermitItem, Brand, Model, GoodsSpecs, CountryCode, CountryName, GoodsNo1,
      GoodsNo2, PriorDecl, PriorDeclItem, Engine;
  // The loaded master form's roles.
  static GoodsJoinColumns FromRoles();
};

struct GoodsJoinSettings {
  GoodsJoinColumns Columns;
  // The print mask of a column: the body field's printing it, else the
  // non-printed field's; empty for none.
  std::function<std::string(const std::string& column)> MaskOf;
  int GoodsWidth = 0;       // characters; 0 when nothing wraps
  int PermitKeptLines = 1;  // permit lines left in the permit column
  std::array<int, kAddedPrintCount> Added{};
  std::string FormType;
  bool PriorDeclSwitch = false;  // on: prior numbers with slashes
  int PriorDeclStyle = 0;        // 1: with "O.APP:"
  int GoodsNoOrder = -1;         // tens: before (0) or after (1); units: order
  std::string DataIEType;        // the open data file's "I" or "E"
};

// The value through its column's mask ("%ns" read as "%s"); unchanged when
// blank or without a mask.
std::string ApplyFieldMask(const GoodsJoinSettings& settings, const std::string& column,
                           const std::string& value);
// Adds the text as lines of the width: the first indent characters are a
// caption that the wrapped lines after the first are indented under.
void AddWrappedLine(std::vector<std::string>& lines, const std::string& text, int indent, int width);
// Appends the column's lines of the item that starts at the row: the first
// masked, the later ones indented under the mask's caption; a goods number
// of "." is left out and empty lines at the end are dropped.
void AppendFieldLines(const PrintRows& rows, const GoodsJoinSettings& settings, const std::string& column,
                      std::vector<std::string>& lines, int width, std::size_t start);

bool JoinAviationMaterialNames(PrintRows& rows, const GoodsJoinSettings& settings);
bool JoinPermitBrandModelSpec(PrintRows& rows, const GoodsJoinSettings& settings);
bool JoinPermitNumbers(PrintRows& rows, const GoodsJoinSettings& settings);
bool JoinGoodsNameAdditions(PrintRows& rows, const GoodsJoinSettings& settings);
bool JoinManufacturer(PrintRows& rows, const GoodsJoinSettings& settings);

}  // namespace vyr
