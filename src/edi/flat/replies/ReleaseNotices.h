// The customs release notices (message kinds 5116, 5204 and 5302) of a
// reply file: one notice gathered from the segments of one message.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

struct ReleasePackages {
  double Quantity = 0;
  std::string Unit;
};

struct ReleaseContainer {
  std::string Container;  // 12 characters, or a condition marker
  std::string Status;     // 3 characters
};

struct ReleaseNotice {
  std::string AppNo, EDIType, RCVRefNo;
  TDateTime ReleaseDate = 0;
  std::string BrokerID, Releaser, IEMan, IEManCode, IEManName, Carrier, LocPos, ObjPos;
  std::string IEType, AppType, ReleaseType, AppWay, ReleaseStatus, ReleaseMStatus;
  std::string STN, CPN, EMN, URD;
  std::string ReleaseRemark;
  std::string FurtherConditions;  // the 925 codes after the first, joined
  ReleasePackages Declared, Released, NotReleased;
  std::string Remarks;
  std::string ExportNo, AWBNo, AWBRefNo, VCode, Flight, CCCode, EPDocNo, TaxAppNo;
  double GrossWeight = 0;
  std::vector<ReleaseContainer> Containers;  // at most kMaxReleaseContainers
};

inline constexpr std::size_t kMaxReleaseContainers = 100;

// True when the kind field of a "UNH" line names a release notice.
bool IsReleaseMessageKind(const std::string& kind);
// The notice of the message from the "UNH" line first to its "UNT" line.
ReleaseNotice ParseReleaseMessage(const std::vector<std::string>& lines, std::size_t first);
// Every release notice of a file's lines, in file order (with or without
// a declaration number).
std::vector<ReleaseNotice> ParseReleaseMessages(const std::vector<std::string>& lines);

// The remark with the further condition codes in brackets behind it.
std::string ReleaseTextOf(const ReleaseNotice& notice);

}  // namespace vyr
