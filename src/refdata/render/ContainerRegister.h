// The container-tracking register "進口貨櫃落地追蹤檢查廠商名冊": the
// chosen firms numbered 001 on, twenty a page in two columns of ten, with
// the own company's values in the footer.
#pragma once

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMeasurer.h"
#include "refdata/RegisterRows.h"

namespace vyr {

ReportDocument ContainerRegisterDocument(const RegisterFirms& firms, const RegisterCompany& company,
                                         TextMeasurer& measurer);

}  // namespace vyr
