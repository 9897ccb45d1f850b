/*
 * Sends partner documents through XSendMessage with the real writers installed as a hook, and
 * checks what reaches the export folder, the memo and the message count. The fixture prepares the
 * run: work folder, export folders, document numbers and the writer hook. Upload and file choice
 * are replaced by hooks in the Halvar test, so nothing leaves the machine and the order of uploads
 * can be observed. Settings are written before each send, since the writers read them while
 * sending.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/system/SettingsFiles.h"
#include "edi/etrade/MessageDispatch.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/partners/HalvarExtraFiles.h"
#include "edi/etrade/partners/HalvarRequests.h"
#include "edi/etrade/partners/PartnerWriters.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// The sender writes each partner document through the installed writers
// into its export folder.
class PartnerSendTest : public SendFixture {
 protected:
  void SetUp() override {
    SendFixture::SetUp();
    // A skip in the base class only returns from that SetUp, so this one has to stop by itself
    // before it uses what was not prepared.
    if (IsSkipped()) return;
    Global.WorkDataPath = context.WorkFolder;
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
    run.Context = context;
    Global.OpenDataFolder = Folder() + "files/";
    Global.OpenDataName = "D001.DBD";
    run.Settings.VANID = "1";
    run.Settings.DataPath = Folder() + "out/";
    run.Settings.DTXPath = Folder() + "dtx/";
    fs::create_directories(ToFsPath(run.Settings.DataPath));
    fs::create_directories(ToFsPath(run.Settings.DTXPath));
    hooks.Install(&ETradePartnerHooks::WritePartnerXML, WritePartnerDocument);
    // Two different numbers: the one ending in A600 names the Halvar file, the one ending in A601
    // the Sovett file.
    SetHeader(15680, "1234567800261213A600");
    SetHeader(15701, "1234567800261213A601");
    SetHeader(15681, "9");
  }
  // A file that was not written gives an empty text; the parse in the test then fails and prints
  // the memo with the reason.
  std::string Bytes(const std::string& name) {
    std::ifstream in(ToFsPath(run.Settings.DataPath + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string Memo() const {
    std::string text;
    for (const std::string& line : run.Memo.Lines()) text += Big5ToUtf8(line) + "\n";
    return text;
  }

  SendRun run;
};

TEST_P(PartnerSendTest, EachPartnerDocumentLandsInTheExportFolder) {
  WriteSystemINI("System", "HVMRTargetNamespace", "urn:van:tiapp", true);
  WriteSystemINI("System", "KOVAReceiverID", "12345678", true);
  // Kind and Message can differ, as SVT and XSVT do. File is the expected name built from the
  // document number, Root the element that shows which writer ran.
  const struct {
    const char* Kind;
    const char* Message;
    const char* File;
    const char* Root;
  } cases[] = {
      {"HVMR", "HVMR", "TI1234567800261213A600.xml", "tiapp"},
      {"SVT", "XSVT", "SVT_1234567800261213A601.xml", "piiBooking_2018"},
  };
  for (const auto& c : cases) {
    XSendMessage(run, c.Kind, c.Message, "00");
    const std::string bytes = Bytes(c.File);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(bytes.c_str())) << c.File << "\n" << Memo();
    EXPECT_TRUE(doc.child(c.Root)) << bytes;
  }
  EXPECT_EQ(run.MessageCount, 2) << Memo();
}

// A document that cannot be written says why and leaves no file.
TEST_P(PartnerSendTest, AMissingSettingNamesItselfAndWritesNothing) {
  // Mode 1 asks for the broker data, which needs a receiver id, and none is set in this test.
  Global.KOVADataMode = 1;
  XSendMessage(run, "KOVA", "KOVA", "00");
  // Set back straight after the send, ahead of the checks, because Global outlives the test.
  Global.KOVADataMode = 0;
  EXPECT_NE(Memo().find("將資料轉成 XML 時發生錯誤 !\n    尚未設定 Mirtan 的收件者代碼 (KOVAReceiverID) !"),
            std::string::npos)
      << Memo();
  // A failed document is not counted as a message.
  EXPECT_EQ(run.MessageCount, 0);
  EXPECT_TRUE(fs::is_empty(ToFsPath(run.Settings.DataPath)));
}

// The extra files chosen for a Halvar proposal are named in the request
// written again before the upload, and sent after it; the policy print
// replaces the request by the policy request.
TEST_P(PartnerSendTest, HalvarExtraFilesAndPolicyPrint) {
  WriteSystemINI("System", "HVMRTargetNamespace", "urn:van:tiapp", true);
  WriteSystemINI("System", "HVMRApiNamespace", "urn:api", true);
  run.Settings.TVSendMode = true;
  run.Settings.SeaCargoByVYR = true;
  const std::string invoice = Folder() + "invoice.PDF";
  std::ofstream(ToFsPath(invoice), std::ios::binary) << "%PDF-1.4";
  std::vector<std::string> uploaded;
  // Takes the place of the real upload: it notes the file names in the order they arrive and
  // reports each as delivered.
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile,
                [&](const std::string&, const std::string&, const std::string& file, const VanAccountLine&) {
                  uploaded.push_back(fs::path(ToFsPath(file)).filename().string());
                  return static_cast<int>(kDelivered);
                });
  // Captured by reference in the hook below, so flipping it later changes what the same hook does
  // on the second send.
  bool print = false;
  hooks.Install(&ETradePartnerHooks::ChooseHalvarFiles, [&](const std::string& file,
                                                            std::vector<std::string>& files) {
    if (print) {
      // The kind is state kept outside the run; it stays at 2 until the test sets it back at its
      // end.
      SetCurrentHalvarRequestKind(2);
      return true;
    }
    // Five places for extra files, of which only the first is filled. That place gives the copy
    // its INV suffix, and the copy takes the request's name, so invoice.PDF becomes
    // TI1234567800261213A600-INV.pdf.
    const HalvarCopyResult copied = CopyHalvarExtraFiles(context.WorkFolder, file, {invoice, "", "", "", ""});
    // Adding the copies to the list is what gets them named in the request and uploaded after it.
    files.insert(files.end(), copied.Copies.begin(), copied.Copies.end());
    return copied.AllCopied;
  });
  XSendMessage(run, "HVMR", "HVMR", "00");
  EXPECT_EQ(uploaded,
            (std::vector<std::string>{"TI1234567800261213A600.xml", "TI1234567800261213A600-INV.pdf"}))
      << Memo();
  // The header remembers the chosen original with its kind, not the copy.
  EXPECT_EQ(Header(kHalvarDocumentsField), "INV:" + invoice);

  print = true;
  // A new number makes the second send a document of its own, apart from the files of the first.
  SetHeader(15680, "1234567800261213A602");
  std::string request;
  // Replaces the first upload hook. The content is kept this time instead of the name, because the
  // file name does not show which request is inside.
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile,
                [&](const std::string&, const std::string&, const std::string& file, const VanAccountLine&) {
                  std::ifstream in(ToFsPath(file), std::ios::binary);
                  request.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                  return static_cast<int>(kDelivered);
                });
  XSendMessage(run, "HVMR", "HVMR", "00");
  EXPECT_NE(request.find("<api:getContentByPolicyNo>"), std::string::npos) << request << Memo();
  // Sets the shared kind back so that later tests start with an ordinary request.
  SetCurrentHalvarRequestKind(0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerSendTest, ::testing::Values("SQLite"), EngineName);

}  // namespace
}  // namespace vyr::test
