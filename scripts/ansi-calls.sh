#!/usr/bin/env bash
# ansi-calls.sh [DIR...]: fails, naming file:line, where a source outside os/
# calls the file system through an ANSI ("...A") entry point or fopen: those
# take paths in the ANSI code page, which cannot carry every name on the disk.
# Paths are UTF-8 and reach the disk through os/ (the wide API on Windows).
# Without arguments every source folder of the project is checked.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
if [ $# -eq 0 ]; then
  set -- $(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name build ! -name os -printf '%P\n' | sort)
fi
calls='FindFirstFileA|FindFirstFileExA|FindNextFileA|CreateFileA|GetFileAttributesA|GetFileAttributesExA'
calls+='|SetFileAttributesA|DeleteFileA|RemoveDirectoryA|CreateDirectoryA|CreateDirectoryExA|MoveFileA'
calls+='|MoveFileExA|CopyFileA|CopyFileExA|ReplaceFileA|GetTempPathA|GetTempFileNameA|GetFullPathNameA'
calls+='|GetLongPathNameA|GetShortPathNameA|GetModuleFileNameA|GetCurrentDirectoryA|SetCurrentDirectoryA'
calls+='|GetSystemDirectoryA|GetWindowsDirectoryA|LoadLibraryA|LoadLibraryExA|ShellExecuteA|ShellExecuteExA'
calls+='|SHFileOperationA|GetFinalPathNameByHandleA|GetDiskFreeSpaceExA|GetVolumeInformationA|fopen'
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' "\\b($calls)\\s*\\(" "$@" 2>/dev/null |
        grep -vE '^(\./)?os/' || true)
if [ -n "$found" ]; then
  echo "ANSI file calls (paths must go through os/, which uses the wide API):"
  echo "$found"
  exit 1
fi
echo "ansi-calls: none in $*"
