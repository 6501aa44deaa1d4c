// The fixed Japanese texts that Zelko writes into its Shift-JIS files: log messages, settings
// keys and defaults, SIMA header lines. They are kept here as UTF-8 and turned into code page 932
// once, on first use, so no other file needs to know their bytes.
#pragma once

#include <string>

namespace zelko {

enum class Text {
  // Error-log messages.
  kNoFieldPntX,
  kNoFieldPntY,
  kNoFieldPntName,
  kNoFieldOaza,
  kNoFieldKoaza,
  kNoFieldLot,
  kPntOffset,
  kPntNotFound,
  kSimaPntNotFound,
  // Pieces of error-log fields.
  kLineSuffix,      // "行"
  kOazaLabel,       // "大字："
  kKoazaLabel,      // " 小字："
  kLotLabel,        // " 地番："
  kAttrLineSuffix,  // "行属性"
  kOffsetLabel,     // "ずれ："
  // SIMA header lines.
  kSimaFormatLine,
  kSimaCountsHead,
  kSimaCountsParcels,
  kSimaCoordLine,
  // Settings sections, keys and defaults.
  kSecInput,
  kSecOutput,
  kSecStatus,
  kKeyFudeName,
  kKeyFTenName,
  kKeyZTenName,
  kKeyOoaza,
  kKeyKoaza,
  kKeyKaku,
  kKeyFTenF,
  kKeyZTenF,
  kKeyUseAttrXY,
  kKeyXF,
  kKeyYF,
  kKeySimaName,
  kKeyTitle,
  kKeyStatus,
  kKeyErrors,
  kDefOoaza,
  kDefKoaza,
  kDefKaku,
  kDefFTenF,
  kDefZTenF,
  kDefXF,
  kDefYF,
  kCount
};

// The code-page-932 bytes of a fixed text.
const std::string& Sjis(Text t);

}  // namespace zelko
