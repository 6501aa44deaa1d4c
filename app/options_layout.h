// The options dialog's layout at 96 dots per inch: the settings of a run that the main window
// has no field for, each control with its place and caption (UTF-8). Both windows build the
// dialog from it; the dialog's logic is OptionsForm.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/layout_entry.h"

namespace zelko {

// The dialog's controls that take input, in their tab order.
enum class OptionsControl {
  // Enumerators serve as indexes into OptionsForm's loaded_, from 0 here. In millimetres; a blank
  // field stands for JoinRules::kDefaultTolerance.
  kTolerance,
  // Blank is read as 0, which the hint beside the field explains as no limit.
  kMaxCorners,
  // The list's entries must stay in the order of kSplits in the form's code: the chosen index is
  // looked up there, so 1 is kOaza and 2 is kKoaza.
  kSplit,
  kKeepOutside,
  kListing,
  // RunConvert has problem corners gathered when its plan holds this layer, the picture or the
  // GeoPackage; one of them is enough.
  kProblemLayer,
  kProblemPicture,
  // Matters to a split run: RunConvert looks for earlier district files only then. Ticked, they
  // are removed when the new files are put in place; unticked, they are just named in the log and
  // the summary.
  kRemoveEarlier,
  // The check reads the files under their temporary names, before they replace earlier ones, so a
  // difference found stops the run while the old files still stand.
  kVerify,
  kGeoPackage,
  // Governs the six controls that follow, from kWorkbook to kBrowseRegisteredAreas: AreaTableClick
  // enables or disables them with this box. A control added to that group has to be added to the
  // list there too.
  kAreaTable,
  kWorkbook,
  // This field and the next two hold text that a run keeps as bytes in another encoding, so
  // OptionsForm passes them through loaded_. The other edit fields do without it.
  kAreaColumn,
  kAccuracyColumn,
  kAccuracy,
  // A name here is refused when no area table is to be written, even though the field is disabled
  // then.
  kRegisteredAreas,
  // Tied to its edit field by a row of kBrowseButtons, not by its position after it; the same
  // holds for the other three browse buttons.
  kBrowseRegisteredAreas,
  // As the hint below the field says, a file given here is read in place of the boundary, point
  // and control files.
  kSimaIn,
  kBrowseSimaIn,
  kMifOut,
  // The one browse button that asks for a file to write, so it opens the save dialog.
  kBrowseMifOut,
  // A name here makes RunConvert fit the tables to the common points, and the coordinate system
  // then comes from kFitZone instead of the source.
  kFit,
  kBrowseFit,
  // The hint gives 1 to 19; blank is read as 0, no zone.
  kFitZone,
  // Entry 0 is Helmert, needing two common points or more, and entry 1 affine, needing three or
  // more.
  kFitModel,
  kFitPer,
  // In millimetres, with 0 or blank for no limit.
  kFitMaxResidual,
  kOk,
  kCancel,
  // Must stay last. Its value, 29, sizes loaded_, and it also marks the group boxes and labels in
  // kOptionsLayout, which take no input.
  kCount
};

using OptionsSpec = LayoutEntry<OptionsControl>;

// Group boxes and labels first (they take no focus), then the controls in their tab order.
inline constexpr OptionsSpec kOptionsLayout[] = {
    {"JoinGroup", ControlKind::kGroup, -1, 8, 8, 409, 81, "筆界点の結合", OptionsControl::kCount},
    {"OutputGroup", ControlKind::kGroup, -1, 8, 97, 409, 213, "出力", OptionsControl::kCount},
    {"AreaGroup", ControlKind::kGroup, -1, 8, 318, 409, 177, "面積表", OptionsControl::kCount},
    {"GisGroup", ControlKind::kGroup, -1, 425, 8, 409, 137, "SIMA ファイルの入力と MIF/MID の出力",
     OptionsControl::kCount},
    {"FitGroup", ControlKind::kGroup, -1, 425, 153, 409, 181,
     "共通点で平面直角座標系に合わせる（任意座標系の地図）", OptionsControl::kCount},
    {"ToleranceLabel", ControlKind::kLabel, 0, 16, 24, 0, 0, "許容距離（mm）",
     OptionsControl::kCount},
    {"ToleranceHint", ControlKind::kLabel, 0, 248, 24, 0, 0, "1〜10000、既定 400",
     OptionsControl::kCount},
    {"MaxCornersLabel", ControlKind::kLabel, 0, 16, 50, 0, 0, "最大頂点数",
     OptionsControl::kCount},
    {"MaxCornersHint", ControlKind::kLabel, 0, 248, 50, 0, 0, "0 は上限なし",
     OptionsControl::kCount},
    {"SplitLabel", ControlKind::kLabel, 1, 16, 24, 0, 0, "SIMA ファイルの分割",
     OptionsControl::kCount},
    {"AreaColumnLabel", ControlKind::kLabel, 2, 16, 74, 0, 0, "地積の列", OptionsControl::kCount},
    {"AccuracyColumnLabel", ControlKind::kLabel, 2, 16, 98, 0, 0, "精度区分の列",
     OptionsControl::kCount},
    {"AccuracyLabel", ControlKind::kLabel, 2, 16, 122, 0, 0, "既定の精度区分",
     OptionsControl::kCount},
    {"RegisteredAreasLabel", ControlKind::kLabel, 2, 16, 146, 0, 0, "登記地積ファイル",
     OptionsControl::kCount},
    {"SimaInLabel", ControlKind::kLabel, 3, 16, 24, 0, 0, "入力にする SIMA ファイル",
     OptionsControl::kCount},
    {"SimaInHint", ControlKind::kLabel, 3, 16, 66, 0, 0,
     "指定すると筆界・筆界点・図根点のファイルは読みません", OptionsControl::kCount},
    {"MifOutLabel", ControlKind::kLabel, 3, 16, 90, 0, 0, "MIF/MID の出力（筆界の .mif）",
     OptionsControl::kCount},
    {"FitLabel", ControlKind::kLabel, 4, 16, 24, 0, 0, "共通点ファイル（SIMA か CSV）",
     OptionsControl::kCount},
    {"FitZoneLabel", ControlKind::kLabel, 4, 16, 72, 0, 0, "共通点の系", OptionsControl::kCount},
    {"FitZoneHint", ControlKind::kLabel, 4, 248, 72, 0, 0, "1〜19", OptionsControl::kCount},
    {"FitModelLabel", ControlKind::kLabel, 4, 16, 96, 0, 0, "変換モデル", OptionsControl::kCount},
    {"FitPerLabel", ControlKind::kLabel, 4, 16, 120, 0, 0, "変換の単位", OptionsControl::kCount},
    {"FitMaxResidualLabel", ControlKind::kLabel, 4, 16, 144, 0, 0, "残差の上限（mm）",
     OptionsControl::kCount},
    {"FitMaxResidualHint", ControlKind::kLabel, 4, 248, 144, 0, 0, "0 は上限なし",
     OptionsControl::kCount},
    {"eTolerance", ControlKind::kEdit, 0, 144, 20, 97, 20, "", OptionsControl::kTolerance},
    {"eMaxCorners", ControlKind::kEdit, 0, 144, 46, 97, 20, "", OptionsControl::kMaxCorners},
    {"SplitChoice", ControlKind::kChoice, 1, 144, 20, 153, 20,
     "分割しない|大字ごと|大字・小字ごと（地番区域ごと）", OptionsControl::kSplit},
    {"KeepOutsideBox", ControlKind::kCheck, 1, 16, 48, 385, 20,
     "地区外・別図の筆も出力する（地図XML）", OptionsControl::kKeepOutside},
    {"ListingBox", ControlKind::kCheck, 1, 16, 70, 385, 20, "点の一覧を書く",
     OptionsControl::kListing},
    {"ProblemLayerBox", ControlKind::kCheck, 1, 16, 92, 385, 20,
     "問題レイヤー（SIMA ファイル名_problems.mif/.mid）を書く", OptionsControl::kProblemLayer},
    {"ProblemPictureBox", ControlKind::kCheck, 1, 16, 114, 385, 20,
     "問題図（SIMA ファイル名_problems.svg）を書く", OptionsControl::kProblemPicture},
    {"RemoveEarlierBox", ControlKind::kCheck, 1, 16, 136, 385, 20,
     "前回の実行が書き、今回は書かない SIMA ファイルを消す", OptionsControl::kRemoveEarlier},
    {"VerifyBox", ControlKind::kCheck, 1, 16, 158, 385, 20,
     "書いた SIMA ファイルを読み返して検証する", OptionsControl::kVerify},
    {"GeoPackageBox", ControlKind::kCheck, 1, 16, 180, 385, 20,
     "GIS 用の GeoPackage（SIMA ファイル名.gpkg）を書く", OptionsControl::kGeoPackage},
    {"AreaTableBox", ControlKind::kCheck, 2, 16, 20, 385, 20,
     "面積表（SIMA ファイル名_面積.csv）を書く", OptionsControl::kAreaTable},
    {"WorkbookBox", ControlKind::kCheck, 2, 32, 42, 369, 20,
     "Excel のブック（SIMA ファイル名_面積.xlsx）にする", OptionsControl::kWorkbook},
    {"eAreaColumn", ControlKind::kEdit, 2, 144, 70, 153, 20, "", OptionsControl::kAreaColumn},
    {"eAccuracyColumn", ControlKind::kEdit, 2, 144, 94, 153, 20, "",
     OptionsControl::kAccuracyColumn},
    {"eAccuracy", ControlKind::kEdit, 2, 144, 118, 153, 20, "", OptionsControl::kAccuracy},
    {"eRegisteredAreas", ControlKind::kEdit, 2, 144, 142, 201, 20, "",
     OptionsControl::kRegisteredAreas},
    {"BrowseRegisteredAreasButton", ControlKind::kButton, 2, 352, 142, 49, 20, "参照",
     OptionsControl::kBrowseRegisteredAreas},
    {"eSimaIn", ControlKind::kEdit, 3, 16, 40, 329, 20, "", OptionsControl::kSimaIn},
    {"BrowseSimaInButton", ControlKind::kButton, 3, 352, 40, 49, 20, "参照",
     OptionsControl::kBrowseSimaIn},
    {"eMifOut", ControlKind::kEdit, 3, 16, 106, 329, 20, "", OptionsControl::kMifOut},
    {"BrowseMifOutButton", ControlKind::kButton, 3, 352, 106, 49, 20, "参照",
     OptionsControl::kBrowseMifOut},
    {"eFit", ControlKind::kEdit, 4, 16, 40, 329, 20, "", OptionsControl::kFit},
    {"BrowseFitButton", ControlKind::kButton, 4, 352, 40, 49, 20, "参照",
     OptionsControl::kBrowseFit},
    {"eFitZone", ControlKind::kEdit, 4, 144, 68, 97, 20, "", OptionsControl::kFitZone},
    {"FitModelChoice", ControlKind::kChoice, 4, 144, 92, 201, 20,
     "ヘルマート（共通点 2 点以上）|アフィン（共通点 3 点以上）", OptionsControl::kFitModel},
    {"FitPerChoice", ControlKind::kChoice, 4, 144, 116, 201, 20,
     "図郭ごと|図葉（地図XML のファイル）ごと", OptionsControl::kFitPer},
    {"eFitMaxResidual", ControlKind::kEdit, 4, 144, 140, 97, 20, "",
     OptionsControl::kFitMaxResidual},
    {"OkButton", ControlKind::kButton, -1, 673, 505, 75, 25, "OK", OptionsControl::kOk},
    {"CancelButton", ControlKind::kButton, -1, 759, 505, 75, 25, "キャンセル",
     OptionsControl::kCancel},
};
// Counts group boxes and labels as well: 5 groups, 19 labels and 29 input controls make 53, so
// this is not OptionsControl::kCount. Entries inside a group refer to it by its position, 0 to 4,
// and so the groups must keep their order at the front.
inline constexpr size_t kOptionsControls = std::size(kOptionsLayout);

// The right-hand groups and the cancel button end at 834 (425 + 409 and 759 + 75); 8 more give the
// same margin as on the left.
inline constexpr int kOptionsWidth = 842;
// The buttons end at 530 (505 + 25), and 8 of margin follow.
inline constexpr int kOptionsHeight = 538;
// The caption, before the version (OptionsCaption).
inline constexpr char kOptionsCaption[] = "設定";

// Looks an entry up by its first string, such as "eFit", not by its caption, and gives a position
// in kOptionsLayout, which differs from the OptionsControl value: "eTolerance" is at 24, behind
// the groups and labels, while kTolerance is 0.
constexpr int OptionsLayoutIndex(std::string_view name) {
  return LayoutIndex(kOptionsLayout, name);
}

}  // namespace zelko
