/*
 * Each builder runs one writer over the listed data files in order, letting it append to the
 * shared Lines, and counts the files the writer accepted. The writers hand back a proposed name
 * through Global.ExchangeExportFileName, so the loop clears and reads that global around its
 * calls.
 */
#include "formats/exchange/ExchangeBundle.h"

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"
#include "platform/text/TextCodec.h"

namespace vyr::exchange {

namespace {

template <typename Writer>
void AppendFiles(ExchangeBundle& bundle, const std::vector<ExchangeFileRef>& files, Writer write) {
  for (const ExchangeFileRef& file : files) {
    // Cleared before each file, or a name left by an earlier export would pass as this file's
    // proposal.
    Global.ExchangeExportFileName.clear();
    if (!write(bundle.Lines, file)) continue;
    ++bundle.Written;
    if (bundle.ProposedName.empty()) bundle.ProposedName = Global.ExchangeExportFileName;
  }
}

}  // namespace

ExchangeBundle BuildVYRTextBundle(const std::vector<ExchangeFileRef>& files) {
  ExchangeBundle bundle;
  AppendFiles(bundle, files, [](std::vector<std::string>& lines, const ExchangeFileRef& file) {
    return WriteVYRTextFile(lines, file.Folder, file.Name, false);
  });
  return bundle;
}

ExchangeBundle BuildVYRXMLBundle(const std::vector<ExchangeFileRef>& files) {
  ExchangeBundle bundle;
  BeginVYRXMLFile(bundle.Lines);
  AppendFiles(bundle, files, [](std::vector<std::string>& lines, const ExchangeFileRef& file) {
    return WriteVYRXMLData(lines, file.Folder, file.Name, true, false, false);
  });
  // Pushed even when no file went in, so Written, not the number of lines, tells an empty bundle.
  bundle.Lines.push_back("</VYRDBDFiles>");
  return bundle;
}

std::string VYRXMLFileBytes(const std::vector<std::string>& lines) {
  // Converted before it is written, so that no Big5 copy is ever left.
  return Big5ToUtf8(JoinTextLines(lines));
}

}  // namespace vyr::exchange
