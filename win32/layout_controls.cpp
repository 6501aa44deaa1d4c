/*
 * Creates the Win32 child controls and their fonts, measures and reads text held as UTF-8, and
 * levels labels with the fields beside them. WindowFontFace enumerates the installed fonts and
 * falls back on testing candidates with FontHasGlyphs; its result may be empty, which MakeFont
 * takes as the stock GUI font. Controls are created at zero size, so the caller has to place them.
 * LevelLabels changes layout rectangles and touches no window.
 */
#include "win32/layout_controls.h"

#include <string_view>
#include <vector>

namespace zelko::win32 {
namespace {

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration, as one match is enough.
  return 0;
}

bool FontInstalled(const wchar_t* face) {
  LOGFONTW lf{};
  // DEFAULT_CHARSET matches the face in whichever character sets it has.
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &lf, FontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

int CALLBACK JapaneseFontFound(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM faces) {
  if (lf->lfFaceName[0] != L'@')  // not the vertical variant of a face
    reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(lf->lfFaceName);
  return 1;
}

}  // namespace

bool FontHasGlyphs(const std::wstring& face, const std::wstring& text) {
  HFONT font = MakeFont(face, 12);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  const DWORD found = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                       glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  // The font must leave the device context before DeleteObject, which fails on a selected one.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  if (found == GDI_ERROR) return false;
  // The flag passed above makes GDI store 0xFFFF for a character the font lacks, instead of its
  // default glyph.
  for (WORD g : glyphs)
    if (g == 0xFFFF) return false;
  return true;
}

std::wstring WindowFontFace() {
  // In order of preference; the first two are the Japanese and English names of the same font.
  for (const wchar_t* face : {L"ＭＳ Ｐゴシック", L"MS PGothic", L"MS UI Gothic", L"Meiryo UI"})
    if (FontInstalled(face)) return face;
  // Without them (a Windows without its Japanese fonts, wine), the first font that has both the
  // Japanese characters and the digits and signs of the progress line: a GUI font shows the
  // Japanese as boxes, and some Japanese fonts found first lack the ASCII ones.
  LOGFONTW lf{};
  // The face name stays empty, so the enumeration covers all faces that offer this character set.
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::vector<std::wstring> faces;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &lf, JapaneseFontFound, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, dc);
  for (const std::wstring& face : faces)
    if (FontHasGlyphs(face, kFontSample)) return face;
  // A Japanese face lacking part of the sample is still preferred to the GUI font.
  return faces.empty() ? std::wstring() : faces.front();
}

// The caller owns the returned font and must release it with DeleteObject.
HFONT MakeFont(const std::wstring& face, int pixels) {
  LOGFONTW lf{};
  if (face.empty()) {
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  } else {
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    lf.lfCharSet = SHIFTJIS_CHARSET;
  }
  // A negative height asks for the character height without internal leading; a positive one would
  // mean the whole cell. Width 0 lets GDI choose a matching width, also when lf was copied from
  // the stock font.
  lf.lfHeight = -pixels;
  lf.lfWidth = 0;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = CLEARTYPE_QUALITY;
  return CreateFontIndirectW(&lf);
}

std::string WindowTextUtf8(HWND h) {
  int n = GetWindowTextLengthW(h);
  // The extra character is for the terminating null. The length asked for first can exceed the
  // real one, so the text is cut to the count actually copied.
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(h, w.data(), n + 1);
  w.resize(static_cast<size_t>(n > 0 ? n : 0));
  return Utf8FromWide(w);
}

HWND CreateLayoutControl(ControlKind kind, const char* caption, HWND window, int id,
                         HINSTANCE instance) {
  const wchar_t* cls = L"BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD ex_style = 0;
  std::wstring text = WideFromUtf8(caption);
  switch (kind) {
    case ControlKind::kGroup:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::kLabel:
      cls = L"STATIC";
      // SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::kEdit:
      cls = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::kButton:
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case ControlKind::kCheck:
      style |= WS_TABSTOP | BS_AUTOCHECKBOX;
      break;
    case ControlKind::kChoice:
      cls = L"COMBOBOX";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
      text.clear();  // the caption holds the choices
      break;
  }
  HWND h = CreateWindowExW(ex_style, cls, text.c_str(), style, 0, 0, 0, 0, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (kind == ControlKind::kChoice)
    ForEachChoice(caption, [h](std::string_view choice) {
      // The temporary wide string lives until SendMessageW returns, and the list box keeps its own
      // copy.
      SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(choice).c_str()));
    });
  return h;
}

// Measures with the font currently selected into dc, so the control's font must be selected first.
SIZE CaptionSize(HDC dc, const char* caption) {
  SIZE size{};
  const std::wstring text = WideFromUtf8(caption);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// Centres each label vertically on its field and keeps its height: a label at 10 to 22 beside a
// field at 10 to 30 moves to 10 + (20 - 12) / 2 = 14, ending at 26. Labels without a field stay
// put. Fields never move, so the order of the controls does not affect the result, save for fields
// with equal left edges, where the first wins.
void LevelLabels(PlacedControl* placed, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (placed[i].kind != ControlKind::kLabel) continue;
    RECT& l = placed[i].rect;
    const RECT* field = nullptr;  // the nearest field to its right, on its row
    for (size_t j = 0; j < count; ++j) {
      const RECT& e = placed[j].rect;
      const bool is_field =
          placed[j].kind == ControlKind::kEdit || placed[j].kind == ControlKind::kChoice;
      // The vertical spans must truly overlap; a field that starts exactly at the label's bottom
      // belongs to the next row.
      bool beside = is_field && placed[j].parent == placed[i].parent && e.left >= l.right &&
                    e.top < l.bottom && e.bottom > l.top;
      if (beside && (field == nullptr || e.left < field->left)) field = &e;
    }
    if (field == nullptr) continue;
    const LONG h = l.bottom - l.top;
    l.top = field->top + (field->bottom - field->top - h) / 2;
    l.bottom = l.top + h;
  }
}

}  // namespace zelko::win32
