// Replies of the print server are untrusted network input: parse them and
// read every element of the Body as each kind of record and as a fault.
#include <cstdint>
#include <string_view>

#include "Common/WebService/PrintService/PrintServiceResponses.h"
#include "Common/WebService/PrintService/SOAPFault.h"
#include "Common/WebService/PrintService/SoapXml.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    platform::setLogHook([](platform::LogChannel, const std::string&) { return true; });
    return true;
  }();
  (void)quiet;
  auto document = SoapXmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!document) return 0;
  for (const xmlNode* body : SoapXml::elementChildren(document->root()))
    for (const xmlNode* element : SoapXml::elementChildren(body)) {
      (void)PrintService_getStackerInfoListResponse::deserializeNode(element);
      (void)PrintService_GetJobFolderListResponse::deserializeNode(element);
      (void)PrintService_GetJobResourceListResponse::deserializeNode(element);
      (void)PrintService_getFontListResponse::deserializeNode(element);
      (void)PrintService_getDeviceLinkFileListResponse::deserializeNode(element);
      (void)SOAPFault::deserializeNode(element);
    }
  return 0;
}
