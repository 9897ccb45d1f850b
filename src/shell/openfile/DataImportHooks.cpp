/*
 * Keeps two process-wide slots, one for the import hooks and one for the exchange file readers.
 * Installing replaces a slot's content in place, so a reference obtained earlier from an Installed
 * function sees the new content.
 */
#include "shell/openfile/DataImportHooks.h"

#include <utility>

#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"

namespace vyr {

namespace {

DataImportHooks& ImportHooks() {
  // Built on the first call, so use does not depend on the initialization order of statics
  // elsewhere.
  static DataImportHooks hooks;
  return hooks;
}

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

ExchangeReaders& Readers() {
  static ExchangeReaders readers = DefaultReaders();
  return readers;
}

}  // namespace

void InstallDataImportHooks(DataImportHooks hooks) { ImportHooks() = std::move(hooks); }
const DataImportHooks& InstalledDataImportHooks() { return ImportHooks(); }

void InstallExchangeReaders(ExchangeReaders readers) {
  // One reader is enough to replace the pair, and the other then stays as passed; a pair with
  // neither restores the defaults.
  Readers() = readers.ReadVYRXMLFile || readers.ReadVYRTextFile ? std::move(readers) : DefaultReaders();
}
const ExchangeReaders& InstalledExchangeReaders() { return Readers(); }

}  // namespace vyr
