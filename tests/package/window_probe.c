/* window_probe.exe: reads the main window of another running program back,
 * for the package checks (run under the same Wine prefix as the program).
 *
 *   window_probe wait  EXE SECONDS   waits for EXE's main window; prints its caption
 *   window_probe rows  EXE           prints the rows of the window's list view
 *   window_probe close EXE SECONDS   closes the window and waits for EXE to end
 *
 * EXE is the program's file name ("Lorvex.exe"); its main window is its
 * visible top-level form. Output is UTF-8, one "key: value" line each.
 * Exit status 0 when the step worked, 1 otherwise, 2 for a wrong command. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const wchar_t *g_exe;
static HWND g_found;

static void PrintUtf8(const char *key, const wchar_t *text) {
  char buf[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buf, sizeof buf, NULL, NULL);
  if (n <= 0) buf[0] = 0;
  printf("%s: %s\n", key, buf);
  fflush(stdout);
}

/* Whether the window belongs to a process whose image file is g_exe. */
static BOOL OwnedByExe(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return FALSE;
  wchar_t path[MAX_PATH * 2];
  DWORD size = sizeof path / sizeof path[0];
  BOOL ok = QueryFullProcessImageNameW(process, 0, path, &size);
  CloseHandle(process);
  if (!ok) return FALSE;
  const wchar_t *name = wcsrchr(path, L'\\');
  name = name ? name + 1 : path;
  return _wcsicmp(name, g_exe) == 0;
}

static BOOL CALLBACK FindMain(HWND hwnd, LPARAM unused) {
  (void)unused;
  wchar_t cls[64];
  if (!IsWindowVisible(hwnd) || !GetClassNameW(hwnd, cls, 64) || wcscmp(cls, L"LvForm") != 0) return TRUE;
  if (!OwnedByExe(hwnd)) return TRUE;
  g_found = hwnd;
  return FALSE;
}

static HWND MainWindow(void) {
  g_found = NULL;
  EnumWindows(FindMain, 0);
  return g_found;
}

/* A message box the program shows before its window: said and closed, so
 * that the wait goes on to the window. */
static BOOL CALLBACK CloseStartBox(HWND hwnd, LPARAM unused) {
  (void)unused;
  wchar_t cls[64], text[512] = L"";
  if (!IsWindowVisible(hwnd) || !GetClassNameW(hwnd, cls, 64) || wcscmp(cls, L"#32770") != 0) return TRUE;
  if (!OwnedByExe(hwnd)) return TRUE;
  HWND label = GetDlgItem(hwnd, 0xFFFF);
  if (label) GetWindowTextW(label, text, 512);
  PrintUtf8("box", text);
  PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
  return TRUE;
}

static BOOL CALLBACK FindListView(HWND hwnd, LPARAM out) {
  wchar_t cls[64];
  if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, WC_LISTVIEWW) == 0) {
    *(HWND *)out = hwnd;
    return FALSE;
  }
  return TRUE;
}

static int Wait(int seconds) {
  for (int i = 0; i < seconds * 4; ++i) {
    HWND hwnd = MainWindow();
    if (hwnd) {
      wchar_t caption[1024] = L"";
      GetWindowTextW(hwnd, caption, 1024);
      PrintUtf8("window", caption);
      return 0;
    }
    EnumWindows(CloseStartBox, 0);
    Sleep(250);
  }
  printf("window: none\n");
  return 1;
}

/* The texts of column 0 and 3 of every row: the list view answers into a
 * buffer inside its own process. */
static int Rows(void) {
  HWND hwnd = MainWindow();
  HWND list = NULL;
  if (!hwnd) return 1;
  EnumChildWindows(hwnd, FindListView, (LPARAM)&list);
  if (!list) return 1;
  int count = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  printf("count: %d\n", count);
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 1;
  const SIZE_T text_chars = 1024;
  char *remote = VirtualAllocEx(process, NULL, sizeof(LVITEMW) + text_chars * sizeof(wchar_t),
                                MEM_COMMIT, PAGE_READWRITE);
  if (!remote) return 1;
  wchar_t *remote_text = (wchar_t *)(remote + sizeof(LVITEMW));
  for (int row = 0; row < count && row < 200; ++row) {
    wchar_t line[2 * 1024 + 2] = L"";
    const int columns[] = {0, 3};
    for (int c = 0; c < 2; ++c) {
      LVITEMW item;
      memset(&item, 0, sizeof item);
      item.mask = LVIF_TEXT;
      item.iSubItem = columns[c];
      item.pszText = remote_text;
      item.cchTextMax = (int)text_chars;
      SIZE_T done = 0;
      wchar_t text[1024] = L"";
      WriteProcessMemory(process, remote, &item, sizeof item, &done);
      SendMessageW(list, LVM_GETITEMTEXTW, row, (LPARAM)remote);
      ReadProcessMemory(process, remote_text, text, sizeof text - sizeof(wchar_t), &done);
      if (c) wcscat(line, L"\t");
      wcsncat(line, text, 1023);
    }
    PrintUtf8("row", line);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return 0;
}

static int Close(int seconds) {
  HWND hwnd = MainWindow();
  if (!hwnd) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  if (!process) return 1;
  DWORD waited = WaitForSingleObject(process, (DWORD)seconds * 1000);
  CloseHandle(process);
  printf("closed: %s\n", waited == WAIT_OBJECT_0 ? "yes" : "no");
  return waited == WAIT_OBJECT_0 ? 0 : 1;
}

int wmain(int argc, wchar_t **argv) {
  if (argc < 3) return 2;
  g_exe = argv[2];
  int seconds = argc > 3 ? _wtoi(argv[3]) : 30;
  if (wcscmp(argv[1], L"wait") == 0) return Wait(seconds);
  if (wcscmp(argv[1], L"rows") == 0) return Rows();
  if (wcscmp(argv[1], L"close") == 0) return Close(seconds);
  return 2;
}
