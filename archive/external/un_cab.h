// TUnCab: Microsoft cabinets through the system's cabinet library (its FDI
// interface). The library reads the cabinet through our file callbacks and
// hands each file's data to our write callback, so every byte lands through
// the run's own output (confined target, overwrite rules, progress). A
// cabinet holds no checksum the library passes on: an entry passes when the
// library wrote all of it.
//
// One counting pass over the first cabinet, then one extraction pass per
// cabinet of a set; the next cabinet of a set comes from the volume routine
// (OnNextVolume), both for a file that runs on into it and for the pass on it.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "archive/external/cab_directory.h"
#include "archive/external/cab_library.h"
#include "archive/un_base.h"

namespace archive {

// A cabinet-library error other than "corrupt" and "aborted": raised with the
// library's error code and detail. Extract catches it like every other.
class ECabinetError : public std::runtime_error {
 public:
  ECabinetError(int code, int type);
  int Code() const { return code_; }
  int Type() const { return type_; }

 private:
  int code_, type_;
};

class TUnCab : public TUnBase {
 public:
  TUnCab();
  ~TUnCab() override;

 protected:
  void ExtractEntries(TFileStream32& in) override;
  // The library opens the archive itself.
  bool OpensArchiveItself() const override { return true; }
  // After every library call: "aborted" (by us) and no error pass, a corrupt
  // cabinet reports 25140, anything else raises ECabinetError.
  void CheckErrorRecord(const CabErrorRecord& error);

 private:
  struct Library;
  enum class Pass { kCount, kExtract };

  bool IsCabinet(const CabLibrary& lib, const std::string& path);
  void CopyPass(const CabLibrary& lib, const std::string& cabinet, Pass pass);
  // The cabinet after `cabinet` in its set, from the user; empty to stop.
  std::string NextCabinet(const std::string& cabinet);
  std::intptr_t OnNotify(int type, CabNotification& n);
  std::intptr_t OnCopyFile(const CabNotification& n);
  std::intptr_t OnCloseFile(const CabNotification& n);
  std::intptr_t OnNextCabinet(const CabNotification& n);
  bool WriteEntryData(const std::uint8_t* data, std::size_t size);
  // Settles an entry the library left open (its copy ended early).
  void EndOpenEntry();
  void KeepFailure(std::exception_ptr failure);
  // The library's next file of the pass's cabinet, raw name `name`: whether
  // our own reading of its record holds up (one we could not read is left
  // to the library's checks).
  bool NextRecordIsSound(const std::string& name);

  CabContext context_ = nullptr;
  const CabLibrary* context_lib_ = nullptr;
  CabErrorRecord error_{};

  // The run.
  Pass pass_ = Pass::kCount;
  bool first_cabinet_ = true;          // the pass is on the cabinet the run began with
  std::set<std::int64_t> wanted_;      // ordinals the counting pass selected there
  std::int64_t ordinal_ = 0;           // files announced so far in this pass
  CabDirectory directory_;             // the pass's cabinet's records, read by us
  std::size_t record_ = 0;             // its record the library announces next
  bool cabinet_info_seen_ = false;
  std::string next_name_, next_disk_, next_path_;  // the pass's cabinet's successor
  // Numbers in the set (from 0) of the pass's cabinet and of the one the
  // library is reading; the volume routine is given the next one's from 1.
  int pass_number_ = 0, reading_number_ = 0;
  bool volume_refused_ = false;
  std::map<std::string, std::string> confirmed_;  // next-cabinet names the user answered
  std::intptr_t output_ = 0;           // handle of the file being extracted
  std::int64_t output_size_ = 0, output_written_ = 0;
  bool output_failed_ = false;
  std::exception_ptr failure_;         // the first exception a callback caught
};

}  // namespace archive
