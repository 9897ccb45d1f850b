// The manifest query of a sea shipment on the customs portal: by the vessel
// call's registration number and the manifest number it reads the bill of
// lading, call sign, import date, packages, the further (advanced) values
// and the container numbers, and stores them into a declaration's data file
// and its registry row.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/portal/PortalFetch.h"

namespace vyr {

// How the store step treats the answer (settings GetMFTSaveMode,
// GetMFTGetMode, GetMFTAdvance).
struct ManifestOptions {
  int SaveMode = 3;  // 1 always, 2 not a bill number ending in XXXX, 3 that XXXX cut off
  bool GetContainer = false;
  bool AdvanceSave = false;
};
ManifestOptions StoredManifestOptions();
// Stores each option that differs from the stored settings.
void RememberManifestOptions(const ManifestOptions& options);

struct ManifestQueryRecord {
  // The request.
  std::string RegCode, Manifest, TargetFile;
  // The answer, as the portal shows it.
  std::string MasterBLNo, HouseBLNo, ImportDateText, VesselSign, PackUnit, PackDesc, VesselName, VoyageNo,
      IMONo, StorageCode;
  std::vector<std::string> Containers;  // in the portal's order
  bool Found = false;                   // the result block was on the page
  std::string Message;                  // why there is no answer (Big5)
};

// The portal's element ids of the result block and the values they fill.
struct ManifestResultId {
  const char* Id;
  std::string ManifestQueryRecord::*Value;
};
const std::vector<ManifestResultId>& ManifestResultIds();

// The values of the result block (elements by the portal's ids inside the
// result element); returns the container total its pager announces (0 when
// none). Found tells whether the block was there.
int ReadManifestResult(const PortalPage& page, const PortalSettings& settings, ManifestQueryRecord& record);
// Appends the containers of one page of the container table in portal
// order: a row counts when its sequence number follows the list and its
// container number is not empty. True when one was appended.
bool ReadContainerPage(const PortalTable& table, std::vector<std::string>& containers);

// The fetching part (any thread, no database, no question): the result page
// and the further container pages up to the total.
void FetchManifestQuery(ManifestQueryRecord& record, const PortalSettings& settings, PortalFetcher& fetcher,
                        const PortalStop& stop);
// The settings checked, the fetch run while the busy window waits, a
// failure's message shown. True when an answer came.
bool RunManifestQuery(ManifestQueryRecord& record, PortalFetcher& fetcher);
bool RunManifestQuery(ManifestQueryRecord& record);

// The bill number to store under the save mode; empty when none is stored.
std::string BLNoToStore(int saveMode, const std::string& number);
// The import date's two lines (print mask, "eee  mm  dd" date) from the
// portal's text ("*" removed); false when the text is no date.
bool ImportDateEntryText(const std::string& text, std::string& data);
// Adds each container as a line unless a line already begins with it.
void MergeContainerLines(std::vector<std::string>& lines, const std::vector<std::string>& containers);

// The store step: writes the answer into the target data file (through the
// open tables when it is the open file, never saving the user's other edits)
// and its registry row. False with nothing written when the file cannot be
// read.
bool StoreManifest(const ManifestQueryRecord& record, const ManifestOptions& options);

}  // namespace vyr
