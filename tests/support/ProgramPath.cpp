#include "support/ProgramPath.h"

#include <filesystem>
#include <string>

namespace vyr::test {

const char* ProgramExecutablePath() {
  // VYR_PROGRAM_FROM_TESTS: the program relative to the folder of the test
  // executables, given by the build.
  static const std::string path =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / VYR_PROGRAM_FROM_TESTS)
          .lexically_normal()
          .string();
  return path.c_str();
}

}  // namespace vyr::test
