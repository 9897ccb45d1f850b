/*
 * Steps through data files, forms and pages with counters kept between calls, so one call of Next
 * gives one page; a fixed form takes the place of the form counter. The page count is read anew
 * for each form, and a form whose first page has no description gives no pages.
 */
#include "print/preview/ComposedPageWalk.h"

#include <algorithm>
#include <utility>

namespace vyr {

ComposedPageWalk::ComposedPageWalk(std::string pageFolder, int dataFiles, int forms, int form,
                                   PictureExists exists)
    : pageFolder_(std::move(pageFolder)),
      dataFiles_(dataFiles),
      forms_(form >= 0 ? 1 : forms),
      fixedForm_(form),
      exists_(std::move(exists)) {}

bool ComposedPageWalk::Next(ShownPage& shown) {
  while (file_ < dataFiles_) {
    const int formIndex = fixedForm_ >= 0 ? fixedForm_ : form_;
    if (pageCount_ < 0) {
      // The page count stands in the description row of page 1.
      ShownPage first;
      pageCount_ = LoadShownPage(pageFolder_, file_, formIndex, 1, first, exists_) && first.HasDescription
                       ? std::max(first.PageCount, 1)
                       : 0;
    }
    if (page_ <= pageCount_) {
      if (LoadShownPage(pageFolder_, file_, formIndex, page_++, shown, exists_)) {
        ++pagesRead_;
        return true;
      }
      // A page that cannot be loaded is passed over uncounted; page_ has already moved on.
      continue;
    }
    page_ = 1;
    pageCount_ = -1;
    if (++form_ >= forms_) {
      form_ = 0;
      ++file_;
    }
  }
  return false;
}

}  // namespace vyr
