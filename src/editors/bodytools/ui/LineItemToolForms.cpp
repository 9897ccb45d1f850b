#include "editors/bodytools/ui/LineItemToolForms.h"

#include "editors/bodytools/ui/SumNetWeightFrm.h"

namespace vyr {

void InstallLineItemToolForms() { InstallSumNetWeightForm(); }

}  // namespace vyr
