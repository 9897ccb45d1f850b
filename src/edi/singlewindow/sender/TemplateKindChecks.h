// The checks of the kinds the single-window sender builds from the
// trade-facilitation templates, run over the open data file of a work
// folder through their field maps; their findings become result lines.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The certificate of origin (X101); true without error. Sets the run's
// counts of errors and warnings.
bool CheckX101Data(const std::string& folder, std::vector<std::string>& lines);
// The quarantine application (X401).
bool CheckX401Data(const std::string& folder, std::vector<std::string>& lines);
// The Dorvel insurance proposal (XSEA), by its field map.
bool CheckXSEAData(const std::string& folder, std::vector<std::string>& lines);
// The Sovett loading order (XSVT) and the Mirtan exchange (KOVA, in the
// data mode of the sender).
bool CheckXSVTData(const std::string& folder, std::vector<std::string>& lines);
bool CheckKOVAData(const std::string& folder, std::vector<std::string>& lines);
// The insurance proposal HVMR of the sender's setting HVMRMode.
bool CheckHVMRData(const std::string& folder, std::vector<std::string>& lines);

}  // namespace vyr
