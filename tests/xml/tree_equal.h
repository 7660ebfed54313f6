#pragma once
// Structural comparison of two trees, for tests: kinds, names, values, attributes in
// order, children in order. Gives the path of the first difference.
#include <string>

#include "xml/dom.h"

namespace tn::testing {

inline std::string TreeDifference(const TDOMNode& a, const TDOMNode& b, const std::string& path = "/") {
  if (a.NodeType() != b.NodeType()) return path + ": node types differ";
  if (a.NodeName() != b.NodeName()) return path + ": names " + a.NodeName() + " / " + b.NodeName();
  if (a.NodeType() != ELEMENT_NODE && a.NodeValue() != b.NodeValue())
    return path + ": values \"" + a.NodeValue() + "\" / \"" + b.NodeValue() + "\"";
  if (a.NodeType() == ELEMENT_NODE) {
    const TDOMNamedNodeMap& ma = *a.Attributes();
    const TDOMNamedNodeMap& mb = *b.Attributes();
    if (ma.Length() != mb.Length()) return path + a.NodeName() + ": attribute counts differ";
    for (int i = 0; i < ma.Length(); ++i) {
      std::string d = TreeDifference(*ma.Item(i), *mb.Item(i), path + a.NodeName() + "@");
      if (!d.empty()) return d;
    }
  }
  if (a.NodeType() == ATTRIBUTE_NODE) return {};  // the value above says it all
  const TDOMNode* ca = a.FirstChild();
  const TDOMNode* cb = b.FirstChild();
  int index = 0;
  for (; ca && cb; ca = ca->NextSibling(), cb = cb->NextSibling(), ++index) {
    std::string d = TreeDifference(*ca, *cb, path + a.NodeName() + "[" + std::to_string(index) + "]/");
    if (!d.empty()) return d;
  }
  if (ca || cb) return path + a.NodeName() + ": child counts differ";
  return {};
}

}  // namespace tn::testing
