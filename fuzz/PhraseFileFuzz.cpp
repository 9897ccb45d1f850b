// The phrase file of the phrase picker: read and distributed into symbols,
// phrases and sections, as Big5 and in mainland mode (converted to GB2312
// once and written back).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "refdata/Phrases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool mainland : {false, true}) {
    const std::string file = vyr::fuzz::WriteScratchFile("Phrase.TXT", bytes);
    vyr::PhraseLists lists;
    vyr::LoadPhraseFile(file, mainland, lists);
  }
  return 0;
}
