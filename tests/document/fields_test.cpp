/*
 * Pins the table that ties the field numbers 1 to 9 to their titles and attribute names, looking
 * each row up in both directions and then trying what lies outside it.
 */
#include <gtest/gtest.h>

#include "storage/fields.h"

namespace tn {
namespace {

TEST(Fields, NumbersTitlesAndAttributeNames) {
  const struct {
    int number;
    const char* title;
    const char* attribute;
  } table[] = {
      {1, "Icon", "icon"},
      {2, "Description", "description"},
      {3, "User", "user"},
      {4, "Password", "password"},
      {5, "URL", "URL"},
      {6, "Serial Number", "serial_number"},
      {7, "Memo", "memo"},
      {8, "Last Update", "last_update"},
      {9, "Expiry Date", "expiry_date"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.number);
    EXPECT_TRUE(IsFieldNumber(row.number));
    EXPECT_EQ(FieldTitle(row.number), row.title);
    EXPECT_EQ(FieldAttributeName(row.number), row.attribute);
    EXPECT_EQ(FieldOfAttributeName(row.attribute), row.number);
  }
  EXPECT_EQ(FieldPassword, 4);
  EXPECT_EQ(FieldExpiryDate, 9);
  // 0 and 10 sit just beyond either end of the range; a number outside it gives empty texts, not
  // an error.
  for (int outside : {0, 10, -1}) {
    EXPECT_FALSE(IsFieldNumber(outside));
    EXPECT_EQ(FieldTitle(outside), "");
    EXPECT_EQ(FieldAttributeName(outside), "");
  }
  EXPECT_EQ(FieldOfAttributeName("url"), 0);  // names match exactly
  // An item attribute without a field number gives 0, which no field uses.
  EXPECT_EQ(FieldOfAttributeName("ExpireCheck"), 0);
}

}  // namespace
}  // namespace tn
