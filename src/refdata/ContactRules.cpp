/*
 * Supplies the fixed column and kind lists of the contact grid, built once on first use, together
 * with the firm's bound filter and caption text.
 */
#include "refdata/ContactRules.h"

#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

const std::vector<ContactColumn>& ContactColumns() {
  static const std::vector<ContactColumn> columns = {
      {"IEType", "進出口別"_b5}, {"Contact", "聯 絡 人"_b5}, {"Department", "所屬部門"_b5},
      {"Title", "職  稱"_b5},    {"TelNo", "聯絡電話"_b5},   {"FaxNo", "傳真號碼 "_b5},
      {"CellNo", "手機號碼"_b5}, {"EMail", "eMail"},         {"Note", "備        註"_b5},
  };
  return columns;
}

const std::vector<std::string>& ContactIETypes() {
  static const std::vector<std::string> kinds = {"海運進口"_b5, "海運出口"_b5, "空運進口"_b5, "空運出口"_b5};
  return kinds;
}

// The filter always has a condition: an empty firm code asks for contacts whose Customer is empty,
// not for all contacts.
BoundFilter ContactFilterOf(const std::string& firmCode) {
  BoundFilter filter;
  filter.Text = "([Customer] = :FirmCode)";
  filter.Params["FirmCode"] = Variant(firmCode);
  return filter;
}

std::string ContactCaptionSuffix(const std::string& firmCode, const std::string& firmName) {
  return LocalizeWording("  公司代碼："_b5 + firmCode + " (" + firmName + ")");
}

}  // namespace vyr
