// TLorvexSelDir: the folder dialog. It lives as long as the program; its
// controls hold the folders, masks, limits, date filter and exclusions the
// search reads. The rules are in folder_dialog_rules; this file moves data
// between the controls and FolderDialogSettings.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/folder_dialog_rules.h"
#include "dialogs/lorvex_settings.h"
#include "win/combo_box.h"
#include "win/dialog_controls.h"
#include "win/dialog_form.h"
#include "win/panel.h"
#include "win/popup_menu.h"
#include "win/splitter.h"
#include "win/standard_controls.h"

namespace dialogs {

class TLorvexSelDir : public win::DialogForm {
 public:
  // Reads its keys of `settings_path` ("Lorvex.ini").
  explicit TLorvexSelDir(std::string settings_path);
  ~TLorvexSelDir() override;

  win::Panel Panel11{this};  // the buttons' strip
  win::Button Button1{&Panel11, 0, 6, 75, 25, ""};
  win::Button Button2{&Panel11, 0, 6, 75, 25, ""};
  win::Panel TreePanel{this};
  win::FolderTree ShellTreeView;
  win::Splitter Splitter1{this, &TreePanel, 5, 30};
  win::PageControl PageControl1{this};
  win::Panel* Page1 = nullptr;
  win::Panel* Page2 = nullptr;
  // page "Выбранные папки"
  win::Panel* Panel9 = nullptr;
  win::CheckListBox* CheckListBox1 = nullptr;
  win::CheckBox* cSubdir = nullptr;
  win::Label* Label2 = nullptr;
  win::ComboBox* ComboBox1 = nullptr;
  // page "Дополнительно"
  win::Panel* Panel10 = nullptr;
  win::Label* Label1 = nullptr;
  win::CheckBox *cSize2 = nullptr, *cSize = nullptr, *cDate = nullptr, *cNoFind = nullptr;
  win::FilteredEdit *Edit2 = nullptr, *Edit1 = nullptr;
  win::RadioButton *RadioButton2 = nullptr, *RadioButton1 = nullptr;
  win::SpinEdit* SpinD = nullptr;
  win::Label* LabelDays = nullptr;
  win::DatePicker *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
  win::EditMemo* mnofind = nullptr;
  win::PopupMenu PopupMenu1;  // the tree's
  win::MenuItem *mAdd = nullptr, *mUpdat = nullptr;
  win::PopupMenu PopupMenu2;  // the list's
  win::MenuItem* mDel = nullptr;

  // The values as the controls hold them now (the folder list in its order).
  FolderDialogSettings Data() const;
  // Puts values into the controls (the folder list sorted).
  void SetData(const FolderDialogSettings& data);
  // The folder list with the ticks the controls show.
  std::vector<FolderEntry> Folders() const;
  void SetFolders(std::vector<FolderEntry> folders);

  // --- handlers -------------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  void Button1Click();
  void Button2Click();
  void mAddClick();
  void mDelClick();
  void mUpdatClick();
  void PopupMenu1Popup();
  void PopupMenu2Popup();
  void checks();
  void cSizeClick();
  void RadioButton2Click();
  void DateTimePicker1Change();
  void DateTimePicker2Change();
  // Drag and drop: a drag starts from the tree or the list; the mouse moves
  // over `target` (a window under it); the button goes up over `target`.
  void BeginDrag(FolderDrag from);
  bool AcceptsDropOn(HWND target) const;
  void DropOn(HWND target);
  FolderDrag Dragging() const { return drag_; }

 private:
  // The controls made at run time, deleted children first.
  template <typename T, typename... Args>
  T* Own(Args&&... args) {
    owned_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return static_cast<T*>(owned_.back().get());
  }
  std::vector<std::unique_ptr<win::Control>> owned_;
  static LRESULT CALLBACK DragProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR data);
  std::string settings_path_;
  std::vector<std::string> masks_;
  FolderDrag drag_ = FolderDrag::None;  // ComboBox1's items
};

}  // namespace dialogs
