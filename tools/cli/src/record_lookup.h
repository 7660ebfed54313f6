#pragma once
// Pages and records of a key ring tree as the verbs name them: a page by its name, a
// record as "PAGE/DESCRIPTION" or by a description no other record has.
#include <string>
#include <vector>

#include "xml/dom.h"

namespace tn {

struct RecordRef {
  TDOMElement* page = nullptr;
  TDOMElement* item = nullptr;
};

std::vector<TDOMElement*> PagesOf(TXMLDocument& keyring);
std::vector<TDOMElement*> ItemsOf(TDOMElement& page);
std::string PageName(const TDOMElement& page);
// A record field by its attribute; "----", the program's blank, reads as empty.
std::string ItemField(const TDOMElement& item, std::int32_t field);

// None when there is no such page.
TDOMElement* FindPage(TXMLDocument& keyring, const std::string& name);
// The page, made at the end of the key ring when there is none.
TDOMElement* PageForRecords(TXMLDocument& keyring, const std::string& name);
// ECliError naming the file when no record, or more than one, answers to the name.
RecordRef FindRecord(TXMLDocument& keyring, const std::string& name, const std::string& fileName);

}  // namespace tn
