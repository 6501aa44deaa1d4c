/*
 * Runs the main window and is the view through which the form reads and changes it. Run, or
 * ProcessMessages during a run, takes messages off the queue; WindowProc finds the object in the
 * window's user data, and Handle and OnCommand turn the message into a call on form_. The form
 * answers through the view methods, which look up handles in controls_ by table index. Scale
 * depends on dpi_, so dpi_ has to be set before anything is sized, and the controls must exist
 * before FormCreate. Closing goes from WM_CLOSE through FormClose to WM_DESTROY, whose quit
 * message ends Run.
 */
#include "win32/zelko_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>
#include <utility>

#include "platform/encoding.h"
#include "platform/wide_text.h"
#include "win32/layout_controls.h"
#include "win32/options_dialog.h"

namespace zelko::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"ZelkoF";
constexpr wchar_t kBusyClass[] = L"ZelkoBusyPanel";
// A private message from the WM_APP range, which the system leaves to applications.
constexpr UINT kStartBatch = WM_APP + 1;
constexpr COLORREF kTeal = RGB(0, 128, 128);

// Functions of newer Windows versions, looked up so that the program still starts without them.
template <class F>
F User32(const char* name) {
  // user32.dll is already loaded in a window program, so its handle is enough; the result is null
  // where the function is not exported.
  return reinterpret_cast<F>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The window's own DPI where Windows can tell it, else the screen's; a null hwnd asks for the
// screen's directly. The result is never 0, so Scale cannot shrink everything to nothing.
UINT DpiOf(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up once, on the first call, and kept, even when the result is null.
  static auto get = User32<GetDpiForWindowFn>("GetDpiForWindow");
  if (get && hwnd) {
    UINT dpi = get(hwnd);
    if (dpi != 0) return dpi;
  }
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// Grows a client rectangle to the outer window size. Without the newer function, the borders are
// measured without regard to `dpi`.
void AdjustForDpi(RECT& r, DWORD style, DWORD ex_style, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static auto adjust = User32<AdjustFn>("AdjustWindowRectExForDpi");
  if (adjust)
    adjust(&r, style, FALSE, ex_style, dpi);
  else
    AdjustWindowRectEx(&r, style, FALSE, ex_style);
}

}  // namespace

// form_ receives *this before any window exists, so its work on the controls has to wait for
// FormCreate at the end.
ZelkoWindow::ZelkoWindow(HINSTANCE instance, std::vector<std::string> params, SettingsFile settings)
    : instance_(instance), form_(*this, std::move(settings), std::move(params), DiskFiles()) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
  // The busy panel's class has no background brush: PaintBusy fills the whole panel itself, and
  // nothing is erased beforehand.
  WNDCLASSEXW busy{};
  busy.cbSize = sizeof busy;
  busy.lpfnWndProc = BusyProc;
  busy.hInstance = instance;
  busy.hCursor = wc.hCursor;
  busy.lpszClassName = kBusyClass;
  RegisterClassExW(&busy);

  // A fixed dialog border with only the close box; the client area is 378 x 450 at 96 DPI.
  // No WS_CLIPCHILDREN: group boxes leave their inside to the window's own background.
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // There is no window to ask yet, so the screen's DPI serves as the first estimate.
  dpi_ = DpiOf(nullptr);
  // At 144 DPI a client area of 378 x 450 becomes 567 x 675.
  RECT r{0, 0, Scale(kFormWidth), Scale(kFormHeight)};
  AdjustForDpi(r, style, ex_style, dpi_);
  // The style lacks WS_VISIBLE, so the window stays hidden until Run. WindowProc receives `this`
  // and sets hwnd_ already during this call.
  hwnd_ = CreateWindowExW(ex_style, kWindowClass, WideFromUtf8(ZelkoForm::kCaption).c_str(), style,
                          Scale(kFormLeft), Scale(kFormTop), r.right - r.left, r.bottom - r.top,
                          nullptr, nullptr, instance, this);
  // The monitor the window opened on may have another DPI than the primary one.
  UINT dpi = DpiOf(hwnd_);
  if (dpi != dpi_) {
    dpi_ = dpi;
    r = {0, 0, Scale(kFormWidth), Scale(kFormHeight)};
    AdjustForDpi(r, style, ex_style, dpi_);
    // Only the size is corrected; moving the window as well could take it to yet another monitor.
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CreateControls();
  form_.FormCreate();
}

// The window goes first, because its controls use the fonts until they are destroyed. After a
// normal close hwnd_ is null and only the fonts are left.
ZelkoWindow::~ZelkoWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (busy_font_) DeleteObject(busy_font_);
  if (progress_font_) DeleteObject(progress_font_);
}

void ZelkoWindow::CreateControls() {
  controls_ = CreateLayout(kFormLayout, hwnd_, instance_);
  // Created hidden and without a size; ShowBusy places it. It gets no creation parameter, as
  // BusyProc finds the object through the parent window.
  busy_ =
      CreateWindowExW(0, kBusyClass, WideFromUtf8(kBusyCaption).c_str(), WS_CHILD | WS_CLIPSIBLINGS,
                      0, 0, 0, 0, hwnd_, nullptr, instance_, nullptr);
  Layout();
}

// Replaces the three fonts for the current dpi_. The controls still refer to the deleted font_
// until PlaceLayout sends them the new one, so this is to be called only from Layout, which does
// that next.
void ZelkoWindow::MakeFonts() {
  if (font_) DeleteObject(font_);
  if (busy_font_) DeleteObject(busy_font_);
  if (progress_font_) DeleteObject(progress_font_);
  std::wstring face = WindowFontFace();
  font_ = MakeFont(face, Scale(kFontPixels));
  busy_font_ = MakeFont(face, Scale(kBusyFontPixels));
  progress_font_ = MakeFont(face, Scale(kProgressFontPixels));
}

void ZelkoWindow::Layout() {
  MakeFonts();
  PlaceLayout(kFormLayout, controls_, hwnd_, font_, dpi_);
  // A panel on show has to follow the new scale; a hidden one is sized when ShowBusy next runs.
  if (IsWindowVisible(busy_)) ShowBusy();
}

HWND ZelkoWindow::ControlOf(FormControl control) const {
  for (size_t i = 0; i < kFormControls; ++i)
    if (kFormLayout[i].control == control) return controls_[i];
  return nullptr;
}

int ZelkoWindow::Run(int show) {
  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  // Batch mode starts at the first activation; where none comes, this starts it all the same.
  PostMessageW(hwnd_, kStartBatch, 0, 0);
  MSG msg;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; either ends the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // hwnd_ is null once the window is destroyed, while messages may still be queued ahead of
    // WM_QUIT.
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The status comes from the form, not from WM_QUIT, which is posted with 0.
  return form_.ExitCode();
}

// Handles what is queued and returns without waiting, so that a long run can keep the window
// painted and its buttons working. Handlers called from here may re-enter the form while the run
// is still on the stack.
void ZelkoWindow::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {  // the window was closed during a run: leave it to Run
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT CALLBACK ZelkoWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<ZelkoWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  // Messages sent before WM_NCCREATE find no pointer and get the default handling.
  auto* self = reinterpret_cast<ZelkoWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->Handle(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT ZelkoWindow::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // Id 100 becomes index 0. Enter and Esc may arrive as IDOK (1) and IDCANCEL (2), which
      // become -99 and -98 and are dropped by OnCommand.
      if (HIWORD(wp) == BN_CLICKED) OnCommand(LOWORD(wp) - kFirstControlId);
      return 0;
    case WM_ACTIVATE:
      // Posted, not called, so that the activation is finished before the form starts work. The
      // default handling after the break sets the keyboard focus.
      if (LOWORD(wp) != WA_INACTIVE) PostMessageW(hwnd, kStartBatch, 0, 0);
      break;
    case kStartBatch:
      // Reached after each activation and once from Run, so FormActivate has to bear repeated
      // calls.
      form_.FormActivate();
      return 0;
    case WM_CTLCOLORSTATIC: {  // labels, group boxes and the check box on the button face
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED: {
      // Set before Layout, which scales fonts and controls by it. The rectangle in lp is the one
      // Windows proposes for the new DPI.
      dpi_ = HIWORD(wp);
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    // Returning 0 keeps the default handling from destroying the window when FormClose refuses.
    case WM_CLOSE:
      // During a run: the run goes on, or stops and then closes the window, as the user chose.
      if (form_.FormClose()) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Tells the loops, CloseWindow and the destructor that the window is gone.
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void ZelkoWindow::OnCommand(int index) {
  if (index < 0 || index >= static_cast<int>(kFormControls)) return;
  // Chooses by the entry's control, not by its index, so reordering the table does not change what
  // a button does.
  switch (kFormLayout[index].control) {
    case FormControl::kBrowseParcels:
      return form_.BrowseParcels();
    case FormControl::kBrowsePoints:
      return form_.BrowsePoints();
    case FormControl::kBrowseControls:
      return form_.BrowseControls();
    case FormControl::kBrowseSima:
      return form_.BrowseSima();
    case FormControl::kClose:
      return form_.Close();
    case FormControl::kConvert:
      return form_.Convert();
    case FormControl::kOptions:
      return form_.Options();
    case FormControl::kUseAttrXY:
      return form_.UseAttrXYClick();
    default:
      return;
  }
}

std::string ZelkoWindow::Text(FormControl edit) const {
  return WindowTextUtf8(ControlOf(edit));
}

void ZelkoWindow::SetText(FormControl edit, const std::string& utf8) {
  SetWindowTextW(ControlOf(edit), WideFromUtf8(utf8).c_str());
}

bool ZelkoWindow::Checked() const {
  return SendMessageW(ControlOf(FormControl::kUseAttrXY), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ZelkoWindow::SetChecked(bool checked) {
  // BM_SETCHECK sends no BN_CLICKED, so setting the box from code does not call UseAttrXYClick.
  SendMessageW(ControlOf(FormControl::kUseAttrXY), BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ZelkoWindow::Enable(FormControl control, bool enabled) {
  EnableWindow(ControlOf(control), enabled);
}

std::string ZelkoWindow::Caption() const {
  return WindowTextUtf8(hwnd_);
}

void ZelkoWindow::SetCaption(const std::string& utf8) {
  SetWindowTextW(hwnd_, WideFromUtf8(utf8).c_str());
}

std::optional<std::string> ZelkoWindow::Browse(const std::string& filter, const std::string& folder,
                                               bool save) {
  return BrowseFile(hwnd_, filter, folder, save, save ? L"sim" : nullptr);  // "out" saves out.sim
}

std::optional<std::string> ZelkoWindow::BrowseOpen(const std::string& filter,
                                                   const std::string& folder) {
  return Browse(filter, folder, false);
}

std::optional<std::string> ZelkoWindow::BrowseSave(const std::string& filter,
                                                   const std::string& folder) {
  return Browse(filter, folder, true);
}

std::optional<RunValues> ZelkoWindow::ShowOptions(const RunValues& current) {
  // The dialog lives only for this call: its window and font go on return, after RunModal has
  // enabled this window again.
  OptionsDialog dialog(instance_, hwnd_, current, dpi_);
  return dialog.RunModal();
}

void ZelkoWindow::ShowError(const std::string& utf8) {
  MessageBoxW(hwnd_, WideFromUtf8(utf8).c_str(), L"Zelko", MB_OK | MB_ICONERROR);
}

void ZelkoWindow::ReportToCaller(const std::string& utf8) {
  // A window program has a standard error only where its caller gave it one.
  std::fprintf(stderr, "zelko: %s\n", utf8.c_str());
  std::fflush(stderr);
}

void ZelkoWindow::ShowMessage(const std::string& utf8) {
  MessageBoxW(hwnd_, WideFromUtf8(utf8).c_str(), L"Zelko", MB_OK);
}

bool ZelkoWindow::Ask(const std::string& utf8) {
  // No is the default button, so a hasty Enter does not agree. A message box that fails returns 0
  // and counts as No too.
  return MessageBoxW(hwnd_, WideFromUtf8(utf8).c_str(), L"Zelko",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ZelkoWindow::ShowBusyProgress(const std::string& utf8) {
  std::wstring progress = WideFromUtf8(utf8);
  // Unchanged text causes no repaint, which spares the panel needless flicker when progress is
  // reported often.
  if (progress == busy_progress_) return;
  busy_progress_ = std::move(progress);
  // Only marks the panel; it is painted when WM_PAINT is dispatched, during a run by
  // ProcessMessages.
  InvalidateRect(busy_, nullptr, TRUE);
}

void ZelkoWindow::ShowBusy() {
  // The client area of the input group: inside its frame and below its caption.
  const ControlSpec& g = kFormLayout[0];
  // Entry 0 of the table must stay the input group. The panel keeps 2 units from the left, right
  // and bottom edges: with a group 100 high and kFontPixels 12, it starts at 14, is 84 high and
  // ends at 98. HWND_TOP lays it over the controls it covers.
  SetWindowPos(busy_, HWND_TOP, Scale(g.x + 2), Scale(g.y + kFontPixels + 2), Scale(g.w - 4),
               Scale(g.h - kFontPixels - 4), SWP_SHOWWINDOW);
  InvalidateRect(busy_, nullptr, TRUE);
}

void ZelkoWindow::HideBusy() {
  ShowWindow(busy_, SW_HIDE);
}

void ZelkoWindow::CloseWindow() {
  // Sent, not posted, so FormClose has decided by the time this returns, just as for the close
  // box.
  if (hwnd_) SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK ZelkoWindow::BusyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    // The panel stores no pointer of its own; its parent is the main window, whose user data holds
    // the object.
    auto* self = reinterpret_cast<ZelkoWindow*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
    if (self) {
      self->PaintBusy(hwnd);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Teal, white caption, a lowered outer and a raised inner bevel; the run's progress under it.
void ZelkoWindow::PaintBusy(HWND panel) {
  PAINTSTRUCT ps;
  // BeginPaint also clears the update region; without it Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(panel, &ps);
  RECT r;
  GetClientRect(panel, &r);
  HBRUSH teal = CreateSolidBrush(kTeal);
  FillRect(dc, &r, teal);
  DeleteObject(teal);
  // Without BF_ADJUST the edge leaves r as it is, so the caption is centred on the whole panel.
  DrawEdge(dc, &r, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
  HGDIOBJ old = SelectObject(dc, busy_font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextW(dc, WideFromUtf8(kBusyCaption).c_str(), -1, &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!busy_progress_.empty()) {  // below the caption, clear of it
    RECT below = r;
    // Half the caption's height below the middle, plus a gap of 8. In a panel 200 high at 96 DPI,
    // a caption font of 24 would give 100 + 12 + 8 = 120.
    below.top = (r.top + r.bottom) / 2 + Scale(kBusyFontPixels) / 2 + Scale(8);
    SelectObject(dc, progress_font_);
    DrawTextW(dc, busy_progress_.c_str(), -1, &below,
              DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Takes the panel's font out of the device context before it is released, since a font still
  // selected cannot be properly deleted by MakeFonts.
  SelectObject(dc, old);
  EndPaint(panel, &ps);
}

}  // namespace zelko::win32
