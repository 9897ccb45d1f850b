// A customer's fixed-column invoice, invoice-detail and packing-detail text
// files (three files of one input), imported into data files of the starter
// master form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "exchange/import/customers/BrevanImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput([] {
    vyr::fuzz::LoadStarterMasterForm();
    vyr::fuzz::MakeMainDatabase();
  });
  const auto files = vyr::fuzz::SplitFiles(data, size, 3);
  vyr::exchange::BrevanSettings settings;
  settings.SourceFolder = vyr::fuzz::ScratchSubFolder("brevan");
  settings.DataFolder = vyr::fuzz::ScratchSubFolder("brevan out");
  const char* names[] = {"Invoice.txt", "InvoiceDetail.txt", "PackingDetail.txt"};
  for (std::size_t i = 0; i < 3; ++i)
    vyr::fuzz::WriteScratchFile(std::string("brevan/") + names[i],
                                i < files.size() ? files[i] : std::string_view());
  vyr::exchange::ImportBrevanFiles(settings);
  return 0;
}
