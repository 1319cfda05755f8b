#pragma once
// The one table that every reply is read with: which namespace URI stands
// for which short prefix when an "xsi:type" names a record type.

#include <map>
#include <string>

// Namespaces of the service's messages.
inline constexpr const char* kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kSoap11EnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kSoap11EncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* kSoap12EnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr const char* kPrintServiceNamespace = "tavrin:rvsl";

class USGlobals {
 public:
  // Filled on first use, read-only afterwards.
  static const USGlobals& sharedInstance();

  // Namespace URI -> short prefix of record type names.
  std::map<std::string, std::string> wsdlStandardNamespaces;

 private:
  USGlobals();
};
