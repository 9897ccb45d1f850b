// Where the exchange-form writers take a data file from: the open data
// file's work folder, or a saved data file read afresh into the work folder
// Source, which must belong to the side (import, export) the user works on.
#pragma once

#include <string>

#include "formats/datasave/DataFileOptions.h"

namespace vyr::exchange {

// True when the declaration in the work folder may be exported on the
// current working side (Global.IEType): its kind (entry 16000) has no side,
// or its side in the code table VYR02 (the working side when the code or the
// table is missing) is the working side, or transit ("T") while working on
// imports. Otherwise warns, naming the declaration number (entry 16004) and
// dataFile, and gives false.
bool CheckExportSide(const std::string& dataFile, const std::string& folder);

// Keeps the options of the data file in the editors while another data file
// is worked on in a secondary work folder, and puts them back at the end.
class KeptOpenFileOptions {
 public:
  KeptOpenFileOptions();
  ~KeptOpenFileOptions();
  KeptOpenFileOptions(const KeptOpenFileOptions&) = delete;
  KeptOpenFileOptions& operator=(const KeptOpenFileOptions&) = delete;

 private:
  DataFileOptions options_;
  bool utf8_;
};

// The work folder a writer reads the data file folder + name + ".DBD" from.
// fromOpenFile: the work data folder of the open data file. Otherwise the
// saved file is read into the work folder Source (emptied first and again
// by Release) and must pass CheckExportSide; empty when the file is missing
// or a step fails.
class ExportSource {
 public:
  ExportSource(const std::string& folder, const std::string& name, bool fromOpenFile);
  ~ExportSource();
  ExportSource(const ExportSource&) = delete;
  ExportSource& operator=(const ExportSource&) = delete;

  const std::string& WorkFolder() const { return workFolder_; }

 private:
  std::string workFolder_;
  bool usesSource_ = false;
  KeptOpenFileOptions kept_;
};

}  // namespace vyr::exchange
