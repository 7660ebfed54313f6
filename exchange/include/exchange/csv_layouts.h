#pragma once
// The CSV layouts of the other password managers, told apart by their header line:
// KeePassXC's ("Group","Title","Username","Password","URL","Notes","TOTP","Icon",
// "Last Modified","Created"), the browsers' (name,url,username,password[,note]; Firefox
// without the name) and Bitwarden's (folder,favorite,type,name,notes,fields,reminder,
// login_uri,login_username,login_password,login_totp).
#include <string>
#include <string_view>

#include "exchange/entries.h"

namespace tn {

enum class CsvLayout { Unknown, KeePassXC, Browser, Bitwarden };

CsvLayout CsvLayoutOfHeader(std::string_view text);

// The entries of a CSV file in any of the layouts; the records that could not be taken
// (a header of no known layout, a record with too few fields) are in problems, by line.
ExchangeData ReadCsvEntries(std::string_view text);

// KeePassXC's layout, with tnpad's fields that it has no column for after its own:
// "Serial Number", "Expires", "Expiry Date" and "Icon File". Groups are "Root/<page>".
std::string WriteKeePassXCCsv(const ExchangeData& data);

}  // namespace tn
