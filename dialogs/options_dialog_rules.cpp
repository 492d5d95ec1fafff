/*
 * Applies the options dialog's rules to OptionsSettings. On show and on "OK" it resets an unusable
 * archive size and clamps the nesting depth; on "OK" it also cleans both masks. It works out which
 * controls are enabled and where the preview's text lines go.
 */
#include "dialogs/options_dialog_rules.h"

#include <algorithm>

#include "engine/masks.h"

namespace dialogs {

// True only for text that ParseInteger accepts with a value other than 0; "0" and "" give false.
bool IsNonZeroNumber(const std::string& text) {
  std::int64_t value = 0;
  return ParseInteger(text, value) && value != 0;
}

namespace {

// A negative size (only an edited file can hold one) counts as no number.
bool IsPositiveSize(const std::string& text) {
  std::int64_t kb = 0;
  return ParseInteger(text, kb) && kb > 0;
}

}  // namespace

void NormalizeOptionsOnShow(OptionsSettings& s) {
  // A zero, negative or unparsed size shows as "0" with its check box unticked.
  if (!IsPositiveSize(s.MaxArhSize)) {
    s.MaxArhSize.assign(1, '0');  // not = "0": g++ 12 warns falsely (-Wrestrict) there
    s.MaxArhSizeCh = false;
  }
  // Depth is kept within 1..255: 0 becomes 1 and 300 becomes 255.
  s.MaxSubA = std::clamp(s.MaxSubA, 1, 255);
}

void ConfirmOptions(OptionsSettings& s) {
  if (!IsPositiveSize(s.MaxArhSize)) s.MaxArhSizeCh = false;
  s.MaxSubA = std::clamp(s.MaxSubA, 1, 255);
  s.Mask = engine::TestList(s.Mask);
  s.NotMask = engine::TestList(s.NotMask);
}

OptionsEnabling OptionsEnablingOf(const OptionsSettings& s) {
  OptionsEnabling e;
  e.ArchiveMasks = !s.AllFies;
  e.SizeField = s.MaxArhSizeCh;
  // The hint shows when, with archive masks in use, the cleaned mask list followed by ";" parses
  // to no masks.
  e.EmptyMaskHint = !s.AllFies && engine::ParseMaskList(engine::TestList(s.Mask) + ";").empty();
  return e;
}

PreviewLines PreviewLinesFor(int image_height, int text_height) {
  PreviewLines p;
  // Centres four text lines: image 100 and text 20 give First 10, Last 70 and Middle 40.
  p.First = (image_height - 4 * text_height) / 2;
  p.Last = image_height - p.First - text_height;
  p.Middle = image_height / 2 - text_height / 2;
  return p;
}

}  // namespace dialogs
