/*
 * Runs the options dialog as a plain Win32 window with a message loop of its own. The constructor
 * registers the window class, builds the controls from kOptionsLayout and has form_ set them up;
 * RunModal then pumps messages until done_ is set. A click travels from WindowProc through Handle
 * to OnCommand, which passes it to form_ or ends the dialog. The OptionsView overrides find their
 * control by its place in the layout table, so controls_ and kOptionsLayout must keep the same
 * order.
 */
#include "win32/options_dialog.h"

#include <commdlg.h>

#include "platform/wide_text.h"
#include "win32/layout_controls.h"
#include "win32/layout.h"

namespace zelko::win32 {
namespace {

constexpr wchar_t kDialogClass[] = L"ZelkoOptions";


// "description|pattern|…" as the dialogs take it: NUL-separated, ending in two NULs.
std::wstring DialogFilter(const std::string& filter) {
  std::wstring w = WideFromUtf8(filter);
  for (wchar_t& c : w)
    if (c == L'|') c = L'\0';
  // The system reads strings until it meets an empty one: "MIF|*.MIF" becomes MIF, NUL, *.MIF,
  // NUL, NUL.
  w.push_back(L'\0');
  w.push_back(L'\0');
  return w;
}

}  // namespace

std::optional<std::string> BrowseFile(HWND owner, const std::string& filter,
                                      const std::string& folder, bool save,
                                      const wchar_t* default_extension) {
  std::wstring filters = DialogFilter(filter);
  const std::wstring initial = WideFromUtf8(folder);
  // Zero-filled because the dialog also reads the buffer as the initial file name; empty means
  // none. nMaxFile counts characters, not bytes.
  std::wstring file(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filters.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (!folder.empty()) ofn.lpstrInitialDir = initial.c_str();
  ofn.lpstrDefExt = default_extension;
  // Cancelling and a failure of the dialog both return zero, so the caller gets nullopt for
  // either.
  if (!(save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn))) return std::nullopt;
  // Cuts the buffer at the first NUL; otherwise the padding would become part of the returned
  // name.
  file.resize(wcslen(file.c_str()));
  return Utf8FromWide(file);
}

OptionsDialog::OptionsDialog(HINSTANCE instance, HWND owner, const RunValues& current, UINT dpi)
    : owner_(owner), form_(*this, current) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kDialogClass;
  RegisterClassExW(&wc);  // fails harmlessly when registered by an earlier dialog

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  auto scale = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
  // The layout's size is that of the client area, so the frame and caption are added around it. At
  // 144 dpi a length of 100 scales to 150.
  RECT r{0, 0, scale(kOptionsWidth), scale(kOptionsHeight)};
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Without an owner the dialog is centred on a rectangle of its own size, which puts it at 0, 0.
  // For an owner from 100 to 900 and a dialog 400 wide, left is (100 + 900 - 400) / 2 = 300;
  // negative results become 0.
  RECT over{0, 0, width, height};
  if (owner != nullptr) GetWindowRect(owner, &over);
  const int left = (over.left + over.right - width) / 2, top = (over.top + over.bottom - height) / 2;
  hwnd_ = CreateWindowExW(ex_style, kDialogClass, WideFromUtf8(OptionsCaption()).c_str(), style,
                          left > 0 ? left : 0, top > 0 ? top : 0, width, height, owner, nullptr,
                          instance, this);
  controls_ = CreateLayout(kOptionsLayout, hwnd_, instance);
  font_ = MakeFont(WindowFontFace(), scale(kFontPixels));
  PlaceLayout(kOptionsLayout, controls_, hwnd_, font_, dpi);
  // Last, because form_ works through this object, and ControlOf gives null handles until
  // controls_ is filled.
  form_.Create();
}

OptionsDialog::~OptionsDialog() {
  // The controls use font_ for as long as they exist, so the window goes before the font.
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
}

std::optional<RunValues> OptionsDialog::RunModal() {
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  SetFocus(ControlOf(OptionsControl::kTolerance));
  MSG msg;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; either ends the loop, as done_ does.
  while (!done_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Handles Tab, Enter, Esc and the arrow keys. A message it takes is already processed and must
    // not be dispatched again.
    if (IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // This inner loop has removed WM_QUIT from the queue; posting it again lets the program's outer
  // loop end too.
  if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
  // The owner is enabled before this window goes, so that it, not another program, is active.
  if (owner_) EnableWindow(owner_, TRUE);
  ShowWindow(hwnd_, SW_HIDE);
  return result_;
}

void OptionsDialog::Click(OptionsControl control) {
  OnCommand(control);
}

LRESULT CALLBACK OptionsDialog::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Ties the object to the window for all later messages. hwnd_ is set already here because more
  // messages arrive before CreateWindowExW returns.
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<OptionsDialog*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<OptionsDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE find no object and get the default handling.
  return self ? self->Handle(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT OptionsDialog::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      // Drops other notifications, such as an edit's changes. BN_CLICKED is 0, as is the high word
      // of the dialog manager's IDOK and IDCANCEL.
      if (HIWORD(wp) != BN_CLICKED) return 0;
      const int id = LOWORD(wp);
      // Enter and Esc, as the dialog manager sends them.
      if (id == IDOK) return OnCommand(OptionsControl::kOk), 0;
      if (id == IDCANCEL) return OnCommand(OptionsControl::kCancel), 0;
      // Ids follow the table's order from 100, so id 103 is entry 3. IDOK and IDCANCEL are 1 and
      // 2, clear of that range.
      const int index = id - kFirstControlId;
      if (index >= 0 && index < static_cast<int>(kOptionsControls))
        OnCommand(kOptionsLayout[index].control);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {  // labels, group boxes and check boxes on the button face
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      // A system brush: it belongs to the system and must not be deleted.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
      // Not passed on to DefWindowProcW, which would destroy the window at once; RunModal hides it
      // instead.
      done_ = true;
      return 0;
    case WM_DESTROY:
      // Also reached when the owner is destroyed and takes this window along; the destructor then
      // has no stale handle to destroy.
      hwnd_ = nullptr;
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void OptionsDialog::OnCommand(OptionsControl control) {
  switch (control) {
    case OptionsControl::kOk:
      // Values that don't pass leave result_ empty, so done_ stays false and the dialog remains
      // open.
      result_ = form_.Accept();
      done_ = result_.has_value();
      return;
    case OptionsControl::kCancel:
      done_ = true;
      return;
    case OptionsControl::kAreaTable:
      return form_.AreaTableClick();
    default:
      return form_.Browse(control);  // a 参照 button; nothing for the rest
  }
}

HWND OptionsDialog::ControlOf(OptionsControl control) const {
  for (size_t i = 0; i < kOptionsControls; ++i)
    if (kOptionsLayout[i].control == control) return controls_[i];
  return nullptr;
}

std::string OptionsDialog::Text(OptionsControl edit) const {
  return WindowTextUtf8(ControlOf(edit));
}
void OptionsDialog::SetText(OptionsControl edit, const std::string& utf8) {
  SetWindowTextW(ControlOf(edit), WideFromUtf8(utf8).c_str());
}
bool OptionsDialog::Checked(OptionsControl box) const {
  return SendMessageW(ControlOf(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void OptionsDialog::SetChecked(OptionsControl box, bool checked) {
  SendMessageW(ControlOf(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
int OptionsDialog::Choice(OptionsControl list) const {
  // -1 (CB_ERR) when no entry is selected.
  return static_cast<int>(SendMessageW(ControlOf(list), CB_GETCURSEL, 0, 0));
}
void OptionsDialog::SetChoice(OptionsControl list, int index) {
  SendMessageW(ControlOf(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
void OptionsDialog::Enable(OptionsControl control, bool enabled) {
  EnableWindow(ControlOf(control), enabled);
}
std::optional<std::string> OptionsDialog::BrowseOpen(const std::string& filter,
                                                     const std::string& folder) {
  return BrowseFile(hwnd_, filter, folder, false, nullptr);
}
std::optional<std::string> OptionsDialog::BrowseSave(const std::string& filter,
                                                     const std::string& folder) {
  // The first file type's extension is added to a name typed without one ("*.MIF": "out" saves
  // out.mif).
  const size_t bar = filter.find('|'), dot = filter.find("*.", bar);
  std::wstring extension;
  // The search for "*." starts at the first bar, so a pattern quoted in the description is passed
  // over. In "MIF|*.MIF;*.TXT" the bar is at 3 and the dot at 4; copying runs from 6 to the
  // semicolon and gives "mif".
  for (size_t i = dot + 2; dot != std::string::npos && i < filter.size(); ++i) {
    if (filter[i] == '|' || filter[i] == ';') break;
    extension += static_cast<wchar_t>(filter[i] >= 'A' && filter[i] <= 'Z' ? filter[i] + 32
                                                                             : filter[i]);
  }
  return BrowseFile(hwnd_, filter, folder, true, extension.empty() ? nullptr : extension.c_str());
}
void OptionsDialog::ShowError(const std::string& utf8) {
  MessageBoxW(hwnd_, WideFromUtf8(utf8).c_str(), L"Zelko", MB_OK | MB_ICONERROR);
}

}  // namespace zelko::win32
