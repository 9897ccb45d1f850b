// Composed pages written to PDF and picture files: each page drawn from
// the page table at its own size, without printer offsets.
#pragma once

#include <functional>
#include <string>

#include "print/preview/render/PageDrawing.h"

namespace vyr {

// Reads the next page to write into the ShownPage; false when there is none.
using NextPage = std::function<bool(ShownPage& page)>;

// Writes the pages into one PDF file, each page at the size of its paper.
// False with the error text when the file cannot be written; no file is
// left then.
bool WritePagesToPdf(const std::string& fileName, const NextPage& next, const PageDrawOptions& options,
                     std::string& error);

// Writes the page as a picture at 300 dots an inch: a JPEG of quality 60,
// or for the TIFF kind a sixteen-colour TIFF. False when it cannot be saved.
bool WritePageImage(const std::string& fileName, const ShownPage& page, int kind,
                    const PageDrawOptions& options);

}  // namespace vyr
