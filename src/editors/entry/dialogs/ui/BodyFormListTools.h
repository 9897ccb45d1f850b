// The combined form and the form picker of the line-item editor's form list:
// the header editor's own tools serve it through its hooks.
#pragma once

namespace vyr {

void InstallBodyFormListTools();

}  // namespace vyr
