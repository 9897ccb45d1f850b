// The transfer between invoice and packing list ("資料互傳"): the rows of the
// other body of the pair (items I, packing list P) are copied into the body
// edited, field by field as the master form's field definitions name their
// targets (TransferNo, Transfer2ndNo).
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// The choice "需要換算出單箱數量", kept by the editor from one transfer to
// the next.
struct TransferMemory {
  bool PerCarton = false;
};

// Copies the source body (Packing or Item of the folder) into the editor's
// body in one batch. Every question comes before the first change: the
// choices of fields with two targets and of a transfer from the items
// ("資料互傳選項"), else whether to empty the body first, and which of two
// sources writing one target wins. True when the transfer ran, also when it
// copied nothing; false with nothing changed for a read-only body, a body
// other than I or P, a missing source table or a cancelled question.
bool TransferInvoicePacking(BodyEditor& editor, const std::string& dataFolder, TransferMemory& memory);

// The attribute copy of switch FI36 for one pair: by its parameter the
// decimals (0, 2, 10, 12) and the dozen flag, default unit and unit length
// (0, 1, 10, 11) of the source field go into the data file's definition of
// the target field. Field 6 of P and field 8 of I keep theirs. True when the
// definition changed.
bool CopyTransferAttributes(BodyEditor& editor, int fi36Parameter, const std::string& sourceType,
                            const std::string& sourceField, const std::string& targetField,
                            const std::string& targetType);

// Installs the transfer as the editor's "資料互傳" over the work data folder,
// the per-carton choice kept for the program's run.
void InstallInvoicePackingTransfer();

}  // namespace vyr
