/*
 * Reads a property array element into a new record: its "d" attribute through
 * PrintService_deserializeDAttribute, then its "item" children at the depth it was given.
 */
#include "Common/WebService/PrintService/PrintService_PropArray.h"

std::shared_ptr<PrintService_PropArray> PrintService_PropArray::deserializeNode(const xmlNode* node,
                                                                                int depth) {
  auto container = std::make_shared<PrintService_PropArray>();
  container->d = PrintService_deserializeDAttribute(node);
  container->item = PrintService_deserializePropItems(node, depth);
  return container;
}
