#include "edi/flat/EDICheckContext.h"

namespace vyr {

void ResetCheckContext(EDICheckContext& context) {
  context.CurrentItemNo = 0;
  context.CurrentFieldNo = 0;
  context.CurGrossWeight = -1;
  context.CurDeclNo.clear();
  context.CurDeclType.clear();
  context.CurPayMethod.clear();
  context.CurStoragePlace.clear();
  context.ItemFOBTotal = 0;
  context.EarlierEntryMayBeBlank = true;
  context.AllPassed = true;
  context.FactoryIDState = "none";
  context.FactorySupervisionState = "none";
  context.OutWarehouseCodeState = "none";
  context.OutWarehouseIDState = "none";
}

}  // namespace vyr
