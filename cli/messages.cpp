#include "cli/messages.h"

#include "platform/quoted.h"

namespace zelko::cli {
namespace {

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

const CliTexts& TextsFor(Language language) {
  return language == Language::kJapanese ? kJapanese : kEnglish;
}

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
  }
  return e.what();
}

}  // namespace zelko::cli
