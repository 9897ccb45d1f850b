// Tables the start-up creates when the main database lacks them, and the
// late column step on the firm-contact table X101_1.
#pragma once

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// Each creates the table from its catalogue definition (the engine's table
// options included: InnoDB on the server); false when it failed. A failed
// creation sets Failed, except for VRDisk and LoginSNo on the local tables.
bool CreateXFTPIDTable(UpgradePass& pass);
bool CreateVRDiskTable(UpgradePass& pass);
bool CreateLoginSNoTable(UpgradePass& pass);

// The customs reply tables (release and duty notices) where they are
// missing; a failure leaves their list entries hidden and fails nothing.
void CreateCustomsReplyTables(UpgradePass& pass);

// X101_1 with fewer than 20 columns gets TelNo, FaxNo, Contacter and Address.
void UpgradeX101ContactColumns(UpgradePass& pass);

}  // namespace vyr
