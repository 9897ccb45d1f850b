// Reading the customs clearance information of the EDI sender programs into
// the file registry: the date and the clearance way of every declaration the
// response tables know.
#pragma once

namespace vyr {

// For each configured EDI folder whose "Main/" holds RSPNDOCS.DBF, the rows
// of the release kinds (5116S, 5204S) give the registry rows (FileMgr and the
// archive table) with that declaration number an empty IEDate and a new
// AppWay. Nothing happens when no VAN client folder holds a response table.
// Progress goes through the port.
void ReadClearanceInformation();

}  // namespace vyr
