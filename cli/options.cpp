/*
 * Parses the command line into Options and builds the help text. Run options are looked up with
 * FindOption in the table RunOptions, and a value is first stored in the slot with the option's
 * place in that table, which shows up repeats and conflicts whatever the order of the arguments.
 * The filled slots then go into `given`, and the checks between options look them up through
 * Options::Given. The first problem met is thrown as a UsageError.
 */
#include "cli/options.h"

#include <stdexcept>
#include <string_view>

namespace zelko::cli {

namespace {

constexpr char kUsageHead[] =
    "Usage: zelko-cli --sima FILE [--fude FILE] [--ften FILE] [--zten FILE]\n"
    "       zelko-cli --moj FILE.xml|FILE.zip (--sima FILE | --sima-dir DIR) [--keep-outside]\n"
    "       zelko-cli --from-sima FILE.sim --sima FILE [--gpkg FILE] [--mif FILE]\n"
    "                 [--oaza-column NAME] [--koaza-column NAME] [--lot-column NAME]\n"
    "                 [--point-name-column NAME] [--control-name-column NAME]\n"
    "                 [--attr-xy | --no-attr-xy] [--x-column NAME] [--y-column NAME]\n"
    "                 [--title TEXT] [--settings FILE] [--problems FILE] [--picture FILE]\n"
    "                 [--listing FILE | --no-listing] [--tolerance MM] [--max-corners N]\n"
    "                 [--area-table FILE [--area-column NAME] [--accuracy-column NAME]\n"
    "                  [--accuracy CLASS]] [--split oaza|koaza] [--remove-earlier]\n"
    "                 [--gpkg FILE] [--verify] [--timings] [--quiet]\n"
    "\n"
    "Converts a parcel file, a parcel-boundary-point file and a control-point file (MapInfo\n"
    "MIF/MID pairs, Shift-JIS) into one SIMA file. Problems in the data go to the error log\n"
    "next to the SIMA file (its name with the extension .err). Each run also writes the point\n"
    "listing testften.csv, every boundary point as the conversion saw it, to look up which\n"
    "points the corners could join: into ~/.cache/zelko ($XDG_CACHE_HOME/zelko), on Windows\n"
    "into the user's temporary folder. An input that is omitted or empty is left out, as an\n"
    "empty field of the window leaves it out; one that is named must open.\n"
    "\n";

// Describes the options that ParseOptions handles by itself, outside the RunOptions table, so a
// new one of that sort must be added by hand here and in the Japanese text.
constexpr char kUsageTail[] =
    "  --settings FILE             take every value from this settings file (options given\n"
    "                              beside it win) and write the run status into it\n"
    "  --timings                   tell how long each step of the run took\n"
    "  --quiet, -q                 print nothing but errors on standard error: no\n"
    "                              progress, notices or summary\n"
    "  --help                      show this help\n"
    "  --version                   show the version\n"
    "\n"
    "Exit status: 0 when the conversion reached its end, 1 when it ended with an error,\n"
    "2 for a usage error. zelko-cli speaks Japanese when the locale is Japanese (LC_ALL,\n"
    "LC_MESSAGES or LANG starting with \"ja\"; on Windows a Japanese UI language) and English\n"
    "otherwise; the error log's texts are always Japanese.\n";

constexpr char kUsageHeadJa[] =
    "使い方: zelko-cli --sima FILE [--fude FILE] [--ften FILE] [--zten FILE]\n"
    "        zelko-cli --moj FILE.xml|FILE.zip (--sima FILE | --sima-dir DIR) [--keep-outside]\n"
    "        zelko-cli --from-sima FILE.sim --sima FILE [--gpkg FILE] [--mif FILE]\n"
    "                  [--oaza-column NAME] [--koaza-column NAME] [--lot-column NAME]\n"
    "                  [--point-name-column NAME] [--control-name-column NAME]\n"
    "                  [--attr-xy | --no-attr-xy] [--x-column NAME] [--y-column NAME]\n"
    "                  [--title TEXT] [--settings FILE] [--problems FILE] [--picture FILE]\n"
    "                  [--listing FILE | --no-listing] [--tolerance MM] [--max-corners N]\n"
    "                  [--area-table FILE [--area-column NAME] [--accuracy-column NAME]\n"
    "                   [--accuracy CLASS]] [--split oaza|koaza] [--remove-earlier]\n"
    "                  [--gpkg FILE] [--verify] [--timings] [--quiet]\n"
    "\n"
    "筆界ファイル、筆界点ファイル、図根点ファイル（MapInfo の MIF/MID、Shift-JIS）を一つの SIMA\n"
    "ファイルに変換します。データの問題は SIMA ファイルの隣のエラーログ（拡張子 "
    ".err）に記録します。\n"
    "実行のたびに点の一覧 testften.csv（変換が読んだ筆界点のすべて。角がどの点と結合できたかを\n"
    "調べるためのもの）を ~/.cache/zelko（$XDG_CACHE_HOME/zelko）に、Windows ではユーザーの一時\n"
    "フォルダに書きます。省いた入力や空の入力は、ウィンドウの空欄と同じく読みません。指定した入力\n"
    "は開けなければなりません。\n"
    "\n";

constexpr char kUsageTailJa[] =
    "  --settings FILE             この設定ファイルの値を使い（並べて指定したオプションが優先）、\n"
    "                              実行状態をそこに書きます\n"
    "  --timings                   各段階にかかった時間を示します\n"
    "  --quiet, -q                 標準エラーにはエラーのほか何も表示しません\n"
    "                              （進み具合、お知らせ、まとめを表示しません）\n"
    "  --help                      この説明を表示します\n"
    "  --version                   版を表示します\n"
    "\n"
    "終了コード: 変換が最後まで進めば 0、エラーで終われば 1、使い方の誤りは 2。zelko-cli は\n"
    "ロケールが日本語（LC_ALL、LC_MESSAGES か LANG が \"ja\" で始まる。Windows では日本語の表示\n"
    "言語）なら日本語で、そうでなければ英語で話します。エラーログは常に日本語です。\n";

}  // namespace

std::string Usage(bool japanese) {
  return japanese ? kUsageHeadJa + OptionsHelp(true) + kUsageTailJa
                  : kUsageHead + OptionsHelp(false) + kUsageTail;
}

// Compares table entries, not spellings, so any spelling that FindOption maps to the same entry
// finds the value. An option given an empty value, as in --fude=, yields a pointer to an empty
// string, not nullptr. The pointer leads into `given` and holds only while that stays unchanged.
const std::string* Options::Given(std::string_view flag) const {
  const RunOption* option = FindOption(flag);
  for (const auto& [which, value] : given)
    if (which == option) return &value;
  return nullptr;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::optional<std::string>> values(RunOptions().size());
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Parsing goes on after --help, so a later bad argument still throws.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    if (arg == "--timings") {
      o.timings = true;
      continue;
    }
    if (arg == "--quiet" || arg == "-q") {
      o.quiet = true;
      continue;
    }
    const RunOption* option = FindOption(arg);
    // A flag is stored as 1 or 0, so its on and off spellings share a slot. Repeating one spelling
    // is accepted, as the value stays the same; the two together are refused in either order.
    if (option != nullptr && option->kind == OptionKind::kFlag) {
      const std::string value = arg == option->off_flag ? "0" : "1";
      // The pointer difference is the option's index, which relies on FindOption returning an
      // entry of this same array.
      std::optional<std::string>& slot = values[static_cast<size_t>(option - RunOptions().data())];
      if (slot && *slot != value) throw UsageError(UsageProblem::kAttrXyBoth);
      slot = value;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string> value;
    // Splits at the first equals sign, so --title=a=b gives the name --title and the value a=b,
    // and --title= gives an empty value that counts as given. An argument without the two dashes
    // is left whole.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    option = FindOption(name);
    const bool settings = name == "--settings";
    // A flag can only get here with a value attached, as in --attr-xy=1, and is reported as
    // unknown with the whole argument.
    if ((option == nullptr || option->kind == OptionKind::kFlag) && !settings) {
      if (!arg.starts_with("-")) throw UsageError(UsageProblem::kUnexpectedArgument, std::string(arg));
      throw UsageError(UsageProblem::kUnknownOption, std::string(arg));
    }
    // The next argument is taken whatever it looks like, so --title --quiet makes --quiet the
    // title; ++i keeps the loop from reading it again as an option.
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(UsageProblem::kNeedsValue, std::string(name));
      value = args[++i];
    }
    std::optional<std::string>& slot =
        settings ? o.settings : values[static_cast<size_t>(option - RunOptions().data())];
    // Even the same value twice is refused, unlike a repeated flag.
    if (slot) throw UsageError(UsageProblem::kGivenTwice, std::string(name));
    slot = std::move(value);
  }
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) o.given.emplace_back(&RunOptions()[i], std::move(*values[i]));
  // --moj takes the place of the three input pairs. This runs before the next check, so --sima
  // with --sima-dir but no --moj is told about the missing --moj first.
  if (o.Given("--moj")) {
    for (const char* pair : {"--fude", "--ften", "--zten"})
      if (o.Given(pair)) throw UsageError(UsageProblem::kMojWithPairs, pair);
  } else if (o.Given("--sima-dir")) {
    throw UsageError(UsageProblem::kSimaDirNeedsMoj);
  }
  if (o.Given("--sima") && o.Given("--sima-dir")) throw UsageError(UsageProblem::kSimaAndSimaDir);
  return o;
}

}  // namespace zelko::cli
