// The main window's layout at 96 dots per inch: every control with its place in its parent, as
// the window creates it and as its test checks it.
#pragma once

#include "app/form_view.h"

namespace zelko::win32 {

enum class Kind { kGroup, kLabel, kEdit, kButton, kCheck };

struct ControlSpec {
  const wchar_t* name;
  Kind kind;
  int parent;      // index of the group box it stands in, or -1 for the window
  int x, y, w, h;  // w and h 0: sized to the caption
  const wchar_t* caption;
  FormControl control;  // FormControl::kCount for group boxes and labels
};

// In creation order, which is the tab order: group boxes and labels first (they take no
// focus), then every control that does, each parent's controls in their order.
inline constexpr ControlSpec kLayout[] = {
    {L"InputGroup", Kind::kGroup, -1, 8, 8, 361, 281, L"入力ファイル（ＭａｐＩｎｆｏ）",
     FormControl::kCount},
    {L"FieldsGroup", Kind::kGroup, 0, 8, 152, 345, 121, L"フィールド名の定義", FormControl::kCount},
    {L"OutputGroup", Kind::kGroup, -1, 8, 296, 361, 105, L"出力ファイル（ＳＩＭＡ）",
     FormControl::kCount},
    {L"Label1", Kind::kLabel, 0, 16, 24, 0, 0, L"筆界ファイル名（ＭＩＦ）", FormControl::kCount},
    {L"Label2", Kind::kLabel, 0, 16, 64, 0, 0, L"筆界点ファイル名（ＭＩＦ）", FormControl::kCount},
    {L"Label3", Kind::kLabel, 0, 16, 104, 0, 0, L"図根点ファイル名（ＭＩＦ）", FormControl::kCount},
    {L"Label4", Kind::kLabel, 1, 185, 48, 0, 0, L"Ｘ座標値", FormControl::kCount},
    {L"Label5", Kind::kLabel, 1, 185, 72, 0, 0, L"Ｙ座標値", FormControl::kCount},
    {L"Label7", Kind::kLabel, 1, 8, 24, 0, 0, L"大字コード", FormControl::kCount},
    {L"Label9", Kind::kLabel, 1, 8, 48, 0, 0, L"小字コード", FormControl::kCount},
    {L"Label10", Kind::kLabel, 1, 8, 72, 0, 0, L"画\u3000地", FormControl::kCount},
    {L"Label11", Kind::kLabel, 1, 8, 96, 0, 0, L"筆界点名", FormControl::kCount},
    {L"Label12", Kind::kLabel, 1, 184, 96, 0, 0, L"図根点名", FormControl::kCount},
    {L"Label6", Kind::kLabel, 2, 16, 24, 0, 0, L"ＳＩＭファイル名", FormControl::kCount},
    {L"Label8", Kind::kLabel, 2, 16, 64, 0, 0, L"タイトル", FormControl::kCount},
    {L"eFudeName", Kind::kEdit, 0, 16, 40, 329, 20, L"", FormControl::kFudeName},
    {L"BrowseParcelsButton", Kind::kButton, 0, 296, 23, 49, 17, L"参照",
     FormControl::kBrowseParcels},
    {L"eFTenName", Kind::kEdit, 0, 16, 80, 329, 20, L"", FormControl::kFTenName},
    {L"BrowsePointsButton", Kind::kButton, 0, 296, 63, 49, 17, L"参照", FormControl::kBrowsePoints},
    {L"BrowseControlsButton", Kind::kButton, 0, 296, 103, 49, 17, L"参照",
     FormControl::kBrowseControls},
    {L"eZTenName", Kind::kEdit, 0, 16, 120, 329, 20, L"", FormControl::kZTenName},
    {L"UseAttrXYBox", Kind::kCheck, 1, 188, 16, 153, 25, L"属性の座標値を使用する",
     FormControl::kUseAttrXY},
    {L"eXFName", Kind::kEdit, 1, 240, 45, 97, 20, L"", FormControl::kXFName},
    {L"eYFName", Kind::kEdit, 1, 240, 69, 97, 20, L"", FormControl::kYFName},
    {L"eOoazaFName", Kind::kEdit, 1, 72, 24, 105, 20, L"", FormControl::kOoazaFName},
    {L"eKoazaFName", Kind::kEdit, 1, 72, 48, 105, 20, L"", FormControl::kKoazaFName},
    {L"eKakuFName", Kind::kEdit, 1, 72, 72, 105, 20, L"", FormControl::kKakuFName},
    {L"eFTenFName", Kind::kEdit, 1, 72, 96, 105, 20, L"", FormControl::kFTenFName},
    {L"eZTenFName", Kind::kEdit, 1, 240, 96, 97, 20, L"", FormControl::kZTenFName},
    {L"CloseButton", Kind::kButton, -1, 56, 416, 65, 25, L"閉じる", FormControl::kClose},
    {L"ConvertButton", Kind::kButton, -1, 256, 416, 65, 25, L"変\u3000換", FormControl::kConvert},
    {L"eSimaName", Kind::kEdit, 2, 16, 37, 329, 20, L"", FormControl::kSimaName},
    {L"BrowseSimaButton", Kind::kButton, 2, 296, 20, 49, 17, L"参照", FormControl::kBrowseSima},
    {L"eTitle", Kind::kEdit, 2, 16, 80, 329, 20, L"", FormControl::kTitle},
};

inline constexpr int kClientWidth = 378;
inline constexpr int kClientHeight = 450;
inline constexpr int kLeft = 260;
inline constexpr int kTop = 121;
inline constexpr int kFontPixels = 12;
inline constexpr int kBusyFontPixels = 37;
inline constexpr int kProgressFontPixels = 16;
inline constexpr wchar_t kBusyCaption[] = L"変\u3000換\u3000中";

// A control's position in the window's client area: its own plus those of its group boxes.
inline void WindowPosition(int index, int& x, int& y) {
  x = 0;
  y = 0;
  for (int i = index; i >= 0; i = kLayout[i].parent) {
    x += kLayout[i].x;
    y += kLayout[i].y;
  }
}

}  // namespace zelko::win32
