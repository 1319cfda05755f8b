/*
 * Reads one dictionary entry from its "key" attribute and its first "val" child, at the entry's
 * own depth. Any later "val" children are ignored, and an entry without one leaves val empty.
 */
#include "Common/WebService/PrintService/PrintService_PropKeyValue.h"

#include "Common/WebService/PrintService/SoapXml.h"

std::shared_ptr<PrintService_PropKeyValue> PrintService_PropKeyValue::deserializeNode(const xmlNode* node,
                                                                                      int depth) {
  auto entry = std::make_shared<PrintService_PropKeyValue>();
  entry->key = SoapXml::attribute(node, "key");
  if (const xmlNode* val = SoapXml::firstChildNamed(node, "val"))
    entry->val = PrintService_deserializePropItem(val, depth);
  return entry;
}
