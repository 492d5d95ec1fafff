#include "varnel_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "text/cp1251_utf8.h"
#include "win/message_box.h"
#include "win/shell.h"

namespace varnel_test {

std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }

namespace {

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

MessageTrigger* g_trigger = nullptr;

}  // namespace

std::string FixturePath(const std::string& relative) {
  return Backslashed(std::string(LORVEX_TEST_DATA) + "/" + relative);
}

std::string SharedFixturePath(const std::string& relative) {
  return Backslashed(std::string(LORVEX_SHARED_FIXTURES) + "/" + relative);
}

bool FileExists(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  win::SetShellVerbHook([this](const std::string& verb, const std::string& path) {
    answers.verbs.push_back(verb + "|" + path);
    return true;
  });
}

HookedShell::~HookedShell() {
  win::SetMessageBoxHook(nullptr);
  win::SetFolderBrowserHook(nullptr);
  win::SetShellVerbHook(nullptr);
}

std::string ListItemText(HWND list_view, int row, int column) {
  char buffer[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ::SendMessageA(list_view, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

std::vector<Row> ReadRows(HWND list_view) {
  std::vector<Row> rows;
  int count = static_cast<int>(::SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    rows.push_back({ListItemText(list_view, i, 0), ListItemText(list_view, i, 1),
                    ListItemText(list_view, i, 2), ListItemText(list_view, i, 3)});
  return rows;
}

std::string WindowText(HWND hwnd) {
  char buffer[1024] = {};
  ::GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string StatusText(HWND status_bar, int panel) {
  char buffer[1024] = {};
  ::SendMessageA(status_bar, SB_GETTEXTA, panel, reinterpret_cast<LPARAM>(buffer));
  std::string text = buffer;
  while (!text.empty() && text.front() == '\t') text.erase(0, 1);  // alignment tabs
  return text;
}

MessageTrigger::MessageTrigger(HWND target, UINT message, std::function<void()> action,
                               Filter filter)
    : target_(target), message_(message), action_(std::move(action)), filter_(std::move(filter)) {
  g_trigger = this;
  hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
}

MessageTrigger::~MessageTrigger() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
  g_trigger = nullptr;
}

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

void PostClick(const win::Form& form, const win::Button& button) {
  ::PostMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(button.Id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.Handle()));
}

std::string ExtractOneRow(finder::TForm1& form, HookedShell& shell, ScratchFolder& scratch,
                          const std::string& tree, const std::string& mask, const std::string& entry,
                          const std::string& archive) {
  form.Edit2.SetText(tree);
  form.Edit1.SetText(mask);
  form.Button1Click();
  std::vector<Row> rows = ReadRows(form.ListView1.Handle());
  int found = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool match = rows[i].name == entry && rows[i].archive == tree + archive;
    form.ListView1.SetSelected(static_cast<int>(i), match);
    found += match;
  }
  EXPECT_EQ(found, 1) << entry << " in " << archive;
  const std::string out = scratch.MakeFolder("out-" + archive);
  shell.answers.messages.clear();
  shell.answers.browse_result = out;
  form.mExtractClick();
  return out;
}

}  // namespace varnel_test
