#include "formats/datafile/ThreeDecimalFields.h"

#include <string>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"

namespace vyr::datafile {

std::vector<int> ThreeDecimalFieldList() {
  std::vector<int> fields;
  for (const char* code :
       {"IV38", "IV37", "IV40", "IV41", "IV42", "IV43", "IV46", "IV52", "IV81", "IV63", "IV64", "IV65"})
    fields.push_back(RoleFieldNumber(Global.Roles.BodyField(code)));
  fields.push_back(90);
  for (const char* code : {"IV19", "IV74", "IY02"})
    fields.push_back(RoleFieldNumber(Global.Roles.BodyField(code)));
  // A role the master form lacks gives 0, which names no field.
  std::erase(fields, 0);
  return fields;
}

}  // namespace vyr::datafile
