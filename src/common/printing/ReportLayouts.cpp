/*
 * Stores the look of a report's label, data-text and system-data components in the RepSpec table
 * and brings it back onto the report. PrepareReportForm can set the title and have
 * ApplyReportLayouts write or read the rows, and then changes fonts and wording on the labels.
 * Rows are found by form name and component name, and one call either writes or reads, never both.
 * Standard exceptions are caught inside ApplyReportLayouts, so a failing table does not stop the
 * report.
 */
#include "common/printing/ReportLayouts.h"

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kLayoutTable = "RepSpec";

// Components of other kinds are skipped in both directions and stay as designed.
bool IsStoredKind(ComponentKind kind) {
  return kind == ComponentKind::Label || kind == ComponentKind::DataText || kind == ComponentKind::SystemData;
}

const char* TypeName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Label: return "TQRLabel";
    case ComponentKind::DataText: return "TQRDBText";
    // Reached by system-data items alone, since ApplyReportLayouts passes on just the three stored
    // kinds.
    default: return "TQRSysData";
  }
}

std::string Flag(bool on) { return on ? "T" : "F"; }

const char* AlignmentCode(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center: return "1";
    case TextAlignment::Right: return "3";
    default: return "2";
  }
}

// Any code other than 1 and 3, an empty one included, reads as left.
TextAlignment AlignmentOf(const std::string& code) {
  if (code == "1") return TextAlignment::Center;
  if (code == "3") return TextAlignment::Right;
  return TextAlignment::Left;
}

// Rows hold whole dots, so a fraction of a dot is lost when a position is written; FromStoredUnits
// turns the dots back into the report's own unit.
std::int64_t ToStoredUnits(const Report& report, double units) { return std::llround(report.ToDots(units)); }

double FromStoredUnits(const Report& report, std::int64_t dots) {
  return report.Units == ReportUnits::Millimetres ? static_cast<double>(dots) / kDotsPerMm
                                                  : static_cast<double>(dots);
}

int CountLayoutRows(const std::string& formName) {
  Query count(MainDatabaseName());
  count.SetSQL("Select Count(*) as CNT From `RepSpec`");
  count.AddSQL("Where `FormName` = :FormName");
  count.ParamByName("FormName").SetAsString(formName);
  count.Open();
  return static_cast<int>(count.FieldByName("CNT").AsInteger());
}

void WriteLayoutRow(Table& table, const ReportComponent& component, const Report& report,
                    const std::string& formName, const std::string& formTitle) {
  const auto text = [&](const char* field, const std::string& value) {
    table.FieldByName(field).SetAsString(value);
  };
  const auto number = [&](const char* field, std::int64_t value) {
    table.FieldByName(field).SetAsInteger(value);
  };
  const FontSpec& font = component.Font;
  text("FontName", font.Name);
  // Sizes are stored whole: 10.5 rounds to 11.
  number("FontSize", std::llround(font.Size));
  number("FontColor", font.Color);
  number("Charset", font.Charset);
  text("Bold", Flag(font.Bold));
  text("Italic", Flag(font.Italic));
  text("Underline", Flag(font.Underline));
  text("StrikeOut", Flag(font.StrikeOut));
  text("FormName", formName);
  text("ReportTitle", formTitle);
  text("Type", TypeName(component.Kind));
  switch (component.Kind) {
    case ComponentKind::Label: text("Caption", component.Caption); break;
    case ComponentKind::DataText:
      // The field name goes into both columns, but ReadLayoutRow takes it back from DataField.
      text("Caption", component.DataField);
      text("DataField", component.DataField);
      text("Mask", component.Mask);
      break;
    // The row's caption gets the component name here; it is not read back into the component.
    default: text("Caption", component.Name); break;
  }
  text("AutoSize", Flag(component.AutoSize));
  text("Transparent", Flag(component.Transparent));
  // System-data rows were never written with the stretch and wrap flags.
  if (component.Kind != ComponentKind::SystemData) {
    text("AutoStretch", Flag(component.AutoStretch));
    text("WordWrap", Flag(component.WordWrap));
  }
  text("Alignment", AlignmentCode(component.Alignment));
  text("ComponentName", component.Name);
  number("Top", ToStoredUnits(report, component.Top));
  number("Left", ToStoredUnits(report, component.Left));
  number("Height", ToStoredUnits(report, component.Height));
  number("Width", ToStoredUnits(report, component.Width));
  text("Enabled", Flag(component.Enabled));
}

// Reads the row into a copy, so that a row that cannot be read leaves the
// component as designed.
void ReadLayoutRow(Table& table, ReportComponent& component, const Report& report) {
  const auto text = [&](const char* field) { return table.FieldByName(field).AsString(); };
  const auto flag = [&](const char* field) { return text(field) == "T"; };
  const auto number = [&](const char* field) { return table.FieldByName(field).AsInteger(); };
  ReportComponent read = component;
  read.Font.Name = text("FontName");
  read.Font.Size = static_cast<double>(number("FontSize"));
  read.Font.Color = static_cast<int>(number("FontColor"));
  read.Font.Charset = static_cast<int>(number("Charset"));
  read.Font.Bold = flag("Bold");
  read.Font.Italic = flag("Italic");
  read.Font.Underline = flag("Underline");
  read.Font.StrikeOut = flag("StrikeOut");
  if (read.Kind == ComponentKind::Label) read.Caption = text("Caption");
  if (read.Kind == ComponentKind::DataText) {
    read.DataField = text("DataField");
    read.Mask = text("Mask");
  }
  read.AutoSize = flag("AutoSize");
  read.AutoStretch = flag("AutoStretch");
  read.Transparent = flag("Transparent");
  if (read.Kind != ComponentKind::SystemData) read.WordWrap = flag("WordWrap");
  read.Alignment = AlignmentOf(text("Alignment"));
  read.Top = FromStoredUnits(report, number("Top"));
  read.Left = FromStoredUnits(report, number("Left"));
  read.Height = FromStoredUnits(report, number("Height"));
  read.Width = FromStoredUnits(report, number("Width"));
  read.Enabled = flag("Enabled");
  // The component changes in one step, after every field has been read without an exception.
  component = std::move(read);
}

// A row that cannot be posted is dropped and the walk goes on.
void CancelQuietly(Table& table) {
  // If Cancel throws as well, letting that out would end the walk in ApplyReportLayouts.
  try {
    table.Cancel();
  } catch (const std::exception&) {
  }
}

bool LocateLayoutRow(Table& table, const std::string& formName, const std::string& componentName) {
  try {
    // A hit leaves the table on the row, which Edit and ReadLayoutRow then work on.
    return table.Locate("FormName;ComponentName", {Variant(formName), Variant(componentName)});
  } catch (const std::exception&) {
    // A failed search counts as not found, so a writing run appends a row and a reading run skips
    // the component.
    return false;
  }
}

}  // namespace

void ApplyReportLayouts(Report& report, const std::string& formName, const std::string& formTitle) {
  if (!Global.RepSpecExists) return;
  try {
    // The count decides the wording of the question and, when nothing is to be generated, whether
    // the table is opened at all.
    const int rows = CountLayoutRows(formName);
    bool writing = false;
    if (Global.GenReportSpec) {
      const std::string question = rows > 0 ? "已有調整報表的相關資料。\r\n要用程式的原設定覆寫嗎 ?"_b5
                                            : "要產生調整報表的相關資料嗎 ?"_b5;
      // On No, rows that exist are still applied to the report, because writing stays false and
      // the walk reads.
      writing = ShowMessageBox(question, mtInformation, mbYes | mbNo) == mrYes;
    } else if (rows == 0) {
      return;
    }
    Table table(kLayoutTable, MainDatabaseName());
    table.SetFilter("[FormName] = :FormName", {{"FormName", Variant(formName)}});
    table.SetFiltered(true);
    table.Open();
    for (ReportComponent* component : report.Components()) {
      if (!IsStoredKind(component->Kind)) continue;
      const bool found = LocateLayoutRow(table, formName, component->Name);
      if (writing) {
        // One try per component, so that a row that fails does not keep the others from being
        // written.
        try {
          if (found) {
            table.Edit();
          } else {
            table.Append();
          }
          WriteLayoutRow(table, *component, report, formName, formTitle);
          table.Post();
        } catch (const std::exception&) {
          CancelQuietly(table);
        }
      } else if (found) {
        try {
          ReadLayoutRow(table, *component, report);
        } catch (const std::exception&) {
        }
      }
    }
  } catch (const std::exception&) {
    // The layouts are a refinement: a table that cannot be read leaves the
    // report as designed.
  }
}

void PrepareReportForm(Report& report, const std::string& formName, const std::string& formCaption,
                       const PrepareFormOptions& options) {
  // Without Colourise, neither the title nor the layouts are touched; the label changes below
  // still run.
  if (options.Colourise) {
    report.Title = formCaption;
    // The layouts come before the font and wording changes below: a writing run stores the
    // designed fonts and captions, and fonts read from rows are still replaced.
    ApplyReportLayouts(report, formName, formCaption);
  }
  // Both answers hold for all labels, so they are asked once before the walk.
  const bool replaceFonts = ReplacesFonts(options);
  const bool localize = LocalizesForms();
  for (ReportComponent* component : report.Components()) {
    if (component->Kind != ComponentKind::Label) continue;
    if (replaceFonts) {
      // The new name is derived from the present one, which by now may come from a layout row.
      component->Font.Name = ReplacementFontName(component->Font.Name);
      component->Font.Charset = kBig5Charset;
    }
    if (localize) {
      component->Font.Charset = kBig5Charset;
      component->Caption = LocalizeWording(component->Caption);
    }
  }
}

}  // namespace vyr
