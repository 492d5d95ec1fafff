/*
 * Helpers shared by the window tests, which drive the form on the test's own thread. Source
 * literals are UTF-8 and become Windows-1251 text through W, or path form through P. HookedShell
 * puts recording lambdas in place of the message box, the folder browser and shell verbs for as
 * long as it lives. The list and status readers fetch control text with window messages.
 * MessageTrigger watches messages sent on the current thread and runs its action once through a
 * single global pointer, so at most one trigger may be active at a time. ExtractOneRow chains
 * search, selection and extraction, using the hooked folder browser for the answer.
 */
#include "varnel_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "os/file.h"
#include "os/win32_long_path.h"
#include "text/cp1251_utf8.h"
#include "text/path_text.h"
#include "win/wide_text.h"
#include "win/message_box.h"
#include "win/shell.h"

namespace varnel_test {

// Captions, status texts and message boxes hold Windows-1251 text, so expected values written in
// UTF-8 go through this before they are compared.
std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }
// Names in rows and file paths are in path form, which differs from Windows-1251 text, so the two
// kinds of expected value need different helpers.
std::string P(const char* utf8) { return text::PathFromText(W(utf8)); }

namespace {

// Fixture paths are built with '/' and become '\' here, so callers can cut them at the last
// backslash.
std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The hook procedure is a static callback with no user pointer, so it finds its trigger here; a
// second live trigger would replace the first.
MessageTrigger* g_trigger = nullptr;

}  // namespace

// The root comes from a compile-time macro; the joined path is backslashed as a whole.
std::string FixturePath(const std::string& relative) {
  return Backslashed(std::string(LORVEX_TEST_DATA) + "/" + relative);
}

std::string SharedFixturePath(const std::string& relative) {
  return Backslashed(std::string(LORVEX_SHARED_FIXTURES) + "/" + relative);
}

// A folder or a missing path both give false, so a test expecting an extracted file is not fooled
// by a folder of that name.
bool FileExists(const std::string& path) {
  DWORD a = ::GetFileAttributesW(os::WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The success flag of ReadWholeFile is dropped, and callers treat an empty result as "not
// available" (the RAR and search tests skip on it).
std::string ReadFile(const std::string& path) {
  std::string bytes;
  os::ReadWholeFile(path, bytes);
  return bytes;
}

// Each lambda captures this, so answers must outlive every call. Message boxes always answer IDOK,
// and the browser returns whatever browse_result holds when it is asked.
HookedShell::HookedShell() {
  win::SetMessageBoxHook([this](const std::string& text, const std::string& caption, UINT) {
    answers.messages.push_back(text);
    answers.captions.push_back(caption);
    return IDOK;
  });
  win::SetFolderBrowserHook([this](const std::string& title, const std::string& initial) {
    answers.browse_titles.push_back(title);
    answers.browse_initials.push_back(initial);
    return answers.browse_result;
  });
  // Shell verbs are only logged as "verb|path" and report success, so nothing is really opened.
  win::SetShellVerbHook([this](const std::string& verb, const std::string& path) {
    answers.verbs.push_back(verb + "|" + path);
    return true;
  });
}

// The hooks are reset so that no later call reaches a destroyed object's answers.
HookedShell::~HookedShell() {
  win::SetMessageBoxHook(nullptr);
  win::SetFolderBrowserHook(nullptr);
  win::SetShellVerbHook(nullptr);
}

// The text is fetched wide with row in wParam, up to 1023 characters plus the terminator, so names
// outside Windows-1251 survive.
std::string ListItemText(HWND list_view, int row, int column) {
  wchar_t buffer[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer / sizeof buffer[0];
  ::SendMessageW(list_view, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return os::PathFromWide(buffer);
}

// Columns 0 to 3 fill name, size, date and archive, in the order the window defines them.
std::vector<Row> ReadRows(HWND list_view) {
  std::vector<Row> rows;
  int count = static_cast<int>(::SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    rows.push_back({ListItemText(list_view, i, 0), ListItemText(list_view, i, 1),
                    ListItemText(list_view, i, 2), ListItemText(list_view, i, 3)});
  return rows;
}

std::string WindowText(HWND hwnd) {
  return win::TextFromWide(win::WindowTextWide(hwnd));
}

// The window writes panels with leading tabs for alignment, for example "\t3", and they are
// stripped, so that example compares equal to "3".
std::string StatusText(HWND status_bar, int panel) {
  wchar_t buffer[1024] = {};
  ::SendMessageW(status_bar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(buffer));
  std::string text = win::TextFromWide(buffer);
  while (!text.empty() && text.front() == '\t') text.erase(0, 1);  // alignment tabs
  return text;
}

// The section is always [SET], and a missing key reads as the empty default.
std::string IniValue(const std::string& ini, const char* key) {
  wchar_t value[1024] = {};
  ::GetPrivateProfileStringW(L"SET", os::PathToWide(key).c_str(), L"", value, 1024, os::PathToWide(ini).c_str());
  return os::PathFromWide(value);
}

// g_trigger is set before the hook is installed, so the first hooked message already sees this
// trigger. WH_CALLWNDPROC sees each message sent on this thread before the window handles it.
MessageTrigger::MessageTrigger(HWND target, UINT message, std::function<void()> action,
                               Filter filter)
    : target_(target), message_(message), action_(std::move(action)), filter_(std::move(filter)) {
  g_trigger = this;
  hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
}

// The hook is removed before the pointer is cleared, so Hook never runs with a dangling trigger.
MessageTrigger::~MessageTrigger() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
  g_trigger = nullptr;
}

// fired_ is set before action_ runs, so a send of the same message from inside the action does not
// fire it a second time. The chain is always continued, so the window still gets the message.
LRESULT CALLBACK MessageTrigger::Hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && g_trigger && !g_trigger->fired_) {
    auto* sent = reinterpret_cast<CWPSTRUCT*>(lparam);
    if (sent->hwnd == g_trigger->target_ && sent->message == g_trigger->message_ &&
        (!g_trigger->filter_ || g_trigger->filter_(sent->wParam, sent->lParam))) {
      g_trigger->fired_ = true;
      g_trigger->action_();
    }
  }
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// The click is posted rather than sent, so it waits in the queue until the running search pumps
// messages, as a real click would.
void PostClick(const win::Form& form, const win::Button& button) {
  ::PostMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(button.Id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.Handle()));
}

// tree must end in '\' because the archive column is compared with tree + archive.
std::string ExtractOneRow(finder::TForm1& form, HookedShell& shell, ScratchFolder& scratch,
                          const std::string& tree, const std::string& mask, const std::string& entry,
                          const std::string& archive) {
  form.Edit2.SetPathText(tree);
  form.Edit1.SetText(mask);
  form.Button1Click();
  std::vector<Row> rows = ReadRows(form.ListView1.Handle());
  int found = 0;
  // Every row is set, not only the match, so a selection left from an earlier call cannot join the
  // extraction.
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool match = rows[i].name == entry && rows[i].archive == tree + archive;
    form.ListView1.SetSelected(static_cast<int>(i), match);
    found += match;
  }
  EXPECT_EQ(found, 1) << entry << " in " << archive;
  // The folder is named "out-" plus the archive name, so extracting from two archives in one test
  // lands in different folders.
  const std::string out = scratch.MakeFolder("out-" + archive);
  // Messages are cleared first, so messages[0] is the first box of this extraction. The browser's
  // answer is set before the click that asks for it.
  shell.answers.messages.clear();
  shell.answers.browse_result = out;
  form.mExtractClick();
  return out;
}

}  // namespace varnel_test
