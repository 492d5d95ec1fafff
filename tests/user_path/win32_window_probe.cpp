// window_probe.exe: reads back what another program's windows show, for the
// user-path tests that drive Lorvex and Varnel through the X server. One
// command per run, UTF-8 lines on the standard output, fields separated by
// TABs:
//   windows          visible top-level windows:
//                    hwnd pid class enabled foreground left top right bottom title
//   tree HWND        HWND and its descendants:
//                    hwnd parent class id visible enabled focused left top right bottom text
//   focus            the control with the keyboard focus in the foreground
//                    window's thread: hwnd class text (nothing when none)
//   rows HWND        a list view's rows, the columns' texts (read through a
//                    buffer inside the list's process)
//   panels HWND      a status bar's panel texts, one a line
//   tabs HWND        a tab control's tabs: left top right bottom (screen) text
//   mark HWND N TEXT puts TEXT into panel N of a status bar
//   close HWND       asks the window to close, as its close box does
// A handle is written and read in decimal.
#include <windows.h>

#include <commctrl.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr,
                        nullptr);
  // A TAB or line break inside a text would break the line format.
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

void Emit(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
}

std::string Num(long long v) { return std::to_string(v); }
std::string Handle(HWND h) { return Num(static_cast<long long>(reinterpret_cast<intptr_t>(h))); }
HWND ParseHandle(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(std::wcstoll(text, nullptr, 10)));
}

// A message to another program's window; a window that does not answer
// within a few seconds (its program busy or hung) gives 0.
LRESULT Ask(HWND h, UINT msg, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(h, msg, wparam, lparam, SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

std::wstring TextOf(HWND h) {
  // WM_GETTEXT crosses processes for every window class.
  const LRESULT length = Ask(h, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  const LRESULT got = Ask(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

std::wstring ClassOf(HWND h) {
  wchar_t name[256] = {};
  ::GetClassNameW(h, name, 256);
  return name;
}

std::string Rect(const RECT& r) {
  return Num(r.left) + "\t" + Num(r.top) + "\t" + Num(r.right) + "\t" + Num(r.bottom);
}

// Memory inside the process of a window, for messages whose buffers the
// system does not carry across processes.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, std::size_t size) : size_(size) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) address_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) ::CloseHandle(process_);
  }
  bool Ok() const { return address_ != nullptr; }
  void* Address() const { return address_; }
  bool Write(const void* data, std::size_t size, std::size_t at = 0) {
    SIZE_T done = 0;
    return ::WriteProcessMemory(process_, static_cast<char*>(address_) + at, data, size, &done) && done == size;
  }
  bool Read(void* data, std::size_t size, std::size_t at = 0) {
    SIZE_T done = 0;
    return ::ReadProcessMemory(process_, static_cast<char*>(address_) + at, data, size, &done) && done == size;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  std::size_t size_;
};

BOOL CALLBACK EachTopLevel(HWND h, LPARAM) {
  if (!::IsWindowVisible(h)) return TRUE;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  RECT r{};
  ::GetWindowRect(h, &r);
  Emit(Handle(h) + "\t" + Num(pid) + "\t" + Utf8(ClassOf(h)) + "\t" + Num(::IsWindowEnabled(h) ? 1 : 0) + "\t" +
       Num(::GetForegroundWindow() == h ? 1 : 0) + "\t" + Rect(r) + "\t" + Utf8(TextOf(h)));
  return TRUE;
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!top) return nullptr;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void Tree(HWND h, HWND focus) {
  RECT r{};
  ::GetWindowRect(h, &r);
  Emit(Handle(h) + "\t" + Handle(::GetParent(h)) + "\t" + Utf8(ClassOf(h)) + "\t" +
       Num(::GetDlgCtrlID(h)) + "\t" + Num(::IsWindowVisible(h) ? 1 : 0) + "\t" +
       Num(::IsWindowEnabled(h) ? 1 : 0) + "\t" + Num(h == focus ? 1 : 0) + "\t" + Rect(r) + "\t" +
       Utf8(TextOf(h)));
  for (HWND child = ::GetWindow(h, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) Tree(child, focus);
}

int Rows(HWND list) {
  const int rows = static_cast<int>(Ask(list, LVM_GETITEMCOUNT, 0, 0));
  HWND header = reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(Ask(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  constexpr std::size_t kChars = 1024;
  RemoteBuffer remote(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  if (!remote.Ok()) return 1;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < std::max(columns, 1); ++column) {
      LVITEMW item{};
      item.iSubItem = column;
      item.cchTextMax = kChars;
      item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.Address()) + sizeof(LVITEMW));
      remote.Write(&item, sizeof item);
      const LRESULT got = Ask(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                         reinterpret_cast<LPARAM>(remote.Address()));
      std::wstring text(kChars, L'\0');
      remote.Read(text.data(), kChars * sizeof(wchar_t), sizeof(LVITEMW));
      text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
      if (column) line += "\t";
      line += Utf8(text);
    }
    Emit(line);
  }
  return 0;
}

int Panels(HWND bar) {
  const int parts = static_cast<int>(Ask(bar, SB_GETPARTS, 0, 0));
  constexpr std::size_t kChars = 1024;
  RemoteBuffer remote(bar, kChars * sizeof(wchar_t));
  if (!remote.Ok()) return 1;
  for (int part = 0; part < parts; ++part) {
    const LRESULT length = LOWORD(Ask(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    std::wstring text(kChars, L'\0');
    if (length > 0 && static_cast<std::size_t>(length) < kChars) {
      Ask(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote.Address()));
      remote.Read(text.data(), kChars * sizeof(wchar_t));
      text.resize(static_cast<std::size_t>(length));
    } else {
      text.clear();
    }
    Emit(Utf8(text));
  }
  return 0;
}

// Puts `text` into a status bar panel, so that a test can tell the end of
// the next run from the end message of the previous one.
int MarkPanel(HWND bar, int part, const std::wstring& text) {
  RemoteBuffer remote(bar, (text.size() + 1) * sizeof(wchar_t));
  if (!remote.Ok() || !remote.Write(text.c_str(), (text.size() + 1) * sizeof(wchar_t))) return 1;
  Ask(bar, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote.Address()));
  return 0;
}

int Tabs(HWND tabs) {
  const int count = static_cast<int>(Ask(tabs, TCM_GETITEMCOUNT, 0, 0));
  constexpr std::size_t kChars = 256;
  RemoteBuffer remote(tabs, sizeof(TCITEMW) + sizeof(RECT) + kChars * sizeof(wchar_t));
  if (!remote.Ok()) return 1;
  char* base = static_cast<char*>(remote.Address());
  for (int i = 0; i < count; ++i) {
    Ask(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(base));
    RECT r{};
    remote.Read(&r, sizeof r);
    ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.cchTextMax = kChars;
    item.pszText = reinterpret_cast<wchar_t*>(base + sizeof(RECT) + sizeof(TCITEMW));
    remote.Write(&item, sizeof item, sizeof(RECT));
    Ask(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(base + sizeof(RECT)));
    std::wstring text(kChars, L'\0');
    remote.Read(text.data(), kChars * sizeof(wchar_t), sizeof(RECT) + sizeof(TCITEMW));
    text.resize(std::wcslen(text.c_str()));
    Emit(Rect(r) + "\t" + Utf8(text));
  }
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"windows") {
    ::EnumWindows(EachTopLevel, 0);
    return 0;
  }
  if (command == L"focus") {
    HWND focus = FocusOf(::GetForegroundWindow());
    if (focus) Emit(Handle(focus) + "\t" + Utf8(ClassOf(focus)) + "\t" + Utf8(TextOf(focus)));
    return 0;
  }
  if (argc < 3) return 2;
  HWND target = ParseHandle(argv[2]);
  if (!::IsWindow(target)) return 3;
  if (command == L"tree") {
    Tree(target, FocusOf(::GetAncestor(target, GA_ROOT)));
    return 0;
  }
  if (command == L"rows") return Rows(target);
  if (command == L"panels") return Panels(target);
  if (command == L"tabs") return Tabs(target);
  if (command == L"mark" && argc >= 5) return MarkPanel(target, _wtoi(argv[3]), argv[4]);
  if (command == L"close") return ::PostMessageW(target, WM_CLOSE, 0, 0) ? 0 : 1;
  return 2;
}
