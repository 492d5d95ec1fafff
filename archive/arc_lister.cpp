/*
 * Lists an archive's entries in three modes that share one walk: an event per entry, a list of
 * matching names, or a lookup of the entry that best fits a name. Walk catches every exception
 * from RunWalk, which opens the file, runs the format's walk function and hands each entry to
 * Deliver. Deliver filters by the file spec, adds to the totals and acts according to mode_. For
 * their duration, the name and lookup modes swap the caller's read events for no-ops through
 * ReadEventsAside.
 */
#include "archive/arc_lister.h"

#include <chrono>
#include <utility>

#include "archive/file_spec.h"
#include "archive/formats.h"
#include "archive/list_walk.h"
#include "archive/messages.h"
#include "archive/named_entry.h"
#include "os/fs_write.h"
#include "text/codepages.h"

namespace archive {

namespace {

int Ratio(std::int64_t packed, std::int64_t unpacked) {
  // Returns zero when unpacked is empty or not larger than packed. For example, 25 packed of 100
  // unpacked gives 75.
  if (unpacked <= 0 || packed >= unpacked) return 0;
  return static_cast<int>((unpacked - packed) * 100 / unpacked);
}

// Puts the caller's read events aside for a name list or a lookup and puts
// them back afterwards, also when the walk fails.
class ReadEventsAside {
 public:
  explicit ReadEventsAside(TArcLister& l)
      : l_(l),
        read_(std::move(l.OnRead)),
        begin_(std::move(l.OnReadBegin)),
        end_(std::move(l.OnReadEnd)),
        file_(std::move(l.OnReadFile)) {
    // No-op handlers replace the caller's, so OnReadFile, which Deliver calls in every mode,
    // reaches nobody during a name list or a lookup.
    l.OnRead = [](TArcCommon&, int, int) {};
    l.OnReadBegin = l.OnReadEnd = [](TArcCommon&) {};
    l.OnReadFile = [](TArcCommon&, const std::string&) {};
  }
  // Restores the caller's handlers when the scope ends, including when it ends by an exception.
  ~ReadEventsAside() {
    l_.OnRead = std::move(read_);
    l_.OnReadBegin = std::move(begin_);
    l_.OnReadEnd = std::move(end_);
    l_.OnReadFile = std::move(file_);
  }

 private:
  TArcLister& l_;
  TReadEvent read_;
  TNotifyEvent begin_, end_;
  TReadFileEvent file_;
};

}  // namespace

TArcLister::TArcLister() = default;

bool TArcLister::List() { return Walk(Mode::kEvents, nullptr); }

bool TArcLister::ListMatchingNames(TStrings& names) {
  names.clear();
  bool ran;
  {
    ReadEventsAside aside(*this);
    ran = Walk(Mode::kNames, &names);
  }
  // A walk that did not run leaves no partial list behind.
  if (!ran) names.clear();
  return ran;
}

bool TArcLister::FindEntry(const std::string& name) {
  // The spec is narrowed to the one name for the lookup and restored afterwards.
  TStrings saved = FileSpec;
  FileSpec = {name};
  lookup_name_ = name;
  // Starting at -1 lets the first passing entry win. Later entries with an equal or better fit
  // replace it, so among equal fits the last one is kept.
  lookup_fit_ = -1;
  bool ran;
  {
    ReadEventsAside aside(*this);
    ran = Walk(Mode::kLookup, nullptr);
  }
  FileSpec = std::move(saved);
  return ran;
}

std::int64_t TArcLister::EntrySizeByName(const std::string& name) {
  // Returns -1 when the walk did not run; otherwise, the unpacked size of the entry the lookup
  // left in entry_.
  return FindEntry(name) ? entry_.unpacked_size : -1;
}

TDateTime TArcLister::EntryDateByName(const std::string& name) {
  return FindEntry(name) ? entry_.date : kInvalidDosDate;
}

bool TArcLister::Walk(Mode mode, TStrings* names) {
  // A missing archive file or a type that is not an archive fails without any report.
  if (archive_file_.empty() || IsNotAnArchive(ArcType())) return false;
  try {
    return RunWalk(mode, names);
  } catch (...) {
    return false;
  }
}

bool TArcLister::RunWalk(Mode mode, TStrings* names) {
  // Each run starts uncancelled, so a cancel from an earlier run does not carry over.
  cancelled_ = false;
  if (!os::PathExists(archive_file_)) RaiseError(archive_file_, msgFileNotFound);
  // Event mode requires OnRead, because that is the handler through which each entry is delivered.
  if (mode == Mode::kEvents && !OnRead) RaiseError(archive_file_, msgEventNotAssigned, "OnRead");
  TFileStream32 in;
  if (!in.Open(archive_file_)) {
    ReportError(archive_file_, "", msgOpenError);
    return false;
  }
  mode_ = mode;
  names_ = names;
  total_packed_ = total_unpacked_ = 0;
  count_ = 0;
  if (OnActivate) OnActivate(*this);
  const auto started = std::chrono::steady_clock::now();
  ListWalk w(*this, in, [this](TArcEntry& entry, bool is_directory, ListWalk::Rule rule) {
    return Deliver(entry, is_directory, rule == ListWalk::Rule::kExtraction, rule == ListWalk::Rule::kNone);
  });
  // atMsGZ and atTarGZip have no walk: nothing is listed.
  if (const auto walk = FormatOf(ArcType()).walk) walk(w);
  if (OnTotals) OnTotals(*this, total_unpacked_, total_packed_, Ratio(total_packed_, total_unpacked_), count_);
  if (OnDeactivate) OnDeactivate(*this);
  if (OnElapsedTime)
    OnElapsedTime(*this, std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count());
  return true;
}

bool TArcLister::Deliver(TArcEntry& entry, bool is_directory, bool extraction_rule, bool no_test) {
  if (OnReadFile) OnReadFile(*this, entry.file_name);
  // Folders are dropped unless ShowEmptyDirs is set, before any spec test.
  if (is_directory && !ShowEmptyDirs) return !cancelled_;
  bool pass = no_test;
  if (!pass) {
    // The extraction rule matches the way extraction would, honouring RecurseDirs. Otherwise the
    // listing's own mask rule applies.
    pass = extraction_rule ? MatchFileSpec(FileSpec, entry.file_name, RecurseDirs, {})
                           : MatchListingSpec(FileSpec, entry.file_name);
  }
  if (!pass) return !cancelled_;
  // Folders reach the output but not the totals or the count. Negative sizes add nothing.
  if (!is_directory) {
    total_packed_ += entry.packed_size > 0 ? entry.packed_size : 0;
    total_unpacked_ += entry.unpacked_size > 0 ? entry.unpacked_size : 0;
    ++count_;
  }
  // count is the number of files passed so far, so a folder carries the count of the file before
  // it.
  entry.count = count_;
  entry.ratio = Ratio(entry.packed_size, entry.unpacked_size);
  switch (mode_) {
    case Mode::kEvents:
      entry_ = entry;
      if (OnReadBegin) OnReadBegin(*this);
      if (OnRead) OnRead(*this, entry.volume_num, count_);
      if (OnReadEnd) OnReadEnd(*this);
      break;
    case Mode::kNames:
      if (names_) names_->push_back(entry.file_name);
      break;
    case Mode::kLookup: {
      // The mask may pass other entries than the one the name stands for
      // ("readme.txt" passes "docs\readme.txt" with RecurseDirs).
      const int fit = static_cast<int>(FitOfName(entry.file_name, lookup_name_));
      if (fit >= lookup_fit_) {
        entry_ = entry;
        lookup_fit_ = fit;
      }
      break;
    }
  }
  // The result tells the walk whether to go on, so a cancel set by a handler stops it.
  return !cancelled_;
}

}  // namespace archive
