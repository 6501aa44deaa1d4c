// The Win32 controls of a layout table (app/layout_entry.h): the main window and the options
// dialog are created and placed alike, scaled to the monitor's DPI, in the window's font.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

#include "app/layout_entry.h"
#include "platform/wide_text.h"

namespace zelko::win32 {

// The first control's id; the others follow in the table's order.
inline constexpr int kFirstControlId = 100;

// What every font of the windows must draw: Japanese captions and the busy panel's progress.
inline constexpr wchar_t kFontSample[] = L"筆界点の結合 0123456789% 変換中（ＭＩＦ）";

// The window's font family: the one it was designed with where installed, else the first
// Japanese font that draws kFontSample; empty for the system's GUI font.
std::wstring WindowFontFace();
// Whether the font family draws every character of `text`.
bool FontHasGlyphs(const std::wstring& face, const std::wstring& text);
// A font of that family (empty: the GUI font's) whose characters are `pixels` high.
HFONT MakeFont(const std::wstring& face, int pixels);

// A window's or control's text, UTF-8.
std::string WindowTextUtf8(HWND h);

// One control of a layout entry's kind and caption, hidden sizes aside: placed by PlaceLayout.
HWND CreateLayoutControl(ControlKind kind, const char* caption, HWND window, int id,
                         HINSTANCE instance);

// The rectangle of each entry in the window's client area at `dpi`: labels as large as their
// captions in `font` and level with the field beside them.
struct PlacedControl {
  RECT rect;
  ControlKind kind;
  int parent;
};
void LevelLabels(PlacedControl* placed, size_t count);
SIZE CaptionSize(HDC dc, const char* caption);

// Creates every entry of `layout` in `window`, by index. Group boxes go below every other
// control, the outer ones lowest, so that they only frame what stands in them.
template <class Control, size_t N>
std::array<HWND, N> CreateLayout(const LayoutEntry<Control> (&layout)[N], HWND window,
                                 HINSTANCE instance) {
  std::array<HWND, N> made{};
  for (size_t i = 0; i < N; ++i)
    made[i] = CreateLayoutControl(layout[i].kind, layout[i].caption, window,
                                  kFirstControlId + static_cast<int>(i), instance);
  for (size_t i = N; i-- > 0;)
    if (layout[i].kind == ControlKind::kGroup)
      SetWindowPos(made[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return made;
}

// Places every control of `layout` for `dpi` and gives it `font`.
template <class Control, size_t N>
void PlaceLayout(const LayoutEntry<Control> (&layout)[N], const std::array<HWND, N>& controls,
                 HWND window, HFONT font, UINT dpi) {
  auto scale = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
  std::array<PlacedControl, N> placed{};
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  for (size_t i = 0; i < N; ++i) {
    const LayoutEntry<Control>& c = layout[i];
    int x, y;
    LayoutPosition(layout, static_cast<int>(i), x, y);
    int w = scale(c.w), h = scale(c.h);
    if (c.kind == ControlKind::kLabel) {  // a label is as large as its caption
      const SIZE size = CaptionSize(dc, c.caption);
      w = size.cx;
      h = size.cy;
    }
    placed[i] = {{scale(x), scale(y), scale(x) + w, scale(y) + h}, c.kind, c.parent};
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  LevelLabels(placed.data(), N);
  for (size_t i = 0; i < N; ++i) {
    const RECT& r = placed[i].rect;
    // A drop-down list's height is its list's too.
    const int list = layout[i].kind == ControlKind::kChoice ? scale(120) : 0;
    SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveWindow(controls[i], r.left, r.top, r.right - r.left, r.bottom - r.top + list, TRUE);
  }
}

}  // namespace zelko::win32
