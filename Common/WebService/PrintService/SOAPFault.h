#pragma once
// A SOAP fault of a reply. The namespace of the Fault element decides its
// layout: SOAP 1.1 has "faultcode", "faultstring", "faultactor" and "detail";
// SOAP 1.2 has "Code" (its "Value"), "Reason", "Node" and "Detail". A Fault in
// any other namespace gives an empty fault.

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"

class SOAPFault : public PrintServiceBodyPart {
 public:
  std::string faultcode;
  std::string faultstring;
  std::string faultactor;
  std::string detail;

  // The fault string without the server's exception prefix and cut before
  // its stack trace (the first line feed followed by "   at ").
  std::string simpleFaultString() const;

  std::string recordTypeName() const override { return "SOAPFault"; }
  static std::shared_ptr<SOAPFault> deserializeNode(const xmlNode* node);
};
