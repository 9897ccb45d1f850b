// The dates of .XLS cells as freexl gives them, back to the serial day
// number the cell holds.
#pragma once

namespace vyr {

// freexl gives date cells as "yyyy-mm-dd", date-times as "yyyy-mm-dd
// hh:mm:ss" and times as "hh:mm:ss"; cellType is freexl's type of the cell.
// 0 when the date cannot be read.
double XlsDateTextSerial(const char* text, int cellType);

}  // namespace vyr
