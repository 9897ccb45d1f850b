// The seeds of the harnesses of the document, import-source, reference-file
// and reply readers, made with the program's own writers where it has one.
#pragma once

#include <functional>
#include <string>

namespace vyr::fuzz {

// Puts one seed: (harness, file name, bytes).
using SeedPut = std::function<void(const std::string&, const std::string&, const std::string&)>;

// Runs inside a prepared process (a starter master form and a main
// database); raises std::runtime_error when a writer fails.
void WriteReaderSeeds(const SeedPut& put);

}  // namespace vyr::fuzz
