/*
 * Keeps the fixed texts as UTF-8 and hands out their code-page-932 bytes from a table that the
 * first call to Sjis converts whole.
 */
#include "platform/texts.h"

#include <array>

#include "platform/encoding.h"

namespace zelko {
namespace {

// Text indexes this array, so both must keep the same order: kLineSuffix is 9 and finds "行". A
// text added to one goes in the same place in the other.
constexpr std::array<const char*, static_cast<size_t>(Text::kCount)> kUtf8 = {
    "フィールド筆界点X座標値が未定義",
    "フィールド筆界点Y座標値が未定義",
    "フィールド筆界点名称が未定義",
    "フィールド筆界大字コードが未定義",
    "フィールド筆界小字コードが未定義",
    "フィールド筆界地番が未定義",
    "筆界点位置がずれています",
    "筆界点が見つかりません",
    "筆界点がみつかりませんでした。",
    "行",
    "大字：",
    " 小字：",
    " 地番：",
    "行属性",
    "ずれ：",
    "Z00,/SIMA共通フォーマットデータ/,",
    "Z00,/座標点数:",
    " 筆個数:",
    "Z00,/座標/,",
    "入力ファイル",
    "出力ファイル",
    "変換プログラム",
    "筆界ファイル名",
    "筆界点ファイル名",
    "図根点ファイル名",
    "大字コード",
    "小字コード",
    "画地",
    "筆界点名",
    "図根点名",
    "属性の座標値を使用",
    "Ｘ座標値名",
    "Ｙ座標値名",
    "SIMAファイル名",
    "タイトル",
    "終了状態",
    "終了エラー",
    "大字コード",
    "小字コード",
    "地番",
    "筆界点名称",
    "図根点名称",
    "X座標",
    "Y座標",
};

struct Table {
  std::array<std::string, kUtf8.size()> sjis;
  Table() {
    for (size_t i = 0; i < kUtf8.size(); ++i) sjis[i] = Utf8ToCp932(kUtf8[i]);
  }
};

}  // namespace

const std::string& Sjis(Text t) {
  // Built once even when threads call together; the references returned stay valid until the
  // program exits.
  static const Table table;
  return table.sjis[static_cast<size_t>(t)];
}

}  // namespace zelko
