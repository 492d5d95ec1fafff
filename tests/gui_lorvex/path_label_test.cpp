// The path label above the viewer as it is painted: a longer path set after a
// shorter one shows the same pixels as a full repaint of the label.
#include <gtest/gtest.h>

#include <vector>

#include "lorvex_harness.h"

namespace {

using namespace lorvex_test;
using mainwindow::TLorvexF1;

// The label's client area as it stands on the window now.
std::vector<DWORD> Pixels(HWND hwnd, int& width) {
  RECT r;
  ::GetClientRect(hwnd, &r);
  width = r.right;
  const int height = r.bottom;
  std::vector<DWORD> out;
  if (width <= 0 || height <= 0) return out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = ::GetDC(hwnd);
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  ::GdiFlush();
  const DWORD* p = static_cast<const DWORD*>(bits);
  out.assign(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(hwnd, dc);
  for (DWORD& px : out) px &= 0x00FFFFFF;
  return out;
}

// Whether column band [from, to) of the picture holds more than one colour
// (some of the text is drawn there).
bool HasInk(const std::vector<DWORD>& pixels, int width, int from, int to) {
  if (pixels.empty() || width <= 0) return false;
  const int height = static_cast<int>(pixels.size()) / width;
  const DWORD background = pixels[0];
  for (int y = 0; y < height; ++y)
    for (int x = from; x < to && x < width; ++x)
      if (pixels[static_cast<std::size_t>(y * width + x)] != background) return true;
  return false;
}

TEST(PathLabel, ALongerPathIsPaintedWholeAfterAShorterOne) {
  ScratchFolder scratch("label");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.SetBounds(form.Left(), form.Top(), 1000, 500);
  form.Panel2.SetWidth(150);
  const HWND label = form.Label1.Handle();
  const UINT kPaintNow = RDW_UPDATENOW | RDW_ALLCHILDREN;
  // A short path first, painted; then a longer one whose first word fits the
  // old width and whose next word does not, so a paint in the old width
  // breaks the line after that first word.
  form.Label1.SetCaption(W("C:\\Документы\\Отчёт за год.txt"));
  ::RedrawWindow(form.Handle(), nullptr, nullptr, kPaintNow);
  RECT old_rect;
  ::GetClientRect(label, &old_rect);
  form.Label1.SetCaption(W("C:\\Документы\\Отчёт ежеквартальный_по_филиалам_за_год.txt"));
  ::RedrawWindow(form.Handle(), nullptr, nullptr, kPaintNow);

  int width = 0;
  const std::vector<DWORD> after_caption = Pixels(label, width);
  ASSERT_GT(width, old_rect.right + 40) << "the label widened for the longer path";
  // The text is drawn both inside the old width's right part and beyond it.
  EXPECT_TRUE(HasInk(after_caption, width, old_rect.right - 30, old_rect.right));
  EXPECT_TRUE(HasInk(after_caption, width, old_rect.right, width));

  ::RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  int repainted_width = 0;
  const std::vector<DWORD> repainted = Pixels(label, repainted_width);
  ASSERT_EQ(repainted_width, width);
  ASSERT_EQ(repainted.size(), after_caption.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < repainted.size(); ++i)
    if (repainted[i] != after_caption[i]) ++differing;
  EXPECT_EQ(differing, 0u) << "pixels that a full repaint of the label changes";
}

}  // namespace
