// The viewer of the main window as a model: what is shown (the row, the file
// on disk, the member extracted for it and its temporary folder), in which
// format and display code page, hex or text, and the steps of the viewer's
// commands: showing a row, switching format, code page and hex, next and
// previous match and file. It reaches the window only through ViewerHost,
// as the search engine reaches it through SearchHost; the form implements
// the host and moves data, native tests implement it with a fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/hex_view_model.h"
#include "engine/search_host.h"
#include "mainwindow/file_ops.h"
#include "mainwindow/result_list.h"
#include "mainwindow/view_commands.h"
#include "mainwindow/view_format.h"
#include "mainwindow/view_loader.h"

namespace mainwindow {

// The screen cursors the viewer shows for the time of a step (their
// screen-cursor numbers).
enum class ViewerCursor : int { Load = 2, Text = 3, Position = 4 };

// Which way a match or file step goes.
enum class Direction { Forward, Backward };

class ViewerHost {
 public:
  virtual ~ViewerHost() = default;

  // --- the text view (the memo) ---
  // Replaces the whole text (empty clears it); the caret goes to 0. The
  // text is UTF-16; offsets and selections count its code units.
  virtual void ShowText(std::u16string text) = 0;
  virtual const std::u16string& Text() const = 0;
  virtual MemoSelection Selection() const = 0;
  virtual void Select(MemoSelection selection) = 0;
  virtual std::int64_t TopLine() const = 0;
  virtual void SetTopLine(std::int64_t line) = 0;
  // Scrolls so that the caret line stands in the middle (CenterLine).
  virtual void CenterCaretLine() = 0;
  // The caret's line (0-based) and column (in characters: a surrogate pair
  // counts once) as the memo lays the text out.
  virtual std::int64_t CaretLine() const = 0;
  virtual std::int64_t CaretColumn() const = 0;

  // --- the hex view ---
  virtual controls::HexViewModel& Hex() = 0;
  // Opens `path` in the hex view (its layout follows); errors are ignored.
  virtual void OpenHex(const std::string& path) = 0;
  virtual void CloseHex() = 0;
  virtual void RepaintHex() = 0;
  // Brings the hex view (true) or the memo to the front.
  virtual void ShowHexView(bool on) = 0;
  // Gives the keyboard focus to the hex view (true) or the memo.
  virtual void FocusView(bool hex) = 0;

  // --- around the view ---
  virtual void SetPanel(engine::StatusPanel panel, const std::string& text) = 0;
  // The path panel above the view (Label1).
  virtual void SetShownPath(const std::string& row_path) = 0;
  virtual void TickFormat(ViewFormat format) = 0;
  virtual void TickCodePage(ViewCodePage page) = 0;
  // The hex switch's check mark; the format items are enabled when it is off.
  virtual void TickHex(bool on) = 0;
  virtual NavigationState Navigation() const = 0;
  virtual void SetNavigation(const NavigationState& state) = 0;
  // The query box text (UTF-8) and the case switch the navigation searches with.
  virtual std::string Query() const = 0;
  virtual bool CaseSensitive() const = 0;

  // --- the result list ---
  virtual int SelectedRow() const = 0;
  // Selects row `row` and gives it the focus mark.
  virtual void SelectRow(int row) = 0;
  // Removes row `row`, keeping the found-files counter and its panel in step.
  virtual void RemoveRow(int row) = 0;

  // --- the rest of the program ---
  virtual void ProcessMessages() = 0;
  // A message naming a file: text in os/'s path form.
  virtual void ShowMessage(const std::string& text) = 0;
  // Shows a screen cursor; returns what to hand RestoreCursor afterwards.
  virtual int ShowCursor(ViewerCursor cursor) = 0;
  virtual void RestoreCursor(int previous) = 0;
  // Extracts the member an archive row names into a temporary folder of its
  // own; empty paths when that fails.
  virtual ViewExtraction ExtractMember(const std::string& row_path) = 0;
  // Deletes a temporary folder the viewer made (DeleteDir).
  virtual void DeleteFolder(const std::string& folder) = 0;
  // The RTF reader (the hidden rich-edit control); null reads RTF as text.
  virtual RichTextReader* Rtf() = 0;
};

class ViewerModel {
 public:
  ViewerModel(ViewerHost& host, const ResultList& rows, ErrorLines& errors)
      : host_(host), rows_(rows), errors_(errors) {}

  // --- showing ---
  // Shows the selected row (or `path` instead of its row path) at its first
  // match, or with `go_to_first` false at its last (ListBoxClick).
  void ShowRow(const std::string& path = "", bool go_to_first = true);
  // Loads `file` in `format` with the code-page name `page` (VID).
  void Load(ViewFormat format, const std::string& file, std::string_view page);
  // A format item was chosen (VID2).
  void ChooseFormat(ViewFormat format);
  // A display code-page item was chosen (COD).
  void ChooseCodePage(ViewCodePage page);
  // The hex switch (mHexClick).
  void ToggleHex();
  // Empties the view and deletes the temporary folder (a search start, a
  // list load, closing the window).
  void Clear();

  // --- next and previous ---
  // Next or previous match; when none is left and `move_on`, the next or
  // previous file (fnd2, fndp2).
  void FindMatch(Direction direction, bool move_on);
  // The row after or before the one shown, at its first match, or with
  // `go_to_first` false at its last (bFDClick, bFUClick).
  void ShowAdjacentRow(Direction direction, bool go_to_first);
  void ShowNextRow() { ShowAdjacentRow(Direction::Forward, true); }
  void ShowPreviousRow(bool go_to_first) { ShowAdjacentRow(Direction::Backward, go_to_first); }
  // Extracts the member an archive row path names for viewing or a file
  // command (FileFromArh): the previous temporary folder goes first.
  void ExtractMember(const std::string& row_path);
  // The file behind a row path: the path itself, or for an archive row the
  // member extracted again (the archive itself when that fails).
  std::string FileOfRowPath(const std::string& row_path);
  // Index of the first row whose row path is `row_path`, -1 when none.
  int FindItem(const std::string& row_path) const;

  // --- the caret ---
  // The memo's caret moved: status panel 2.
  void CaretMoved();

  // --- state ---
  const std::string& ShownPath() const { return shown_path_; }
  const std::string& ViewedPath() const { return viewed_path_; }
  const std::string& ViewExtractPath() const { return extract_path_; }
  const std::string& ViewTempDir() const { return temp_dir_; }
  ViewFormat TickedFormat() const { return format_; }
  ViewCodePage TickedCodePage() const { return page_; }
  bool HexMode() const { return hex_; }
  // Auto-positioning (mQView): a shown row goes to its first or last match.
  bool auto_position = false;

 private:
  class CursorScope;
  void SetShownPath(const std::string& path);
  void TickFormat(ViewFormat format);
  void TickCodePage(ViewCodePage page);
  void DropTempDir();
  bool FindInText(Direction direction);
  // Selects in the memo and writes the caret's place into panel 2.
  void SelectText(MemoSelection selection);

  ViewerHost& host_;
  const ResultList& rows_;
  ErrorLines& errors_;
  std::string shown_path_;    // the row path shown (Label1)
  std::string viewed_path_;   // ViewedPath
  std::string extract_path_;  // ViewExtractPath
  std::string temp_dir_;      // ViewTempDir
  ViewFormat format_ = ViewFormat::Text;
  ViewCodePage page_ = ViewCodePage::Windows1251;
  bool hex_ = false;
};

}  // namespace mainwindow
