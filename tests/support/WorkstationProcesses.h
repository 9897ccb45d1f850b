// Several workstations as separate processes: copies of the running test
// program, each running one disabled test of its own suite, started at once.
// The MariaDB test server's settings reach them through the environment they
// inherit.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vyr::test {

struct WorkstationRun {
  int ExitCode = -1;
  std::string Output;  // standard output and error together
};

// Starts count copies of this program with only the test given (a
// "Suite.DISABLED_Name") and the extra environment, the copy's number
// (0-based) in VYR_WORKSTATION_INDEX, waits for all and returns what each
// did. The copies can meet as often as meetings says: at each call of
// WaitForTheOtherWorkstations they go on together once every copy has
// called it or ended.
std::vector<WorkstationRun> RunWorkstations(
    const std::string& test, int count, const std::vector<std::pair<std::string, std::string>>& environment,
    int meetings = 0);

// The copy's number in a workstation process, -1 in the test program itself.
int WorkstationIndex();

// In a workstation process: blocks until every copy of its run is at this
// meeting (the first call the first meeting) or has ended, so that their
// next steps reach the server at once. Nothing outside a run or past its
// meetings.
void WaitForTheOtherWorkstations();

}  // namespace vyr::test
