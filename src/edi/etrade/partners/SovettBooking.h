// The loading order (booking) of the shipping agent Sovett, built from the
// header of the open data file.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class PartnerHeader;

// The lines of the loading order to be saved as fileName (whose name the
// order gives its PDF copy).
std::vector<std::string> SovettBookingLines(const PartnerHeader& header, const std::string& fileName);

// Writes the loading order of the work folder's header to the file; true,
// or std::runtime_error when the file cannot be written.
bool WriteSovettBookingXML(const std::string& workFolder, const std::string& fileName);

}  // namespace vyr
