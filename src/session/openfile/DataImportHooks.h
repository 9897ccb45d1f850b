// What opening a file needs of the data import and of the exchange-form
// readers: the headless import through a conversion table, and the readers
// of the VYRXML and VYRText exchange files. The program installs each hook
// on its own with InstallHook at start-up; tests install doubles.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

struct DataImportHooks {
  // The import form run without being shown (source, out text, key column,
  // group key, all options): fills the working tables of the work data
  // folder from the source through the conversion table Global.TransferFilePath
  // names; type CL keeps the rows whose key column holds the group key. It
  // may set Global.ImportedDataName and Global.ImportRenameChoice. True when
  // the tables were filled. Not installed: false, nothing imported.
  std::function<bool(const std::string& source, std::string& text, int keyColumn, const std::string& groupKey,
                     bool allOptions)>
      ImportDataFileHeadless;
};
template <>
HookSet<DataImportHooks>& HooksOf<DataImportHooks>();
const DataImportHooks& InstalledDataImportHooks();

// The exchange-form readers (file, target data file, register in the file
// registry, show the summary): each block of the file becomes a data file in
// the target's folder, the first under target, the next with "-2", "-3" ...
// True when the file was read. By default the readers of formats/exchange;
// tests install doubles, an empty reader puts its default back.
struct ExchangeReaders {
  std::function<bool(const std::string& file, const std::string& target, bool registerFiles,
                     bool showSummary)>
      ReadVYRXMLFile;
  std::function<bool(const std::string& file, const std::string& target, bool registerFiles,
                     bool showSummary)>
      ReadVYRTextFile;
};
template <>
HookSet<ExchangeReaders>& HooksOf<ExchangeReaders>();
const ExchangeReaders& InstalledExchangeReaders();

}  // namespace vyr
