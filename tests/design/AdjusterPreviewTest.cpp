// The layout adjuster's preview: when it may run, the form it composes and
// where the adjuster stands beside it.
#include <gtest/gtest.h>

#include "design/AdjusterPreview.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(AdjusterPreview, ItRunsOnlyOverAnOpenDataFileAndASubFormBesideItsMasterForm) {
  struct Case {
    AdjusterPreviewSource Source;
    const char* Refusal;
  };
  const auto source = [](bool open, bool subForm, const char* library, const char* master, const char* name) {
    AdjusterPreviewSource made;
    made.DataFileOpen = open;
    made.SubForm = subForm;
    made.LibraryFile = library;
    made.MasterFormFile = master;
    made.FormName = name;
    made.SubFormName = "INV2";
    return made;
  };
  // A closed data file is refused, while a form that is no sub form passes with neither library
  // nor master form set. A sub form needs both files in one folder, where /forms/ and /FORMS/
  // count as the same, and a form name. An empty refusal means the preview may run.
  const Case cases[] = {
      {source(false, false, "", "", "INV"), "沒有開啟資料檔 !"},
      {source(true, false, "", "", "INV"), ""},
      {source(true, true, "/lib/a.DBL", "/forms/b.DBT", "INV"),
       "副表單檔與主表單檔不在同一資料夾，不可以預覽 !"},
      {source(true, true, "/forms/a.DBL", "/FORMS/b.DBT", ""),
       "在主表單檔找不到相同名稱的表單，不可以預覽 !"},
      {source(true, true, "/forms/a.DBL", "/FORMS/b.DBT", "INV"), ""},
  };
  // The refusals come back in Big5, so the UTF-8 literals are converted before the comparison.
  for (const Case& c : cases) EXPECT_EQ(AdjusterPreviewRefusal(c.Source), Utf8ToBig5(c.Refusal)) << c.Refusal;
  // SubFormName is INV2 in both cases, but only the sub form's reference carries it.
  EXPECT_EQ(AdjusterPreviewFormRef(cases[4].Source), "INV.INV2");
  EXPECT_EQ(AdjusterPreviewFormRef(cases[1].Source), "INV");
}

TEST(AdjusterPreview, TheAdjusterStandsAtTheLeftAsWideAsItsPage) {
  struct Case {
    int Panel, ScreenWidth, ScreenHeight, Width, Height;
  };
  // The height is the screen's less 30, so 600 gives 570. A panel of 900 gets 936 on the wide
  // screen but 700 on the narrow one, and a panel of 2000 gets the full 1024.
  const Case cases[] = {
      {900, 800, 600, 700, 570}, {900, 1920, 1080, 936, 1050}, {2000, 1024, 768, 1024, 738}};
  for (const Case& c : cases) {
    const WindowPlace place = AdjusterPlaceBesidePreview(c.Panel, c.ScreenWidth, c.ScreenHeight);
    EXPECT_EQ(place.Left, 0);
    EXPECT_EQ(place.Top, 0);
    EXPECT_EQ(place.Width, c.Width) << c.Panel << " on " << c.ScreenWidth;
    EXPECT_EQ(place.Height, c.Height);
  }
}

}  // namespace
}  // namespace vyr
