/*
 * Builds the prefix table once, in a function-local static that C++ initializes on first call,
 * even when several threads call at once.
 */
#include "Common/WebService/PrintService/USGlobals.h"

const USGlobals& USGlobals::sharedInstance() {
  static const USGlobals globals;
  return globals;
}

USGlobals::USGlobals()
    : wsdlStandardNamespaces{
          {kXmlSchemaNamespace, "xsd"},          {kPrintServiceNamespace, "PrintService"},
          {kSoap11EnvelopeNamespace, "SOAPENV"}, {kSoap11EncodingNamespace, "SOAPENC"},
          {kXmlSchemaInstanceNamespace, "xsi"},
      } {}
