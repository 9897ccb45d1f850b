// The system clipboard as a port: the line-item editor puts readable text
// there for other programs and pastes their text back. Texts crossing the
// port are Big5; the desktop program installs the Qt clipboard, headless
// runs and tests keep the in-memory one.
#pragma once

#include <memory>
#include <string>

namespace vyr {

class SystemClipboard {
 public:
  virtual ~SystemClipboard() = default;
  // The clipboard's text as Big5 bytes; empty when it holds none.
  virtual std::string Text() = 0;
  // Puts a Big5 text on the clipboard; false when the clipboard refused it.
  virtual bool SetText(const std::string& big5) = 0;
};

// A clipboard of this process only.
class MemoryClipboard : public SystemClipboard {
 public:
  std::string Text() override { return text_; }
  bool SetText(const std::string& big5) override {
    text_ = big5;
    return true;
  }

 private:
  std::string text_;
};

// The installed clipboard (an in-memory one until something else is installed).
SystemClipboard& CurrentClipboard();
// Installs a clipboard; nullptr returns to a fresh in-memory one.
void InstallClipboard(std::shared_ptr<SystemClipboard> clipboard);

}  // namespace vyr
