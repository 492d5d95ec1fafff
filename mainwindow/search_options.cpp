/*
 * Copies the option menu's check marks between SearchOptions and the saved main-window settings,
 * and builds an engine::SearchRequest from the query, those marks, the folder dialog's values and
 * the options dialog's archive values. OptionsFromSettings and OptionsToSettings mirror each other
 * field for field, so a field added to one must be added to the other to survive a save and
 * reload. BuildSearchRequest only reads its inputs and clamps the day count and the archive
 * nesting depth into fixed ranges.
 */
#include "mainwindow/search_options.h"

#include "text/path_text.h"

namespace mainwindow {

SearchOptions OptionsFromSettings(const dialogs::MainWindowSettings& s) {
  SearchOptions o;
  o.TextOnly = s.TextOnly;
  o.Case = s.Case;
  o.WIN = s.WIN;
  o.OEM = s.OEM;
  o.KOI = s.KOI;
  o.ISO = s.ISO;
  // The settings field is named UNICODE_ while the option is UNI; the reverse copy below pairs
  // them the same way.
  o.UNI = s.UNICODE_;
  o.UTF8 = s.UTF8;
  o.RTF = s.RTF;
  o.Arhiv = s.Arhiv;
  return o;
}

void OptionsToSettings(const SearchOptions& o, dialogs::MainWindowSettings& s) {
  s.TextOnly = o.TextOnly;
  s.Case = o.Case;
  s.WIN = o.WIN;
  s.OEM = o.OEM;
  s.KOI = o.KOI;
  s.ISO = o.ISO;
  s.UNICODE_ = o.UNI;
  s.UTF8 = o.UTF8;
  s.RTF = o.RTF;
  s.Arhiv = o.Arhiv;
}

engine::SearchRequest BuildSearchRequest(const std::string& query, const SearchOptions& options,
                                         const dialogs::FolderDialogSettings& folders,
                                         const dialogs::OptionsSettings& archive_options) {
  engine::SearchRequest r;
  r.Query = query;
  // The dialog's list is sorted; the roots are its ticked items in that order.
  for (const dialogs::FolderEntry& f : folders.Folders)
    if (f.Ticked) r.Folders.push_back(f.Path);
  // Masks are typed text; the names they match are paths.
  r.FileMasks = folders.ext.empty() ? "*" : text::PathFromText(folders.ext);
  r.Subfolders = folders.SubDir;
  r.ExcludeOn = folders.Filter;
  r.ExclusionMasks = text::PathFromText(folders.NoFind);
  r.MinSizeOn = folders.MinSize;
  r.MinSizeKb = folders.minFileSize;
  r.MaxSizeOn = folders.MaxSize;
  r.MaxSizeKb = folders.maxFileSize;
  // The date filter is off unless FileDate is ticked; FileDateP then picks the DateFrom..DateTo
  // range over the last-days mode.
  r.DateMode = !folders.FileDate   ? engine::DateFilterMode::Off
               : folders.FileDateP ? engine::DateFilterMode::Between
                                   : engine::DateFilterMode::LastDays;
  // Clamped to 1..365: an FDate0 of 0 becomes 1, 400 becomes 365, and 30 stays 30.
  r.Days = folders.FDate0 < 1 ? 1 : folders.FDate0 > 365 ? 365 : folders.FDate0;
  r.DateFrom = folders.FDate1;
  r.DateTo = folders.FDate2;
  r.TextOnly = options.TextOnly;
  r.CaseSensitive = options.Case;
  r.Pages.Windows1251 = options.WIN;
  r.Pages.Oem866 = options.OEM;
  r.Pages.Koi8r = options.KOI;
  r.Pages.Iso88595 = options.ISO;
  r.Pages.Unicode = options.UNI;
  r.Pages.Utf8 = options.UTF8;
  r.Rtf = options.RTF;
  r.Archives = options.Arhiv;
  // AllFies ticked means every archive is opened, so mask matching is on only while it is clear.
  r.ArchivesByMask = !archive_options.AllFies;
  r.ArchiveMasks = text::PathFromText(archive_options.Mask);
  r.NotUnpackMasks = text::PathFromText(archive_options.NotMask);
  r.ArchiveSizeLimitOn = archive_options.MaxArhSizeCh;
  // The size limit is passed on as the typed text, unparsed here.
  r.ArchiveSizeLimitText = archive_options.MaxArhSize;
  // Clamped to 1..255: a MaxSubA of 0 becomes 1 and 300 becomes 255.
  r.MaxNesting = archive_options.MaxSubA < 1     ? 1
                 : archive_options.MaxSubA > 255 ? 255
                                                 : archive_options.MaxSubA;
  return r;
}

}  // namespace mainwindow
