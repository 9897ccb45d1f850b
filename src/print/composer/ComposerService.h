// The page composer offered to the rest of the program: the factory behind
// ComputeTotalPages and RenderDataFileToPdf, composing without a window.
#pragma once

#include <functional>
#include <memory>

namespace vyr {

class TextMeasurer;
class ComposerGraphics;

using TextMeasurerSource = std::function<std::unique_ptr<TextMeasurer>()>;
using ComposerGraphicsSource = std::function<std::unique_ptr<ComposerGraphics>()>;

// Installs the page-composer factory with the measurer and graphics each
// composer gets; empty sources give the stand-in measures and no pictures.
void InstallFormPageComposer(TextMeasurerSource measurer, ComposerGraphicsSource graphics);

}  // namespace vyr
