// The import windows' controls carry their given names as object names.
#pragma once

namespace vyr {

template <class Widget>
Widget* NamedImportControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace vyr
