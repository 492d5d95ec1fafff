// TForm1: Varnel's only window. Finds entries by name inside every archive
// below a folder, lists them, and extracts, opens or shows the archive of the
// selected rows. The work without a window lives beside it (folder_walk,
// archive_rows, extraction, settings).
#pragma once

#include <string>

#include "archive/arc_lister.h"
#include "finder/archive_rows.h"
#include "finder/folder_walk.h"
#include "win/form.h"
#include "win/list_view.h"
#include "win/panel.h"
#include "win/popup_menu.h"
#include "win/standard_controls.h"
#include "win/status_bar.h"

namespace finder {

class TForm1 : public win::Form, private WalkHost, private RowSink {
 public:
  // Reads its settings from `settings_path` (by default the program's own
  // path with ".ini").
  explicit TForm1(std::string settings_path = DefaultSettingsPath());
  ~TForm1() override;

  static std::string DefaultSettingsPath();

  // --- controls, by their names on the form ---------------------------------
  win::Panel Panel1{this};
  win::Panel Panel3{&Panel1};
  win::Label Label3;
  win::Edit Edit2;
  win::Button Button4;
  win::CheckBox CheckBox1;
  win::Label Label4;
  win::Edit Edit1;
  win::Label Label1;
  win::Panel Panel2{&Panel1};
  win::Button Button5;
  win::Panel Panel4{&Panel2};
  win::Button Button1;
  win::Button Button3;
  win::Button Button2;
  win::ListView ListView1{&Panel1};
  win::StatusBar StatusBar1{this};
  win::PopupMenu PopupMenu1;
  win::MenuItem* mExtract = nullptr;
  win::MenuItem* mOpen = nullptr;
  win::MenuItem* mProperty = nullptr;

  // --- state ------------------------------------------------------------------
  bool Stopped = false;
  bool Searching = false;
  std::string LastExtractDir;

  // --- handlers ---------------------------------------------------------------
  void FormCreate();
  void FormCloseQuery(bool& can_close);
  void FormResize();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Edit2Change();
  void ListView1SelectItem();
  void PopupMenu1Popup();
  void mExtractClick();
  void mOpenClick();
  void mPropertyClick();

  // --- operations -------------------------------------------------------------
  void ScanFolder(const std::string& folder, bool recurse);
  void TryArchive(const std::string& path);
  void ShowAcr(archive::TArcLister& lister);
  std::string BrowseFolder(const std::string& title, const std::string& initial);
  bool ShowArchiveProperties(const std::string& path);

  const std::string& SettingsPath() const { return settings_path_; }

 private:
  // WalkHost
  bool IsStopped() override { return Stopped; }
  void ProcessMessages() override;
  void ExamineFile(const std::string& path) override;
  // RowSink
  void AddRow(const FoundRow& row) override;

  // Rows are added with the list's drawing switched off; it is switched on
  // and the list repainted at most every 100 ms while a search pumps, before
  // every command that shows something, and when the search ends. Repainting
  // the list for every row costs far more than adding the row.
  void FreezeList();
  void ThawList();
  // The archive path of the first selected row ("" when none is selected).
  std::string FirstSelectedArchive() const;
  void IncrementFilesCounter();
  // The smallest size the user can drag the window to: every control whole.
  void ApplyMinimumSize();

  std::string settings_path_;
  bool list_frozen_ = false;
  unsigned long last_list_paint_ = 0;
};

}  // namespace finder
