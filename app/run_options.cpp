/*
 * Holds the table of run options as static data and the three lookups that work on it. FindOption
 * takes a command-line flag to its entry, and the caller then uses the entry's kind and field to
 * read and store the value. OptionsHelp walks the same table in order, so the position of an entry
 * is also its place in the help. ParseSplit stands apart from the table and reads the text of the
 * one kSplit option. Nothing here changes after the table is built, so the functions can be called
 * in any order.
 */
#include "app/run_options.h"

namespace zelko {
namespace {

// The settings file's sections, as programs that drive batch mode write them.
constexpr std::string_view kIn = "入力ファイル";
constexpr std::string_view kOut = "出力ファイル";
// Of the entries below, only 許容距離 is read from this section.
constexpr std::string_view kStatus = "変換プログラム";
// Keys here name columns of the parcel file. The key 精度区分 stands both here and in kOut: here it is
// the name of a column, there it is a class itself, so a key identifies an option only together
// with its section.
constexpr std::string_view kFields = "フィールド名";

// Where the help text starts on its line.
constexpr size_t kHelpColumn = 30;

}  // namespace

// The table is a function-local static: it is built on the first call, and later calls return the
// same object. References and pointers into it, such as those FindOption returns, therefore stay
// valid while the program runs. Its string views refer to string literals, so they need no owner.
const std::vector<RunOption>& RunOptions() {
  // The designated initializers must follow the order in which RunOption declares its members; a
  // member left out keeps its default, an empty view or a saved of 0. RunField accepts any of its
  // four member types whatever the kind says, so the compiler does not notice a kind that does not
  // fit its field: match the two by hand. Two entries may set one field, as --fude and --moj both
  // set FudeName. The saved numbers are independent of the position here: --sima is fourth in the
  // table but has 12.
  static const std::vector<RunOption> options = {
    {.flag = "--fude",
     .metavar = "FILE",
     .section = kIn,
     .key = "筆界ファイル名",
     .kind = OptionKind::kPath,
     .field = &RunValues::FudeName,
     .saved = 1,
     .help_en = "parcel file (REGION objects)",
     .help_ja = "筆界ファイル（REGION）"},
    {.flag = "--ften",
     .metavar = "FILE",
     .section = kIn,
     .key = "筆界点ファイル名",
     .kind = OptionKind::kPath,
     .field = &RunValues::FTenName,
     .saved = 2,
     .help_en = "parcel-boundary-point file (POINT objects)",
     .help_ja = "筆界点ファイル（POINT）"},
    {.flag = "--zten",
     .metavar = "FILE",
     .section = kIn,
     .key = "図根点ファイル名",
     .kind = OptionKind::kPath,
     .field = &RunValues::ZTenName,
     .saved = 3,
     .help_en = "control-point file (POINT objects)",
     .help_ja = "図根点ファイル（POINT）"},
    {.flag = "--sima",
     .metavar = "FILE",
     .section = kOut,
     .key = "SIMAファイル名",
     .kind = OptionKind::kPath,
     .field = &RunValues::SimaName,
     .saved = 12,
     .help_en = "SIMA file to write",
     .help_ja = "書き出す SIMA ファイル"},
    {.flag = "--moj",
     .metavar = "FILE",
     .kind = OptionKind::kPath,
     .field = &RunValues::FudeName,
     .help_en = "a registry map XML sheet (地図XML, .xml), or a .zip of sheets\nas distributed (zips of sheet zips too), instead of the\nthree MIF/MID pairs: corners carry their 筆界点 names",
     .help_ja = "三つの MIF/MID の代わりに登記所備付地図データ（地図XML の .xml、\nまたは配布のままの .zip）を読みます。角は筆界点の点番名を持ちます"},
    {.flag = "--sima-dir",
     .metavar = "DIR",
     .kind = OptionKind::kPath,
     .field = &RunValues::SimaDir,
     .help_en = "with --moj: one SIMA file (and log) per sheet in DIR, named\nafter the sheet; needed for a zip of several sheets",
     .help_ja = "--moj と共に: 図葉ごとの SIMA ファイル（とログ）を DIR に図葉の\n名前で書きます。図葉が複数ある zip に必要です"},
    {.flag = "--keep-outside",
     .section = kIn,
     .key = "地区外出力",
     .kind = OptionKind::kFlag,
     .field = &RunValues::KeepOutside,
     .fallback = "0",
     .help_en = "with --moj: also convert the parcels outside the district\n(地番 beginning with 地区外 or 別図), left out otherwise",
     .help_ja = "--moj と共に: 地区外・別図の筆（地番が 地区外 か 別図 で始まる\nもの）も出力します"},
    {.flag = "--oaza-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "大字コード",
     .kind = OptionKind::kText,
     .field = &RunValues::OoazaFName,
     .fallback = "大字コード",
     .saved = 4,
     .help_en = "oaza-code column of the parcel file (大字コード)",
     .help_ja = "筆界ファイルの大字コードの列（大字コード）"},
    {.flag = "--koaza-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "小字コード",
     .kind = OptionKind::kText,
     .field = &RunValues::KoazaFName,
     .fallback = "小字コード",
     .saved = 5,
     .help_en = "koaza-code column of the parcel file (小字コード)",
     .help_ja = "筆界ファイルの小字コードの列（小字コード）"},
    {.flag = "--lot-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "画地",
     .kind = OptionKind::kText,
     .field = &RunValues::KakuFName,
     .fallback = "地番",
     .saved = 6,
     .help_en = "lot-number column of the parcel file (地番)",
     .help_ja = "筆界ファイルの地番の列（地番）"},
    {.flag = "--point-name-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "筆界点名",
     .kind = OptionKind::kText,
     .field = &RunValues::FTenFName,
     .fallback = "筆界点名称",
     .saved = 7,
     .help_en = "name column of the boundary-point file (筆界点名称)",
     .help_ja = "筆界点ファイルの点名の列（筆界点名称）"},
    {.flag = "--control-name-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "図根点名",
     .kind = OptionKind::kText,
     .field = &RunValues::ZTenFName,
     .fallback = "図根点名称",
     .saved = 8,
     .help_en = "name column of the control-point file (図根点名称)",
     .help_ja = "図根点ファイルの点名の列（図根点名称）"},
    {.flag = "--attr-xy",
     .section = kIn,
     .key = "属性の座標値を使用",
     .kind = OptionKind::kFlag,
     .field = &RunValues::UseAttrXY,
     .fallback = "1",
     .saved = 9,
     .off_flag = "--no-attr-xy",
     .shown_as = "--attr-xy, --no-attr-xy",
     .help_en = "write boundary points with their attribute coordinates\n(default) or with their geometric ones",
     .help_ja = "筆界点を属性の座標値で書く（既定）か、図形の座標で書くか"},
    {.flag = "--x-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "Ｘ座標値名",
     .kind = OptionKind::kText,
     .field = &RunValues::XFName,
     .fallback = "X座標",
     .saved = 10,
     .help_en = "attribute X column (X座標)",
     .help_ja = "属性の X 座標の列（X座標）"},
    {.flag = "--y-column",
     .metavar = "NAME",
     .section = kIn,
     .key = "Ｙ座標値名",
     .kind = OptionKind::kText,
     .field = &RunValues::YFName,
     .fallback = "Y座標",
     .saved = 11,
     .help_en = "attribute Y column (Y座標)",
     .help_ja = "属性の Y 座標の列（Y座標）"},
    {.flag = "--title",
     .metavar = "TEXT",
     .section = kOut,
     .key = "タイトル",
     .kind = OptionKind::kText,
     .field = &RunValues::Title,
     .saved = 13,
     .help_en = "title of the SIMA file (empty)",
     .help_ja = "SIMA ファイルのタイトル（空）"},
    {.flag = "--problems",
     .metavar = "FILE",
     .kind = OptionKind::kPath,
     .field = &RunValues::ProblemLayerName,
     .help_en = "also write the problem layer FILE.mif/.mid: a point per\ncorner off its point or without one, a line to the point\nit joined, a point per unused boundary point",
     .help_ja = "問題レイヤー FILE.mif/.mid も書きます: 点からずれた角・点の\nない角ごとの点、結合した点への線、使われなかった筆界点"},
    {.flag = "--picture",
     .metavar = "FILE",
     .kind = OptionKind::kPath,
     .field = &RunValues::ProblemPictureName,
     .help_en = "also draw the district with those problems into FILE (SVG)",
     .help_ja = "その問題を描いた地区の図を FILE（SVG）に書きます"},
    {.flag = "--listing",
     .metavar = "FILE",
     .kind = OptionKind::kPath,
     .field = &RunValues::ListingName,
     .help_en = "write the point listing to FILE instead",
     .help_ja = "点の一覧を FILE に書きます"},
    {.section = kOut,
     .key = "点一覧",
     .kind = OptionKind::kFlag,
     .field = &RunValues::Listing,
     .fallback = "1",
     .off_flag = "--no-listing",
     .help_en = "write no point listing",
     .help_ja = "点の一覧を書きません"},
    {.flag = "--tolerance",
     .metavar = "MM",
     .section = kStatus,
     .key = "許容距離",
     .kind = OptionKind::kNumber,
     .field = &RunValues::Tolerance,
     .help_en = "join a corner to the nearest boundary point within MM\nmillimetres when none lies on it (1 to 10000; 400)",
     .help_ja = "角の上に筆界点がないとき、MM ミリメートル以内の最も近い点と\n結合します（1 から 10000。既定 400）"},
    {.flag = "--max-corners",
     .metavar = "N",
     .section = kOut,
     .key = "最大頂点数",
     .kind = OptionKind::kNumber,
     .field = &RunValues::MaxCorners,
     .help_en = "log every parcel with more than N corners, to be split\nbefore a CAD importer that takes no more (off)",
     .help_ja = "角が N より多い筆をログに記録します。それより多い角を読めない\nCAD に渡す前に分けるためです（既定はなし）"},
    {.flag = "--area-table",
     .metavar = "FILE",
     .kind = OptionKind::kPath,
     .field = &RunValues::AreaTableName,
     .help_en = "also write each lot's area from its coordinates beside its\nregistered area and the tolerance of its accuracy class\n(a CSV for a spreadsheet)",
     .help_ja = "地番ごとの座標求積の面積を登記地積、精度区分の公差と並べて\nFILE（表計算ソフト用の CSV）に書きます"},
    {.flag = "--area-column",
     .metavar = "NAME",
     .section = kFields,
     .key = "地積",
     .kind = OptionKind::kText,
     .field = &RunValues::AreaColumn,
     .help_en = "the parcel file's column of registered areas (地積)",
     .help_ja = "筆界ファイルの登記地積の列（地積）"},
    {.flag = "--accuracy-column",
     .metavar = "NAME",
     .section = kFields,
     .key = "精度区分",
     .kind = OptionKind::kText,
     .field = &RunValues::AccuracyColumn,
     .help_en = "its column of accuracy classes (精度区分: 甲一 … 乙三)",
     .help_ja = "筆界ファイルの精度区分の列（甲一 … 乙三）"},
    {.flag = "--accuracy",
     .metavar = "CLASS",
     .section = kOut,
     .key = "精度区分",
     .kind = OptionKind::kText,
     .field = &RunValues::Accuracy,
     .help_en = "the class of every parcel that has none of its own",
     .help_ja = "精度区分のない筆の精度区分"},
    {.flag = "--split",
     .metavar = "oaza|koaza",
     .section = kOut,
     .key = "分割",
     .kind = OptionKind::kSplit,
     .field = &RunValues::Split,
     .help_en = "one SIMA file per 大字 (or 大字 and 小字) beside the named\none, FILE_12.sim or FILE_12-3.sim, instead of FILE itself",
     .help_ja = "指定した SIMA ファイルの代わりに、大字ごと（または大字・小字\nごと）の SIMA ファイル FILE_12.sim、FILE_12-3.sim を書きます"},
    {.flag = "--remove-earlier",
     .section = kOut,
     .key = "前回のファイル削除",
     .kind = OptionKind::kFlag,
     .field = &RunValues::RemoveEarlier,
     .fallback = "0",
     .help_en = "remove the SIMA files that an earlier split or sheet run wrote\nand this run does not write again (only files Zelko wrote)",
     .help_ja = "分割や図葉ごとの前回の実行が書き、今回は書かない SIMA ファイルを\n消します（Zelko が書いたものだけ）"},
    // Without a flag: the command line names the file itself.
    {.section = kOut,
     .key = "問題レイヤー",
     .kind = OptionKind::kFlag,
     .field = &RunValues::ProblemLayer,
     .fallback = "0"},
    // Without a flag: the command line names the file itself.
    {.section = kOut,
     .key = "問題図",
     .kind = OptionKind::kFlag,
     .field = &RunValues::ProblemPicture,
     .fallback = "0"},
    // Without a flag: the command line names the file itself.
    {.section = kOut,
     .key = "面積表",
     .kind = OptionKind::kFlag,
     .field = &RunValues::AreaTable,
     .fallback = "0"},
  };
  return options;
}

// Scans the table and returns the first match, so a flag must not appear in two entries. Both
// forms of a switch lead to the same entry: --attr-xy and --no-attr-xy return one pointer, and a
// caller has to compare its text with off_flag to learn which way the value goes. For --no-listing
// only off_flag can match, since that entry's flag is empty.
const RunOption* FindOption(std::string_view flag) {
  // Needed because unused forms are stored as empty views: without this test an empty argument
  // would equal the empty off_flag of the first entry and come back as --fude.
  if (flag.empty()) return nullptr;
  // The comparison is exact and covers the whole text, so a different case or a joined value such
  // as --tolerance=400 finds nothing.
  for (const RunOption& option : RunOptions())
    if (option.flag == flag || option.off_flag == flag) return &option;
  return nullptr;
}

// Compares bytes exactly, so Shift-JIS text from a settings file has to be converted to UTF-8
// before the call. Case and surrounding spaces count: Oaza is not accepted.
std::optional<SplitBy> ParseSplit(std::string_view utf8) {
  // Either spelling is accepted here without regard to where the text came from.
  if (utf8 == "oaza" || utf8 == "大字") return SplitBy::kOaza;
  if (utf8 == "koaza" || utf8 == "小字") return SplitBy::kKoaza;
  // Empty text ends here as well. It gives nullopt and not SplitBy::kNone, so a caller has to tell
  // an unset value from a wrong one itself.
  return std::nullopt;
}

// Builds each entry as a left column, padding and the help text. For --fude FILE the left column
// has 11 characters; with the indent of 2 that makes 13, so 17 spaces follow and the help starts
// after 30 characters.
std::string OptionsHelp(bool japanese) {
  std::string text;
  for (const RunOption& option : RunOptions()) {
    std::string left;
    // The first filled source wins: shown_as, then the off form for an entry without a flag, then
    // the flag with its metavar. So --attr-xy is listed with both of its forms, and the listing
    // switch appears as --no-listing.
    if (!option.shown_as.empty())
      left = option.shown_as;
    else if (option.flag.empty())
      left = option.off_flag;
    else
      left = std::string(option.flag) + (option.metavar.empty() ? "" : " ") +
             std::string(option.metavar);
    // Without this, 問題レイヤー, 問題図 and 面積表 would each add a line of bare spaces.
    if (left.empty()) continue;  // a settings key only
    text += "  " + left;
    // The comparison comes before the subtraction because the sizes are unsigned: a left column of
    // 29 or more characters would wrap round to a huge count. From 28 characters on, a single
    // space separates the columns and the help starts further right. The longest entry now,
    // --control-name-column NAME, has 26 and gets 2 spaces. Sizes are bytes, which equal columns
    // only while the left column is ASCII.
    text.append(left.size() + 2 < kHelpColumn ? kHelpColumn - left.size() - 2 : 1, ' ');
    // An entry that reaches this point needs both help texts, since an empty one is printed as it
    // is, with no fallback to the other language.
    const std::string_view help = japanese ? option.help_ja : option.help_en;
    // Copying byte by byte keeps Japanese text whole, because a newline byte does not occur inside
    // a multibyte UTF-8 character.
    for (char c : help) {
      text += c;
      // A continued line has no left column, so it gets the full 30 spaces. A help text must not
      // end in a newline, or a line of spaces would follow it.
      if (c == '\n') text.append(kHelpColumn, ' ');
    }
    text += '\n';
  }
  return text;
}

}  // namespace zelko
