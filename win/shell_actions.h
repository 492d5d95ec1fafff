// What Lorvex's file commands ask of the shell: executing a file with a verb
// and parameters, starting a command line, copying files and deleting to the
// Recycle Bin through the shell's file operation (its own progress and
// confirmation dialogs), and the user's Send To folder. Tests put their own
// implementation in place.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win {

class ShellActions {
 public:
  virtual ~ShellActions() = default;
  virtual bool Execute(HWND owner, const std::string& verb, const std::string& file,
                       const std::string& parameters) = 0;
  virtual bool StartCommandLine(const std::string& command_line) = 0;
  // One copy operation of every source into `folder`, no flags.
  virtual bool CopyFiles(HWND owner, const std::vector<std::string>& sources, const std::string& folder) = 0;
  // Deletes with undo allowed (to the Recycle Bin); true when the shell
  // reports the operation done (not cancelled, not failed).
  virtual bool DeleteToRecycleBin(HWND owner, const std::string& path) = 0;
  // The Send To special folder (without a trailing separator; empty when
  // the shell has none).
  virtual std::string SendToFolder() = 0;
};

// The Windows folder ("C:\\WINDOWS"), in the ANSI code page; empty when the
// system does not say.
std::string WindowsFolder();

// The shell itself. Its command lines start the program the first token
// names (a full path in quotation marks finds nothing else).
ShellActions& SystemShell();
// The implementation in force (the shell unless a test replaced it).
ShellActions& Shell();
// Replaces the shell (null puts the system's back).
void SetShellActions(ShellActions* actions);

}  // namespace win
