/*
 * Builds and runs the options dialog: four pages of controls, two live previews, and the loading
 * and saving of OptionsSettings through IniSettingsStore. Data() merges looks_, which holds the
 * fonts and colours, with what the controls hold. SetData normalises a record, keeps it in looks_,
 * fills the controls and then reruns the enabling rules, which read Data() and so need every
 * control filled first. Each showing reloads the file, so edits from a cancelled showing are gone.
 * OK cleans the values, shows them, writes them, and closes only when every write succeeded.
 */
#include "dialogs/win32_lorvex_options.h"

#include <windows.h>

#include "dialogs/dialog_texts.h"
#include "dialogs/folder_dialog_rules.h"
#include "dialogs/options_dialog_rules.h"
#include "dialogs/win32_ini_settings_store.h"
#include "win/application.h"
#include "win/choose_dialogs.h"
#include "win/message_box.h"

namespace dialogs {

namespace {

win::FontChoice ChoiceOf(const FontSetting& f) {
  win::FontChoice c;
  c.Name = f.Name;
  c.Size = f.Size;
  c.Charset = f.Charset;
  c.Style = f.Style;
  // A stored colour goes through RgbOfStoredColor, because the font dialog works only with plain
  // RGB.
  c.Color = win::RgbOfStoredColor(f.Color);
  return c;
}

// old_color is the stored value before the dialog; it is kept when the returned RGB equals what it
// resolves to, for example a system colour that resolves to black when black is chosen again.
FontSetting SettingOf(const win::FontChoice& c, std::int64_t old_color) {
  FontSetting f;
  f.Name = c.Name;
  f.Size = c.Size;
  f.Charset = c.Charset;
  f.Style = c.Style;
  // An unchanged system colour stays the system colour.
  f.Color = win::RgbOfStoredColor(old_color) == c.Color ? old_color : static_cast<std::int64_t>(c.Color);
  return f;
}

// A colour dialog preset with a stored colour; true with the new value.
bool PickColor(HWND owner, std::int64_t& stored) {
  COLORREF rgb = win::RgbOfStoredColor(stored);
  if (!win::ChooseColorDialog(owner, rgb)) return false;
  // Any confirmed pick is stored as plain RGB, even one equal to what the old stored value
  // resolved to.
  stored = static_cast<std::int64_t>(rgb);
  return true;
}

// x is the left edge plus half the spare width, so a 90-pixel word in a 250-pixel area starts 80
// pixels in; y is an offset from the area's top.
void TextCentred(HDC dc, const RECT& area, int y, const std::string& text) {
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::TextOutA(dc, area.left + (area.right - area.left - size.cx) / 2, area.top + y, text.c_str(),
             static_cast<int>(text.size()));
}

}  // namespace

TLorvexOptions::TLorvexOptions(std::string settings_path) : settings_path_(std::move(settings_path)) {
  const DialogTexts& t = DlgTexts();
  SetCaption(t.options_caption);
  SetFont("MS Sans Serif", 11);
  SetBorder(win::DialogBorder::Dialog);
  SetClientSize(389, 247);
  ButtonPanel.SetHeight(33);
  ButtonPanel.SetAlign(win::Align::Bottom);
  // The two 75-pixel buttons sit 8 pixels apart and 8 pixels from the right: OK spans 223 to 298
  // and Cancel 306 to 381 of the 389-pixel width.
  Button8.SetLeft(389 - 166);
  Button9.SetLeft(389 - 83);
  Button9.SetText(t.cancel);
  SetDefaultButton(&Button8);
  SetCancelButton(&Button9);
  PageControl1.SetAlign(win::Align::Client);

  TabSheet1 = PageControl1.AddPage(t.page_view);
  TabSheet2 = PageControl1.AddPage(t.page_hex);
  TabSheet3 = PageControl1.AddPage(t.page_archives);
  TabSheet4 = PageControl1.AddPage(t.page_other);

  Image1 = Own<win::PaintBox>(TabSheet1, 8, 8, 250, 170);
  Button4 = Own<win::Button>(TabSheet1, 268, 8, 105, 25, t.font);
  Button1 = Own<win::Button>(TabSheet1, 268, 40, 105, 25, t.background);
  Button2 = Own<win::Button>(TabSheet1, 268, 72, 105, 25, t.highlight_color);
  Button3 = Own<win::Button>(TabSheet1, 268, 104, 105, 25, t.highlight_font);

  Panel3 = Own<win::PaintBox>(TabSheet2, 8, 8, 250, 170);
  Button5 = Own<win::Button>(TabSheet2, 268, 8, 105, 25, t.font);
  Button6 = Own<win::Button>(TabSheet2, 268, 40, 105, 25, t.color1);
  Button7 = Own<win::Button>(TabSheet2, 268, 72, 105, 25, t.color2);
  Button10 = Own<win::Button>(TabSheet2, 268, 104, 105, 25, t.color3);

  rbAllArh = Own<win::RadioButton>(TabSheet3, 8, 6, 180, 17, t.all_files, true);
  rbArhMask = Own<win::RadioButton>(TabSheet3, 8, 26, 180, 17, t.by_mask);
  arhMask = Own<win::EditMemo>(TabSheet3, 24, 45, 160, 60);
  Label3 = Own<win::Label>(TabSheet3, 196, 28, t.not_unpack);
  arhNotMask = Own<win::EditMemo>(TabSheet3, 196, 45, 170, 60);
  caSize = Own<win::CheckBox>(TabSheet3, 8, 116, 205, 17, t.max_archive);
  Edit1 = Own<win::FilteredEdit>(TabSheet3, 220, 114, 70, 21, 6);
  LabelKb = Own<win::Label>(TabSheet3, 296, 117, t.kb);
  Label2 = Own<win::Label>(TabSheet3, 8, 146, t.max_nesting);
  SpinA = Own<win::SpinEdit>(TabSheet3, 220, 143, 60, 21, 1, 255);
  MaskHint = Own<win::Label>(TabSheet3, 8, 172, t.empty_mask_hint);

  cDblCl = Own<win::CheckBox>(TabSheet4, 8, 10, 300, 17, t.dbl_click);
  cArhNam = Own<win::CheckBox>(TabSheet4, 8, 34, 300, 17, t.detailed_list);

  Edit1->AcceptKey = [](int ch) { return AcceptsSizeKey(ch); };
  Image1->OnPaint = [this](HDC dc, const RECT& r) { DrawViewPreview(dc, r); };
  Panel3->OnPaint = [this](HDC dc, const RECT& r) { DrawHexPreview(dc, r); };
  Button8.OnClick = [this] { okClick(); };
  Button9.OnClick = [this] { cancelClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button6->OnClick = [this] { Button6Click(); };
  Button7->OnClick = [this] { Button7Click(); };
  Button10->OnClick = [this] { Button10Click(); };
  // Both radio buttons share one handler because the enabling depends on which of them is checked,
  // read back through Data().
  rbAllArh->OnClick = [this] { rbAllArhClick(); };
  rbArhMask->OnClick = [this] { rbAllArhClick(); };
  caSize->OnClick = [this] { caSizeClick(); };
  // Typing in the mask updates only the hint.
  arhMask->OnChange = [this] { MaskHint->SetVisible(OptionsEnablingOf(Data()).EmptyMaskHint); };
  PageControl1.OnPageShow = [this](int page) {
    // Page 2 is the archives page, the third one added; its enabling is rerun each time it comes
    // up.
    if (page == 2) {
      rbAllArhClick();
      caSizeClick();
    }
    Repaint();
  };
  OnShow = [this] { FormShow(); };
  // FormShow runs once here, after the layout, so the controls hold the file's values even before
  // the first showing.
  Realign();
  FormShow();
}

// Popping from the back destroys the controls in reverse order of creation, an order that plain
// vector destruction does not promise.
TLorvexOptions::~TLorvexOptions() {
  while (!owned_.empty()) owned_.pop_back();
}

void TLorvexOptions::FormShow() {
  // A fresh store on every showing, so the file is read as it stands at that moment.
  IniSettingsStore store(settings_path_);
  SetData(ReadOptionsSettings(store));
  PageControl1.SetActivePage(0);
}

OptionsSettings TLorvexOptions::Data() const {
  // Starting from looks_ carries over the fonts, the colours and every field without a control, as
  // the last SetData left them.
  OptionsSettings s = looks_;
  s.SaveArh = cArhNam->Checked();
  s.MaxSubA = SpinA->Value();
  s.AllFies = rbAllArh->Checked();
  s.MaxArhSize = Edit1->Text();
  s.MaxArhSizeCh = caSize->Checked();
  s.Mask = arhMask->Text();
  s.NotMask = arhNotMask->Text();
  s.DblClick = cDblCl->Checked();
  return s;
}

void TLorvexOptions::SetData(const OptionsSettings& data) {
  OptionsSettings s = data;
  // For example, a stored size of "abc" is shown as "0" with its limit off.
  NormalizeOptionsOnShow(s);
  looks_ = s;
  cArhNam->SetChecked(s.SaveArh);
  SpinA->SetValue(s.MaxSubA);
  rbAllArh->SetChecked(s.AllFies);
  rbArhMask->SetChecked(!s.AllFies);
  Edit1->SetText(s.MaxArhSize);
  caSize->SetChecked(s.MaxArhSizeCh);
  arhMask->SetText(s.Mask);
  arhNotMask->SetText(s.NotMask);
  cDblCl->SetChecked(s.DblClick);
  // Run only after every control is set, since both handlers read Data().
  rbAllArhClick();
  caSizeClick();
  Repaint();
}

void TLorvexOptions::rbAllArhClick() {
  const OptionsEnabling e = OptionsEnablingOf(Data());
  arhMask->SetEnabled(e.ArchiveMasks);
  arhMask->SetWindowColor(e.ArchiveMasks);
  MaskHint->SetVisible(e.EmptyMaskHint);
}

void TLorvexOptions::caSizeClick() {
  const bool on = OptionsEnablingOf(Data()).SizeField;
  Edit1->SetEnabled(on);
  Edit1->SetWindowColor(on);
}

void TLorvexOptions::Repaint() {
  Image1->Repaint();
  Panel3->Repaint();
}

void TLorvexOptions::Button1Click() {
  if (PickColor(Handle(), looks_.BColor)) Repaint();
}
void TLorvexOptions::Button2Click() {
  if (PickColor(Handle(), looks_.HColor)) Repaint();
}
void TLorvexOptions::Button3Click() {
  if (PickColor(Handle(), looks_.FColor)) Repaint();
}
void TLorvexOptions::Button4Click() {
  win::FontChoice c = ChoiceOf(looks_.ViewFont);
  if (!win::ChooseFontDialog(Handle(), c)) return;
  looks_.ViewFont = SettingOf(c, looks_.ViewFont.Color);
  Repaint();
}
void TLorvexOptions::Button5Click() {
  win::FontChoice c = ChoiceOf(looks_.HexFont);
  if (!win::ChooseFontDialog(Handle(), c)) return;
  looks_.HexFont = SettingOf(c, looks_.HexFont.Color);
  Repaint();
}
void TLorvexOptions::Button6Click() {
  if (PickColor(Handle(), looks_.Color1)) Repaint();
}
void TLorvexOptions::Button7Click() {
  if (PickColor(Handle(), looks_.Color2)) Repaint();
}
void TLorvexOptions::Button10Click() {
  if (PickColor(Handle(), looks_.Color3)) Repaint();
}

void TLorvexOptions::DrawViewPreview(HDC dc, const RECT& area) {
  // Both previews fill their area with the same background colour, BColor.
  HBRUSH back = ::CreateSolidBrush(win::RgbOfStoredColor(looks_.BColor));
  ::FillRect(dc, &area, back);
  ::DeleteObject(back);
  HFONT font = win::MakeFont(ChoiceOf(looks_.ViewFont));
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE a{};
  ::GetTextExtentPoint32A(dc, "A", 1, &a);
  // The height of "A" in the chosen font is the text height from which the three word positions
  // are computed.
  const PreviewLines lines = PreviewLinesFor(area.bottom - area.top, a.cy);
  const DialogTexts& t = DlgTexts();
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, win::RgbOfStoredColor(looks_.ViewFont.Color));
  // The outer words are drawn in the font's own colour over the background.
  TextCentred(dc, area, lines.First, t.preview_top);
  TextCentred(dc, area, lines.Last, t.preview_bottom);
  // The middle word as a highlighted match looks.
  ::SetBkMode(dc, OPAQUE);
  ::SetBkColor(dc, win::RgbOfStoredColor(looks_.HColor));
  ::SetTextColor(dc, win::RgbOfStoredColor(looks_.FColor));
  TextCentred(dc, area, lines.Middle, t.preview_middle);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

void TLorvexOptions::DrawHexPreview(HDC dc, const RECT& area) {
  HBRUSH back = ::CreateSolidBrush(win::RgbOfStoredColor(looks_.BColor));
  ::FillRect(dc, &area, back);
  ::DeleteObject(back);
  HFONT font = win::MakeFont(ChoiceOf(looks_.HexFont));
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  SIZE h{};
  ::GetTextExtentPoint32A(dc, "0000", 4, &h);
  // lh1 the offset column, lh2 to lh7 byte columns coloured 2, 3, 2, 3, 2, 3.
  const std::int64_t colors[] = {looks_.Color1, looks_.Color2, looks_.Color3, looks_.Color2,
                                 looks_.Color3, looks_.Color2, looks_.Color3};
  int x = area.left + 4;
  for (int column = 0; column < 7; ++column) {
    ::SetTextColor(dc, win::RgbOfStoredColor(colors[column]));
    const char* sample = column == 0 ? "0000" : "00";
    for (int row = 0; row < 13 && area.top + 4 + row * h.cy < area.bottom - h.cy; ++row)
      ::TextOutA(dc, x, area.top + 4 + row * h.cy, sample, static_cast<int>(std::char_traits<char>::length(sample)));
    SIZE w{};
    ::GetTextExtentPoint32A(dc, sample, static_cast<int>(std::char_traits<char>::length(sample)), &w);
    // Each column starts 6 pixels after the measured width of the previous one.
    x += w.cx + 6;
  }
  ::SetTextColor(dc, win::RgbOfStoredColor(looks_.HexFont.Color));
  // The sample text fills the space to the right of the columns, wrapping at words, in the hex
  // font's colour.
  RECT text{x + 4, area.top + 4, area.right - 4, area.bottom - 4};
  const std::string& sample = DlgTexts().hex_sample;
  ::DrawTextA(dc, sample.c_str(), static_cast<int>(sample.size()), &text, DT_WORDBREAK);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

void TLorvexOptions::okClick() {
  OptionsSettings data = Data();
  ConfirmOptions(data);
  // The controls show the cleaned values before the write, so they still show them when the write
  // fails and the dialog stays open.
  SetData(data);
  IniSettingsStore store(settings_path_);
  // The detailed-list switch is kept at once too: the next showing reads it back.
  bool ok = WriteOptionsSettings(store, data);
  // The write comes before `&& ok`, so it runs even when the earlier writes failed.
  ok = store.WriteBool("SET", "SaveArh", data.SaveArh) && ok;
  if (!ok) {
    // The message is the system's text for the last error, followed by the settings file's path.
    char message[512] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ::GetLastError(), 0,
                     message, sizeof message, nullptr);
    win::MessageBoxText(Handle(), std::string(message) + "\r\n" + settings_path_, win::Application::Title(),
                        MB_OK | MB_ICONERROR);
    // After a failed write the dialog stays open, so the user can press OK again or cancel.
    return;
  }
  EndModal(IDOK);
}

void TLorvexOptions::cancelClick() { EndModal(IDCANCEL); }

}  // namespace dialogs
