// Writing the template tree into the output lines: elements repeated per
// item group, per line of a loop field and per line or word of their value,
// containers dropped when none of their children wrote anything.
#pragma once

#include "formats/xmlmessage/XmlWriterState.h"

namespace vyr {

// Writes the node and its children into XmlRun().Output; lineIndex is the
// line of the enclosing loop (-1 outside loops) and is moved on by a
// sub-loop. True when anything was written.
bool WriteXMLNode(const TDTXTreeClass& node, int repeatIndex, int& lineIndex);

// Writes the element once for an item group or a loop line, passing the
// repeat and line index on to its children; true when the element, one of
// its attributes or the value of one of its direct children refers to
// header entry fieldNo.
bool WriteXMLElementOnce(const TDTXTreeClass& node, int repeatIndex, int& lineIndex, int fieldNo);

}  // namespace vyr
