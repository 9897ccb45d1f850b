// Splits a test executable's suites over several processes: ctest starts each
// executable a few times with VYR_TEST_SHARD=<index>/<count>, and each start
// runs whole suites only, so the cases of one suite share a process in their
// written order while the executable's start-up is paid a few times, not once
// per case.
#pragma once

#include <string>
#include <vector>

namespace vyr::test {

struct SuiteSize {
  std::string Name;
  int Tests = 0;
};

// The suites of shard `index` of `count`: suites go, largest first, to the
// shard with the fewest tests so far (ties to the lower index), so the
// shards are even and every suite lands in exactly one.
std::vector<std::string> SuitesOfShard(const std::vector<SuiteSize>& suites, int index, int count);

// Reads VYR_TEST_SHARD and narrows GoogleTest's filter to the suites of that
// shard. Does nothing without the variable, or when a filter was given on
// the command line (a case picked by hand runs wherever it is).
void SelectShardFromEnvironment();

}  // namespace vyr::test
