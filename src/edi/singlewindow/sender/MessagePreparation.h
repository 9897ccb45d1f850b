// Preparing a single-window message for the plug-in: the message file in the
// output folder (written as XML, or converted from a UDF text by the
// plug-in's converter), its copy in the send source folder and the copies of
// the attached files, with the notes the send record keeps about them.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/DXWorkSet.h"
#include "edi/singlewindow/sender/PlugInExchange.h"

namespace vyr {

// What a preparation leaves for the send record.
struct PreparedMessage {
  std::string FileName;  // the message file (LastMessageFileName)
  std::vector<std::string> AttachmentNotes;
  int AttachedCount = 0;
};

// Writes the XML lines of the kind into the file: in UTF-8 (X101 and X401
// are built in UTF-8 already), trimmed with line feeds unless the setting
// XMLSaveMoneyMode is "No". False when the file could not be written.
bool WriteXMLMessage(const std::string& kind, const std::vector<std::string>& lines, const std::string& file);

// Prepares the message file of the kind from its lines for the target
// format ("UDF" or "XML"). Without attached files the name is the output
// folder, "<kind>." and a new send-file name; with them "<kind>." and the
// batch code of the first. For "UDF" the lines go to the name + ".TXT" and
// UDF2XML.bat writes the XML to the name, its log going into DXLog. For
// "XML" the lines are written in UTF-8 (except X101 and X401, prepared
// already), trimmed with line feeds unless XMLSaveMoneyMode is "No".
// The file is copied into the send source folder and every attached file
// into the output folder and the send source's Attach folder; the run's
// attachment list is emptied. False, after a message, when anything is
// missing: then no message file is left.
bool ConvertUDFToXML(DXWorkSet& run, const std::string& kind, const std::vector<std::string>& lines,
                     const std::string& target, const DXLogKeys& keys, PreparedMessage& prepared);

}  // namespace vyr
