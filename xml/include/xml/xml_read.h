#pragma once
// The XML reader: a recursive-descent parser after the productions of XML 1.0 that turns
// a byte text into a document tree and reports the first error with its line and column.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/error.h"
#include "runtime/stream.h"
#include "xml/dom.h"

namespace tn {

// Message: "In <source> (line L pos P): <description>".
TN_DECLARE_ERROR(EXMLReadError, Exception)

// Elements (and content particles of a document type) nest at most this deep; a deeper
// text is refused with an EXMLReadError before the parser's recursion can exhaust the stack.
inline constexpr int MaxXmlNestingDepth = 1000;

// Reads the stream from its current position to its end and parses it. A stream of
// size 0 gives no document and no error. The caller owns the document.
std::unique_ptr<TXMLDocument> ReadXmlStream(TStream& stream, const std::string& sourceName);

// The same over bytes already in memory; a zero byte inside them ends the text.
std::unique_ptr<TXMLDocument> ReadXmlText(std::string_view text, const std::string& sourceName);

}  // namespace tn
