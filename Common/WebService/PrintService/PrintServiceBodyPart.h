#pragma once
// What the Body of a reply is read into: the response records of the
// operations, SOAP faults, and the property containers inside them.

#include <string>

class PrintServiceBodyPart {
 public:
  virtual ~PrintServiceBodyPart() = default;
  // The record type's name, as an "xsi:type" would name it.
  virtual std::string recordTypeName() const = 0;
};
