// A breakdown over the open data file: its packing list read, the label
// tables of the database loaded, the tables stored into the header field
// that keeps them and the data file saved.
#pragma once

#include <vector>

#include "editors/bodytools/BreakDownWays.h"

namespace vyr {

class DataSet;

// The packing rows with the role columns the breakdown reads; progress,
// when given, is told of each row read.
std::vector<BreakDownPackingRow> ReadBreakDownRows(
    DataSet& packing, const std::function<void(int done, int total)>& progress = {});

// The way the master form presets (switch FI08 with its field number 171 to
// 175 for ways 2 to 6); way 1 otherwise.
BreakDownWay PresetBreakDownWay();

// Fills the options' label lists, size order and decimal code for its way
// from the database and the master form. Missing tables give empty lists.
void LoadBreakDownSettings(BreakDownOptions& options);

// Runs the way over the open data file's Packing; stores the lines into the
// header entry of role EY22 and saves the data file when the way made any.
BreakDownResult RunBreakDown(BreakDownOptions options);

}  // namespace vyr
