// Settings files: every section, key and line read back, a value changed,
// a key erased and the file saved again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  IniFile file(
      fuzz::WriteScratchFile("FUZZ.INI", std::string_view(reinterpret_cast<const char*>(data), size)));
  for (const std::string& section : file.Sections()) {
    file.SectionLines(section);
    for (const std::string& key : file.Keys(section)) {
      file.HasKey(section, key);
      file.ReadValue(section, key);
    }
  }
  const std::vector<std::string> sections = file.Sections();
  if (!sections.empty()) {
    const std::vector<std::string> keys = file.Keys(sections.front());
    if (!keys.empty()) file.EraseKey(sections.front(), keys.front());
    file.WriteValue(sections.back(), "Fuzz", "value");
    file.EraseSection(sections.back());
  }
  file.WriteValue("Fuzz", "Key", "value");
  file.Text();
  file.Save();
  return 0;
}
