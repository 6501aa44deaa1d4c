// A streaming XML reader over expat: a document is fed in pieces as its bytes arrive (from a
// file or a zip entry) and its elements and text are handed to a handler as they are parsed, so
// that no document is ever held whole. Namespaces are resolved: an element's name reaches the
// handler as its namespace URI, one blank and its local name ("urn:x tag"), or the local name
// alone where it has no namespace.
//
// A document with a DOCTYPE is refused where the DOCTYPE begins: nothing of a DTD is read, so no
// entity can expand (a few hundred bytes that would grow into gigabytes are an error, not a hang).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace zelko {

// The document is not well-formed XML, or is refused; the text names the source, the line and
// the column.
class XmlError : public ZelkoError {
 public:
  using ZelkoError::ZelkoError;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // `attributes` holds name, value, name, value, ..., nullptr (UTF-8, entities resolved).
  virtual void StartElement(std::string_view name, const char** attributes) = 0;
  virtual void EndElement(std::string_view name) = 0;
  // A piece of an element's character data; one text may come in several pieces.
  virtual void Text(std::string_view text) = 0;
};

// One document at a time; not for use from two threads at once.
class XmlReader {
 public:
  // `source` names the document in error texts (a file name, or a zip entry's path).
  XmlReader(XmlHandler& handler, std::string source);
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Parses the next piece. Throws XmlError, or whatever the handler threw.
  void Feed(std::string_view bytes);
  // The end of the document: a document cut short is an error here. Throws XmlError.
  void Finish();
  // Where the parser stands, 1-based: during a handler call, at the start of that event.
  std::int64_t Line() const;
  std::int64_t Column() const;

 private:
  struct Parser;
  void Parse(std::string_view bytes, bool last);
  [[noreturn]] void Fail();

  std::unique_ptr<Parser> parser_;
  XmlHandler& handler_;
  std::string source_;
};

}  // namespace zelko
