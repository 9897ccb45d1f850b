/*
 * Decides whether a layout can be previewed, names the form to compose and places the window
 * beside the preview. The functions keep no state and work only from their arguments.
 */
#include "design/AdjusterPreview.h"

#include <algorithm>

#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Keeps the closing slash; a name without a folder gives an empty string, so two bare names count
// as the same folder.
std::string PreviewFolderOf(const std::string& file) {
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : Big5UpperCase(file.substr(0, slash + 1));
}

}  // namespace

std::string AdjusterPreviewRefusal(const AdjusterPreviewSource& source) {
  if (!source.DataFileOpen) return LocalizeWording("沒有開啟資料檔 !"_b5);
  // A plain form needs only the open data file; the checks below concern sub-forms.
  if (!source.SubForm) return {};
  if (PreviewFolderOf(source.LibraryFile) != PreviewFolderOf(source.MasterFormFile))
    return LocalizeWording("副表單檔與主表單檔不在同一資料夾，不可以預覽 !"_b5);
  if (source.FormName.empty()) return LocalizeWording("在主表單檔找不到相同名稱的表單，不可以預覽 !"_b5);
  return {};
}

std::string AdjusterPreviewFormRef(const AdjusterPreviewSource& source) {
  return source.SubForm ? source.FormName + "." + source.SubFormName : source.FormName;
}

WindowPlace AdjusterPlaceBesidePreview(int pagePanelWidth, int screenWidth, int screenHeight) {
  WindowPlace place;
  place.Left = 0;
  place.Top = 0;
  place.Width = pagePanelWidth + 36;
  // A panel of 760 asks for 796, which is cut to 700 on an 800 pixel screen but kept on one of
  // 1024.
  if (screenWidth <= 800) place.Width = std::min(place.Width, 700);
  place.Width = std::min(place.Width, std::max(screenWidth, 1));
  place.Height = std::max(screenHeight - 30, 1);
  return place;
}

}  // namespace vyr
