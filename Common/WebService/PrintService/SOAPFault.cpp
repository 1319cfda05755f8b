/*
 * Reads SOAP faults from a reply and shortens a server exception text into a plain message.
 */
#include "Common/WebService/PrintService/SOAPFault.h"

#include "Common/WebService/PrintService/SoapXml.h"
#include "Common/WebService/PrintService/USGlobals.h"

// The prefix is removed only at the very start; e.g. the prefix followed by "Job not found\n   at
// X.Run()" gives "Job not found".
std::string SOAPFault::simpleFaultString() const {
  static constexpr std::string_view kExceptionPrefix = "System.Web.Services.Protocols.SoapException: ";
  std::string text = faultstring;
  if (text.starts_with(kExceptionPrefix)) text.erase(0, kExceptionPrefix.size());
  if (std::size_t trace = text.find("\n   at "); trace != std::string::npos) text.resize(trace);
  return text;
}

std::shared_ptr<SOAPFault> SOAPFault::deserializeNode(const xmlNode* node) {
  auto fault = std::make_shared<SOAPFault>();
  std::string_view ns = SoapXml::namespaceURI(node);
  bool soap11 = ns == kSoap11EnvelopeNamespace;
  bool soap12 = ns == kSoap12EnvelopeNamespace;
  // An empty fault rather than null, so callers still find a fault record.
  if (!soap11 && !soap12) return fault;
  // Children match by local name only, and a repeated child overwrites the earlier one.
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (soap11) {
      if (name == "faultcode")
        fault->faultcode = SoapXml::textContent(child);
      else if (name == "faultstring")
        fault->faultstring = SoapXml::textContent(child);
      else if (name == "faultactor")
        fault->faultactor = SoapXml::textContent(child);
      else if (name == "detail")
        fault->detail = SoapXml::textContent(child);
    } else {
      // A Code without a Value child gives an empty faultcode, and Reason keeps the text of all
      // its children run together.
      if (name == "Code")
        fault->faultcode = SoapXml::textContent(SoapXml::firstChildNamed(child, "Value"));
      else if (name == "Reason")
        fault->faultstring = SoapXml::textContent(child);
      else if (name == "Node")
        fault->faultactor = SoapXml::textContent(child);
      else if (name == "Detail")
        fault->detail = SoapXml::textContent(child);
    }
  }
  return fault;
}
