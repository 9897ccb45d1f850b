// Findings of a single-window check: one row of DXError per problem, an error
// or a warning, and their listing as indented result lines with the equal
// findings of several items merged into one. A finding names its field by
// number: above 9999 a header entry, else an item field F<n> of the body.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

// Entry 10888 (the container lines) is booked under the number the result
// list jumps to.
inline constexpr int kContainerLinesEntry = 10888;
inline constexpr int kContainerLinesBooked = 16070;

// Adds one finding. A caption starting with "[X]" marks a certificate-body
// field; text between "((" and "))" becomes the finding's key. Empty data is
// stored as "(空白)". A finding that cannot be stored marks the run's
// findings as lost, so the check cannot pass.
void AddDXFinding(DXWorkSet& run, int field, const std::string& caption, const std::string& data,
                  const std::string& message, bool isError);

// Adds "first-last" runs of item numbers: "1-3,5" after 1, 2, 3 and 5.
void AppendItemRange(std::string& ranges, int item);

// Merges equal item findings, orders the findings (header first, then by
// item, field and caption), sets both counts and appends the listing to lines:
// the errors, a line of four blanks and 57 asterisks when warnings follow,
// then the warnings. A failure to read or rewrite DXError shows an error box
// and marks the findings as lost.
void ListDXCheckErrors(DXWorkSet& run, std::vector<std::string>& lines);

// True when the last listing found no error and no finding was lost.
bool DXCheckPassed(const DXWorkSet& run);

// Shows "(current/total)" in the progress display of the installed user port
// (the sender window's progress label) while a check walks its item blocks;
// current is the first body row of the block being checked. The display
// repaints on each call.
void ShowCheckProgress(int total, int current);
// Hides the progress display after the last item block.
void HideCheckProgress();

}  // namespace vyr
