// The page composer offered to the rest of the program: the factory behind
// ComputeTotalPages and RenderDataFileToPdf, composing without a window.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vyr {

class TextMeasurer;
class ComposerGraphics;
struct ShownPage;

using TextMeasurerSource = std::function<std::unique_ptr<TextMeasurer>()>;
using ComposerGraphicsSource = std::function<std::unique_ptr<ComposerGraphics>()>;

// Reads the next composed page to write; false when there is none.
using NextComposedPage = std::function<bool(ShownPage& page)>;
// Draws the pages into a PDF file, with their background pictures or
// without; false with the error text, leaving no file, when it cannot.
using ComposedPdfWriter = std::function<bool(const std::string& fileName, const NextComposedPage& next,
                                             bool background, std::string& error)>;

// Installs the page-composer factory with the measurer and graphics each
// composer gets and the writer of its PDF files; empty sources give the
// stand-in measures and no pictures, and without a writer no file is
// written.
void InstallFormPageComposer(TextMeasurerSource measurer, ComposerGraphicsSource graphics,
                             ComposedPdfWriter pdfWriter = nullptr);

}  // namespace vyr
