/*
 * Reads the property tree shared by dictionaries, arrays and key-value entries, and counts the
 * nesting so that a deep reply stops recursing.
 */
#include "Common/WebService/PrintService/PrintService_PropItem.h"

#include <charconv>

#include "Common/WebService/PrintService/PrintService_PropArray.h"
#include "Common/WebService/PrintService/PrintService_PropDict.h"
#include "Common/WebService/PrintService/PrintService_PropKeyValue.h"
#include "Common/WebService/PrintService/SoapXml.h"

PrintService_PropItem PrintService_deserializePropItem(const xmlNode* node, int depth) {
  auto type = SoapXml::xsiTypeRecordName(node);
  // Depth grows by one for each nested container, so a typed container met at depth 64 or more
  // falls through to its text.
  if (type && depth < kMaximumPropNesting) {
    if (*type == "PrintService_PropDict") return PrintService_PropDict::deserializeNode(node, depth + 1);
    if (*type == "PrintService_PropArray") return PrintService_PropArray::deserializeNode(node, depth + 1);
    if (*type == "PrintService_PropKeyValue")
      return PrintService_PropKeyValue::deserializeNode(node, depth + 1);
  }
  // Untyped items and unknown types also end up here; for a container this gives the text of all
  // its descendants run together.
  return SoapXml::textContent(node);
}

std::vector<PrintService_PropItem> PrintService_deserializePropItems(const xmlNode* node, int depth) {
  std::vector<PrintService_PropItem> items;
  for (const xmlNode* child : SoapXml::elementChildren(node))
    if (SoapXml::localName(child) == "item") items.push_back(PrintService_deserializePropItem(child, depth));
  return items;
}

int PrintService_deserializeDAttribute(const xmlNode* node) {
  auto text = SoapXml::attribute(node, "d");
  if (!text) return 0;
  std::string_view s = *text;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Leading blanks and one "+" are skipped before from_chars, so " +12px" gives 12; a non-number
  // or an overflow leaves value at 0.
  if (s.starts_with('+')) s.remove_prefix(1);
  int value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}
