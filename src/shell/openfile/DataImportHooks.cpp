#include "shell/openfile/DataImportHooks.h"

#include <utility>

namespace vyr {

namespace {

DataImportHooks& ImportHooks() {
  static DataImportHooks hooks;
  return hooks;
}

ExchangeReaders& Readers() {
  static ExchangeReaders readers;
  return readers;
}

}  // namespace

void InstallDataImportHooks(DataImportHooks hooks) { ImportHooks() = std::move(hooks); }
const DataImportHooks& InstalledDataImportHooks() { return ImportHooks(); }

void InstallExchangeReaders(ExchangeReaders readers) { Readers() = std::move(readers); }
const ExchangeReaders& InstalledExchangeReaders() { return Readers(); }

}  // namespace vyr
