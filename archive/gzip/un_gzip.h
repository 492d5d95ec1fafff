// TUnGZip: extracts single-file compressed archives (atGZip): GZIP members
// and files of the Unix compress program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/un_base.h"

namespace archive {

enum TGzTarDeleteOption { doFinal, doAllowUndo };

class TUnGZip : public TUnBase {
 public:
  TUnGZip();

  // The folder for temporary files: the system's temporary folder when empty
  // or not an existing folder. Setting a folder that does not exist asks
  // ConfirmCreateTempDir ("Directory does not exist... Create?"); a yes
  // creates it, anything else (or no handler) keeps the system's folder.
  std::string TempDir() const;
  void SetTempDir(const std::string& dir);
  std::function<bool(const std::string& dir)> ConfirmCreateTempDir;

  TGzTarDeleteOption GzTarDeleteOptions = doFinal;  // no effect in these paths

 protected:
  void ExtractEntries(TFileStream32& in) override;

 private:
  class MemberSink;
  struct Member;
  bool ReadMember(TFileStream32& in, Member& m);
  std::string OutputName(const Member& m) const;
  bool DecodeMember(TFileStream32& in, const Member& m);
  void ExtractNestedTar();

  std::string temp_dir_;
  bool untar_requested_ = false;
  int nested_count_ = 0;
};

}  // namespace archive
