// Templates of the XML-writing conversion tables: the input read as a
// template (LoadDTXTemplate: the element tree, its field references and the
// keyword lines of its comments), then written as a message from a data file
// of the starter master form (WriteDTXXMLFile) and its checks reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "formats/datafile/WorkTables.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "formats/xmlmessage/XmlTemplateReader.h"
#include "formats/xmlmessage/XmlWriterState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput([] {
    fuzz::LoadStarterMasterForm();
    fuzz::MakeMainDatabase();
    ClearWorkFolder(Global.WorkDataPath);
    datafile::MakeWorkTables(Global.WorkDataPath, false, false);
  });
  const std::string path =
      fuzz::WriteScratchFile("FUZZ.DTX", std::string_view(reinterpret_cast<const char*>(data), size));
  BeginDTXXMLWrite();
  LoadDTXTemplate(path, XmlRun());
  EndDTXXMLWrite();
  BeginDTXXMLWrite();
  WriteDTXXMLFile(path, fuzz::ScratchFolder() + "FUZZ.xml", "All", 8, false);
  BuildXMLCheckReport();
  EndDTXXMLWrite();
  return 0;
}
