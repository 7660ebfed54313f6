#pragma once
// The dates of the other formats as tnpad's record dates ("yyyy/mm/dd") and back.
#include <string>
#include <string_view>

namespace tn {

// "2024-03-01", "2024-03-01T10:20:30Z" and the like give "2024/03/01"; anything that
// does not begin with a valid date gives an empty text.
std::string RecordDateOfIso(std::string_view iso);
// KeePass 2's other form of a time: Base64 of the seconds since 0001-01-01 as eight
// little-endian bytes (KDBX 4). Empty when it is not that.
std::string RecordDateOfKeePassSeconds(std::string_view base64);
// "2024/03/01" gives "2024-03-01T00:00:00Z"; an empty or invalid date an empty text.
std::string IsoOfRecordDate(std::string_view date);

}  // namespace tn
