/*
 * Gets the plain text of an RTF document by streaming it into a hidden rich-edit control and
 * reading the text back in bytes. ReadStream feeds the control from a StreamSource on
 * RtfPlainText's stack, and GetText sizes its buffer from the control's precise length before
 * copying the text out.
 */
#include "win/rich_text.h"

#include <windows.h>

#include <richedit.h>

#include <algorithm>

namespace win {

namespace {

void LoadRichEdit() {
  // The static local loads the library once, on the first call, so the window class exists before
  // the control is created.
  static HMODULE module = ::LoadLibraryW(L"riched20.dll");
  (void)module;
}

// A stream of bytes handed to the control piece by piece.
struct StreamSource {
  const std::string* text;
  std::size_t pos;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* got) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  // Copies no more than remains, so a call after the last byte reports 0, which ends the stream.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), source->text->size() - source->pos);
  std::copy_n(source->text->data() + source->pos, n, buffer);
  source->pos += n;
  *got = static_cast<LONG>(n);
  return 0;
}

std::string GetText(HWND hwnd, DWORD flags) {
  GETTEXTLENGTHEX length_query{GTL_NUMBYTES | GTL_PRECISE | (flags & GT_USECRLF ? GTL_USECRLF : 0u),
                               1251};
  LRESULT length = ::SendMessageA(hwnd, EM_GETTEXTLENGTHEX,
                                  reinterpret_cast<WPARAM>(&length_query), 0);
  if (length <= 0) return {};
  // One extra byte for the NUL the control writes; the resize below drops it.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GETTEXTEX query{};
  query.cb = static_cast<DWORD>(text.size());
  query.flags = flags;
  query.codepage = 1251;
  LRESULT got = ::SendMessageA(hwnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, got)));
  return text;
}

}  // namespace

std::string RtfPlainText(const std::string& rtf) {
  LoadRichEdit();
  HWND hidden = ::CreateWindowExA(0, "RichEdit20A", "", ES_MULTILINE, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
  if (!hidden) return {};
  ::SendMessageA(hidden, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  StreamSource source{&rtf, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadStream;
  ::SendMessageA(hidden, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // A nonzero stream error yields an empty string instead of partial text.
  std::string text = stream.dwError == 0 ? GetText(hidden, GT_USECRLF) : std::string();
  ::DestroyWindow(hidden);
  return text;
}

}  // namespace win
