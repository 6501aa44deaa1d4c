/*
 * Passes a document's bytes to expat and turns what expat reports into calls on the handler. The
 * constructor ties expat's C callbacks to the Parser record, and Feed and Finish both go through
 * Parse, which hands a status other than OK to Fail. A callback cannot throw through expat, so it
 * notes the cause in Parser and stops the parse; Fail then raises that cause once XML_Parse has
 * returned. Pieces go to Feed in document order, with Finish after the last.
 */
#include "platform/xml_reader.h"

#include <expat.h>

#include <exception>
#include <limits>

namespace zelko {

struct XmlReader::Parser {
  XML_Parser xml = nullptr;
  XmlHandler* handler = nullptr;
  // What stopped the parse from inside a callback: a DOCTYPE, or the handler's own exception,
  // which cannot pass through expat's C frames and is raised again once expat has returned.
  bool doctype = false;
  std::exception_ptr raised;
  std::int64_t stop_line = 0, stop_column = 0;

  ~Parser() {
    if (xml != nullptr) XML_ParserFree(xml);
  }

  // The place is noted while the event is still current, for use after expat has returned.
  // XML_FALSE makes the stop final: the parse cannot be resumed. expat counts columns from 0,
  // hence the + 1.
  void Stop() {
    stop_line = static_cast<std::int64_t>(XML_GetCurrentLineNumber(xml));
    stop_column = static_cast<std::int64_t>(XML_GetCurrentColumnNumber(xml)) + 1;
    XML_StopParser(xml, XML_FALSE);
  }

  // expat may still deliver a callback or two after it was told to stop, such as the end of an
  // empty element. The check keeps these from the handler and keeps the first cause from being
  // overwritten.
  template <typename F>
  void Call(F f) {
    if (raised || doctype) return;
    try {
      f();
    } catch (...) {
      raised = std::current_exception();
      Stop();
    }
  }

  static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Parser*>(data);
    p->Call([&] { p->handler->StartElement(name, attributes); });
  }
  static void OnEnd(void* data, const XML_Char* name) {
    auto* p = static_cast<Parser*>(data);
    p->Call([&] { p->handler->EndElement(name); });
  }
  static void OnText(void* data, const XML_Char* text, int length) {
    auto* p = static_cast<Parser*>(data);
    p->Call([&] { p->handler->Text(std::string_view(text, static_cast<size_t>(length))); });
  }
  static void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* p = static_cast<Parser*>(data);
    if (p->raised || p->doctype) return;
    p->doctype = true;
    p->Stop();
  }
};

XmlReader::XmlReader(XmlHandler& handler, std::string source)
    : parser_(std::make_unique<Parser>()), handler_(handler), source_(std::move(source)) {
  parser_->xml = XML_ParserCreateNS(nullptr, ' ');
  if (parser_->xml == nullptr) throw std::bad_alloc();
  parser_->handler = &handler_;
  // The callbacks get this address back as `data`; it stays valid because the Parser lives on the
  // heap for as long as the reader.
  XML_SetUserData(parser_->xml, parser_.get());
  XML_SetElementHandler(parser_->xml, Parser::OnStart, Parser::OnEnd);
  XML_SetCharacterDataHandler(parser_->xml, Parser::OnText);
  XML_SetStartDoctypeDeclHandler(parser_->xml, Parser::OnDoctype);
}

XmlReader::~XmlReader() = default;

void XmlReader::Feed(std::string_view bytes) {
  // expat takes an int length: a larger piece goes in slices.
  constexpr size_t kSlice = size_t{1} << 30;
  // A piece of 2.5 GiB goes in as 1, 1 and 0.5 GiB; one of exactly 1 GiB needs no slicing.
  while (bytes.size() > kSlice) {
    Parse(bytes.substr(0, kSlice), false);
    bytes.remove_prefix(kSlice);
  }
  Parse(bytes, false);
}

void XmlReader::Finish() {
  Parse({}, true);
}

void XmlReader::Parse(std::string_view bytes, bool last) {
  if (XML_Parse(parser_->xml, bytes.data(), static_cast<int>(bytes.size()),
                last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
    Fail();
}

void XmlReader::Fail() {
  // Checked first, since expat itself would only report that it was aborted. The pointer is kept,
  // so another Feed after the failure raises the same exception again.
  if (parser_->raised) std::rethrow_exception(parser_->raised);
  std::int64_t line = Line(), column = Column();
  std::string why;
  if (parser_->doctype) {
    line = parser_->stop_line;
    column = parser_->stop_column;
    why = "DOCTYPE 宣言のある XML は読みません";
  } else {
    const XML_Error code = XML_GetErrorCode(parser_->xml);
    why = code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN
              ? "XML が途中で終わっています"
              : "XML として読めません";
    why += " (";
    why += XML_ErrorString(code);
    why += ")";
  }
  throw XmlError(source_ + " " + std::to_string(line) + "行 " + std::to_string(column) +
                 "列: " + why);
}

std::int64_t XmlReader::Line() const {
  return static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser_->xml));
}

std::int64_t XmlReader::Column() const {
  return static_cast<std::int64_t>(XML_GetCurrentColumnNumber(parser_->xml)) + 1;
}

}  // namespace zelko
