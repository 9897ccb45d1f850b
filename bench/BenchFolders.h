// The scratch folders of a benchmark run: one per benchmark under a folder
// of the process in the system's temporary folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vyr::bench {

// The folder of that name, emptied and made anew.
inline std::filesystem::path FreshScratchFolder(const std::string& name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace vyr::bench
