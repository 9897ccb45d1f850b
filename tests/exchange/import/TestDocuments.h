// Documents the import tests make themselves: a one-page PDF of text lines
// and a DOCX of a given body.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vyr::test {

// A one-page PDF with Helvetica text lines at the given heights.
inline std::string MakePdf(const std::vector<std::pair<int, std::string>>& lines) {
  std::string content;
  // Each line is its own BT/ET block, so Td counts from the page origin and not from the line
  // before. Heights run up from the bottom edge: 720 on the 792 high page is 72 below its top. The
  // text goes into a PDF string unescaped, so it must hold no backslash or unpaired parenthesis.
  for (const auto& [y, text] : lines)
    content += "BT /F1 12 Tf 72 " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
  // The place in this list sets the object number, index 0 being object 1; the "2 0 R" style
  // references rely on that order.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
      ">> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it is the byte position of its "N 0 obj" line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // One more than the objects, since entry 0 is the head of the free list: five objects give "0
  // 6".
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    // A cross-reference entry is exactly 20 bytes, 10+1+5+1+1 and the two-byte line end, plus the
    // terminating null.
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// A DOCX of the given document body, made with libzip; settings, when given,
// are the elements of its settings part.
inline void WriteDocx(const std::string& path, const std::string& body, const std::string& settings = {}) {
  const std::string types =
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body>" +
      body + "</w:body></w:document>";
  const std::string settingsPart =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:settings "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
      settings + "</w:settings>";
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, text] : {std::pair{"[Content_Types].xml", &types},
                                   {"word/document.xml", &document},
                                   {"word/settings.xml", &settingsPart}}) {
    if (text == &settingsPart && settings.empty()) continue;
    // The 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the loop
    // points to strings that outlive it.
    zip_source_t* source = zip_source_buffer(zip, text->data(), text->size(), 0);
    ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace vyr::test
