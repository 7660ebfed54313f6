#pragma once
// The XML writer: one fixed layout, an XML declaration line and then the tree with
// two-space indentation and line feeds, except inside elements that hold text.
#include <string>

#include "runtime/stream.h"
#include "xml/dom.h"

namespace tn {

// Writes the document at the stream's current position; the stream stays the caller's.
// A short write raises EWriteError, as do the stream's own errors.
void WriteXmlStream(const TXMLDocument& document, TStream& stream);

// Creates (or truncates) the file and writes the document into it. A new file is made
// readable by its owner only: it holds the key ring in plain text.
void WriteXmlToFile(const TXMLDocument& document, const std::string& fileName);

// The text the writer would produce, for callers that want it in memory.
std::string WriteXmlText(const TXMLDocument& document);

}  // namespace tn
