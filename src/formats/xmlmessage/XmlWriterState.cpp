/*
 * Sets up the four body tables of a run, owns the single program-wide run and finds a body source
 * by its letter.
 */
#include "formats/xmlmessage/XmlWriterState.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace vyr {

DTXXMLRun::DTXXMLRun() {
  const char letters[4] = {'I', 'P', 'X', 'T'};
  const char* names[4] = {"Item", "Packing", "eTrade", "Body"};
  for (std::size_t i = 0; i < Bodies.size(); ++i) {
    Bodies[i].Letter = letters[i];
    Bodies[i].TableName = names[i];
    Bodies[i].CopyName = std::string("~Temp") + names[i];
  }
}

// These are defined here because the header only forward-declares Query and Table, which the
// unique_ptr members need complete for deletion.
DTXXMLRun::~DTXXMLRun() = default;
DTXXMLRun::DTXXMLRun(DTXXMLRun&&) noexcept = default;
DTXXMLRun& DTXXMLRun::operator=(DTXXMLRun&&) noexcept = default;

DTXXMLRun& XmlRun() {
  static DTXXMLRun run;
  return run;
}

XmlBodySource* BodySourceOf(const std::string& letter) {
  for (XmlBodySource& source : XmlRun().Bodies)
    if (letter.size() == 1 && letter[0] == source.Letter) return source.Data ? &source : nullptr;
  return nullptr;
}

}  // namespace vyr
