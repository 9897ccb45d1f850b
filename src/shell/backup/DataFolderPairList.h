// The list of data-file folder pairs that the backup folders dialog edits:
// kept sorted, with the checks and questions of adding a pair.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataFolderPairList {
 public:
  explicit DataFolderPairList(std::vector<std::string> texts = {});

  const std::vector<std::string>& Texts() const { return texts_; }

  // Adds the pair of the two folders (trimmed and given a trailing delimiter,
  // written back): " (Y)" with subfolders, " (N)" without, nothing when the
  // backup's switch decides. Warns and adds nothing for an empty or missing
  // source, an empty target, the same folder twice or a pair already listed
  // (letter case aside); a missing target is offered for creation. The index
  // of the added text, or -1.
  int Add(std::string& source, std::string& target, bool withSubfolders, bool withoutSubfolders);

  // Removes the line; the selection that follows (the same position, or the
  // new last line), -1 when the list is empty or nothing was selected.
  int Remove(int index);

 private:
  std::vector<std::string> texts_;
};

}  // namespace vyr
