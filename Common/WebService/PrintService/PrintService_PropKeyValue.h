#pragma once
// One entry of a property dictionary: the "key" attribute of its item and
// the value read from the item's child "val".

#include <memory>
#include <optional>
#include <string>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"
#include "Common/WebService/PrintService/PrintService_PropItem.h"

class PrintService_PropKeyValue : public PrintServiceBodyPart {
 public:
  std::optional<std::string> key;            // none without a "key" attribute
  std::optional<PrintService_PropItem> val;  // none without a "val" child

  // The key and the value when both are texts; null otherwise.
  const std::string* keyText() const { return key ? &*key : nullptr; }
  const std::string* valText() const { return val ? PrintService_itemText(*val) : nullptr; }

  std::string recordTypeName() const override { return "PrintService_PropKeyValue"; }
  static std::shared_ptr<PrintService_PropKeyValue> deserializeNode(const xmlNode* node, int depth = 0);
};
