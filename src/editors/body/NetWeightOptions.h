// The net-weight settings beside the apportioning: the item net weights
// rewritten in kilograms after the packing list's weights were added, and the
// header's apportioning switch and total net weight.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
class DataSet;

// Every net weight (role IV24) above 0 becomes its prefix, the number and
// "KGM", formatted by the field, in one batch; a row whose post fails keeps
// its old text. Returns the rows rewritten.
int RewriteNetWeightsInKGM(BodyEditor& items);

// The total net weight as typed into its edit, made plain: a number with
// its prefix and suffix, "NIL" for a zero marked "nil", else empty.
std::string NormalizeDistributionNetWeight(const std::string& text);

// The declaration-style screens' net-weight options in the header: the
// apportioning switch ("是否作淨重分攤", EY82 "Y" or "N") and the total net
// weight for apportioning (EY21, the text made plain, which comes back).
// Each true when the header changed; an unchanged value writes nothing.
bool WriteNetWeightApportioning(DataSet& entry, bool on);
bool WriteDistributionNetWeight(DataSet& entry, const std::string& typed, std::string& kept);

}  // namespace vyr
