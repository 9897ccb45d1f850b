// Tally lines written in packing descriptions ("N.W. 10 20 30 x 2": a
// label, numbers and a carton multiplier), their conversion by a value, and
// the per-size weights and counts of textile cartons.
#pragma once

#include <array>
#include <string>

namespace vyr {

// Reads the multiplier of a tally line and hands back the numbers' part.
// Leading labels and number codes ("0123", "-5", ".5"; "+1" when the
// separator is a blank) are skipped; an "x", "X" or "*" after the first
// character, behind a blank or a digit, separates the multiplier (a whole
// number; below 1 or unreadable it is 1).
int ReadTallyMultiplier(const std::string& text, std::string& numbers, char separator);

// The sum of the pieces of the text that read as numbers, cut at blanks and
// at the separator; count gets how many were added.
double SumTallyNumbers(const std::string& text, char separator, int& count);

// The tally line relabelled and every positive number combined with value
// by the operator ('+', '-', '*', '/'): each result keeps the column where
// its number ended when there is room, and at least the decimals of both
// operands. From a multiplier sign on, the text is kept as it stands.
std::string ApplyTallyArithmetic(char op, const std::string& label, const std::string& text, double value);

// The per-size values of textile cartons: net and net-net weight per size
// and the counts of one carton line, at most 21 sizes.
struct TextileArrays {
  static constexpr int kMaxSizes = 21;
  std::array<double, kMaxSizes> NetWeight{};
  std::array<double, kMaxSizes> NetNetWeight{};
  std::array<int, kMaxSizes> Counts{};
  // The number of sizes the weight lists gave.
  int SizeCount = 0;
};

// Reads up to 21 numbers of a blank-separated list into the net weights
// (kind 1), the net-net weights (kind 2) or the counts (kind 3). Weights
// raise SizeCount and return how many were read; counts keep the last
// SizeCount values when more were read (the leading ones label the sizes)
// and return SizeCount.
int ParseNumberList(TextileArrays& arrays, const std::string& text, int kind);

// The counts of a carton line ("S M L 2 3 4 x 5"): the counts are read into
// the arrays and the multiplier returned.
int ReadSizeCounts(TextileArrays& arrays, const std::string& text);

// The weight lists from the lines of the header's carton-weight entry: a
// line labelled "N.W." gives the net weights, one labelled "N.N.W." the
// net-net weights; with a difference d the net weights become the net-net
// weights plus d and the reading ends there.
void LoadTextileCartonWeights(TextileArrays& arrays, const std::string& entryText, double difference);

}  // namespace vyr
