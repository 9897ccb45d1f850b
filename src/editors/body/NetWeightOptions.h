// The net-weight settings beside the apportioning: the item net weights
// rewritten in kilograms after the packing list's weights were added, and the
// text of the total net weight kept for apportioning.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// Every net weight (role IV24) above 0 becomes its prefix, the number and
// "KGM", formatted by the field, in one batch; a row whose post fails keeps
// its old text. Returns the rows rewritten.
int RewriteNetWeightsInKGM(BodyEditor& items);

// The total net weight as typed into its edit, made plain: a number with
// its prefix and suffix, "NIL" for a zero marked "nil", else empty.
std::string NormalizeDistributionNetWeight(const std::string& text);

}  // namespace vyr
