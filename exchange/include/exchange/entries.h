#pragma once
// What the exchange formats carry between tnpad and other password managers: pages of
// entries with tnpad's fields, and what a reader could not take in.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tn {

struct ExchangeEntry {
  std::string description, user, password, url, serial, memo;
  std::string icon;        // tnpad's icon file
  std::string lastUpdate;  // "yyyy/mm/dd"; empty when not known
  std::string expiryDate;  // "yyyy/mm/dd"; empty when none
  bool expires = false;    // the entry expires on expiryDate
  // What has no field of ours (a TOTP secret, custom fields): it ends up in the memo.
  std::vector<std::pair<std::string, std::string>> extras;
  bool operator==(const ExchangeEntry&) const = default;
};

struct ExchangePage {
  std::string name;  // nested groups joined with "/"
  std::string info;
  std::vector<ExchangeEntry> entries;
  bool operator==(const ExchangePage&) const = default;
};

// A line (of a CSV file, or of an XML file) that was passed over, and why.
struct ExchangeProblem {
  std::size_t line = 0;
  std::string reason;
};

struct ExchangeData {
  std::vector<ExchangePage> pages;
  std::vector<ExchangeProblem> problems;

  std::size_t EntryCount() const;
  // The page of that name, made at the end when there is none yet.
  ExchangePage& PageNamed(const std::string& name);
};

// The memo a tnpad record gets: the entry's memo, then one "name: value" line per extra.
std::string MemoWithExtras(const ExchangeEntry& entry);

}  // namespace tn
