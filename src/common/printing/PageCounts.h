// The number of pages a data file fills with its master form, and its
// rendering to PDF, both through the page composer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vyr {

// What the page composer is given before it composes: the folder of the
// master form's form table (CB20), the forms (a form name, or form and
// sub-form joined by "."), the data file (.DBD path), the work folder it
// takes the data file's tables from (empty: its own), and the background
// picture option (ticked for PDF rendering).
struct PageComposerRequest {
  std::string FormTableFolder;
  std::vector<std::string> FormNames;
  std::string DataFilePath;
  std::string DataFolder;
  bool BackgroundPicture = false;
};

// The page composer, created without being shown.
class PageComposer {
 public:
  virtual ~PageComposer() = default;
  // True when the pages were composed; PageCount then holds their number.
  virtual bool ComposePages() = 0;
  virtual int PageCount() const = 0;
  // Writes all composed pages in the output kind (8 is PDF); true on success.
  virtual bool ExportPagesToFile(const std::string& fileName, int outputKind) = 0;
};

inline constexpr int kComposerOutputPdf = 8;

// Installed by the page composer; the default composes nothing.
using PageComposerFactory = std::function<std::unique_ptr<PageComposer>(const PageComposerRequest&)>;
void InstallPageComposerFactory(PageComposerFactory factory);

// The total pages of the data file as a text: unless kind is "A", the stored
// total-pages field (role EY52) of the work database when it holds a whole
// number other than 0; otherwise the pages composed with form formNo (below
// 10000: the declaration form, role AF00), "0" when that fails.
void ComputeTotalPages(const std::string& kind, const std::string& workPath, const std::string& dataFilePath,
                       int formNo, std::string& pages);

// Composes what the request names and writes all pages as file in the
// output kind (1 text ... 10 TIFF); false when composing or writing fails.
bool ExportComposedPages(const PageComposerRequest& request, const std::string& file, int outputKind);

// Lays the data file out with the named forms of the loaded master form and
// writes the pages as a PDF file; false when composing or writing fails.
bool RenderDataFileToPdf(const std::string& dataFilePath, const std::string& pdfPath,
                         const std::vector<std::string>& formNames);

}  // namespace vyr
