// The checks the small parameter dialogs of the line-item tools make at OK:
// each reads the texts the user typed and gives the message that keeps the
// dialog open, or an empty text when the values are taken.
#pragma once

#include <string>

#include "editors/body/BodyToolHooks.h"
#include "editors/body/ItemCommandDialogs.h"

namespace vyr {

// The per-carton quantity dialog: the mode chosen (1 the subtotal, 2 the
// per-carton quantity, 9 do not ask again) and the edit of that mode. With
// mode 9 no edit is read. The note of an abbreviated last carton is kept in
// the system settings (System, SmallNote) when chosen.
std::string TakePerCartonQuantity(PerCartonQuantityDialog& dialog, int mode, const std::string& totalText,
                                  const std::string& perCartonText);

// The carton-number series: prefix and suffix trimmed, start, end and step
// whole numbers, checked in that order. The first that is none gives its
// message and its place (0 start, 1 end, 2 step) in badField.
struct CartonSeriesTexts {
  std::string Prefix, Suffix, Start, End, Step;
};
std::string TakeCartonSeries(SetCartonDialog& dialog, const CartonSeriesTexts& texts, int& badField);

// A goods-tax rate as typed: empty reads as 0; a text that is no number or
// is negative gives "貨物稅稅率錯誤 !".
std::string ReadGoodsTaxRate(const std::string& text, double& rate);

}  // namespace vyr
