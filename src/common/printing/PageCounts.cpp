/*
 * Answers page questions by handing a PageComposerRequest to a composer built by the installed
 * factory. Unless kind is "A", ComputeTotalPages looks for a stored count before it composes,
 * while RenderDataFileToPdf fills a request and passes it to ExportComposedPages.
 * InstallPageComposerFactory has to run before either can compose; until then CreateComposer
 * returns null, which ends as "0" pages or false.
 */
#include "common/printing/PageCounts.h"

#include <exception>
#include <utility>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

PageComposerFactory& Factory() {
  // A function-local static is built at first use, so a factory can be installed during static
  // initialization.
  static PageComposerFactory factory;
  return factory;
}

std::unique_ptr<PageComposer> CreateComposer(const PageComposerRequest& request) {
  return Factory() ? Factory()(request) : nullptr;
}

// The FormName lines of the form in the master form's CB20; false when the
// form is not there.
bool FormNamesOf(int formNo, std::vector<std::string>& names) {
  try {
    Table cb20("CB20", Global.WorkMainPath);
    cb20.SetOpenMode(OpenMode::ReadOnly);
    cb20.Open();
    if (!cb20.Locate("FormNo", {Variant(formNo)})) return false;
    names = TextToLines(cb20.FieldByName("FormName").AsString());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void InstallPageComposerFactory(PageComposerFactory factory) { Factory() = std::move(factory); }

void ComputeTotalPages(const std::string& kind, const std::string& workPath, const std::string& dataFilePath,
                       int formNo, std::string& pages) {
  if (kind != "A") {
    pages = Global.Roles.EY[52] > 0 ? ReadEntryFieldIn(workPath, Global.Roles.EY[52]) : std::string();
    std::int64_t stored = 0;
    // The number is tested on trimmed text, but pages keeps the stored text as read.
    if (TryTextToInt(Trim(pages), stored) && stored != 0) return;
  }
  // Set before the form is looked up, so a missing form or composer, or failed composing, leaves
  // "0".
  pages = "0";
  if (formNo < 10000) formNo = Global.Roles.AF[0];
  PageComposerRequest request;
  if (!FormNamesOf(formNo, request.FormNames)) return;
  request.FormTableFolder = Global.WorkMainPath;
  request.DataFilePath = dataFilePath;
  request.DataFolder = workPath;
  const std::unique_ptr<PageComposer> composer = CreateComposer(request);
  if (composer && composer->ComposePages()) pages = std::to_string(composer->PageCount());
}

bool RenderDataFileToPdf(const std::string& dataFilePath, const std::string& pdfPath,
                         const std::vector<std::string>& formNames) {
  PageComposerRequest request;
  request.FormTableFolder = Global.WorkMainPath;
  request.FormNames = formNames;
  request.DataFilePath = dataFilePath;
  request.BackgroundPicture = true;
  return ExportComposedPages(request, pdfPath, kComposerOutputPdf);
}

bool ExportComposedPages(const PageComposerRequest& request, const std::string& file, int outputKind) {
  const std::unique_ptr<PageComposer> composer = CreateComposer(request);
  // Composing must succeed first; && stops the export of pages that do not exist.
  return composer && composer->ComposePages() && composer->ExportPagesToFile(file, outputKind);
}

}  // namespace vyr
