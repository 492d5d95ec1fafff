// lorvex-cli in a Windows console: the counters line reaches a console whose
// output code page is OEM 866 as the Russian letters it is, while a file
// given as the standard output still gets the Windows-1251 bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "text/cp1251_utf8.h"

namespace {

// Runs lorvex-cli with `out` as its standard output and error and waits.
DWORD RunCli(HANDLE out) {
  // The query's letters are written as UTF-16 escapes, so the wide command line hands them to the
  // child without going through any code page.
  std::wstring command = L"\"" LORVEX_CLI_W L"\" search --query \x043A\x043E\x0442 \"" LORVEX_SAMPLES_W L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = nullptr;
  // STARTF_USESTDHANDLES passes these handles only because `out` was opened inheritable and
  // CreateProcessW is called with inheritance on.
  start.hStdOutput = out;
  start.hStdError = out;
  PROCESS_INFORMATION process{};
  // A start that fails returns 255, the same value as the fallback below, so the tests see it as a
  // failed run.
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &process))
    return 255;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return code;
}

// Handles opened with these attributes can be inherited by the child as its standard output.
SECURITY_ATTRIBUTES Inheritable() {
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  return sa;
}

TEST(CliConsoleOutput, AnOem866ConsoleShowsTheRussianCountersLine) {
  ::FreeConsole();
  // AllocConsole fails while a console is attached, so the runner's console is freed first and a
  // new one is made for code page 866.
  ASSERT_TRUE(::AllocConsole());
  ASSERT_TRUE(::SetConsoleOutputCP(866));
  SECURITY_ATTRIBUTES sa = Inheritable();
  HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &sa, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
  // The whole screen buffer is blanked and the cursor sent home, so text written before this run
  // cannot match the search below.
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(console, L' ', cells, COORD{0, 0}, &done);
  ::SetConsoleCursorPosition(console, COORD{0, 0});

  EXPECT_EQ(RunCli(console), 0u);  // a sample holds the word

  std::wstring screen(cells, L'\0');
  DWORD read = 0;
  // The buffer is read back as wide characters, so the check sees the letters the console made of
  // the child's bytes under 866.
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, screen.data(), cells, COORD{0, 0}, &read));
  screen.resize(read);
  EXPECT_NE(screen.find(L"\x041D\x0430\x0439\x0434\x0435\x043D\x043E \x0444\x0430\x0439\x043B\x043E\x0432"),
            std::wstring::npos)  // "Найдено файлов"
      << "the console shows something else";
  ::CloseHandle(console);
  ::FreeConsole();
}

TEST(CliConsoleOutput, AFileGetsTheWindows1251Bytes) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring path = std::wstring(temp) + L"lorvex_cli_console_test.txt";
  SECURITY_ATTRIBUTES sa = Inheritable();
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RunCli(file), 0u);
  ::CloseHandle(file);
  // One read of at most 64 KiB; the counters line must fall inside it.
  std::string bytes(1 << 16, '\0');
  HANDLE in = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE) << ::GetLastError();
  DWORD got = 0;
  ::ReadFile(in, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(in);
  ::DeleteFileW(path.c_str());
  bytes.resize(got);
  // The file must hold the Windows-1251 bytes of the line.
  EXPECT_NE(bytes.find(text::Utf8ToCp1251("Найдено файлов: ")), std::string::npos) << bytes;
}

}  // namespace
