#include "cli/options.h"

#include <stdexcept>
#include <string_view>

namespace zelko::cli {

const char kUsage[] =
    "Usage: zelko-cli --sima FILE [--fude FILE] [--ften FILE] [--zten FILE]\n"
    "       zelko-cli --moj FILE.xml|FILE.zip (--sima FILE | --sima-dir DIR) [--keep-outside]\n"
    "                 [--oaza-column NAME] [--koaza-column NAME] [--lot-column NAME]\n"
    "                 [--point-name-column NAME] [--control-name-column NAME]\n"
    "                 [--attr-xy | --no-attr-xy] [--x-column NAME] [--y-column NAME]\n"
    "                 [--title TEXT] [--settings FILE] [--problems FILE] [--picture FILE]\n"
    "                 [--listing FILE | --no-listing] [--tolerance MM] [--max-corners N]\n"
    "                 [--area-table FILE [--area-column NAME] [--accuracy-column NAME]\n"
    "                  [--accuracy CLASS]] [--split oaza|koaza] [--timings] [--quiet]\n"
    "\n"
    "Converts a parcel file, a parcel-boundary-point file and a control-point file (MapInfo\n"
    "MIF/MID pairs, Shift-JIS) into one SIMA file. Problems in the data go to the error log\n"
    "next to the SIMA file (its name with the extension .err). Each run also writes the point\n"
    "listing testften.csv, every boundary point as the conversion saw it, to look up which\n"
    "points the corners could join: into ~/.cache/zelko ($XDG_CACHE_HOME/zelko), on Windows\n"
    "into the user's temporary folder. An input that is omitted or empty is left out, as an\n"
    "empty field of the window leaves it out; one that is named must open.\n"
    "\n"
    "  --fude FILE                 parcel file (REGION objects)\n"
    "  --ften FILE                 parcel-boundary-point file (POINT objects)\n"
    "  --zten FILE                 control-point file (POINT objects)\n"
    "  --sima FILE                 SIMA file to write\n"
    "  --moj FILE                  a registry map XML sheet (地図XML, .xml), or a .zip of sheets\n"
    "                              as distributed (zips of sheet zips too), instead of the\n"
    "                              three MIF/MID pairs: corners carry their 筆界点 names\n"
    "  --sima-dir DIR              with --moj: one SIMA file (and log) per sheet in DIR, named\n"
    "                              after the sheet; needed for a zip of several sheets\n"
    "  --keep-outside              with --moj: also convert the parcels outside the district\n"
    "                              (地番 beginning with 地区外 or 別図), left out otherwise\n"
    "  --oaza-column NAME          oaza-code column of the parcel file (大字コード)\n"
    "  --koaza-column NAME         koaza-code column of the parcel file (小字コード)\n"
    "  --lot-column NAME           lot-number column of the parcel file (地番)\n"
    "  --point-name-column NAME    name column of the boundary-point file (筆界点名称)\n"
    "  --control-name-column NAME  name column of the control-point file (図根点名称)\n"
    "  --attr-xy, --no-attr-xy     write boundary points with their attribute coordinates\n"
    "                              (default) or with their geometric ones\n"
    "  --x-column NAME             attribute X column (X座標)\n"
    "  --y-column NAME             attribute Y column (Y座標)\n"
    "  --title TEXT                title of the SIMA file (empty)\n"
    "  --problems FILE             also write the problem layer FILE.mif/.mid: a point per\n"
    "                              corner off its point or without one, a line to the point\n"
    "                              it joined, a point per unused boundary point\n"
    "  --picture FILE              also draw the district with those problems into FILE (SVG)\n"
    "  --listing FILE              write the point listing to FILE instead\n"
    "  --no-listing                write no point listing\n"
    "  --tolerance MM              join a corner to the nearest boundary point within MM\n"
    "                              millimetres when none lies on it (1 to 10000; 400)\n"
    "  --max-corners N             log every parcel with more than N corners, to be split\n"
    "                              before a CAD importer that takes no more (off)\n"
    "  --area-table FILE           also write each lot's area from its coordinates beside its\n"
    "                              registered area and the tolerance of its accuracy class\n"
    "                              (a CSV for a spreadsheet)\n"
    "  --area-column NAME          the parcel file's column of registered areas (地積)\n"
    "  --accuracy-column NAME      its column of accuracy classes (精度区分: 甲一 … 乙三)\n"
    "  --accuracy CLASS            the class of every parcel that has none of its own\n"
    "  --split oaza|koaza          one SIMA file per 大字 (or 大字 and 小字) beside the named\n"
    "                              one, FILE_12.sim or FILE_12-3.sim, instead of FILE itself\n"
    "  --settings FILE             take every value from this settings file (options given\n"
    "                              beside it win) and write the run status into it\n"
    "  --timings                   tell how long each step of the run took\n"
    "  --quiet, -q                 show no progress (shown on a terminal otherwise)\n"
    "  --help                      show this help\n"
    "  --version                   show the version\n"
    "\n"
    "Exit status: 0 when the conversion reached its end, 1 when it ended with an error,\n"
    "2 for a usage error. zelko-cli speaks Japanese when the locale is Japanese (LC_ALL,\n"
    "LC_MESSAGES or LANG starting with \"ja\"; on Windows a Japanese UI language) and English\n"
    "otherwise; the error log's texts are always Japanese.\n";

const char kUsageJa[] =
    "使い方: zelko-cli --sima FILE [--fude FILE] [--ften FILE] [--zten FILE]\n"
    "        zelko-cli --moj FILE.xml|FILE.zip (--sima FILE | --sima-dir DIR) [--keep-outside]\n"
    "                  [--oaza-column NAME] [--koaza-column NAME] [--lot-column NAME]\n"
    "                  [--point-name-column NAME] [--control-name-column NAME]\n"
    "                  [--attr-xy | --no-attr-xy] [--x-column NAME] [--y-column NAME]\n"
    "                  [--title TEXT] [--settings FILE] [--problems FILE] [--picture FILE]\n"
    "                  [--listing FILE | --no-listing] [--tolerance MM] [--max-corners N]\n"
    "                  [--area-table FILE [--area-column NAME] [--accuracy-column NAME]\n"
    "                   [--accuracy CLASS]] [--split oaza|koaza] [--timings] [--quiet]\n"
    "\n"
    "筆界ファイル、筆界点ファイル、図根点ファイル（MapInfo の MIF/MID、Shift-JIS）を一つの SIMA\n"
    "ファイルに変換します。データの問題は SIMA ファイルの隣のエラーログ（拡張子 "
    ".err）に記録します。\n"
    "実行のたびに点の一覧 testften.csv（変換が読んだ筆界点のすべて。角がどの点と結合できたかを\n"
    "調べるためのもの）を ~/.cache/zelko（$XDG_CACHE_HOME/zelko）に、Windows ではユーザーの一時\n"
    "フォルダに書きます。省いた入力や空の入力は、ウィンドウの空欄と同じく読みません。指定した入力\n"
    "は開けなければなりません。\n"
    "\n"
    "  --fude FILE                 筆界ファイル（REGION）\n"
    "  --ften FILE                 筆界点ファイル（POINT）\n"
    "  --zten FILE                 図根点ファイル（POINT）\n"
    "  --sima FILE                 書き出す SIMA ファイル\n"
    "  --moj FILE                  三つの MIF/MID の代わりに登記所備付地図データ（地図XML の "
    ".xml、\n"
    "                              または配布のままの "
    ".zip）を読みます。角は筆界点の点番名を持ちます\n"
    "  --sima-dir DIR              --moj と共に: 図葉ごとの SIMA ファイル（とログ）を DIR "
    "に図葉の\n"
    "                              名前で書きます。図葉が複数ある zip に必要です\n"
    "  --keep-outside              --moj と共に: 地区外・別図の筆（地番が 地区外 か 別図 で始まる\n"
    "                              もの）も出力します\n"
    "  --oaza-column NAME          筆界ファイルの大字コードの列（大字コード）\n"
    "  --koaza-column NAME         筆界ファイルの小字コードの列（小字コード）\n"
    "  --lot-column NAME           筆界ファイルの地番の列（地番）\n"
    "  --point-name-column NAME    筆界点ファイルの点名の列（筆界点名称）\n"
    "  --control-name-column NAME  図根点ファイルの点名の列（図根点名称）\n"
    "  --attr-xy, --no-attr-xy     筆界点を属性の座標値で書く（既定）か、図形の座標で書くか\n"
    "  --x-column NAME             属性の X 座標の列（X座標）\n"
    "  --y-column NAME             属性の Y 座標の列（Y座標）\n"
    "  --title TEXT                SIMA ファイルのタイトル（空）\n"
    "  --problems FILE             問題レイヤー FILE.mif/.mid も書きます: 点からずれた角・点の\n"
    "                              ない角ごとの点、結合した点への線、使われなかった筆界点\n"
    "  --picture FILE              その問題を描いた地区の図を FILE（SVG）に書きます\n"
    "  --listing FILE              点の一覧を FILE に書きます\n"
    "  --no-listing                点の一覧を書きません\n"
    "  --tolerance MM              角の上に筆界点がないとき、MM ミリメートル以内の最も近い点と\n"
    "                              結合します（1 から 10000。既定 400）\n"
    "  --max-corners N             角が N より多い筆をログに記録します。それより多い角を読めない\n"
    "                              CAD に渡す前に分けるためです（既定はなし）\n"
    "  --area-table FILE           地番ごとの座標求積の面積を登記地積、精度区分の公差と並べて\n"
    "                              FILE（表計算ソフト用の CSV）に書きます\n"
    "  --area-column NAME          筆界ファイルの登記地積の列（地積）\n"
    "  --accuracy-column NAME      筆界ファイルの精度区分の列（甲一 … 乙三）\n"
    "  --accuracy CLASS            精度区分のない筆の精度区分\n"
    "  --split oaza|koaza          指定した SIMA ファイルの代わりに、大字ごと（または大字・小字\n"
    "                              ごと）の SIMA ファイル FILE_12.sim、FILE_12-3.sim を書きます\n"
    "  --settings FILE             この設定ファイルの値を使い（並べて指定したオプションが優先）、\n"
    "                              実行状態をそこに書きます\n"
    "  --timings                   各段階にかかった時間を示します\n"
    "  --quiet, -q                 進み具合を表示しません（端末では表示します）\n"
    "  --help                      この説明を表示します\n"
    "  --version                   版を表示します\n"
    "\n"
    "終了コード: 変換が最後まで進めば 0、エラーで終われば 1、使い方の誤りは 2。zelko-cli は\n"
    "ロケールが日本語（LC_ALL、LC_MESSAGES か LANG が \"ja\" で始まる。Windows では日本語の表示\n"
    "言語）なら日本語で、そうでなければ英語で話します。エラーログは常に日本語です。\n";

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  struct Valued {
    std::string_view name;
    std::optional<std::string> Options::*field;
  };
  const Valued valued[] = {
      {"--fude", &Options::fude},
      {"--ften", &Options::ften},
      {"--zten", &Options::zten},
      {"--sima", &Options::sima},
      {"--oaza-column", &Options::oaza_column},
      {"--koaza-column", &Options::koaza_column},
      {"--lot-column", &Options::lot_column},
      {"--point-name-column", &Options::point_name_column},
      {"--control-name-column", &Options::control_name_column},
      {"--x-column", &Options::x_column},
      {"--y-column", &Options::y_column},
      {"--title", &Options::title},
      {"--settings", &Options::settings},
      {"--problems", &Options::problems},
      {"--picture", &Options::picture},
      {"--moj", &Options::moj},
      {"--sima-dir", &Options::sima_dir},
      {"--listing", &Options::listing},
      {"--tolerance", &Options::tolerance},
      {"--max-corners", &Options::max_corners},
      {"--area-table", &Options::area_table},
      {"--area-column", &Options::area_column},
      {"--accuracy-column", &Options::accuracy_column},
      {"--accuracy", &Options::accuracy},
      {"--split", &Options::split},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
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
    if (arg == "--keep-outside") {
      o.keep_outside = true;
      continue;
    }
    if (arg == "--quiet" || arg == "-q") {
      o.quiet = true;
      continue;
    }
    if (arg == "--no-listing") {
      o.no_listing = true;
      continue;
    }
    if (arg == "--attr-xy" || arg == "--no-attr-xy") {
      bool value = arg == "--attr-xy";
      if (o.attr_xy && *o.attr_xy != value) throw UsageError(UsageProblem::kAttrXyBoth);
      o.attr_xy = value;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string> value;
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    const Valued* option = nullptr;
    for (const Valued& v : valued)
      if (v.name == name) option = &v;
    if (option == nullptr && !arg.starts_with("-"))
      throw UsageError(UsageProblem::kUnexpectedArgument, std::string(arg));
    if (option == nullptr) throw UsageError(UsageProblem::kUnknownOption, std::string(arg));
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(UsageProblem::kNeedsValue, std::string(name));
      value = args[++i];
    }
    if (o.*(option->field)) throw UsageError(UsageProblem::kGivenTwice, std::string(name));
    o.*(option->field) = std::move(value);
  }
  if (o.moj) {
    for (auto [given, name] :
         {std::pair{&o.fude, "--fude"}, {&o.ften, "--ften"}, {&o.zten, "--zten"}})
      if (*given) throw UsageError(UsageProblem::kMojWithPairs, name);
  } else if (o.sima_dir) {
    throw UsageError(UsageProblem::kSimaDirNeedsMoj);
  }
  if (o.sima && o.sima_dir) throw UsageError(UsageProblem::kSimaAndSimaDir);
  return o;
}

}  // namespace zelko::cli
