#include "finder/archive_rows.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "archive/file_spec.h"
#include "archive/named_entry.h"
#include "finder/date_text.h"
#include "finder/settings.h"
#include "finder/size_text.h"
#include "text/codepages.h"
#include "text/path_text.h"

namespace finder {

namespace {

// The size and date of the entry a name stands for, exactly as
// EntrySizeByName and EntryDateByName give them (the record of the last entry
// that passes the name as the only mask), without walking the whole archive
// once per name: one walk records every entry, and a name without wildcards
// is looked for among the entries of the same name or the same file-name
// part, tested with the engine's own rules. Where the listing rule and the
// ZIP directory rule disagree about a candidate, or the name holds
// wildcards, a walk of the lister decides as before.
class EntryLookup {
 public:
  // `names` is how many names will be looked up: for a few, the walk per
  // name costs no more than the recording walk.
  EntryLookup(archive::TArcLister& lister, size_t names) : lister_(lister) {
    if (names < 4 || !lister.RecurseDirs || lister.ArcType() == archive::atUUE) return;
    archive::TStrings saved = lister.FileSpec;
    lister.FileSpec = {"*"};
    lister.OnRead = [this](archive::TArcCommon&, int, int) {
      entries_.push_back({lister_.Entry().file_name, lister_.Entry().unpacked_size,
                          lister_.Entry().date});
    };
    indexed_ = lister.List();
    lister.OnRead = nullptr;
    lister.FileSpec = std::move(saved);
    if (!indexed_) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
      by_name_[Key(entries_[i].name)].push_back(i);
      by_file_part_[Key(FilePart(entries_[i].name))].push_back(i);
    }
  }

  // False when the lister could not read the archive.
  bool Find(const std::string& name, std::int64_t& size, double& date) {
    if (indexed_ && name.find_first_of("*?") == std::string::npos) {
      std::vector<size_t> candidates = by_name_[Key(name)];
      const std::vector<size_t>& same_part = by_file_part_[Key(name)];
      candidates.insert(candidates.end(), same_part.begin(), same_part.end());
      // A candidate may come twice (by name and by file part); the order of
      // the archive decides between entries of the same fit.
      std::sort(candidates.begin(), candidates.end());
      bool agree = true;
      long last = -1;
      int best_fit = -1;
      for (size_t i : candidates) {
        archive::TStrings mask = {name};
        bool listing = archive::MatchListingSpec(mask, entries_[i].name);
        bool directory = archive::MatchFileSpec(mask, entries_[i].name, true, {});
        if (listing != directory) {
          agree = false;
          break;
        }
        // As the lister's lookup: the last of the entries that fit the name best.
        const int fit = static_cast<int>(archive::FitOfName(entries_[i].name, name));
        if (listing && fit >= best_fit) {
          best_fit = fit;
          last = static_cast<long>(i);
        }
      }
      if (agree && last >= 0) {
        size = entries_[last].size;
        date = entries_[last].date;
        return true;
      }
    }
    if (!lister_.FindEntry(name)) return false;
    size = lister_.Entry().unpacked_size;
    date = lister_.Entry().date;
    return true;
  }

 private:
  struct Recorded {
    std::string name;
    std::int64_t size;
    double date;
  };

  static std::string FilePart(const std::string& name) {
    size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
  }
  // Wider than the engine's comparison (case, separators, trailing dots), so
  // that no entry the rules could accept is missed; the rules then decide.
  static std::string Key(std::string s) {
    while (!s.empty() && s.back() == '.') s.pop_back();
    for (char& ch : s)
      ch = ch == '/' ? '\\' : static_cast<char>(text::UpperChar(static_cast<std::uint8_t>(ch)));
    return s;
  }

  archive::TArcLister& lister_;
  bool indexed_ = false;
  std::vector<Recorded> entries_;
  std::map<std::string, std::vector<size_t>> by_name_, by_file_part_;
};

}  // namespace

void ShowArchiveRows(archive::TArcLister& lister, RowSink& sink) {
  archive::TStrings names;
  lister.ListMatchingNames(names);
  EntryLookup lookup(lister, names.size());
  for (const std::string& name : names) {
    FoundRow row;
    row.name = name;
    std::int64_t size = -1;
    double date = archive::TArcCommon::kInvalidDosDate;
    lookup.Find(name, size, date);
    row.size_text = GroupedSize(size);
    row.date_text = DateTimeText(date);
    row.archive = lister.ArchiveFile();
    sink.AddRow(row);
    if (sink.IsStopped()) break;
  }
  sink.ProcessMessages();
}

void TryArchiveRows(const std::string& path, const std::string& mask, RowSink& sink) {
  auto lister = std::make_unique<archive::TArcLister>();
  lister->FileSpec.clear();
  // The mask is typed text; the names it matches are paths.
  lister->FileSpec.push_back(text::PathFromText(Trim(mask)));
  lister->SetArchiveFile(path);
  ShowArchiveRows(*lister, sink);
}

}  // namespace finder
