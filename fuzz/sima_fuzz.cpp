// The input is a SIMA file, as any writer may have written it: whatever the bytes, reading it
// ends with its points and parcels or a Zelko error, never a crash, a hang or a sanitizer's
// report.
#include <cstdint>
#include <string_view>

#include "platform/errors.h"
#include "sima/read_sima.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  try {
    zelko::ReadSimaText(std::string_view(reinterpret_cast<const char*>(data), size), "in.sim");
  } catch (const zelko::ZelkoError&) {
  }
  return 0;
}
