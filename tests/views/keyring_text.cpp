/*
 * Builds the texts of test key rings by joining strings: PageText makes one Page with the default
 * column order, and KeyRingText wraps finished pages in the document. Attribute texts go in
 * unescaped, so callers write entities themselves and can pass malformed bytes.
 */
#include <string>
#include <vector>

#include "views_fixture.h"

std::string KeyRingText(const std::vector<std::string>& pages) {
  std::string text = "<?xml version=\"1.0\"?>\n";
  if (pages.empty()) return text + "<TresnikData/>\n";
  text += "<TresnikData>\n";
  for (const std::string& page : pages) text += page;
  return text + "</TresnikData>\n";
}

std::string PageText(const std::string& name, const std::string& info, const std::vector<std::string>& items,
                     const std::string& application) {
  // Index 0 is position 3, because icon and description have no Column element.
  static const char* const names[] = {"user", "password",    "URL",        "serial_number",
                                      "memo", "last_update", "expiry_date"};
  std::string text = "  <Page name=\"" + name + "\" info=\"" + info + "\">\n    <Style Application=\"" +
                     application + "\">\n      <ColumnStyle>\n";
  for (int p = 3; p <= 9; ++p)
    text += "        <Column name=\"" + std::string(names[p - 3]) + "\" order=\"" + std::to_string(p) +
            "\" disp=\"TRUE\"/>\n";
  text += "      </ColumnStyle>\n    </Style>\n";
  for (const std::string& item : items) text += "    <Item " + item + "/>\n";
  return text + "  </Page>\n";
}
