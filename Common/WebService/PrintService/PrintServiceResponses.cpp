#include "Common/WebService/PrintService/PrintServiceResponses.h"

#include "Common/WebService/PrintService/SoapXml.h"
#include "Common/WebService/PrintService/USNumber.h"

std::shared_ptr<PrintService_getStackerInfoListResponse>
PrintService_getStackerInfoListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getStackerInfoListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "ary")
      record->ary = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getFeederInfoListResponse>
PrintService_getFeederInfoListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getFeederInfoListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "ary")
      record->ary = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_GetJobFolderListResponse> PrintService_GetJobFolderListResponse::deserializeNode(
    const xmlNode* node) {
  auto record = std::make_shared<PrintService_GetJobFolderListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "dict")
      record->dict = PrintService_PropDict::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getPrePostDeviceResponse> PrintService_getPrePostDeviceResponse::deserializeNode(
    const xmlNode* node) {
  auto record = std::make_shared<PrintService_getPrePostDeviceResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "dict")
      record->dict = PrintService_PropDict::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getCmsSpotGetAllListDataResponse>
PrintService_getCmsSpotGetAllListDataResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getCmsSpotGetAllListDataResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getSpotColorAllInfoListDataResponse>
PrintService_getSpotColorAllInfoListDataResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getSpotColorAllInfoListDataResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getColorSubstListDataResponse>
PrintService_getColorSubstListDataResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getColorSubstListDataResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_GetJobResourceListResponse>
PrintService_GetJobResourceListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_GetJobResourceListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
    else if (name == "bResult")
      record->bResult = USBoolean::deserialize(SoapXml::textContent(child));
    else if (name == "nDetail")
      record->nDetail = USNumber::deserialize(SoapXml::textContent(child));
  }
  return record;
}

std::shared_ptr<PrintService_getCalibFileListResponse> PrintService_getCalibFileListResponse::deserializeNode(
    const xmlNode* node) {
  auto record = std::make_shared<PrintService_getCalibFileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "arry")
      record->arry = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getDensityAdjustProfileListResponse>
PrintService_getDensityAdjustProfileListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getDensityAdjustProfileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getUserTrcProfileListResponse>
PrintService_getUserTrcProfileListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getUserTrcProfileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getFontListResponse> PrintService_getFontListResponse::deserializeNode(
    const xmlNode* node) {
  auto record = std::make_shared<PrintService_getFontListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "result")
      record->result = PrintService_ServiceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "stdFontList")
      record->stdFontList = PrintService_PropArray::deserializeNode(child);
    else if (name == "optFontList")
      record->optFontList = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getOutputProfileListResponse>
PrintService_getOutputProfileListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getOutputProfileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getRGBInputProfileListResponse>
PrintService_getRGBInputProfileListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getRGBInputProfileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getCMYKInputProfileListResponse>
PrintService_getCMYKInputProfileListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getCMYKInputProfileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_ResourceResult_enumFromString(SoapXml::textContent(child));
    else if (name == "resInfo")
      record->resInfo = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}

std::shared_ptr<PrintService_getDeviceLinkFileListResponse>
PrintService_getDeviceLinkFileListResponse::deserializeNode(const xmlNode* node) {
  auto record = std::make_shared<PrintService_getDeviceLinkFileListResponse>();
  for (const xmlNode* child : SoapXml::elementChildren(node)) {
    std::string_view name = SoapXml::localName(child);
    if (name == "status")
      record->status = PrintService_CmsResResult_enumFromString(SoapXml::textContent(child));
    else if (name == "arry")
      record->arry = PrintService_PropArray::deserializeNode(child);
  }
  return record;
}
