#include "common/tables/FormTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterFormTables(Catalogue& catalogue) {
  using K = FieldKind;
  // Flags are "T"/"F" texts and the alignment "1"/"2"/"3", as the layout
  // editor writes them; sizes, positions, colour and character set integers.
  TableDef def;
  def.Name = "RepSpec";
  def.Field("FormName", K::String, 40)
      .Field("ComponentName", K::String, 40)
      .Field("ReportTitle", K::String, 80)
      .Field("Type", K::String, 20)
      .Field("Caption", K::String, 255)
      .Field("DataField", K::String, 40)
      .Field("Mask", K::String, 40)
      .Field("AutoSize", K::String, 1)
      .Field("AutoStretch", K::String, 1)
      .Field("Transparent", K::String, 1)
      .Field("WordWrap", K::String, 1)
      .Field("Alignment", K::String, 1)
      .Field("Top", K::Integer)
      .Field("Left", K::Integer)
      .Field("Height", K::Integer)
      .Field("Width", K::Integer)
      .Field("Enabled", K::String, 1)
      .Field("FontName", K::String, 40)
      .Field("FontSize", K::Integer)
      .Field("FontColor", K::Integer)
      .Field("Charset", K::Integer)
      .Field("Bold", K::String, 1)
      .Field("Italic", K::String, 1)
      .Field("Underline", K::String, 1)
      .Field("StrikeOut", K::String, 1)
      .PrimaryKey("FormName;ComponentName");
  catalogue.Add(def);

  // The body fields and header entries that restoring a data file sets back
  // to the master form's defaults, per import/export type.
  TableDef valueMap;
  valueMap.Name = "ValueMap";
  valueMap.Field("IEType", K::String, 1, true)
      .Field("Type", K::String, 1, true)
      .Field("No", K::Integer, 0, true)
      .PrimaryKey("IEType;Type;No");
  catalogue.Add(valueMap);
}

}  // namespace vyr
