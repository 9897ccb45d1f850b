/*
 * Writes VANID into rows of X000Base with a single Update, whose conditions depend on whether one
 * message or the rest of the listed log is meant.
 */
#include "edi/etrade/browser/PlatformUpdate.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

bool SetMessagePlatform(const std::string& database, const SqlConditionList& listed, const std::string& msgId,
                        const std::string& vanId, bool restToo, bool markedOnly) {
  SqlConditionList conditions;
  // With restToo neither msgId nor markedOnly has any effect.
  if (restToo) {
    conditions = listed;
    conditions.Add("((`VANID` is Null) or (`VANID` = ''))");
  } else {
    conditions.Add("(`MsgID` = :iMsgID)");
    conditions.Bind("iMsgID", msgId);
    if (markedOnly) conditions.Add("(`IsXMLEDI` in ('Y', 'X'))");
  }
  try {
    Query update(database);
    update.AddSQL("Update `X000Base` Set `VANID` = :iVanId");
    conditions.ApplyTo(update);
    update.ParamByName("iVanId").SetAsString(vanId);
    update.ExecSQL();
    // True means the statement ran, even if no row matched.
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
