// The help pages' rich text in a Qt text document and back.
#pragma once

#include "shell/help/RichText.h"

class QTextDocument;

namespace vyr {

void FillTextDocument(QTextDocument& target, const RichDocument& document);
RichDocument FromTextDocument(const QTextDocument& source);

// The empty page's look: FixedSys 12 points, black, plain, left-aligned.
void SetDefaultPageLook(QTextDocument& target);

}  // namespace vyr
