/*
 * Turns a language and a UsageError into the words zelko-cli prints. Fixed phrases come from two
 * tables of the same shape, one of which TextsFor picks. A usage error carries a problem code with
 * a subject and a value, and UsageText builds the sentence from them when it is to be shown, so
 * the code that throws needs no knowledge of the language. A new UsageProblem needs a case with
 * both texts here.
 */
#include "cli/messages.h"

#include "platform/quoted.h"

namespace zelko::cli {
namespace {

// The entries are matched to the fields of CliTexts by position alone, and all three are plain
// strings, so a swapped pair would still compile.
const CliTexts kEnglish = {
    "Try 'zelko-cli --help' for more information.",
    "error: ",
    "SIMA file: ",
};

const CliTexts kJapanese = {
    "詳しくは 'zelko-cli --help' を見てください。",
    "エラー: ",
    "SIMAファイル: ",
};

}  // namespace

// Any language but Japanese gets English. The reference is to a constant with static lifetime, so
// callers may keep it.
const CliTexts& TextsFor(Language language) {
  return language == Language::kJapanese ? kJapanese : kEnglish;
}

// A file name, a stray argument or a bad value goes through Quoted, while an option name stands
// bare. The subject --tolerance with the value 1x thus gives the bare option, a colon and the
// quoted 1x before the complaint.
std::string UsageText(const UsageError& e, Language language) {
  bool ja = language == Language::kJapanese;
  switch (e.problem) {
    case UsageProblem::kUnknownOption:
      return ja ? "不明なオプションです: " + Quoted(e.subject)
                : "unknown option " + Quoted(e.subject);
    case UsageProblem::kUnexpectedArgument:
      return ja ? "余分な引数です: " + Quoted(e.subject)
                : "unexpected argument " + Quoted(e.subject);
    case UsageProblem::kNeedsValue:
      return ja ? e.subject + " には値が必要です" : e.subject + " needs a value";
    case UsageProblem::kGivenTwice:
      return ja ? e.subject + " が二度指定されています" : e.subject + " is given twice";
    case UsageProblem::kAttrXyBoth:
      return ja ? "--attr-xy と --no-attr-xy は同時に指定できません"
                : "--attr-xy and --no-attr-xy exclude each other";
    case UsageProblem::kSimaRequired:
      return ja ? "--sima は必須です" : "--sima is required";
    case UsageProblem::kSettingsMissing:
      return ja ? "設定ファイル " + Quoted(e.subject) + " がありません"
                : "the settings file " + Quoted(e.subject) + " is missing";
    case UsageProblem::kControlCharacter:
      return ja ? e.subject + ": " + Quoted(e.value) + " には制御文字があります"
                : e.subject + ": " + Quoted(e.value) + " has a control character";
    case UsageProblem::kNotShiftJis:
      return ja ? e.subject + ": " + Quoted(e.value) + " には Shift-JIS にない文字があります"
                : e.subject + ": " + Quoted(e.value) +
                      " has a character that Shift-JIS cannot hold";
    case UsageProblem::kMojWithPairs:
      return ja ? "--moj と " + e.subject +
                      " は同時に指定できません（地図XML は筆界点と基準点も含みます）"
                : "--moj excludes " + e.subject +
                      " (the registry map XML holds the boundary and control points too)";
    case UsageProblem::kNotANumber:
      return ja ? e.subject + ": " + Quoted(e.value) + " は整数ではありません"
                : e.subject + ": " + Quoted(e.value) + " is not a whole number";
    case UsageProblem::kBadSplit:
      return ja ? e.subject + ": " + Quoted(e.value) + " は oaza（大字）か koaza（小字）です"
                : e.subject + ": " + Quoted(e.value) + " is neither oaza (大字) nor koaza (小字)";
    case UsageProblem::kNoInput:
      return ja ? "入力ファイルがありません: --fude、--ften、--zten か --moj を指定してください"
                : "no input: give --fude, --ften, --zten or --moj";
    case UsageProblem::kSimaDirNeedsMoj:
      return ja ? "--sima-dir は --moj と共に使います" : "--sima-dir goes with --moj";
    case UsageProblem::kMojNotMapXml:
      return ja ? "--moj: " + Quoted(e.subject) + " は地図XML の .xml でも .zip でもありません"
                : "--moj: " + Quoted(e.subject) + " is no registry map .xml or .zip";
    case UsageProblem::kSimaAndSimaDir:
      return ja ? "--sima と --sima-dir は同時に指定できません"
                : "--sima and --sima-dir exclude each other";
    case UsageProblem::kSeveralSheets:
      return ja ? Quoted(e.subject) + " には図葉が " + e.value +
                      " 枚あります。--sima の代わりに --sima-dir DIR で図葉ごとの SIMA "
                      "ファイルの置き場所を指定してください"
                : Quoted(e.subject) + " holds " + e.value +
                      " sheets: give --sima-dir DIR instead of --sima for one SIMA file per sheet";
  }
  // Reached only by a problem value without a case above; what() is then the fixed text "usage
  // error". Having no default lets compilers warn about a missing case.
  return e.what();
}

}  // namespace zelko::cli
