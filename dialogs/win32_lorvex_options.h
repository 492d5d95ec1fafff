// TLorvexOptions: "Дополнительные настройки". It lives as long as the
// program; every showing loads its controls from the settings file, and its
// controls hold the archive options the search reads and the switches the
// main window reads. The rules are in options_dialog_rules; this file moves
// data between the controls and OptionsSettings and draws the previews.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/lorvex_settings.h"
#include "win/dialog_controls.h"
#include "win/dialog_form.h"
#include "win/panel.h"
#include "win/standard_controls.h"

namespace dialogs {

class TLorvexOptions : public win::DialogForm {
 public:
  explicit TLorvexOptions(std::string settings_path);
  ~TLorvexOptions() override;

  win::Panel ButtonPanel{this};
  win::Button Button8{&ButtonPanel, 0, 4, 75, 25, "OK"};
  win::Button Button9{&ButtonPanel, 0, 4, 75, 25, ""};
  win::PageControl PageControl1{this};
  win::Panel *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
  // "Вид"
  win::PaintBox* Image1 = nullptr;
  win::Button *Button4 = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
  // "Вид HEX"
  win::PaintBox* Panel3 = nullptr;
  win::Button *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button10 = nullptr;
  // "Архивы"
  win::RadioButton *rbAllArh = nullptr, *rbArhMask = nullptr;
  win::EditMemo *arhMask = nullptr, *arhNotMask = nullptr;
  win::Label *Label3 = nullptr, *LabelKb = nullptr, *Label2 = nullptr;
  win::Label* MaskHint = nullptr;  // shown while "по маске" has an empty mask
  win::CheckBox* caSize = nullptr;
  win::FilteredEdit* Edit1 = nullptr;
  win::SpinEdit* SpinA = nullptr;
  // "Прочее"
  win::CheckBox *cDblCl = nullptr, *cArhNam = nullptr;

  // The values as the controls (and the chosen fonts and colours) hold them.
  OptionsSettings Data() const;
  void SetData(const OptionsSettings& data);

  // --- handlers -------------------------------------------------------------
  void FormShow();  // loads the controls from the settings file
  void okClick();
  void cancelClick();
  void rbAllArhClick();
  void caSizeClick();
  void Button1Click();   // background
  void Button2Click();   // highlight background
  void Button3Click();   // highlight text
  void Button4Click();   // viewer font
  void Button5Click();   // hex font
  void Button6Click();   // hex colour 1
  void Button7Click();   // hex colour 2
  void Button10Click();  // hex colour 3

 private:
  // The controls made at run time, deleted children first.
  template <typename T, typename... Args>
  T* Own(Args&&... args) {
    owned_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return static_cast<T*>(owned_.back().get());
  }
  std::vector<std::unique_ptr<win::Control>> owned_;
  void DrawViewPreview(HDC dc, const RECT& area);
  void DrawHexPreview(HDC dc, const RECT& area);
  void Repaint();

  std::string settings_path_;
  OptionsSettings looks_;  // fonts and colours chosen so far
};

}  // namespace dialogs
