#pragma once
// One item of a property container, or the value of a dictionary entry: a
// text for every simple type (numbers and booleans included), or a nested
// property dictionary, array or key-value entry, as the item's "xsi:type"
// says.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

class PrintService_PropDict;
class PrintService_PropArray;
class PrintService_PropKeyValue;

using PrintService_PropItem =
    std::variant<std::string, std::shared_ptr<PrintService_PropDict>, std::shared_ptr<PrintService_PropArray>,
                 std::shared_ptr<PrintService_PropKeyValue>>;

// Reads an "item" or "val" element: the record type its "xsi:type" names
// (through the namespaces in scope), else its text. Containers nested deeper
// than kMaximumPropNesting are read as their text.
inline constexpr int kMaximumPropNesting = 64;
PrintService_PropItem PrintService_deserializePropItem(const xmlNode* node, int depth = 0);

// The "item" children of a container element, read as above.
std::vector<PrintService_PropItem> PrintService_deserializePropItems(const xmlNode* node, int depth);
// A container's "d" attribute: the integer at the start of its text, else 0.
int PrintService_deserializeDAttribute(const xmlNode* node);

// The text of an item; null when it is a container.
inline const std::string* PrintService_itemText(const PrintService_PropItem& item) {
  return std::get_if<std::string>(&item);
}
