/*
 * Maps the first letter of a body type to its name and to its work table file. E has a name but no
 * table file here, so callers must expect an empty text.
 */
#include "common/datafile/BodyTypes.h"

#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string BodyTypeName(std::string_view bodyType) {
  // front() must not be called on an empty text, so that case becomes a zero character and falls
  // to the default.
  switch (bodyType.empty() ? '\0' : bodyType.front()) {
    case 'E': return "Entry";
    case 'I': return "Item";
    case 'P': return "Packing";
    case 'S': return "濃縮表"_b5;
    case 'T': return "Body";
    case 'X': return "eTrade";
    default: return {};
  }
}

std::string BodyTypeTableName(std::string_view bodyType) {
  switch (bodyType.empty() ? '\0' : bodyType.front()) {
    case 'I': return "Item.DB";
    case 'P': return "Packing.DB";
    case 'S': return "Statis.DB";
    case 'T': return "Body.DB";
    case 'X': return "eTrade.DB";
    default: return {};
  }
}

}  // namespace vyr
