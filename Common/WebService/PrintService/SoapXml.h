#pragma once
// libxml2 as the print server client uses it: replies are untrusted, so a
// reply is parsed without network access, without a DTD and without entity
// expansion; a document that declares a DOCTYPE is refused outright. The
// document lives in an owning wrapper; the helpers read element children,
// names, texts and attributes, and resolve "xsi:type" through the namespaces
// in scope.

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SoapXmlDocument {
 public:
  // None when the bytes are not a well-formed XML document, declare a DTD,
  // or are too long for the parser.
  static std::optional<SoapXmlDocument> parse(std::string_view bytes);

  xmlNode* root() const { return xmlDocGetRootElement(doc_.get()); }

 private:
  struct Free {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
  };
  explicit SoapXmlDocument(xmlDoc* doc) : doc_(doc) {}
  std::unique_ptr<xmlDoc, Free> doc_;
};

namespace SoapXml {

std::vector<const xmlNode*> elementChildren(const xmlNode* node);
// The first element child with the local name; null when there is none.
const xmlNode* firstChildNamed(const xmlNode* node, std::string_view localName);
std::string_view localName(const xmlNode* node);
std::string_view namespacePrefix(const xmlNode* node);  // "" without one
std::string_view namespaceURI(const xmlNode* node);     // "" without one
// All text below the node, in document order.
std::string textContent(const xmlNode* node);
// An attribute without namespace.
std::optional<std::string> attribute(const xmlNode* node, const char* name);
// The record type that the node's "xsi:type" names: the prefix resolved to
// its namespace URI through the declarations in scope, the URI mapped to its
// short prefix (USGlobals), then short prefix "_" type name; a type without a
// prefix is the whole name. None without "xsi:type", or when the prefix or
// its namespace is unknown.
std::optional<std::string> xsiTypeRecordName(const xmlNode* node);

}  // namespace SoapXml
