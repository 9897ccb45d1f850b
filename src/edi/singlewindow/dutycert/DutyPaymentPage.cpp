/*
 * Lays out the four copies of the certificate on one page and draws their barcodes.
 * BuildDutyPaymentReport places texts and pictures from fixed tables of positions;
 * PrepareDutyPaymentDocument has that report prepared, adds the bars to the finished page and
 * applies the offsets last. The bars are page items and not report components, so they need the
 * page to exist first, and the shift must follow them or they would part from their texts.
 * Pictures are looked up and printed for the full form alone.
 */
#include "edi/singlewindow/dutycert/DutyPaymentPage.h"

#include "common/files/PictureFiles.h"
#include "common/printing/Barcodes.h"
#include "platform/report/ReportEngine.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/SettingsAccess.h"

namespace vyr {

using namespace literals;

namespace {

// Marks a copy that leaves a field out. The value is stored and copied but not computed, so the
// exact comparison in BuildDutyPaymentReport holds; real places are not negative.
constexpr double kNoPlace = -1;

struct CopyPlace {
  double Left = kNoPlace;
  double Top = kNoPlace;
};

// A field printed in some of the four copies at their own places.
struct PaymentField {
  const char* Name;
  std::string DutyPaymentData::*Value;
  CopyPlace Copies[4];
  double Width, Height, Size;
  TextAlignment Alignment = TextAlignment::Left;
  bool Wrap = false;
};

ReportComponent PaymentBox(const std::string& name, ComponentKind kind, double left, double top, double width,
                           double height) {
  ReportComponent box;
  box.Name = name;
  box.Kind = kind;
  box.Left = left;
  box.Top = top;
  box.Width = width;
  box.Height = height;
  box.AutoSize = false;
  return box;
}

ReportComponent PaymentLabel(const std::string& name, const std::string& text, double left, double top,
                             double width, double height, double size,
                             TextAlignment alignment = TextAlignment::Left) {
  ReportComponent label = PaymentBox(name, ComponentKind::Label, left, top, width, height);
  label.Caption = text;
  label.Alignment = alignment;
  // A left-aligned text prints whole even past its box, as a date of nine
  // digits does in the narrow due-date box; amounts and captions keep the
  // edge or the centre of theirs.
  label.AutoSize = alignment == TextAlignment::Left;
  label.Font = {"細明體"_b5, size};
  return label;
}

ReportComponent PaymentPicture(const std::string& name, const std::string& file, double left, double top,
                               double width, double height) {
  ReportComponent picture = PaymentBox(name, ComponentKind::Picture, left, top, width, height);
  picture.PictureFile = file;
  return picture;
}

// Barcode boxes and the places of their texts; the fourth repeats the second
// on copy 4.
struct BarcodePlace {
  double Left, Top, Width, Height, TextLeft, TextTop;
};
// Bars and text are placed apart but belong together. Each text is centred in a label 200 dots
// wide: the first starts at 740, so its middle is 840, close to the 843 of its bars, and its top
// at 180 lies 2 dots below their lower edge at 178.
constexpr BarcodePlace kBarcodePlaces[4] = {{793, 144, 100, 34, 740, 180},
                                            {751, 196, 186, 34, 740, 232},
                                            {769, 250, 152, 34, 740, 287},
                                            {759, 590, 190, 34, 750, 628}};

void AddBillBlock(ReportBand& band, const DutyPaymentData& data) {
  // Copies 1, 2 and 4; the three-line block in the smaller size when both
  // further documents are given.
  constexpr double kLefts[3] = {110, 110, 654};
  constexpr double kThreeTops[3][3] = {{117, 131, 145}, {494, 508, 521}, {492, 507, 520}};
  constexpr double kTwoTops[3][2] = {{122, 142}, {498, 518}, {496, 516}};
  const char* const copies[3] = {"1", "2", "4"};
  // Both documents and the MAWB take three lines; otherwise there are two, the second holding
  // whichever document is given. With a ReferenceOID alone, copy 1 prints it at 142 in size 10.
  // With neither, the second line is an empty label.
  const bool three = !data.ReferenceOID.empty() && !data.ContractDOC2.empty();
  for (int c = 0; c < 3; ++c) {
    // The index runs over copies 1, 2 and 4, so c = 2 means copy 4 here and not copy 3.
    const std::string suffix = copies[c];
    if (three) {
      band.Add(PaymentLabel("MAWB" + suffix, data.MAWB, kLefts[c], kThreeTops[c][0], 81, 16, 9));
      band.Add(PaymentLabel("ReferenceOID" + suffix, data.ReferenceOID, kLefts[c], kThreeTops[c][1],
                            c == 0 ? 81 : 79, c == 0 ? 17 : 16, 9));
      band.Add(
          PaymentLabel("ContractDOC2" + suffix, data.ContractDOC2, kLefts[c], kThreeTops[c][2], 81, 16, 9));
    } else {
      band.Add(PaymentLabel("MAWB" + suffix, data.MAWB, kLefts[c], kTwoTops[c][0], 81, 16, 10));
      const std::string second = !data.ContractDOC2.empty() ? data.ContractDOC2 : data.ReferenceOID;
      band.Add(PaymentLabel("SecondDoc" + suffix, second, kLefts[c], kTwoTops[c][1], 81, 16, 10));
    }
  }
}

std::string MemoText(const std::vector<std::string>& lines) {
  std::string text;
  // The break goes between lines, not after the last. Empty entries are kept, as they hold the
  // business tax down on its line.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

}  // namespace

DutyPaymentPictures FindDutyPaymentPictures(const std::string& stampName) {
  DutyPaymentPictures pictures;
  if (SettingSwitchOf("N5110BlueBitmap")) pictures.Background = ReportImageFile("N5110FormBlue");
  if (pictures.Background.empty()) pictures.Background = ReportImageFile("N5110Form");
  // Without a name the search below would be for a file called just "16C.BMP" or ".BMP".
  if (stampName.empty()) return pictures;
  if (SettingSwitchOf("N5110Ink16C")) pictures.Stamp = LocateImageFile(stampName + "16C.BMP", false);
  if (pictures.Stamp.empty()) pictures.Stamp = LocateImageFile(stampName + ".BMP", false);
  return pictures;
}

Report BuildDutyPaymentReport(const DutyPaymentData& data, bool fullForm,
                              const DutyPaymentPictures& pictures) {
  Report report;
  report.Name = "DX5110QuickRep";
  report.Title = "海關進口貨物稅費繳納證兼匯款申請書"_b5;
  report.Units = ReportUnits::Pixels;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Landscape;
  report.Page.TopMargin = report.Page.BottomMargin = 0;
  report.Page.LeftMargin = report.Page.RightMargin = 0;
  ReportBand& band = report.AddBand(BandKind::Title, "TitleBand", 790);

  // The background first, so that every text prints over it.
  if (fullForm && !pictures.Background.empty())
    band.Add(PaymentPicture("BackgroundImage", pictures.Background, 1, 1, 1115, 794));

  using D = DutyPaymentData;
  constexpr CopyPlace kNone{};
  // Each row gives the places on copies 1 to 4 in that order, then the width, height and font size
  // they share. kNone keeps a field off a copy: four rows do so for copy 3, so the twelve rows
  // make 44 labels.
  const PaymentField fields[] = {
      {"DutyPayName",
       &D::DutyPayName,
       {{113, 56}, {114, 433}, {659, 56}, {656, 432}},
       310,
       37,
       10,
       TextAlignment::Left,
       true},
      {"DutyBan", &D::DutyBan, {{431, 69}, {432, 442}, {974, 69}, {974, 442}}, 60, 17, 10},
      {"BrokerBox", &D::BrokerBox, {{505, 67}, {505, 440}, {1047, 67}, {1047, 440}}, 50, 19, 12},
      {"AppNo", &D::AppNo, {{128, 98}, {129, 474}, {664, 95}, {673, 472}}, 43, 17, 10},
      {"DutyNo", &D::DutyNo, {{313, 98}, {319, 474}, {979, 95}, {868, 473}}, 71, 17, 10},
      {"Examine", &D::ExamineMark, {{504, 98}, {504, 474}, kNone, {1046, 473}}, 30, 17, 10},
      {"EndDate", &D::EndDate, {{323, 122}, {324, 498}, {859, 95}, {876, 496}}, 51, 17, 10},
      {"IssueDate", &D::IssueDate, {{476, 120}, {478, 497}, kNone, {1020, 496}}, 86, 17, 10},
      {"ImportDate", &D::ImportDate, {{476, 142}, {478, 519}, kNone, {1020, 518}}, 64, 17, 10},
      {"AccountID", &D::AccountID, {{297, 144}, {301, 519}, kNone, {851, 519}}, 61, 17, 10},
      {"TaxTot",
       &D::TaxTotText,
       {{163, 311}, {163, 687}, {666, 266}, {665, 687}},
       67,
       17,
       10,
       TextAlignment::Right},
      {"TaxBasis",
       &D::TaxBasisText,
       {{178, 336}, {178, 711}, {681, 290}, {681, 711}},
       52,
       17,
       10,
       TextAlignment::Right},
  };
  for (const PaymentField& field : fields) {
    for (int c = 0; c < 4; ++c) {
      const CopyPlace& place = field.Copies[c];
      if (place.Left == kNoPlace) continue;
      ReportComponent label = PaymentLabel(field.Name + std::to_string(c + 1), data.*field.Value, place.Left,
                                           place.Top, field.Width, field.Height, field.Size, field.Alignment);
      label.WordWrap = field.Wrap;
      band.Add(std::move(label));
    }
  }
  AddBillBlock(band, data);

  // The tax lines run as long as they are: a business tax below the box
  // still prints.
  const struct {
    double Left, Top, Width, Height, Size;
  } memos[4] = {
      {40, 164, 195, 140, 10}, {40, 540, 195, 139, 10}, {582, 132, 152, 127, 9}, {582, 538, 153, 142, 9}};
  // The boxes fit the line widths of FillTaxMemos: at size 9 a byte of this fixed-pitch font takes
  // 6 dots at 96 an inch, so the 25 bytes of a line on copy 3 need 150 of its 152 dots. A change
  // to font size, box or line width has to keep the three in step.
  for (int c = 0; c < 4; ++c) {
    ReportComponent memo = PaymentLabel("TaxMemo" + std::to_string(c + 1), {}, memos[c].Left, memos[c].Top,
                                        memos[c].Width, memos[c].Height, memos[c].Size);
    memo.Kind = ComponentKind::Memo;
    memo.Caption.clear();
    memo.Lines = MemoText(data.TaxMemos[static_cast<std::size_t>(c)]);
    memo.AutoStretch = true;
    band.Add(std::move(memo));
  }

  band.Add(PaymentLabel("AccountNo3", data.AccountNo, 736, 114, 70, 17, 10));
  ReportComponent accountName = PaymentLabel("AccountName3", data.AccountName, 615, 110, 90, 24, 8);
  accountName.WordWrap = true;
  band.Add(std::move(accountName));

  for (int b = 0; b < 4; ++b) {
    const BarcodePlace& place = kBarcodePlaces[b];
    // Only the text belongs to the report. The bars are added later from the same entry of
    // kBarcodePlaces, so moving a barcode means changing both of its places there.
    band.Add(PaymentLabel("BarcodeText" + std::to_string(b + 1), data.Barcodes[static_cast<std::size_t>(b)],
                          place.TextLeft, place.TextTop, 200, 12, 8, TextAlignment::Center));
  }

  if (fullForm && !pictures.Stamp.empty()) {
    // These are the places on copies 1, 2 and 3; the fourth copy carries no stamp.
    const CopyPlace stamps[3] = {{245, 192}, {244, 573}, {948, 162}};
    for (int s = 0; s < 3; ++s)
      band.Add(PaymentPicture("StampImage" + std::to_string(s + 1), pictures.Stamp, stamps[s].Left,
                              stamps[s].Top, 130, 130));
  }
  return report;
}

bool AddBarcodeBars(ReportPage& page, const std::string& text, double left, double top, double width,
                    double height) {
  BarcodeModules modules;
  if (text.empty() || !EncodeBarcode(text, BarcodeKind{}, false, modules) || modules.Width <= 0) return false;
  // The bars are stretched to fill the box, so the module width depends on the encoded length: 200
  // modules in 100 dots give 0.5 dot each. A dark run with x = 10 and end = 14 then becomes a bar
  // 2 dots wide, 5 dots from the left edge.
  const double module = width / modules.Width;
  for (int x = 0; x < modules.Width;) {
    if (!modules.IsDark(x, 0)) {
      ++x;
      continue;
    }
    // Neighbouring dark modules join into one rectangle, so no seam can open between them at
    // fractional positions. Row 0 stands for the full height, as a linear barcode is the same from
    // top to bottom.
    int end = x;
    while (end < modules.Width && modules.IsDark(end, 0)) ++end;
    PageItem bar;
    bar.Kind = PageItemKind::Rectangle;
    bar.X = left + x * module;
    bar.Y = top;
    bar.Width = (end - x) * module;
    bar.Height = height;
    bar.PenWidth = 0;
    bar.FillColor = kColorBlack;
    page.Items.push_back(bar);
    x = end;
  }
  return true;
}

ReportDocument PrepareDutyPaymentDocument(const DutyPaymentData& data, bool fullForm, double horizontalOffset,
                                          double verticalOffset, TextMeasurer& measurer) {
  const DutyPaymentPictures pictures =
      fullForm ? FindDutyPaymentPictures(data.StampName) : DutyPaymentPictures{};
  Report report = BuildDutyPaymentReport(data, fullForm, pictures);
  ReportDocument document = PrepareReport(report, nullptr, measurer);
  // front() needs a page, and the barcodes are to be drawn even if the report produced none.
  if (document.Pages.empty()) document.Pages.emplace_back();
  ReportPage& page = document.Pages.front();
  // A barcode that cannot be drawn is left out; its text still prints.
  for (int b = 0; b < 4; ++b) {
    const BarcodePlace& place = kBarcodePlaces[b];
    AddBarcodeBars(page, data.Barcodes[static_cast<std::size_t>(b)], place.Left, place.Top, place.Width,
                   place.Height);
  }
  // Applied after the bars so that texts, pictures and bars move by the same amount: 2 mm at 96
  // dots an inch is about 7.6 dots.
  const double dx = horizontalOffset * kDotsPerMm;
  const double dy = verticalOffset * kDotsPerMm;
  if (dx != 0 || dy != 0) {
    for (ReportPage& shifted : document.Pages) {
      for (PageItem& item : shifted.Items) {
        item.X += dx;
        item.Y += dy;
        // The baseline is a vertical position held apart from Y, so it needs the same vertical
        // shift.
        item.Baseline += dy;
      }
    }
  }
  return document;
}

}  // namespace vyr
