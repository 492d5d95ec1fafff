/*
 * Answers the header's HDN_GETDISPINFOW notifications itself with zero and returns false for every
 * other message.
 */
#include "controls/win32_kt_list_view.h"

namespace controls {

bool TKtListView::FilterMessage(UINT msg, WPARAM, LPARAM lparam, LRESULT& result) {
  if (msg == WM_NOTIFY && lparam &&
      static_cast<int>(reinterpret_cast<NMHDR*>(lparam)->code) == kHeaderGetDispInfoW) {
    result = 0;
    return true;
  }
  return false;
}

}  // namespace controls
