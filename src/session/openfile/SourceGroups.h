// Cutting the lines of a multi-file source into groups, one group per data
// file: by a split line, by a lead id at the start of a line, or by a key
// that changes from one line to the next.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/openfile/MultiFileOptions.h"

namespace vyr {

struct SourceGroup {
  std::vector<std::string> Lines;
  std::string Key;         // the multi-file key of the group (lead id and key modes)
  std::string GroupKey;    // the proposed data-file name (split mode, type CL)
  int StartIndex = 0;      // index (from 0) of the source line the group starts at
  bool AfterWalk = false;  // the last group, imported once the walk is over
};

// Calls importGroup for every group of the lines, in order; a group that
// importGroup refuses (false) stops the walk, and the result is false.
// Blank lines never join a group. With SkipSameFile (split mode only) a
// group whose name was met before is dropped; the first 50 names are kept.
bool WalkSourceGroups(const std::vector<std::string>& lines, const MultiFileOptions& options,
                      const std::function<bool(const SourceGroup& group)>& importGroup);

}  // namespace vyr
