// One control of a window's layout table at 96 dots per inch, and what both windows ask of such
// a table. The main window (app/form_layout.h) and the options dialog (app/options_layout.h)
// are each one table; the Qt window and the Win32 window build both from them.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelko {

// kChoice: a drop-down list whose caption holds its choices, "|" between them.
enum class ControlKind { kGroup, kLabel, kEdit, kButton, kCheck, kChoice };

template <class Control>
struct LayoutEntry {
  const char* name;
  ControlKind kind;
  int parent;      // index of the group box it stands in, or -1 for the window
  int x, y, w, h;  // w and h 0: a label, sized to its caption and level with the field beside it
  const char* caption;
  Control control;  // Control::kCount for group boxes and labels
};

// The index of the entry of that name, or -1.
template <class Control, size_t N>
constexpr int LayoutIndex(const LayoutEntry<Control> (&layout)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (layout[i].name == name) return static_cast<int>(i);
  return -1;
}

// A control's position in the window's client area: its own plus those of its group boxes.
template <class Control, size_t N>
constexpr void LayoutPosition(const LayoutEntry<Control> (&layout)[N], int index, int& x, int& y) {
  x = 0;
  y = 0;
  for (int i = index; i >= 0; i = layout[i].parent) {
    x += layout[i].x;
    y += layout[i].y;
  }
}

// The choices of a kChoice entry's caption, in their order.
template <class F>
constexpr void ForEachChoice(std::string_view caption, F each) {
  for (size_t start = 0;;) {
    const size_t bar = caption.find('|', start);
    each(caption.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return;
    start = bar + 1;
  }
}

}  // namespace zelko
