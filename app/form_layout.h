// The main window's layout at 96 dots per inch: every control with its place in its parent and
// its caption (UTF-8). The Qt window and the Win32 window both build from it, and their tests
// check what they built against it.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/form_view.h"
#include "app/layout_entry.h"

namespace zelko {

using ControlSpec = LayoutEntry<FormControl>;

// In creation order, which is the tab order: group boxes and labels first (they take no
// focus), then every control that does, each parent's controls in their order.
inline constexpr ControlSpec kFormLayout[] = {
    {"InputGroup", ControlKind::kGroup, -1, 8, 8, 361, 281, "入力ファイル（ＭａｐＩｎｆｏ）",
     FormControl::kCount},
    {"FieldsGroup", ControlKind::kGroup, 0, 8, 152, 345, 121, "フィールド名の定義",
     FormControl::kCount},
    {"OutputGroup", ControlKind::kGroup, -1, 8, 296, 361, 105, "出力ファイル（ＳＩＭＡ）",
     FormControl::kCount},
    {"Label1", ControlKind::kLabel, 0, 16, 24, 0, 0, "筆界ファイル名（ＭＩＦ）",
     FormControl::kCount},
    {"Label2", ControlKind::kLabel, 0, 16, 64, 0, 0, "筆界点ファイル名（ＭＩＦ）",
     FormControl::kCount},
    {"Label3", ControlKind::kLabel, 0, 16, 104, 0, 0, "図根点ファイル名（ＭＩＦ）",
     FormControl::kCount},
    {"Label4", ControlKind::kLabel, 1, 185, 48, 0, 0, "Ｘ座標値", FormControl::kCount},
    {"Label5", ControlKind::kLabel, 1, 185, 72, 0, 0, "Ｙ座標値", FormControl::kCount},
    {"Label7", ControlKind::kLabel, 1, 8, 24, 0, 0, "大字コード", FormControl::kCount},
    {"Label9", ControlKind::kLabel, 1, 8, 48, 0, 0, "小字コード", FormControl::kCount},
    {"Label10", ControlKind::kLabel, 1, 8, 72, 0, 0, "画　地", FormControl::kCount},
    {"Label11", ControlKind::kLabel, 1, 8, 96, 0, 0, "筆界点名", FormControl::kCount},
    {"Label12", ControlKind::kLabel, 1, 184, 96, 0, 0, "図根点名", FormControl::kCount},
    {"Label6", ControlKind::kLabel, 2, 16, 24, 0, 0, "ＳＩＭファイル名", FormControl::kCount},
    {"Label8", ControlKind::kLabel, 2, 16, 64, 0, 0, "タイトル", FormControl::kCount},
    {"eFudeName", ControlKind::kEdit, 0, 16, 40, 329, 20, "", FormControl::kFudeName},
    {"BrowseParcelsButton", ControlKind::kButton, 0, 296, 23, 49, 17, "参照",
     FormControl::kBrowseParcels},
    {"eFTenName", ControlKind::kEdit, 0, 16, 80, 329, 20, "", FormControl::kFTenName},
    {"BrowsePointsButton", ControlKind::kButton, 0, 296, 63, 49, 17, "参照",
     FormControl::kBrowsePoints},
    {"BrowseControlsButton", ControlKind::kButton, 0, 296, 103, 49, 17, "参照",
     FormControl::kBrowseControls},
    {"eZTenName", ControlKind::kEdit, 0, 16, 120, 329, 20, "", FormControl::kZTenName},
    {"UseAttrXYBox", ControlKind::kCheck, 1, 188, 16, 153, 25, "属性の座標値を使用する",
     FormControl::kUseAttrXY},
    {"eXFName", ControlKind::kEdit, 1, 240, 45, 97, 20, "", FormControl::kXFName},
    {"eYFName", ControlKind::kEdit, 1, 240, 69, 97, 20, "", FormControl::kYFName},
    {"eOoazaFName", ControlKind::kEdit, 1, 72, 24, 105, 20, "", FormControl::kOoazaFName},
    {"eKoazaFName", ControlKind::kEdit, 1, 72, 48, 105, 20, "", FormControl::kKoazaFName},
    {"eKakuFName", ControlKind::kEdit, 1, 72, 72, 105, 20, "", FormControl::kKakuFName},
    {"eFTenFName", ControlKind::kEdit, 1, 72, 96, 105, 20, "", FormControl::kFTenFName},
    {"eZTenFName", ControlKind::kEdit, 1, 240, 96, 97, 20, "", FormControl::kZTenFName},
    {"CloseButton", ControlKind::kButton, -1, 56, 416, 65, 25, "閉じる", FormControl::kClose},
    {"OptionsButton", ControlKind::kButton, -1, 156, 416, 65, 25, "設　定",
     FormControl::kOptions},
    {"ConvertButton", ControlKind::kButton, -1, 256, 416, 65, 25, "変　換", FormControl::kConvert},
    {"eSimaName", ControlKind::kEdit, 2, 16, 37, 329, 20, "", FormControl::kSimaName},
    {"BrowseSimaButton", ControlKind::kButton, 2, 296, 20, 49, 17, "参照",
     FormControl::kBrowseSima},
    {"eTitle", ControlKind::kEdit, 2, 16, 80, 329, 20, "", FormControl::kTitle},
};
inline constexpr size_t kFormControls = std::size(kFormLayout);

// The window's client area, and where it opens on the screen.
inline constexpr int kFormWidth = 378;
inline constexpr int kFormHeight = 450;
inline constexpr int kFormLeft = 260;
inline constexpr int kFormTop = 121;
// The panel over the input group during a run.
inline constexpr char kBusyCaption[] = "変　換　中";

// The index of the control of that name, or -1.
constexpr int FormLayoutIndex(std::string_view name) {
  return LayoutIndex(kFormLayout, name);
}

// A control's position in the window's client area: its own plus those of its group boxes.
constexpr void FormPosition(int index, int& x, int& y) {
  LayoutPosition(kFormLayout, index, x, y);
}

}  // namespace zelko
