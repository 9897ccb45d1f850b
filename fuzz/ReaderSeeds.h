// The seeds of the harnesses of the document, import-source, reference-file
// and reply readers, made with the program's own writers where it has one.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vyr::fuzz {

// Puts one seed: (harness, file name, bytes).
using SeedPut = std::function<void(const std::string&, const std::string&, const std::string&)>;

// The bytes of a file; raises std::runtime_error when it cannot be read.
std::string FileBytes(const std::string& path);
// A zip archive of the named files (name, bytes), stored or deflated.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files, bool deflate);
// A one-page PDF with Helvetica lines (height, text).
std::string OnePagePdf(const std::vector<std::pair<int, std::string>>& lines);
// A Word document part with a framed paragraph, tab stops, a text box, a
// page break and a table with a table in one of its cells.
std::string DocumentPart();

// Runs inside a prepared process (a starter master form and a main
// database); raises std::runtime_error when a writer fails.
void WriteReaderSeeds(const SeedPut& put);
// The seeds of the PDF merge, the Word converters, the legacy Excel forms,
// the reply batches and the layout, format, field-map and account texts.
void WriteFormatFileSeeds(const SeedPut& put);

}  // namespace vyr::fuzz
