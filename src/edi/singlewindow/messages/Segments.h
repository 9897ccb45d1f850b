// The element groups several single-window messages share: containers,
// handling instructions, statements, the customs broker, transport
// documents, routing countries, attached documents, communication numbers,
// lot identifications, food data and per-row quarantine data. Each writer
// reads header fields and the current item block and writes its groups into
// the run's message lines; a group without values is not written.
#pragma once

#include <string>

#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

void WriteTransportEquipment(DXWorkSet& run, int level, int containerField, bool withSeals,
                             bool withoutCharacteristics);
void WriteHandlingRows(DXWorkSet& run, int level);
void WriteItemStatements(DXWorkSet& run, int level);
void WriteSpareFieldStatements(DXWorkSet& run, int level, int lastIndex);
// kind 1: GovernmentProcedure/Description, kind 2: AdditionalInformation/
// StatementDescription; pieces of at most 256 characters, at most mostPieces.
void WriteLongStatements(DXWorkSet& run, int level, int field, int mostPieces, int kind);
void WriteAgent(DXWorkSet& run, int level, int field);
void WriteTransportContractDocuments(DXWorkSet& run, int level, int masterField, int houseField);
void WriteItinerary(DXWorkSet& run, int level, int field);
void WritePlainDocuments(DXWorkSet& run, int level, int field, const std::string& messageName);
void WriteAttachedDocuments(DXWorkSet& run, int level, int field, const std::string& messageName);
void WritePhoneMailFax(DXWorkSet& run, int level, int phoneField, int mailField, int faxField);
void WriteShippingIdentifications(DXWorkSet& run, int level, const std::string& messageName);
void WriteLotIdentifications(DXWorkSet& run, int level);
void WriteFoodData(DXWorkSet& run, int level);
void WriteSlaughterPacking(DXWorkSet& run);

}  // namespace vyr
