/*
 * Copies release dates and clearance ways from the RSPNDOCS.DBF response tables into the registry
 * tables that exist. The registries are opened once; then each EDI folder's response table is read
 * completely into memory and its releases are applied in row order to each registry. When a
 * declaration occurs twice, the first date stays, because only an empty IEDate is filled, while
 * the last non-empty way wins.
 */
#include "shell/settings/ClearanceInfo.h"

#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/messages/CustomsResponses.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct Clearance {
  std::string DeclNo;
  std::string Way;
  TDateTime Date = 0;
};

std::vector<Clearance> ReadReleases(const std::string& file) {
  std::vector<Clearance> releases;
  std::string error;
  const std::unique_ptr<LegacyTable> table = OpenLegacyTable(file, error);
  if (!table) return releases;
  const std::int64_t total = static_cast<std::int64_t>(table->RowCount());
  std::int64_t done = 0;
  table->ForEachRow([&](const LegacyRow& row) {
    Progress(++done, total, "...讀取 EDI 的通關資訊..."_b5);
    const std::string kind = row.Text("DOC_TYPE");
    if (kind != "5116S" && kind != "5204S") return true;
    Clearance release;
    // DTM_DATE holds a two-digit year: "2403151030" becomes "20240315" after the prefix and the
    // cut to eight characters. A row without a usable date is dropped, its way included.
    if (!ParseDateText(("20" + row.Text("DTM_DATE")).substr(0, 8), release.Date) || release.Date == 0)
      return true;
    release.DeclNo = row.Text("DECL_NO");
    release.Way = row.Text("CTM_STS");
    releases.push_back(std::move(release));
    return true;
  });
  return releases;
}

void WriteInto(Table& registry, const Clearance& release) {
  // Locate also moves the registry to the row that Edit, the two assignments and Post then work
  // on.
  if (release.DeclNo.empty() || !registry.Locate("AppNo", {Variant(release.DeclNo)})) return;
  registry.Edit();
  if (registry.FieldByName("IEDate").IsNull()) registry.FieldByName("IEDate").SetAsDateTime(release.Date);
  if (!release.Way.empty()) registry.FieldByName("AppWay").SetAsString(release.Way);
  registry.Post();
}

}  // namespace

void ReadClearanceInformation() {
  std::string vanFolder;
  if (!FindResponseDocsFolder(vanFolder)) return;
  try {
    std::vector<std::unique_ptr<Table>> registries;
    for (const std::string& name : {std::string("FileMgr"), Global.QueryFileTable}) {
      auto table = std::make_unique<Table>(name, Global.DatabasePath);
      if (!table->Exists()) continue;
      table->Open();
      registries.push_back(std::move(table));
    }
    for (const std::string& folder : Global.EDIPaths) {
      const std::string file = AddPathBackslash(folder) + "Main/RSPNDOCS.DBF";
      if (!LocalFileExists(file)) continue;
      for (const Clearance& release : ReadReleases(file))
        for (const auto& registry : registries) WriteInto(*registry, release);
    }
  } catch (const DbError&) {
    // The registry cannot be changed now; the next switch-on reads again.
  }
  // Also reached after a DbError, since the catch ends there, so the progress display is closed on
  // both ways out of the try block.
  CurrentUiPort().ProgressDone();
}

}  // namespace vyr
