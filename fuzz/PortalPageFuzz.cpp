// The customs portal's answer pages: the input read as an HTML page, then
// its tables read as status rows and container pages and its elements as a
// manifest answer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "edi/singlewindow/portal/ManifestQuery.h"
#include "edi/singlewindow/portal/StatusQuery.h"
#include "platform/text/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  using namespace vyr::literals;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PortalPage page = ReadPortalPage(bytes);
  const PortalSettings settings;
  for (const char* kind : {"I", "Y"}) {
    StatusLines lines;
    for (const PortalTable& table : page.Tables) ReadStatusRows(table, kind, lines);
    StatusQueryRecord record;
    record.IEType = kind;
    ConfirmStatus(record, lines);
  }
  if (const PortalElement* pager = FindClassElement(page, settings.StatusPagerClass, {}, true))
    ReadPagerTotal(pager->Text, "共"_b5, "筆"_b5);
  ManifestQueryRecord manifest;
  ReadManifestResult(page, settings, manifest);
  for (const PortalTable& table : page.Tables) ReadContainerPage(table, manifest.Containers);
  return 0;
}
