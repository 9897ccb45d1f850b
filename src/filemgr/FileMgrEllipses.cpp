/*
 * Picks a grid column's ellipsis action by exact, case-sensitive field name.
 */
#include "filemgr/FileMgrEllipses.h"

namespace vyr {

FileMgrEllipsis FileMgrEllipsisOf(const std::string& fieldName, const std::string& ieType) {
  if (fieldName == "AppNo" || fieldName == "MAWBNo" || fieldName == "HAWBNo")
    return FileMgrEllipsis::DeclarationStatus;
  // Any ieType but "E", even an empty one, counts as import.
  if (fieldName == "Registration" || fieldName == "SONo" || fieldName == "ManifestNo")
    return ieType == "E" ? FileMgrEllipsis::ExportDeclarationStatus : FileMgrEllipsis::DeclarationStatus;
  if (fieldName == "ToDoList") return FileMgrEllipsis::WorkPlan;
  return FileMgrEllipsis::None;
}

}  // namespace vyr
