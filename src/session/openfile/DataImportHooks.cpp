/*
 * Keeps one hook set for the data import and one for the exchange readers, each in a
 * function-local static built at its first use, so installing does not depend on the order in
 * which static objects are set up. The reader set starts with forwarders to the exchange readers,
 * while the import set starts without a default. The Installed functions hand callers the hooks
 * now in force.
 */
#include "session/openfile/DataImportHooks.h"

#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"

namespace vyr {

namespace {

ExchangeReaders DefaultReaders() {
  ExchangeReaders readers;
  readers.ReadVYRXMLFile = [](const std::string& file, const std::string& target, bool registerFiles,
                              bool showSummary) {
    return exchange::ReadVYRXMLFile(file, target, registerFiles, showSummary);
  };
  readers.ReadVYRTextFile = [](const std::string& file, const std::string& target, bool registerFiles,
                               bool showSummary) {
    return exchange::ReadVYRTextFile(file, target, registerFiles, showSummary);
  };
  return readers;
}

}  // namespace

template <>
HookSet<DataImportHooks>& HooksOf<DataImportHooks>() {
  static HookSet<DataImportHooks> hooks;
  return hooks;
}
const DataImportHooks& InstalledDataImportHooks() { return HooksOf<DataImportHooks>().Installed(); }

template <>
HookSet<ExchangeReaders>& HooksOf<ExchangeReaders>() {
  static HookSet<ExchangeReaders> readers(DefaultReaders());
  return readers;
}
const ExchangeReaders& InstalledExchangeReaders() { return HooksOf<ExchangeReaders>().Installed(); }

}  // namespace vyr
