// The layout adjuster's preview: when it may run, which form it composes, and
// where the adjuster stands while the preview is open beside it.
#pragma once

#include <string>

#include "print/preview/PreviewPage.h"

namespace vyr {

// What the adjuster knows of its form when Preview is pressed.
struct AdjusterPreviewSource {
  bool DataFileOpen = false;
  bool SubForm = false;                     // a sub-form of a library rather than a form
  std::string LibraryFile, MasterFormFile;  // folder and name, for a sub-form
  std::string FormName, SubFormName;
};

// Why Preview stays off (Big5, through the regional wording): no data file
// open; for a sub-form, a library in another folder than the master form
// (compared in upper case) or no form of the sub-form's name in the master
// form. Empty when the preview may run.
std::string AdjusterPreviewRefusal(const AdjusterPreviewSource& source);

// The form the composer lays out: the form's name, or for a sub-form the
// master form's name, "." and the sub-form's name.
std::string AdjusterPreviewFormRef(const AdjusterPreviewSource& source);

// The adjuster while its preview is open: a normal window at the screen's
// top-left corner, as high as the screen less 30 pixels and as wide as its
// page plus 36 pixels, at most 700 on a screen at most 800 pixels wide.
WindowPlace AdjusterPlaceBesidePreview(int pagePanelWidth, int screenWidth, int screenHeight);

}  // namespace vyr
