// The requests of the insurer Halvar (HVMR): the tiapp application document
// (HVMRMode 0), the turnover and EDI SOAP requests (modes 1 and 2) and the
// SOAP request for an issued policy's content.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class PartnerHeader;

// What the requests need besides the header: the request format, the
// request kind the extra-files form left (0 a new application, 1 an
// amendment, 2 the policy print, 5 a cancellation) and the namespaces the
// installation was given by the VAN and the insurer.
struct HalvarRequestOptions {
  int Mode = 0;
  int RequestKind = 0;
  std::string TargetNamespace;  // setting HVMRTargetNamespace (tiapp)
  std::string ApiNamespace;     // setting HVMRApiNamespace (SOAP)
};

HalvarRequestOptions LoadHalvarRequestOptions();

// The request kind from the proposal's change kind (entry 15681): "1" an
// amendment, "5" a cancellation, "P" the policy print, else a new one.
int HalvarRequestKindOf(const std::string& changeKind);

// The program-wide request kind the extra-files form leaves for the send.
int CurrentHalvarRequestKind();
void SetCurrentHalvarRequestKind(int kind);

// The documents; files holds the request file first, then the attached
// files. The SOAP requests carry each attachment's content in Base64.
// std::runtime_error with a Big5 reason naming the missing setting or the
// unreadable file.
std::vector<std::string> HalvarTiappLines(const PartnerHeader& header, const std::vector<std::string>& files,
                                          const std::string& targetNamespace);
std::vector<std::string> HalvarTurnOverLines(const PartnerHeader& header,
                                             const std::vector<std::string>& files, int requestKind,
                                             const std::string& apiNamespace);
std::vector<std::string> HalvarEdiLines(const PartnerHeader& header, const std::vector<std::string>& files,
                                        int requestKind, const std::string& apiNamespace);
std::vector<std::string> HalvarPolicyLines(const PartnerHeader& header, int mode,
                                           const std::string& apiNamespace);

// The file's bytes: UTF-8, CR LF, the turnover request's subject-matter
// line marks written as "▲".
std::string HalvarRequestBytes(const std::vector<std::string>& lines);

// Writes the request of options.Mode from the work folder's header to
// files[0]; a mode other than 0 to 2 is an error naming it. True when
// written, else std::runtime_error with the reason; a request that cannot
// be built leaves no file behind.
bool WriteHalvarRequestXML(const std::string& workFolder, const std::vector<std::string>& files,
                           const HalvarRequestOptions& options);
// Writes the policy content request to the file.
bool WriteHalvarPolicyRequestSOAP(const std::string& workFolder, const std::string& file,
                                  const HalvarRequestOptions& options);

}  // namespace vyr
