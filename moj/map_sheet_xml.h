// Reading one registry map XML document into a MapSheet, piece by piece as its bytes arrive.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "moj/map_sheet.h"

namespace zelko {

class MapSheetParser {
 public:
  // `source` names the document in error texts (UTF-8).
  explicit MapSheetParser(std::string source);
  ~MapSheetParser();
  MapSheetParser(const MapSheetParser&) = delete;
  MapSheetParser& operator=(const MapSheetParser&) = delete;

  // Throws XmlError for a document that is not well-formed (or has a DOCTYPE), ConversionError
  // for a coordinate that is not a number.
  void Feed(std::string_view bytes);
  // The sheet, once the whole document has been fed; throws XmlError for a document cut short
  // and ZelkoError for one that is no registry map.
  MapSheet Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zelko
