// The fixed tree of help topics: each node names the page it shows; several
// nodes may name the same page.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct HelpTopic {
  int Depth;            // 0 for a top node
  int Page;             // the page number
  const char* Caption;  // UTF-8
};

// The nodes in tree order (a node's children follow it with Depth + 1).
const std::vector<HelpTopic>& HelpTopics();

// The index of the first node in tree order that shows the page; -1 when no
// node does.
int FirstTopicOfPage(int page);

}  // namespace vyr
