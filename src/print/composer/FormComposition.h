// The composition of one form for one data file: its print data, the pages
// laid out one after another, and the form's finishing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vyr {

class FormPageComposer;
class Table;

struct FormComposition {
  explicit FormComposition(FormPageComposer& composer);
  ~FormComposition();

  // Lays out every page of the form; false when the form cannot be composed.
  bool Compose();
  // Closes the form's tables and deletes its print-data copy.
  void Close();

  FormPageComposer& Composer;
  bool HeaderOnPage = true;
  bool FooterOnPage = false;
  double BodyTop = 0;
  double BodyCursor = 0;

 private:
  void LayoutBody();
  void StartNewPage();
};

}  // namespace vyr
