#pragma once
// A property array: the "d" attribute and its items, in order (mostly
// property dictionaries).

#include <memory>
#include <vector>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"
#include "Common/WebService/PrintService/PrintService_PropItem.h"

class PrintService_PropArray : public PrintServiceBodyPart {
 public:
  int d = 0;
  std::vector<PrintService_PropItem> item;

  std::string recordTypeName() const override { return "PrintService_PropArray"; }
  static std::shared_ptr<PrintService_PropArray> deserializeNode(const xmlNode* node, int depth = 0);
};
