// Every composed page of a job read in order from the page table: all
// forms of one data file, or one form of each data file.
#pragma once

#include <string>

#include "print/preview/PreviewPage.h"

namespace vyr {

class ComposedPageWalk {
 public:
  // The pages of forms 0 to forms - 1 of each data file, or with form 0
  // or above only the pages of that form.
  ComposedPageWalk(std::string pageFolder, int dataFiles, int forms, int form, PictureExists exists);

  // Reads the next page; false when every page was read.
  bool Next(ShownPage& shown);
  // Pages read so far.
  int PagesRead() const { return pagesRead_; }

 private:
  std::string pageFolder_;
  int dataFiles_, forms_, fixedForm_;
  PictureExists exists_;
  int file_ = 0, form_ = 0, page_ = 1, pageCount_ = -1, pagesRead_ = 0;
};

}  // namespace vyr
