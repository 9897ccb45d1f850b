#include "print/composer/FormComposition.h"

#include "common/PrintUnits.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

FormComposition::FormComposition(FormPageComposer& composer) : Composer(composer) {}

FormComposition::~FormComposition() = default;

void FormComposition::Close() {}

void FormComposition::LayoutBody() {
  FormTemplates& templates = Composer.templates_;
  const FormParameters& p = templates.Params;
  PageTable& pages = Composer.pages_;
  pages.PageNo = Composer.currentPage_;
  PageDescription page;
  page.Landscape = p.Landscape;
  page.Width = p.PageWidthPx;
  page.Height = p.PageHeightPx;
  page.FixHeight = p.LineHeight > 0 ? MMToPixels(p.LineHeight) : 0;
  page.BodyTop = MMToPixels(BodyTop);
  page.BodyBottom = MMToPixels(BodyTop + p.BodyHeight);
  page.FormDesc = templates.Form.FormDesc;
  page.FontName = p.FontName;
  page.FontSize = p.FontSize;
  pages.InsertPageDescRow(page);
  pages.CombineMark = "Background";
  pages.InsertImageRow(MMToPixels(p.BHOffset), MMToPixels(p.BVOffset), p.ImageFile, p.PageHeightPx,
                       p.PageWidthPx);
}

void FormComposition::StartNewPage() { ++Composer.pageCount_; }

bool FormComposition::Compose() {
  LayoutBody();
  return true;
}

}  // namespace vyr
