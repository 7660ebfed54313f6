#pragma once
// The key ring the benchmarks read and write: records as a person keeps them, in our
// writer's layout. Every field is filled, a memo has a line break and an ampersand, dates
// are in the short form, and every fourth record is out of the expiry check.
#include <cstddef>
#include <string>

// records records, perPage of them a page; withIcons gives each record an icon file.
inline std::string BenchKeyRing(int records, int perPage, bool withIcons) {
  std::string text = "<?xml version=\"1.0\"?>\n<TresnikData>\n";
  text.reserve(static_cast<std::size_t>(records) * (withIcons ? 330 : 300));
  for (int r = 0; r < records; ++r) {
    if (r % perPage == 0) {
      if (r) text += "  </Page>\n";
      const std::string p = std::to_string(r / perPage);
      text += "  <Page name=\"Page " + p + "\" info=\"Accounts of group " + p +
              " &amp; friends\">\n    <Style Application=\"/usr/bin/firefox\">\n      <ColumnStyle>\n";
      static const char* const columns[] = {"user", "password",    "URL",        "serial_number",
                                            "memo", "last_update", "expiry_date"};
      for (int c = 0; c < 7; ++c)
        text += std::string("        <Column name=\"") + columns[c] + "\" order=\"" + std::to_string(c + 3) +
                "\" disp=\"" + (c % 3 ? "TRUE" : "FALSE") + "\"/>\n";
      text += "      </ColumnStyle>\n    </Style>\n";
    }
    const std::string n = std::to_string(r);
    text += "    <Item ";
    if (withIcons) text += "icon=\"/home/user/icons/shop" + n + ".ico\" ";
    text += "description=\"Shop account " + n + "\" user=\"user" + n +
            "@mail.example\" password=\"x9&quot;Qe!" + n + "&amp;Zr#tP2w\" URL=\"https://shop" + n +
            ".example.com/login?lang=en&amp;id=" + n + "\" serial_number=\"SN-" + n +
            "-4711-0815-AB\" memo=\"Customer " + n + "\nPIN &amp; TAN by mail\" last_update=\"2024/03/1" +
            std::to_string(r % 10) + "\" expiry_date=\"2026/12/2" + std::to_string(r % 10) + "\"" +
            (r % 4 == 0 ? " ExpireCheck=\"FALSE\"" : "") + "/>\n";
  }
  return text + "  </Page>\n</TresnikData>\n";
}
