// Which record URLs may go to the desktop's default handler.
#include <gtest/gtest.h>

#include "document/url_check.h"

namespace tn {
namespace {

TEST(UrlCheck, OnlyWebAndMailAddressesGoToTheDesktop) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"http://example.com", true},
      {"https://bank.example/login?next=%2F", true},
      {"HTTPS://Example.COM/", true},
      {"mailto:anna@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"example.com", false},
      {"----", false},
      {"", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"mailto:", false},
      {"https://example.com/a b", false},
      {" https://example.com", false},
      {"https://example.com\n--help", false},
      {"httpx://example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopMayOpen(c.url), c.opens) << c.url;
  EXPECT_FALSE(DesktopMayOpen(nullptr));
}

}  // namespace
}  // namespace tn
