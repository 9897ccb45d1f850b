// The update list of the update service (VYRUpgradeList.TXT): its entries,
// its issue number, the files it names looked up, and its signature checked
// against a fixed key. The input's second file, when it has one, is the
// signature.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "shell/update/UpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  const std::string list(files[0]);
  const std::vector<UpdateListEntry> entries = ParseUpdateList(list);
  UpdateListIssue(list);
  for (const UpdateListEntry& entry : entries) FindListedFile(entries, entry.Name);
  FindListedFile(entries, "VYRCode.zip");
  const std::string key(64, 'a');
  VerifyUpdateListSignature(list, files.size() > 1 ? std::string(files[1]) : std::string(), key);
  return 0;
}
