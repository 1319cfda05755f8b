#pragma once
// What one call of the print service gives back: the records of the reply's
// Body (response records and SOAP faults, in order), or the failure that kept
// it from arriving or from being read.

#include <memory>
#include <optional>
#include <vector>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"
#include "platform/Error.h"

class PrintServiceSoapResponse {
 public:
  std::vector<std::shared_ptr<PrintServiceBodyPart>> headers;  // never filled
  std::vector<std::shared_ptr<PrintServiceBodyPart>> bodyParts;
  std::optional<platform::Error> error;

  // The body parts of one record type, in order.
  template <class Record>
  std::vector<std::shared_ptr<Record>> bodyPartsOfType() const {
    std::vector<std::shared_ptr<Record>> parts;
    for (const auto& part : bodyParts)
      if (auto record = std::dynamic_pointer_cast<Record>(part)) parts.push_back(std::move(record));
    return parts;
  }
};
