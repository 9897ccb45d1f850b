// The release date and clearance way that customs replies bring into the
// registry rows of a declaration.
#include "common/db/SqlTexts.h"
#include "common/registry/FileRegistryUpdates.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

bool UpdateFileMgrRelease(const std::string& appNo, TDateTime releaseDate, const std::string& appWay,
                          std::string& error) {
  const bool dated = releaseDate > 0;
  if ((!dated && appWay.empty()) || appNo.empty()) return true;
  try {
    Query query("");
    if (dated) {
      query.SetSQL("Update `FileMgr` Set `IEDate` = :iRelDate");
      if (!appWay.empty()) query.AddSQL(",`AppWay` = :iAppWay");
    } else {
      query.SetSQL("Update `FileMgr` Set `AppWay` = :iAppWay");
    }
    query.AddSQL("Where `AppNo` = :iAppNo");
    if (dated) query.ParamByName("iRelDate").SetValue(SQLDateTimeValue(releaseDate));
    if (!appWay.empty()) query.ParamByName("iAppWay").SetAsString(appWay);
    query.ParamByName("iAppNo").SetAsString(appNo);
    query.ExecSQL();
    return true;
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace vyr
