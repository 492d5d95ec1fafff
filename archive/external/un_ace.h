// TUnACE: ACE archives through the ACE library, which reads the archive and
// writes the files itself, every file of the archive, into the folder it is
// given. Our own walk of the headers tells which entries FileSpec selects; the
// library's callbacks are answered so that only those are kept: an existing
// file of an entry that is not wanted is protected by refusing the overwrite,
// and a new one is deleted once the library is done with it. Every file the
// library writes is checked after the fact: a name that would lead outside
// ExtractDir is never kept.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "archive/un_base.h"

namespace archive {

struct AceLibrary;
struct AceFileData;
union AceErrorCallbackRecord;
union AceRequestCallbackRecord;
union AceStateCallbackRecord;

class TUnACE : public TUnBase {
 public:
  // The message of a result of the library's entry points; 0 for none.
  static int ResultMessage(int code);
  // The message of an error the library reports through its callback; 0 for none.
  static int ErrorMessage(std::uint32_t code);

 protected:
  void ExtractEntries(TFileStream32& in) override;
  // The library opens the archive itself.
  bool OpensArchiveItself() const override { return true; }

 private:
  struct Library;
  // What the run does with the file the library is writing now.
  struct CurrentFile {
    bool active = false;
    std::string name;              // as the library names it, OEM-converted
    bool accepted = false;         // counted; kept when it passes
    bool delete_after = false;     // not wanted: removed when the library is done
    bool protect_existing = false; // not wanted and already there: overwriting refused
    std::string library_path;      // where the library writes it
    std::string aside_path;        // an existing file moved out of its way
    std::string kept_folder;       // the deepest folder that existed before
  };

  // Walks one volume's headers and adds the names it selects to wanted_;
  // the first volume's folders are made. False when it cannot be opened.
  bool PreScan(const std::string& volume, bool first_volume);
  void ExtractWithLibrary(const AceLibrary& lib);
  int AnswerError(AceErrorCallbackRecord* error);
  int AnswerRequest(AceRequestCallbackRecord* request);
  int AnswerState(AceStateCallbackRecord* state);
  int AnswerOverwrite();
  int AnswerPassword(AceRequestCallbackRecord* request);
  int AnswerChangeVolume(AceRequestCallbackRecord* request);
  void StartFile(const AceFileData& data);
  void StartUnwanted(bool probe);
  // The library is done with the current file; `crc_ok` is its verdict.
  void EndFile(bool crc_ok);
  // The current file never got its end (skipped, failed or cancelled).
  void AbandonFile();
  // Removes the file the library wrote and the folders it made for it.
  void RemoveLibraryFile(const CurrentFile& file);

  std::vector<std::string> scanned_names_;  // per selected file header of the pre-scans
  std::multiset<std::string> wanted_;       // the names the selection keeps
  CurrentFile current_;
  std::string password_answer_;             // handed to the library
  std::string volume_answer_;
};

}  // namespace archive
