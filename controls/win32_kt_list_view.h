// TKtListView: the result list. An owner-data report list view that drops
// its header's wide-character display-information requests unanswered.
#pragma once

#include "win/virtual_list_view.h"

namespace controls {

// The header's HDN_GETDISPINFOW notification code.
inline constexpr int kHeaderGetDispInfoW = -329;

class TKtListView : public win::VirtualListView {
 public:
  using win::VirtualListView::VirtualListView;

 protected:
  bool FilterMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

}  // namespace controls
