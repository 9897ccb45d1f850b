// The pages of a PDF file as pdfinfo counts them.
#pragma once

#include <string>

namespace vyr::test {

// The page count of the PDF at the Big5 path; 0 when it is no PDF or
// pdfinfo fails.
int PdfPageCount(const std::string& big5Path);

}  // namespace vyr::test
