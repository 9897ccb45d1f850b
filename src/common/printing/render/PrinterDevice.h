// The program's printer object, which the print dialogs set and the page
// composer and reports print through.
#pragma once

class QPrinter;

namespace vyr {

QPrinter& ProgramPrinter();

// Takes up the chosen printer's current default settings: the printer object
// is made again for the same printer, so that settings changed for an
// earlier job (copies, orientation, paper) do not carry over. Used after a
// printer choice and before each batch print job.
void ResetPrinterDevice();

}  // namespace vyr
