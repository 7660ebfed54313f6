#include "exchange/keepass_xml.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "crypto/base64.h"
#include "exchange/exchange_dates.h"
#include "runtime/system.h"

namespace tn {
namespace {

constexpr char kSerialKey[] = "Serial Number";
constexpr char kIconKey[] = "Icon File";
constexpr char kRootName[] = "Root";
// Deeper than any real database; each level is a call here, so a file nested without end
// would overflow the stack. The key ring's own reader stops at the same depth.
constexpr int kMaxGroupDepth = 1000;

// Line ends are kept as they are, and a value of spaces alone, so that a memo or a
// password comes back byte for byte.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

class KeePassReader {
 public:
  KeePassReader(std::string_view text, ExchangeData& data) : text_(text), data_(data) {}

  void Read() {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text_.data(), text_.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
      data_.problems.push_back(
          {LineAt(parsed.offset), std::string("not a readable XML file: ") + parsed.description()});
      return;
    }
    const pugi::xml_node file = document.child("KeePassFile");
    const pugi::xml_node root = file.child("Root").child("Group");
    if (!root) {
      data_.problems.push_back({1, "not a KeePass 2 XML file: it has no KeePassFile/Root/Group"});
      return;
    }
    const pugi::xml_node meta = file.child("Meta");
    if (meta.child("RecycleBinEnabled").text().as_string() != std::string_view("False"))
      recycleBin_ = meta.child("RecycleBinUUID").text().as_string();
    ReadGroup(root, "", 0);
  }

 private:
  std::size_t LineAt(std::ptrdiff_t offset) const {
    const std::size_t end =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text_.size());
    return 1 + static_cast<std::size_t>(
                   std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
  }

  // depth 0 is the root group.
  void ReadGroup(const pugi::xml_node& group, const std::string& path, int depth) {
    const bool isRoot = depth == 0;
    const std::string name = group.child("Name").text().as_string();
    const std::string pageName = isRoot ? name : path;
    const bool hasEntries = static_cast<bool>(group.child("Entry"));
    // A group that only holds groups is no page of its own; an empty one is.
    const bool isLeaf = !group.child("Group");
    if (hasEntries || (!isRoot && isLeaf)) {
      ExchangePage& page = data_.PageNamed(pageName.empty() ? std::string(kRootName) : pageName);
      if (page.info.empty()) page.info = group.child("Notes").text().as_string();
      for (const pugi::xml_node& entry : group.children("Entry")) page.entries.push_back(ReadEntry(entry));
    }
    if (depth == kMaxGroupDepth) {
      // Said once: finding the line of each one would read the file again for every group.
      if (const pugi::xml_node deeper = group.child("Group"); deeper && !tooDeepTold_) {
        tooDeepTold_ = true;
        data_.problems.push_back({LineAt(deeper.offset_debug()),
                                  "groups nested deeper than " + std::to_string(kMaxGroupDepth) +
                                      " levels are left out, with what they hold; the first is here"});
      }
      return;
    }
    for (const pugi::xml_node& child : group.children("Group")) {
      if (!recycleBin_.empty() && recycleBin_ == child.child("UUID").text().as_string()) continue;
      const std::string childName = child.child("Name").text().as_string();
      ReadGroup(child, path.empty() ? childName : path + "/" + childName, depth + 1);
    }
  }

  static std::string DateOf(const pugi::xml_node& time) {
    const std::string_view text = time.text().as_string();
    const std::string iso = RecordDateOfIso(text);
    return iso.empty() ? RecordDateOfKeePassSeconds(text) : iso;
  }

  ExchangeEntry ReadEntry(const pugi::xml_node& node) {
    ExchangeEntry entry;
    for (const pugi::xml_node& field : node.children("String")) {
      const std::string key = field.child("Key").text().as_string();
      const pugi::xml_node valueNode = field.child("Value");
      // Only a database's inner XML holds values encrypted with its stream key; an export
      // never does, and without the key they are noise.
      if (valueNode.attribute("Protected").as_bool()) {
        data_.problems.push_back(
            {LineAt(valueNode.offset_debug()),
             "the field \"" + key + "\" is encrypted (not an unencrypted export); left out"});
        continue;
      }
      std::string value = valueNode.text().as_string();
      if (key == "Title")
        entry.description = std::move(value);
      else if (key == "UserName")
        entry.user = std::move(value);
      else if (key == "Password")
        entry.password = std::move(value);
      else if (key == "URL")
        entry.url = std::move(value);
      else if (key == "Notes")
        entry.memo = std::move(value);
      else if (key == kSerialKey)
        entry.serial = std::move(value);
      else if (key == kIconKey)
        entry.icon = std::move(value);
      else if (!value.empty())
        entry.extras.emplace_back(key, std::move(value));
    }
    if (const std::string tags = node.child("Tags").text().as_string(); !tags.empty())
      entry.extras.emplace_back("Tags", tags);
    const pugi::xml_node times = node.child("Times");
    entry.lastUpdate = DateOf(times.child("LastModificationTime"));
    entry.expiryDate = DateOf(times.child("ExpiryTime"));
    entry.expires = times.child("Expires").text().as_string() == std::string_view("True");
    for (const pugi::xml_node& binary : node.children("Binary"))
      data_.problems.push_back({LineAt(binary.offset_debug()),
                                "the attachment \"" + std::string(binary.child("Key").text().as_string()) +
                                    "\" of \"" + entry.description + "\" is not imported"});
    return entry;
  }

  std::string_view text_;
  ExchangeData& data_;
  std::string recycleBin_;
  bool tooDeepTold_ = false;
};

std::string NewUuid() {
  char bytes[16];
  RandomBytes(bytes, sizeof bytes);
  return Base64Encode(std::string_view(bytes, sizeof bytes));
}

// The text without the control characters XML 1.0 has no place for (tab and line ends
// stay): written as references, they make KeePassXC refuse the whole file, and its own
// writer leaves them out too.
std::string XmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
  return out;
}

pugi::xml_node AddGroup(pugi::xml_node parent, const std::string& name) {
  pugi::xml_node group = parent.append_child("Group");
  group.append_child("UUID").text().set(NewUuid().c_str());
  group.append_child("Name").text().set(XmlText(name).c_str());
  return group;
}

// The group of a page "A/B": B inside A inside the root, made where missing. No deeper than
// a reader takes: past that, the rest of the name, slashes and all, names the last group.
pugi::xml_node GroupOfPage(pugi::xml_node root, const std::string& pageName) {
  pugi::xml_node group = root;
  std::string::size_type start = 0;
  for (int depth = 1; start <= pageName.size(); ++depth) {
    std::string::size_type end = pageName.find('/', start);
    if (end == std::string::npos || depth == kMaxGroupDepth) end = pageName.size();
    const std::string name = XmlText(pageName.substr(start, end - start));
    pugi::xml_node child;
    for (pugi::xml_node candidate : group.children("Group"))
      if (name == candidate.child("Name").text().as_string()) child = candidate;
    group = child ? child : AddGroup(group, name);
    start = end + 1;
  }
  return group;
}

void AddString(pugi::xml_node entry, const char* key, const std::string& value, bool protect = false) {
  pugi::xml_node field = entry.append_child("String");
  field.append_child("Key").text().set(key);
  pugi::xml_node text = field.append_child("Value");
  if (protect) text.append_attribute("ProtectInMemory").set_value("True");
  std::string shown = XmlText(value);
  text.text().set(shown.c_str());
  WipeBeforeRelease(shown);  // a password's copy
}

void AddEntry(pugi::xml_node group, const ExchangeEntry& entry) {
  pugi::xml_node node = group.append_child("Entry");
  node.append_child("UUID").text().set(NewUuid().c_str());
  pugi::xml_node times = node.append_child("Times");
  const std::string lastUpdate = IsoOfRecordDate(entry.lastUpdate);
  if (!lastUpdate.empty()) {
    times.append_child("CreationTime").text().set(lastUpdate.c_str());
    times.append_child("LastModificationTime").text().set(lastUpdate.c_str());
  }
  const std::string expiry = IsoOfRecordDate(entry.expiryDate);
  if (!expiry.empty()) times.append_child("ExpiryTime").text().set(expiry.c_str());
  times.append_child("Expires").text().set(entry.expires ? "True" : "False");
  AddString(node, "Title", entry.description);
  AddString(node, "UserName", entry.user);
  AddString(node, "Password", entry.password, true);
  AddString(node, "URL", entry.url);
  AddString(node, "Notes", MemoWithExtras(entry));
  if (!entry.serial.empty()) AddString(node, kSerialKey, entry.serial);
  if (!entry.icon.empty()) AddString(node, kIconKey, entry.icon);
}

}  // namespace

ExchangeData ReadKeePassXml(std::string_view text) {
  ExchangeData data;
  KeePassReader(text, data).Read();
  return data;
}

std::string WriteKeePassXml(const ExchangeData& data) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  declaration.append_attribute("standalone").set_value("yes");
  pugi::xml_node file = document.append_child("KeePassFile");
  pugi::xml_node meta = file.append_child("Meta");
  meta.append_child("Generator").text().set("tnpad");
  meta.append_child("RecycleBinEnabled").text().set("False");
  pugi::xml_node root = AddGroup(file.append_child("Root"), kRootName);
  for (const ExchangePage& page : data.pages) {
    pugi::xml_node group = page.name.empty() ? root : GroupOfPage(root, page.name);
    if (!page.info.empty() && !group.child("Notes"))
      group.insert_child_after("Notes", group.child("Name")).text().set(XmlText(page.info).c_str());
    for (const ExchangeEntry& entry : page.entries) AddEntry(group, entry);
  }
  std::ostringstream out;
  document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace tn
