// The listing of a text export format ("匯出文字檔格式") shown as a print preview.
#pragma once

#include "exchange/export/ExportFormatListing.h"

class QWidget;

namespace vyr {

// Runs the listing of the format's rows and shows its preview.
void ShowExportFormatListing(const ExportFormatHeading& heading, QWidget* parent = nullptr);

}  // namespace vyr
