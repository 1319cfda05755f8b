/*
 * Reads a property dictionary element the same way as an array: the "d" attribute, then every
 * "item" child at the depth it was given, in document order.
 */
#include "Common/WebService/PrintService/PrintService_PropDict.h"

std::shared_ptr<PrintService_PropDict> PrintService_PropDict::deserializeNode(const xmlNode* node,
                                                                              int depth) {
  auto container = std::make_shared<PrintService_PropDict>();
  container->d = PrintService_deserializeDAttribute(node);
  container->item = PrintService_deserializePropItems(node, depth);
  return container;
}
