// The manufacturers of a certificate of origin (X101 and NX101): the entry's
// lines read into rows in any of their formats, the checks of a save, and the
// lines written back with the main manufacturer's header entries.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vyr {

// Fields in the order of the field map's items.
enum ManufacturerField : std::size_t {
  kMakerCName,
  kMakerEName,
  kMakerCAddress,
  kMakerEAddress,
  kMakerCode,
  kMakerTelNo,
  kMakerFaxNo,
  kMakerEMail,
  kMakerMaster,
  kMakerTypeCode,  // NX101 only: the identity type of the code
};
using ManufacturerRow = std::array<std::string, 10>;

enum class ManufacturerListKind { X101, NX101 };

// The rows of the entry's lines (caption lines first turned into records;
// lines under 20 characters passed). X101 lines are read as the early fixed
// record (under 600 characters, the first 60 blank), the single-window record
// (993 characters ending in Y or N) or by the field map; NX101 lines by its
// fixed map.
std::vector<ManufacturerRow> ReadManufacturerLines(const std::vector<std::string>& lines,
                                                   ManufacturerListKind kind);

// Whether the list is written as caption lines: always for NX101 and for a
// field map of 1024 characters or more, else by the setting PutMakerByLine.
bool ManufacturersAsCaptionLines(ManufacturerListKind kind);
// Whether the record is too long (1024 characters or more) for any other form.
bool ManufacturerCaptionLinesForced(ManufacturerListKind kind);

// The first fault of the rows, empty when none: a missing code (from
// 2008-05-01 on, by the installed clock), a main mark other than Y and N, a
// second main manufacturer, or none at all. row is the offending row (-1 for
// none), field the box to focus.
struct ManufacturerFault {
  std::string Message;
  int Row = -1;
  ManufacturerField Field = kMakerCode;
};
ManufacturerFault CheckManufacturerRows(const std::vector<ManufacturerRow>& rows, ManufacturerListKind kind);

// The message that refuses a typed row without a name; empty when it may be
// posted (X101 before 2012-02-29 wants exactly one of the two names).
std::string ManufacturerNameFault(const ManufacturerRow& row, ManufacturerListKind kind);

// Moves the list to a row (from 0) before a question about it.
using LocateManufacturer = std::function<void(std::size_t row)>;

// The pairs of rows sharing a Chinese or English name, each asked about in
// turn (Cancel or Ignore) with the list on the first row after the earlier
// one that holds the name; false when the user cancels one.
bool ConfirmDuplicateManufacturers(const std::vector<ManufacturerRow>& rows,
                                   const LocateManufacturer& locate = {});

// The lines of the rows: names and addresses cut before their first run of
// eight blanks, blank records left out; caption lines number the rows "",
// "2", "3" ...
std::vector<std::string> ManufacturerLines(const std::vector<ManufacturerRow>& rows,
                                           ManufacturerListKind kind, bool asCaptionLines);

// The whole save: duplicate names asked, the rows checked, the lines built
// into a list of their own and the main manufacturer written into EZ84 to
// EZ91 (unless FI56 takes them from elsewhere). lines is replaced only when
// everything passed; on a fault the message was shown and fault names it.
bool SaveManufacturerRows(const std::vector<ManufacturerRow>& rows, ManufacturerListKind kind,
                          std::vector<std::string>& lines, ManufacturerFault& fault,
                          const LocateManufacturer& locate = {});

}  // namespace vyr
