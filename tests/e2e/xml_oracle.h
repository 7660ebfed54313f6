// What an independent XML reader (libxml2) finds in a key ring file.
#pragma once
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

namespace tn::e2e {

// The string values of the nodes an XPath expression selects; none for text that is not
// well-formed XML.
inline std::vector<std::string> XmlValues(const std::string& text, const char* xpath) {
  std::vector<std::string> values;
  xmlDocPtr doc =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "keyring.xml", nullptr, XML_PARSE_NONET);
  if (!doc) return values;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context);
  if (found && found->nodesetval) {
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      xmlChar* value = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      values.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return values;
}

}  // namespace tn::e2e
