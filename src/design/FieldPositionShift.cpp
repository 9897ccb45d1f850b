/*
 * Shifts all matching places in one Update statement, whose optional conditions and parameters are
 * added in step.
 */
#include "design/FieldPositionShift.h"

#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string ShiftTypeLetter(const std::string& choice) {
  if (choice == "<Item>") return "I";
  if (choice == "<Pakg>") return "P";
  // These choices are compared in their localized wording, so the caller must pass the text as the
  // dialog shows it.
  if (choice == LocalizeWording("<濃縮表>"_b5)) return "S";
  if (choice == LocalizeWording("<eTrade>"_b5)) return "X";
  if (choice == LocalizeWording("<Body>"_b5)) return "T";
  return {};
}

int ShiftFieldPositions(const std::string& folder, const std::string& table, const std::string& typeLetter,
                        int fieldNo, double delta) {
  Query query(folder);
  std::string sql = "Update `" + table + "` Set `HPos` = `HPos` + :fDelta Where `HPos` is not null";
  if (!typeLetter.empty()) sql += " and `Type` = :sType";
  if (fieldNo != -1) sql += " and `FieldNo` = :iFieldNo";
  query.SetSQL(sql);
  query.ParamByName("fDelta").SetAsFloat(delta);
  // Bound under the same tests that added the conditions, and the two must stay alike. With "I",
  // field 12 and delta -2.5, an HPos of 40 becomes 37.5.
  if (!typeLetter.empty()) query.ParamByName("sType").SetAsString(typeLetter);
  if (fieldNo != -1) query.ParamByName("iFieldNo").SetAsInteger(fieldNo);
  query.ExecSQL();
  return static_cast<int>(query.RowsAffected());
}

}  // namespace vyr
