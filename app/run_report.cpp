#include "app/run_report.h"

#include "platform/file_names.h"

namespace zelko {

std::string RunReport(const ConvertResult& result, Language language) {
  const RunSummary& s = result.summary;
  auto n = [](std::int32_t count) { return std::to_string(count); };
  const std::string& log = result.log_name;
  std::string text;
  if (language == Language::kJapanese) {
    text += "筆 " + n(s.parcels) + " 件、筆界点 " + n(s.points) + " 点、図根点 " + n(s.controls) +
            " 点を読み、点レコード " + n(s.records) + " 件を書きました\n";
    text += "問題 " + n(result.problems) + " 件を " + log + " に記録しました。点の一覧は " +
            PointListingName() + " です\n";
    for (const std::string& name : s.not_opened) text += "開けなかった入力: " + name + "\n";
  } else {
    text += "read " + n(s.parcels) + " parcels, " + n(s.points) + " boundary points and " +
            n(s.controls) + " control points; wrote " + n(s.records) + " point records\n";
    text += n(result.problems) + (result.problems == 1 ? " problem" : " problems") + " logged in " +
            log + "; point listing in " + PointListingName() + "\n";
    for (const std::string& name : s.not_opened) text += "input not opened: " + name + "\n";
  }
  return text;
}

}  // namespace zelko
