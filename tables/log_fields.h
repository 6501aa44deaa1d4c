// How a log line names where a problem lies, in Shift-JIS: the file and line
// ("fude.mif 12行"), the parcel ("大字：3 小字：0 地番：45-6") and its attribute row ("7行属性").
// The readers, the join and the registry map sheet all name places so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

void AppendPlaceField(std::string& out, std::string_view file, std::int32_t line);
void AppendParcelField(std::string& out, std::int32_t oaza, std::int32_t koaza,
                       std::string_view lot);
void AppendRowField(std::string& out, std::int32_t row);

std::string PlaceField(std::string_view file, std::int32_t line);
std::string ParcelField(std::int32_t oaza, std::int32_t koaza, std::string_view lot);
std::string RowField(std::int32_t row);

}  // namespace zelko
