// The generic text reader's row import into the body tables.
#include "exchange/import/readers/NLReader.h"

namespace vyr {

void NLReader::ImportNLBodyRows(const NLSection& section, const std::vector<std::string>&) {
  state_.KindsImported.push_back(section.Kind);
}

}  // namespace vyr
