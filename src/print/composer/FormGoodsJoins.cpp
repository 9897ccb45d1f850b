// The goods-name joins run on the print data of a form being composed, with
// the form's fields, added-print switches and the master form's switches.
#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/GoodsNameJoins.h"
#include "print/composer/VehicleGoodsNames.h"

namespace vyr {

using namespace literals;

namespace {

// Finds the field whose number, put after "F", names the column: "F12" matches the field with
// FieldNo 12. The first match wins, and an empty or unmatched column gives null. The pointer
// points into the caller's vector, so it holds only while that vector is left unchanged.
const BodyFieldParam* FieldOfColumn(const std::vector<BodyFieldParam>& fields, const std::string& column) {
  if (column.empty()) return nullptr;
  for (const BodyFieldParam& field : fields) {
    if (SameName("F" + std::to_string(field.FieldNo), column)) return &field;
  }
  return nullptr;
}

}  // namespace

void FormComposition::RunGoodsNameJoin(const std::string& status,
                                       bool (*join)(PrintRows&, const GoodsJoinSettings&)) {
  Composer.Status(status);
  const FormParameters& p = Templates.Params;
  GoodsJoinSettings settings;
  settings.Columns = GoodsJoinColumns::FromRoles();
  const std::vector<BodyFieldParam>& printed = Templates.Fields;
  const std::vector<BodyFieldParam>& hidden = Templates.NonPrintedFields;
  // A printed field decides the mask even when its mask is empty; the hidden fields are searched
  // only when no printed field has the column. The lambda refers to the template lists, so they
  // must not change while the join runs.
  settings.MaskOf = [&printed, &hidden](const std::string& column) {
    if (const BodyFieldParam* field = FieldOfColumn(printed, column)) return field->Mask;
    const BodyFieldParam* field = FieldOfColumn(hidden, column);
    return field ? field->Mask : std::string();
  };
  // Only a printed goods field sets the width; otherwise GoodsWidth keeps its default.
  if (const BodyFieldParam* goods = FieldOfColumn(printed, settings.Columns.Goods))
    settings.GoodsWidth = WrapWidthOf(*goods);
  const BodyFieldParam* permit = FieldOfColumn(printed, settings.Columns.Permit);
  settings.PermitKeptLines = permit && permit->PrintLines ? 2 : 1;
  settings.Added = p.Added;
  settings.FormType = p.FormType;
  const FieldDefNo priorDecl = GetFieldDefNo("FI60");
  settings.PriorDeclSwitch = priorDecl.DoIt;
  settings.PriorDeclStyle = priorDecl.FieldNo;
  settings.GoodsNoOrder = GetFieldDefNo("FI65").FieldNo;
  settings.DataIEType = Global.DataIEType;
  // Changes the join makes stay in the held rows and reach the print-data copy only through
  // StoreHeldPrintRows.
  RewritePrintRows([&](PrintRows& rows) { return join(rows, settings); });
}

// Each check comes before RewritePrintRows, so a form without the vehicle list loads no rows for
// it. The Entry table must still be open here.
void FormComposition::AddVehicleNumbersPass() {
  const int entryNo = Global.Roles.EZ[45];
  if (entryNo <= 0 || !Entries || !Entries->Active()) return;
  const bool placed = std::any_of(Templates.Entries.begin(), Templates.Entries.end(),
                                  [entryNo](const EntryTemplate& entry) { return entry.EntryNo == entryNo; });
  if (!placed) return;
  std::string line;
  try {
    // Upper-casing covers the whole line, switch and keywords alike: "y,ab" gives "Y" and "AB".
    line = Big5UpperCase(ReadEntryFieldLine(*Entries, entryNo, 0));
  } catch (const DbError&) {
    // A failed read leaves the goods names as they are and composing goes on.
    return;
  }
  const std::size_t comma = line.find(',');
  // Without a comma the whole line is tested, so a plain "Y" passes with empty keywords.
  if (Trim(line.substr(0, comma)) != "Y") return;
  const std::string keywords = comma == std::string::npos ? std::string() : line.substr(comma + 1);
  Composer.Status(" 處理車單資料中 ........ "_b5);
  const auto& iv = Global.Roles.IV;
  // False for the vehicle certificate layout, which prints the car's fields at their own places.
  const bool withCarDesc = Templates.Params.BodyPrintMode != "5";
  RewritePrintRows([&](PrintRows& rows) {
    return AddVehicleNumbersToGoodsNames(rows, {iv[3], iv[15], iv[88]}, SplitVehicleKeywords(keywords),
                                         withCarDesc);
  });
}

}  // namespace vyr
