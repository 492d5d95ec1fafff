// The texts Lorvex's dialogs show (Windows-1251).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace dialogs {

struct DialogTexts {
  // Folder selection
  std::string seldir_caption, page_folders, page_more, subdir, file_types, sizes_kb, min, max;
  std::string file_date, last_days, days, between, no_find, ok_cyrillic, cancel, add, refresh, remove;
  std::string computer;  // the tree's root node
  std::vector<std::string> initial_masks;
  // Options
  std::string options_caption, page_view, page_hex, page_archives, page_other;
  std::string font, background, highlight_color, highlight_font, color1, color2, color3;
  std::string all_files, by_mask, empty_mask_hint, not_unpack, max_archive, kb, max_nesting, dbl_click, detailed_list;
  std::string preview_top, preview_middle, preview_bottom, hex_sample;
  // About and rename
  std::string version, rename_caption, rename_prompt;
};
const DialogTexts& DlgTexts();

}  // namespace dialogs
