// The customs authority's tariff files: the input's lines imported as each
// of the five kinds the tariff window takes (the tariff text file, the
// second-column file, the Chinese and English name files and the media
// file) into CCCode and its tables in the scratch database.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/TextFiles.h"
#include "platform/db/Database.h"
#include "platform/system/Clock.h"
#include "refdata/SecondColumnImport.h"
#include "refdata/TariffImports.h"
#include "refdata/TariffNameImports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::vector<std::string> lines =
      SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto db = FindDatabase("");
  if (!db) return 0;
  ImportTariffTextFile(db, lines, Today());
  ImportSecondColumnFile(db, lines, Today());
  ImportChineseNameFile(db, lines);
  ImportEnglishNameFile(db, lines);
  ImportTariffMediaFile(db, lines, Today());
  return 0;
}
