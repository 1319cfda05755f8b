/*
 * Parses reply bytes into a libxml2 document and reads its nodes through null-tolerant helpers.
 * parse installs refuseDoctype as the internal-subset handler, which records a refusal in the
 * context's _private field. After the parse it checks that field together with well-formedness,
 * any DTD subset and the root. The readers take a null node and answer empty, so lookups can be
 * chained without checks.
 */
#include "Common/WebService/PrintService/SoapXml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>

#include "Common/WebService/PrintService/USGlobals.h"

namespace {

struct ParserContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct XmlCharFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlText = std::unique_ptr<xmlChar, XmlCharFree>;

// Marks the parse as refused and stops it where the DOCTYPE begins, before
// any declaration of its internal subset is read.
void refuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  // _private is the refusal flag: any non-null value, here the context itself, makes parse reject
  // the result.
  parser->_private = parser;
  xmlStopParser(parser);
}

const char* text(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
const xmlChar* xml(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

}  // namespace

std::optional<SoapXmlDocument> SoapXmlDocument::parse(std::string_view bytes) {
  // xmlCtxtReadMemory takes an int length, so longer input is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  xmlInitParser();
  std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
  // Without a SAX table the DOCTYPE handler cannot be installed, so the parse is not attempted.
  if (!context || !context->sax) return std::nullopt;
  context->sax->internalSubset = &refuseDoctype;
  context->_private = nullptr;
  // No XML_PARSE_NOENT (entity substitution), XML_PARSE_DTDLOAD,
  // XML_PARSE_DTDATTR or XML_PARSE_HUGE: the parser's default limits on depth
  // and text size stay in force.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDoc* doc = xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                  nullptr, options);
  // Wrapped at once so the document is freed on every refusal below.
  SoapXmlDocument document(doc);
  // The flag is tested alongside wellFormed and the subsets, because refuseDoctype stops the parse
  // from inside its callback.
  if (!doc || context->_private || !context->wellFormed || doc->intSubset || doc->extSubset ||
      !document.root())
    return std::nullopt;
  return document;
}

namespace SoapXml {

// Text, comment and other non-element nodes are skipped, and a null node gives an empty list.
std::vector<const xmlNode*> elementChildren(const xmlNode* node) {
  std::vector<const xmlNode*> children;
  if (!node) return children;
  for (const xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  return children;
}

const xmlNode* firstChildNamed(const xmlNode* node, std::string_view name) {
  if (!node) return nullptr;
  for (const xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && localName(child) == name) return child;
  return nullptr;
}

std::string_view localName(const xmlNode* node) { return node && node->name ? text(node->name) : ""; }

std::string_view namespacePrefix(const xmlNode* node) {
  return node && node->ns && node->ns->prefix ? text(node->ns->prefix) : "";
}

std::string_view namespaceURI(const xmlNode* node) {
  return node && node->ns && node->ns->href ? text(node->ns->href) : "";
}

std::string textContent(const xmlNode* node) {
  if (!node) return {};
  XmlText content(xmlNodeGetContent(node));
  return content ? std::string(text(content.get())) : std::string();
}

// xmlGetNoNsProp matches only attributes without a namespace, so a prefixed attribute of the same
// name is not found.
std::optional<std::string> attribute(const xmlNode* node, const char* name) {
  if (!node) return std::nullopt;
  XmlText value(xmlGetNoNsProp(node, xml(name)));
  if (!value) return std::nullopt;
  return std::string(text(value.get()));
}

std::optional<std::string> xsiTypeRecordName(const xmlNode* node) {
  if (!node) return std::nullopt;
  // The attribute is looked up by the schema-instance namespace, so any prefix bound to it works,
  // not only "xsi".
  XmlText value(xmlGetNsProp(node, xml("type"), xml(kXmlSchemaInstanceNamespace)));
  if (!value) return std::nullopt;
  std::string type = text(value.get());
  std::size_t colon = type.find(':');
  // A type without a prefix is returned as it stands and is not resolved against a default
  // namespace.
  if (colon == std::string::npos) return type;
  std::string prefix = type.substr(0, colon);
  // The const_cast is needed because xmlSearchNs takes a non-const node; the search walks the
  // declarations in scope at this node.
  xmlNs* ns = xmlSearchNs(node->doc, const_cast<xmlNode*>(node), xml(prefix.c_str()));
  if (!ns || !ns->href) return std::nullopt;
  const auto& namespaces = USGlobals::sharedInstance().wsdlStandardNamespaces;
  auto it = namespaces.find(text(ns->href));
  if (it == namespaces.end()) return std::nullopt;
  // E.g. "a:PropDict" with "a" bound to kPrintServiceNamespace gives "PrintService_PropDict".
  return it->second + "_" + type.substr(colon + 1);
}

}  // namespace SoapXml
