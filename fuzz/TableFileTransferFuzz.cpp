// The hub's table-file transfer: the input as a dBASE and as a Paradox table
// (a memo file after the separator line) copied into a new table of the main
// database (the Paradox one with its texts converted to GB2312, as the
// simplified-Chinese choice does), then read again by the advanced transfer
// into that table, field by field of the same name: appended after emptying
// it, and matched on the first pair as the key with new rows added.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "dbadmin/gb/GBConversion.h"
#include "dbadmin/transfer/TableFileImport.h"
#include "dbadmin/transfer/TransferPairs.h"
#include "dbadmin/transfer/TransferRun.h"
#include "platform/db/Database.h"

namespace {

constexpr const char* kTarget = "XFER";

void TransferInto(const std::string& path, vyr::Database& db) {
  using namespace vyr;
  std::string error;
  const std::unique_ptr<TransferSource> source = OpenLegacySource(path, error);
  if (!source || !db.TableExists(kTarget)) return;
  PairContext context;
  context.LocalMode = true;
  context.WithMessages = false;
  TableTransferOptions options;
  PairEqualNames(FieldEntries(source->Fields()), FieldEntries(db.Describe(kTarget).Fields), context,
                 options.FieldPairs);
  if (options.FieldPairs.empty()) return;
  options.EmptyFirst = true;
  TransferTableRows(*source, kTarget, "", options);
  options.EmptyFirst = false;
  options.KeyPairs = {options.FieldPairs.front()};
  options.AddNew = true;
  TransferTableRows(*source, kTarget, "", options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  Database& db = *FindDatabase("");
  for (const bool dbase : {true, false}) {
    if (db.TableExists(kTarget)) db.DeleteTable(kTarget);
    const std::string path = fuzz::WriteLegacyTableFiles(files, "transfer", kTarget, dbase);
    ImportTableFile(path, db, kTarget, dbase ? TableTextConversion() : TableTextConversion(Big5TextToGB2312));
    TransferInto(path, db);
  }
  return 0;
}
