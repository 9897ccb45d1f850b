// Containers of a declaration: the summary and count by size class of the
// container list (one container per line, the ISO 6346 size-and-type code at
// characters 14 to 17, the kind digit at character 19), and the container
// number's check digit.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The selector is "KIND" (counts per size-and-type code), one of "1", "2",
// "2U", "3", "4", "4U", "U", "5" or none, optionally followed by "." and the
// kind digits a line must carry. Without a selector: "10x.. 20x.. 40x.. 其他x.."
// for the classes above 0; with one, only the class it names.
std::string SummarizeContainers(const std::vector<std::string>& lines, const std::string& selector);
// The number of lines that pass the kind set, or the class the selector names.
int CountContainers(const std::vector<std::string>& lines, const std::string& selector);

// True when the check digit of the container number is right. elevenOnly
// accepts only 11 characters; otherwise 10 (without check digit, read with
// "." in front), 11 or 12.
bool CheckContainerNo(bool elevenOnly, const std::string& number);

}  // namespace vyr
