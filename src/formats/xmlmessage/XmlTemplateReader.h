// Reading the template of an XML-writing conversion table: the XML document
// whose element texts and attribute values are field references, with
// keyword lines ("::BeginLoop::", "::DateFormat::" ...) inside its comments.
#pragma once

#include <string>

#include "formats/xmlmessage/XmlWriterState.h"

namespace vyr {

// Reads the file into run.Root, run.Rules and run.HeadLines; faulty
// references go to run.TemplateErrors, each once, and reading goes on.
// Raises std::runtime_error when the file cannot be read.
void LoadDTXTemplate(const std::string& tableFile, DTXXMLRun& run);

// Interprets one keyword line (the first keyword found wins).
void InterpretKeywordLine(const std::string& line, DTXXMLRun& run);

// Parses an element text or attribute value into its reference. A field
// written as an XNoMap key ("X101272") is translated through the run's
// XNoMap2 rows first.
TDTXFormatRec ParseXMLFieldRef(const std::string& raw, DTXXMLRun& run);

// A field text ("E16004", "I5" or an XNoMap key) as body letter and number;
// false when it is neither.
bool ReadXmlFieldName(const std::string& text, std::string& body, int& fieldNo);

}  // namespace vyr
