/*
 * Turns a registry row into a clearance-status query, passes it to the installed hook and writes
 * the answer into the same row. The import and export entry points differ only in the flag they
 * hand to RunRowStatusQuery. With the default hook there is no answer, so the row stays untouched
 * and the result is false.
 */
#include "edi/flat/replies/StatusQueries.h"

#include "common/Global.h"
#include "platform/db/DataSet.h"

namespace vyr {

template <>
HookSet<ClearanceStatusHooks>& HooksOf<ClearanceStatusHooks>() {
  // A function-local static is built on the first call, so the hooks exist whenever someone first
  // asks for them.
  static HookSet<ClearanceStatusHooks> hooks(ClearanceStatusHooks{
      [](const ClearanceStatusQuery&) -> std::optional<StatusQueryAnswer> { return std::nullopt; }});
  return hooks;
}

namespace {

std::string StatusRowText(DataSet& row, const char* column) {
  const Field* field = row.FindField(column);
  return field ? field->AsString() : std::string();
}

bool RunRowStatusQuery(DataSet& row, bool exportQuery) {
  const auto answer =
      HooksOf<ClearanceStatusHooks>().Installed().RunStatusQuery(StatusQueryOfRow(row, exportQuery));
  return answer && ApplyStatusQueryResult(row, answer->AppWay, answer->RLDate);
}

}  // namespace

ClearanceStatusQuery StatusQueryOfRow(DataSet& row, bool exportQuery) {
  ClearanceStatusQuery query;
  query.Kind = exportQuery ? 1 : 0;
  query.OPMode = exportQuery ? 1 : 0;
  query.VCode = StatusRowText(row, "VCode");
  query.AppNo = StatusRowText(row, "AppNo");
  query.IEType = StatusRowText(row, "IEType");
  query.AppType = StatusRowText(row, "AppType");
  query.Registration = StatusRowText(row, "Registration");
  query.SONo = StatusRowText(row, "SONo");
  query.ManifestNo = StatusRowText(row, "ManifestNo");
  query.MAWBNo = StatusRowText(row, "MAWBNo");
  query.HAWBNo = StatusRowText(row, "HAWBNo");
  query.SeaAir = StatusRowText(row, "SeaAir");
  // Without a SeaAir column in the file manager, SeaOrAir keeps the query's own default.
  if (Global.FileMgrHas.SeaAir) query.SeaOrAir = query.SeaAir == "S" ? 1 : query.SeaAir == "A" ? 2 : 0;
  // Path and name are joined without a delimiter, so FilePath has to end in one.
  query.DataFilePath = StatusRowText(row, "FilePath") + StatusRowText(row, "FileName") + ".DBD";
  return query;
}

bool QueryDeclarationStatus(DataSet& row) { return RunRowStatusQuery(row, false); }

bool QueryExportDeclarationStatus(DataSet& row) { return RunRowStatusQuery(row, true); }

bool ApplyStatusQueryResult(DataSet& row, const std::string& appWay, TDateTime releaseDate) {
  if (appWay.empty() && releaseDate == 0) return false;
  // Edit stands before the try: if it fails, there is no edit to cancel. After it, a failure in
  // setting either field or in Post drops both changes together.
  row.Edit();
  try {
    if (releaseDate != 0) row.FieldByName("IEDate").SetAsDateTime(releaseDate);
    if (!appWay.empty()) row.FieldByName("AppWay").SetAsString(appWay);
    row.Post();
  } catch (...) {
    row.Cancel();
    throw;
  }
  return true;
}

}  // namespace vyr
