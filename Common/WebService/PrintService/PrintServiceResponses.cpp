/*
 * Defines the field readers that response records choose by a field's type. Result enumerations
 * come from the element's text, property containers from the element itself, and optional boolean
 * and number fields from text parsed by USBoolean and USNumber.
 */
#include "Common/WebService/PrintService/PrintServiceResponses.h"

#include "Common/WebService/PrintService/USNumber.h"

void PrintService_readField(PrintService_ServiceResult& field, const xmlNode* node) {
  field = PrintService_ServiceResult_enumFromString(SoapXml::textContent(node));
}

void PrintService_readField(PrintService_ResourceResult& field, const xmlNode* node) {
  field = PrintService_ResourceResult_enumFromString(SoapXml::textContent(node));
}

void PrintService_readField(PrintService_CmsResResult& field, const xmlNode* node) {
  field = PrintService_CmsResResult_enumFromString(SoapXml::textContent(node));
}

// Each reader assigns the whole field, so a later element of the same name replaces an earlier
// one.
void PrintService_readField(std::shared_ptr<PrintService_PropArray>& field, const xmlNode* node) {
  field = PrintService_PropArray::deserializeNode(node);
}

void PrintService_readField(std::shared_ptr<PrintService_PropDict>& field, const xmlNode* node) {
  field = PrintService_PropDict::deserializeNode(node);
}

void PrintService_readField(std::optional<USBoolean>& field, const xmlNode* node) {
  field = USBoolean::deserialize(SoapXml::textContent(node));
}

void PrintService_readField(std::optional<double>& field, const xmlNode* node) {
  field = USNumber::deserialize(SoapXml::textContent(node));
}
