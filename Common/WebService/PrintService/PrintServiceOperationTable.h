#pragma once
// The sixteen operations of the print service as data: for each, the
// operation element, what goes inside it, the element that answers it and
// the reader of that answer. Requests are written and replies dispatched from
// this table alone, so an operation is added by adding a row (and its name to
// PRINT_SERVICE_OPERATIONS, which spells out the typed calls).

#include <libxml/tree.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Common/WebService/PrintService/PrintServiceBodyPart.h"

// One entry of a property dictionary inside a request: its key, the XML
// Schema type of its value and the value's text.
struct PrintServiceRequestDictItem {
  std::string_view key;
  std::string_view type;
  std::string_view value;
};

// One child of a request's operation element.
struct PrintServiceRequestParameter {
  enum class Form {
    Text,        // the element with a fixed text
    RecordText,  // the element with the text the request record gives
    PropDict,    // a property dictionary: d="0" and one item per entry
  };
  std::string_view element;
  Form form = Form::Text;
  std::string_view text;
  std::span<const PrintServiceRequestDictItem> items;
};

struct PrintServiceOperationTable {
  struct Operation {
    std::string_view name;
    std::span<const PrintServiceRequestParameter> parameters;
    std::string_view responseElement;
    std::shared_ptr<PrintServiceBodyPart> (*readResponse)(const xmlNode* element);
  };

  // Every operation, in the order the service lists them.
  static std::span<const Operation> all();
  // The operation of that name; null for an unknown name.
  static const Operation* named(std::string_view name);
  // The request envelope of the operation; recordText fills its RecordText
  // parameter.
  static std::string envelope(const Operation& operation, std::string_view recordText = {});
};
