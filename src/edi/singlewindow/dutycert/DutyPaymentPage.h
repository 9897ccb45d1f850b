// The printed duty-payment certificate: one A4 landscape page holding four
// copies, positions in dots (96 an inch) from the sheet's top left corner.
// The full form prints the form's background and the office stamps; the
// pre-printed paper gets the data alone, shifted by the user's offsets.
#pragma once

#include <string>

#include "edi/singlewindow/dutycert/DutyPaymentData.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

namespace vyr {

// The pictures of the full form: the background and the office stamp (file
// paths, empty when there is none).
struct DutyPaymentPictures {
  std::string Background;
  std::string Stamp;
};

// The pictures the settings and the picture folder give for the stamp name:
// "N5110FormBlue" when N5110BlueBitmap is on and it exists, else
// "N5110Form"; the stamp's "16C" picture when N5110Ink16C is on and it
// exists, else its own.
DutyPaymentPictures FindDutyPaymentPictures(const std::string& stampName);

// The report of the page: one title band with every text of the four copies,
// and the pictures on the full form.
Report BuildDutyPaymentReport(const DutyPaymentData& data, bool fullForm,
                              const DutyPaymentPictures& pictures);

// Draws the Code 39 barcode (no check digit, no text) as bars filling the
// box; false, with nothing drawn, when the text cannot be encoded.
bool AddBarcodeBars(ReportPage& page, const std::string& text, double left, double top, double width,
                    double height);

// The page ready to preview or print: the report, the three barcodes and
// their repeat, everything shifted by the offsets (millimetres).
ReportDocument PrepareDutyPaymentDocument(const DutyPaymentData& data, bool fullForm, double horizontalOffset,
                                          double verticalOffset, TextMeasurer& measurer);

}  // namespace vyr
