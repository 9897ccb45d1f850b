// Carton-number texts of packing lists: a single carton ("AA12"), a range
// ("AA1-3", "A-1-3") or a list of them ("1,2,5-7"), read into the first and
// last number, prefix and suffix, and the number of cartons they count.
#pragma once

#include <string>

namespace vyr {

// The number of cartons of the text. The notation is the units digit of the
// parameter of the master form's switch FI41: 1 reads "AA1-3" as cartons 1
// to 3 with prefix "AA", 2 as the one carton 3 with prefix "AA1-". A list
// gives first 1, last the sum and no prefix or suffix.
int ParseCartonRange(const std::string& text, int& first, int& last, std::string& prefix,
                     std::string& suffix);
// The same with the notation given.
int ParseCartonRangeIn(int notation, const std::string& text, int& first, int& last, std::string& prefix,
                       std::string& suffix);

}  // namespace vyr
