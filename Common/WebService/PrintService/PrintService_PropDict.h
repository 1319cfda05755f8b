#pragma once
// A property dictionary: the "d" attribute and its items, in order (mostly
// key-value entries).

#include <memory>
#include <vector>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"
#include "Common/WebService/PrintService/PrintService_PropItem.h"

class PrintService_PropDict : public PrintServiceBodyPart {
 public:
  int d = 0;
  std::vector<PrintService_PropItem> item;

  std::string recordTypeName() const override { return "PrintService_PropDict"; }
  static std::shared_ptr<PrintService_PropDict> deserializeNode(const xmlNode* node, int depth = 0);
};
