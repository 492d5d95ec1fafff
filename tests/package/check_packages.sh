#!/usr/bin/env bash
# The two downloads in dist/ (scripts/package.sh) as a Windows user meets
# them, under Wine in a fresh prefix whose user name is Cyrillic:
#   - the programs import only the system's own DLLs, carry the version;
#   - the installer runs silently into the user's programs folder, makes the
#     Start-menu shortcuts and the installed-programs entry;
#   - the installed Lorvex, started from its shortcut, finds a planted word;
#     the installed Varnel shows its window; lorvex-cli searches too;
#   - the uninstaller runs silently, keeps the settings files (or removes
#     them when told) and leaves nothing else;
#   - a folder that holds the user's own files is refused by a silent install
#     (error level 2, nothing written) unless told /FORCE; the uninstaller of
#     such an install removes only what the installer wrote;
#   - the ZIP unpacks into a Cyrillic folder and its Lorvex starts there.
# Needs a display: run it under xvfb-run; it starts openbox itself.
# Takes the folder of the downloads as its argument (default: dist/).
# Screenshots go to build/package-test/shots/.
set -u
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$top"
version=$(cat build/release/version.txt)
name="Lorvex-$version"
dist=$(cd "${1:-$top/dist}" && pwd)
zip="$dist/$name-win64.zip"
setup="$dist/$name-setup.exe"
work="$top/build/package-test"
shots="$work/shots"
rm -rf "$work"
mkdir -p "$shots"

passed=0
failed=0
check() {  # check "what" command...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    echo "FAILED: $what"
    failed=$((failed + 1))
  fi
}
finish() {
  echo "packages: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

user="Пользователь"
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d" LC_ALL=ru_RU.UTF-8 USER="$user" LOGNAME="$user"
drive_c="$WINEPREFIX/drive_c"
# Every Wine step is bounded, so that a program stuck on a dialog fails its
# check instead of hanging the run.
settle() { timeout 120 wineserver -w; }
w() { timeout 120 wine "$@"; }
home="$drive_c/users/$user"
programs="$home/AppData/Local/Programs/Lorvex"
menu="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lorvex"
uninst_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvex'

check "both downloads exist" test -s "$zip" -a -s "$setup"
[ "$failed" -eq 0 ] || finish

# --- The files, before Wine -------------------------------------------------
unpacked="$work/unpacked"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
listing=$(cd "$unpacked" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
expected="./$name/License.txt ./$name/Lorvex.exe ./$name/Lorvex.html ./$name/ReadMe.txt ./$name/Varnel.exe ./$name/lorvex-cli.exe "
check "the ZIP holds the three programs, the help, the read-me and the licences, nothing else" \
  test "$listing" = "$expected"

# The DLLs every Windows has; nothing of the compiler's runtime, no zlib1.dll.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|advapi32|ole32|oleaut32|shlwapi|msvcrt|msimg32|version|uxtheme|winmm|imm32)\.dll$'
only_system_dlls() {
  local dlls
  dlls=$(LC_ALL=C x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  echo "  $(basename "$1") imports: $(echo $dlls)"
  [ -n "$dlls" ] && ! echo "$dlls" | grep -Ev "$system_dlls" | grep -q .
}
version_resource() {  # the FileVersion and ProductVersion strings of the version resource
  local strings
  strings=$(strings -el "$1")
  [ "$(echo "$strings" | grep -A1 -x FileVersion | tail -n 1)" = "$version" ] &&
    [ "$(echo "$strings" | grep -A1 -x ProductVersion | tail -n 1)" = "$version" ]
}
for exe in Lorvex.exe Varnel.exe lorvex-cli.exe; do
  check "$exe imports only system DLLs" only_system_dlls "$unpacked/$name/$exe"
done
for exe in Lorvex.exe Varnel.exe; do
  check "$exe's version resource says $version" version_resource "$unpacked/$name/$exe"
done

# --- A fresh prefix with a Cyrillic user name ---------------------------------
openbox >/dev/null 2>&1 &
openbox_pid=$!
trap 'wineserver -k 2>/dev/null; kill $openbox_pid 2>/dev/null' EXIT
timeout 300 wineboot -i >/dev/null 2>&1
settle
cp -n /usr/share/wine/fonts/* "$drive_c/windows/Fonts/" 2>/dev/null
check "the prefix's user folder is C:\\users\\$user" test -d "$home"
x86_64-w64-mingw32-gcc -std=c11 -O2 -municode -o "$work/window_probe.exe" \
  tests/package/window_probe.c || { echo "FAILED: building the window probe"; finish; }
probe() { w "$work/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
# A start shows the main window and no message box, except the notice of
# the missing ACE library that older builds show (said, and closed).
started() {  # started "caption pattern" "what probe wait printed"
  grep -q "^window: $1" <<<"$2" && ! grep '^box: ' <<<"$2" | grep -vq 'unacev2\.dll'
}
shot() { import -window root "$shots/$1.png"; }

# --- A folder holding the user's own files ------------------------------------
tools="$drive_c/Tools"
mkdir -p "$tools"
printf 'my own read-me\r\n' >"$tools/ReadMe.txt"
printf 'my own licence\r\n' >"$tools/License.txt"
w "$setup" /S '/D=C:\Tools' >/dev/null 2>&1
refused=$?
settle
users_files_intact() {  # users_files_intact folder "names that must be all"
  local left
  left=$( (cd "$1" && ls -A) | tr '\n' ' ')
  [ "$left" = "$2" ] || { echo "  in the folder: '$left'"; return 1; }
  grep -q '^my own read-me' "$1/ReadMe.txt" && grep -q '^my own licence' "$1/License.txt"
}
check "a silent install into a folder of the user's own files is refused (error level $refused)" \
  test "$refused" -eq 2
check "and writes nothing there" users_files_intact "$tools" "License.txt ReadMe.txt "
# Told /FORCE it installs (beside a file of the user's own); its uninstaller
# then removes only what it wrote.
tools2="$drive_c/Tools2"
mkdir -p "$tools2"
printf 'my notes\r\n' >"$tools2/notes.txt"
w "$setup" /S /FORCE '/D=C:\Tools2' >/dev/null 2>&1
forced=$?
settle
check "told /FORCE, a silent install goes there (error level $forced)" \
  bash -c 'test "$1" -eq 0 && test -f "$2/Lorvex.exe" && test -f "$2/notes.txt"' _ "$forced" "$tools2"
# A file the user adds after the install, named as none of the programs'.
printf 'mine\r\n' >"$tools2/Readme-mine.txt"
w "$tools2/Uninstall.exe" /S >/dev/null 2>&1
settle
sleep 2
only_users_files() {
  local left
  left=$( (cd "$tools2" && ls -A) | tr '\n' ' ')
  [ "$left" = "notes.txt Readme-mine.txt " ] || { echo "  left in the folder: '$left'"; return 1; }
}
check "its uninstaller removes what it wrote and keeps the user's files" only_users_files

# --- Silent install -----------------------------------------------------------
install_silently() {
  w "$setup" /S >/dev/null 2>&1
  settle
}
install_silently
installed() {
  for f in Lorvex.exe Varnel.exe lorvex-cli.exe Lorvex.html ReadMe.txt License.txt Uninstall.exe; do
    [ -f "$programs/$f" ] || { echo "  missing: $programs/$f"; return 1; }
  done
  cmp -s "$programs/Lorvex.exe" "$unpacked/$name/Lorvex.exe"
}
check "the installer put the programs into %LOCALAPPDATA%\\Programs\\Lorvex" installed
check "Start-menu shortcuts for Lorvex and Varnel" test -f "$menu/Lorvex.lnk" -a -f "$menu/Varnel.lnk"
# reg.exe writes into a pipe in the OEM code page.
entry() { w reg query "$uninst_key" /v "$1" 2>/dev/null | iconv -f CP866 -t UTF-8 | tr -d '\r' |
  sed -n "s/^ *$1 *REG_[A-Z]* *//p"; }
check "the installed-programs entry says version $version" test "$(entry DisplayVersion)" = "$version"
check "the entry's uninstaller is the installed one" \
  test "$(entry UninstallString)" = "\"C:\\users\\$user\\AppData\\Local\\Programs\\Lorvex\\Uninstall.exe\""
cli_version=$(w "$programs/lorvex-cli.exe" --version 2>/dev/null | tr -d '\r')
check "lorvex-cli --version says $version" test "$cli_version" = "lorvex-cli $version"

# --- The installed programs ---------------------------------------------------
# A planted word in a Cyrillic folder of the user's documents (Windows-1251).
notes="$home/Documents/Заметки"
mkdir -p "$notes"
printf 'Дорогой друг! Наша планета Земля.\r\n' | iconv -f UTF-8 -t CP1251 >"$notes/письмо.txt"
printf 'Здесь нет искомого слова.\r\n' | iconv -f UTF-8 -t CP1251 >"$notes/другое.txt"
# Its output into a pipe is Windows-1251 (or UTF-8): either reading will do.
found=$(w "$programs/lorvex-cli.exe" search --query планета "C:\\users\\$user\\Documents\\Заметки" 2>/dev/null)
found="$found $(iconv -f CP1251 -t UTF-8 <<<"$found" 2>/dev/null)"
check "the installed lorvex-cli finds the planted word" \
  bash -c '[[ $1 == *письмо.txt* && $1 != *другое.txt* ]]' _ "$found"

# Lorvex from its shortcut, with its settings beside it: that folder ticked,
# the word in the query box; Enter starts the search.
printf '[SET]\r\nLastText=планета\r\next=*.*\r\nSubDir=1\r\n[Charset]\r\nWIN=1\r\nOEM=1\r\nKOI=1\r\nISO=1\r\nUNICODE=1\r\n[DirList]\r\n1=1 C:\\users\\%s\\Documents\\Заметки\r\n' \
  "$user" | iconv -f UTF-8 -t CP1251 >"$programs/Lorvex.ini"
w start "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Lorvex\\Lorvex.lnk" >/dev/null 2>&1
waited=$(probe wait Lorvex.exe 60)
echo "$waited" | sed 's/^/  /'
check "the installed Lorvex shows its main window" started ".*Заметки" "$waited"
search_rows() {
  local rows
  local press
  timeout 20 xdotool search --sync --limit 1 --name 'Заметки' windowactivate --sync >/dev/null 2>&1
  # Under Wine the first key a new window gets only takes the keyboard's
  # state and is lost: a Shift goes first. Enter is pressed again if no run
  # has shown a row after a while (a second search of two files is harmless).
  for press in 1 2 3; do
    xdotool key --clearmodifiers shift
    xdotool key --clearmodifiers Return
    for _ in $(seq 1 20); do
      rows=$(probe rows Lorvex.exe)
      grep -q '^row: ' <<<"$rows" && break 2
      sleep 0.5
    done
  done
  echo "$rows" | sed 's/^/  /'
  grep -q "^row: письмо.txt	C:\\\\users\\\\$user\\\\Documents\\\\Заметки\\\\$" <<<"$rows" &&
    ! grep -q 'другое' <<<"$rows"
}
check "a search from the installed Lorvex finds the planted word" search_rows
shot installed-lorvex
closes() { probe close "$1" 30 | grep -q '^closed: yes'; }
check "Lorvex closes" closes Lorvex.exe

w start "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Lorvex\\Varnel.lnk" >/dev/null 2>&1
waited=$(probe wait Varnel.exe 60)
echo "$waited" | sed 's/^/  /'
check "the installed Varnel shows its main window" started "Поиск файлов в архивах$" "$waited"
sleep 1
shot installed-varnel
check "Varnel closes" closes Varnel.exe
settle
# Lorvex.ini was planted without the window's geometry: closing writes it.
wrote_settings() { grep -q '^fWidth=' "$programs/Lorvex.ini" && grep -q '^ScanDir=' "$programs/Varnel.ini"; }
check "both programs wrote their settings beside themselves" wrote_settings

# --- Silent uninstall, keeping and then removing the settings -------------------
uninstall_silently() {
  w "$programs/Uninstall.exe" /S "$@" >/dev/null 2>&1
  settle
}
nothing_left() {  # nothing_left "what stays in the folder"
  local left
  left=$( (cd "$programs" 2>/dev/null && ls -A) | tr '\n' ' ')
  [ "$left" = "$1" ] || { echo "  left in the folder: '$left'"; return 1; }
  [ ! -e "$menu" ] || { echo "  left: the Start-menu folder"; return 1; }
  w reg query "$uninst_key" >/dev/null 2>&1
  [ $? -eq 1 ] || { echo "  left: $uninst_key"; return 1; }  # 1: no such key
}
uninstall_silently
check "a silent uninstall leaves only the settings files" nothing_left "Lorvex.ini Varnel.ini "
install_silently
check "installing again keeps the settings" bash -c 'test -f "$0/Lorvex.exe" && grep -q "^LastText=" "$0/Lorvex.ini"' "$programs"
uninstall_silently /REMOVESETTINGS
removed_all() { [ ! -e "$programs" ] && nothing_left ""; }
check "a silent uninstall told /REMOVESETTINGS leaves nothing" removed_all

# --- The ZIP in a Cyrillic folder -----------------------------------------------
portable="$drive_c/Мои программы/Поиск"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
wine "$portable/$name/Lorvex.exe" >/dev/null 2>&1 &
waited=$(probe wait Lorvex.exe 60)
echo "$waited" | sed 's/^/  /'
check "Lorvex from the ZIP starts in a Cyrillic folder" started "каталоги для поиска не выбраны$" "$waited"
sleep 1
shot zip-lorvex
probe close Lorvex.exe 30 >/dev/null
settle
check "and keeps its settings beside itself there" grep -q '^fWidth=' "$portable/$name/Lorvex.ini"

finish
