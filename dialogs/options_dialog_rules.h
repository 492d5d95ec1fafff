// The rules of the options dialog (TLorvexOptions) on its data: what showing
// it corrects, what "OK" cleans before storing, what enables what, and where
// the viewer preview draws its three words.
#pragma once

#include <string>

#include "dialogs/lorvex_settings.h"

namespace dialogs {

// The archive size field holds a number greater than zero.
bool IsNonZeroNumber(const std::string& text);

// Every showing: a size that is not a non-zero number becomes "0" with its
// limit off; the nesting is kept within 1 to 255.
void NormalizeOptionsOnShow(OptionsSettings& s);
// "OK": the limit goes off unless the size is a non-zero number; both mask
// memos are cleaned into one line each.
void ConfirmOptions(OptionsSettings& s);

struct OptionsEnabling {
  bool ArchiveMasks = false;  // arhMask: only with "Проверять по маске:"
  bool SizeField = false;     // Edit1: only with caSize ticked
  // The hint under the masks: "по маске" with a mask that names nothing, so
  // no file would be tried as an archive.
  bool EmptyMaskHint = false;
};
OptionsEnabling OptionsEnablingOf(const OptionsSettings& s);

// Top lines of "Настройка", "интерфейса" (highlighted) and "программы." in a
// preview `image_height` pixels high, for text `text_height` pixels high.
struct PreviewLines {
  int First = 0, Middle = 0, Last = 0;
};
PreviewLines PreviewLinesFor(int image_height, int text_height);

}  // namespace dialogs
