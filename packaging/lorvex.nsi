; The installer of Lorvex and Varnel for one user: no administrator rights,
; the programs go to the user's own programs folder below the local
; application data, where the settings files beside them stay writable.
; scripts/package.sh runs makensis with these defined:
;   VERSION     the version, as "3.13"
;   VERSION4    the same with four parts, as "3.13.0.0"
;   STAGE       the folder holding the files to install
;   SOURCE      the project's top folder (icons)
;   OUTFILE     the installer to write
; The uninstaller takes /REMOVESETTINGS to remove the settings files without
; asking (for a silent run, /S, which otherwise keeps them).
; A folder that already holds files no install of these programs put there
; is never taken silently: the installer asks (or, silent, exits with error
; level 2 unless given /FORCE). What it writes is listed in Uninstall.dat,
; and the uninstaller removes only the files that list names.

; 64-bit like the programs: it starts where they run (and under a Wine
; without 32-bit support).
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include TextFunc.nsh
!include WordFunc.nsh

!define PRODUCT "Lorvex"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvex"
!define MENU_FOLDER "$SMPROGRAMS\Lorvex"
; The list of the files the installer wrote into the folder.
!define FILE_LIST "Uninstall.dat"

Name "Lorvex и Varnel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lorvex"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "Lorvex ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1049 "ProductName" "Lorvex"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка Lorvex и Varnel ${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "Lorvex"

!define MUI_ICON "${SOURCE}\lorvex\lorvex.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Установка Lorvex и Varnel ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Lorvex ищет текст в файлах: в папках, в пяти русских кодировках, в RTF и внутри архивов.$\r$\n$\r$\nVarnel ищет файлы по имени внутри архивов и извлекает их.$\r$\n$\r$\nПрограммы устанавливаются только для вас, в вашу папку программ; права администратора не нужны. Настройки хранятся рядом с программами.$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!define MUI_LICENSEPAGE_TEXT_TOP "Лицензии программ и библиотек, входящих в поставку."
!define MUI_LICENSEPAGE_BUTTON "Далее >"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Нажмите «Далее», если вы согласны с условиями."
!define MUI_FINISHPAGE_RUN "$INSTDIR\Lorvex.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить Lorvex"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\ReadMe.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Открыть ReadMe.txt"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\License.txt"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; Names (", " between them) of the entries of $INSTDIR that no install of
; these programs put there; "" when there are none.
Var Foreign

; Whether the entry named on the stack is one of ours: pushes 1 or 0. Ours
; are the names the folder's list says an install wrote, the settings files
; and the archive libraries the programs keep beside themselves, and - in a
; folder an older version installed without a list - that version's files.
Function IsOwnEntry
  Exch $0
  Push $1
  Push $2
  Push $R9
  StrCpy $1 0
  ${If} $0 == "Lorvex.ini"
  ${OrIf} $0 == "Varnel.ini"
  ${OrIf} $0 == "unrar3.dll"
  ${OrIf} $0 == "unacev2.dll"
  ${OrIf} $0 == "${FILE_LIST}"
    StrCpy $1 1
  ${ElseIf} ${FileExists} "$INSTDIR\${FILE_LIST}"
    ClearErrors
    FileOpen $2 "$INSTDIR\${FILE_LIST}" r
    ${IfNot} ${Errors}
      ${Do}
        ClearErrors
        FileRead $2 $R9
        ${If} ${Errors}
          ${Break}
        ${EndIf}
        ${TrimNewLines} $R9 $R9
        ${If} $R9 == $0
          StrCpy $1 1
          ${Break}
        ${EndIf}
      ${Loop}
      FileClose $2
    ${EndIf}
  ${Else}
    ReadRegStr $2 HKCU "${UNINST_KEY}" "InstallLocation"
    ${If} $2 == $INSTDIR
      ${If} $0 == "Lorvex.exe"
      ${OrIf} $0 == "Varnel.exe"
      ${OrIf} $0 == "lorvex-cli.exe"
      ${OrIf} $0 == "Lorvex.html"
      ${OrIf} $0 == "ReadMe.txt"
      ${OrIf} $0 == "License.txt"
      ${OrIf} $0 == "Uninstall.exe"
        StrCpy $1 1
      ${EndIf}
    ${EndIf}
  ${EndIf}
  StrCpy $0 $1
  Pop $R9
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Sets $Foreign for $INSTDIR (the first ten names, then "...").
Function FindForeign
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $Foreign ""
  StrCpy $3 0
  ClearErrors
  FindFirst $0 $1 "$INSTDIR\*"
  ${Do}
    ${If} ${Errors}
    ${OrIf} $1 == ""
      ${Break}
    ${EndIf}
    ${If} $1 != "."
    ${AndIf} $1 != ".."
      Push $1
      Call IsOwnEntry
      Pop $2
      ${If} $2 == 0
        IntOp $3 $3 + 1
        ${If} $3 <= 10
          ${If} $Foreign != ""
            StrCpy $Foreign "$Foreign, "
          ${EndIf}
          StrCpy $Foreign "$Foreign$1"
        ${ElseIf} $3 == 11
          StrCpy $Foreign "$Foreign, ..."
        ${EndIf}
      ${EndIf}
    ${EndIf}
    ClearErrors
    FindNext $0 $1
  ${Loop}
  FindClose $0
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function .onInit
  SetShellVarContext current
  ; Silent, a folder holding files of the user's own is refused unless the
  ; command line says /FORCE: the user's files would be replaced.
  ${If} ${Silent}
    Call FindForeign
    ${If} $Foreign != ""
      ${GetParameters} $R0
      ClearErrors
      ${GetOptions} $R0 "/FORCE" $R1
      ${If} ${Errors}
        SetErrorLevel 2
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; Leaving the folder page: a folder holding files of the user's own is
; taken only when the user says so.
Function DirectoryLeave
  Call FindForeign
  ${If} $Foreign != ""
    MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
      "В папке «$INSTDIR» уже есть файлы, которые установила не эта программа:$\r$\n$Foreign$\r$\n$\r$\nФайлы с теми же именами, что у файлов программы, будут заменены. Программа удаления удалит только файлы, записанные установкой.$\r$\n$\r$\nУстановить в эту папку? Ответьте «Нет», чтобы выбрать другую." \
      IDYES keep
    Abort
    keep:
  ${EndIf}
FunctionEnd

; Installs one file of the stage and adds its name to the list ($9 open).
!macro InstallFile NAME
  File "${STAGE}\${NAME}"
  FileWrite $9 "${NAME}$\r$\n"
!macroend

Section "Lorvex и Varnel" SecPrograms
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; What this install writes, for its uninstaller.
  FileOpen $9 "$INSTDIR\${FILE_LIST}" w
  !insertmacro InstallFile "Lorvex.exe"
  !insertmacro InstallFile "Varnel.exe"
  !insertmacro InstallFile "lorvex-cli.exe"
  !insertmacro InstallFile "Lorvex.html"
  !insertmacro InstallFile "ReadMe.txt"
  !insertmacro InstallFile "License.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  FileWrite $9 "Uninstall.exe$\r$\n"
  FileClose $9

  ; The shortcuts start the programs in their own folder.
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Lorvex.lnk" "$INSTDIR\Lorvex.exe" "" "$INSTDIR\Lorvex.exe" 0 \
    SW_SHOWNORMAL "" "Поиск текста в файлах"
  CreateShortcut "${MENU_FOLDER}\Varnel.lnk" "$INSTDIR\Varnel.exe" "" "$INSTDIR\Varnel.exe" 0 \
    SW_SHOWNORMAL "" "Поиск файлов в архивах"
  CreateShortcut "${MENU_FOLDER}\Справка Lorvex.lnk" "$INSTDIR\Lorvex.html"

  ; The entry of the installed-programs list, the current user's own.
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "Lorvex и Varnel ${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "Lorvex"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Lorvex.exe,0"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Deletes the files the install's list names: plain names in the folder
; only (a list that names anything else is not followed there).
Function un.DeleteListedFiles
  Push $0
  Push $1
  Push $2
  ClearErrors
  FileOpen $0 "$INSTDIR\${FILE_LIST}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileRead $0 $1
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      ${un.TrimNewLines} $1 $1
      ${un.WordFind} $1 "\" "E#" $2
      ${If} ${Errors}
      ${AndIf} $1 != ""
      ${AndIf} $1 != "."
      ${AndIf} $1 != ".."
        ClearErrors
        ${un.WordFind} $1 "/" "E#" $2
        ${If} ${Errors}
          ClearErrors
          ${un.WordFind} $1 ":" "E#" $2
          ${If} ${Errors}
            Delete "$INSTDIR\$1"
          ${EndIf}
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $0
  ${EndIf}
  Delete "$INSTDIR\${FILE_LIST}"
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Section "Uninstall"
  ; Only what the installer wrote, as its list says: files the user keeps in
  ; the folder (their own, list files, archive libraries) stay, and so does
  ; the folder then.
  Call un.DeleteListedFiles
  Delete "$INSTDIR\Uninstall.exe"

  Delete "${MENU_FOLDER}\Lorvex.lnk"
  Delete "${MENU_FOLDER}\Varnel.lnk"
  Delete "${MENU_FOLDER}\Справка Lorvex.lnk"
  RMDir "${MENU_FOLDER}"

  DeleteRegKey HKCU "${UNINST_KEY}"

  ; The settings files: asked about; a silent run keeps them unless told
  ; /REMOVESETTINGS.
  ${If} ${FileExists} "$INSTDIR\Lorvex.ini"
  ${OrIf} ${FileExists} "$INSTDIR\Varnel.ini"
    ${un.GetParameters} $R0
    ClearErrors
    ${un.GetOptions} $R0 "/REMOVESETTINGS" $R1
    ${If} ${Errors}
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
        "Удалить и файлы настроек (Lorvex.ini, Varnel.ini)?$\r$\n$\r$\nЕсли вы собираетесь установить программы снова, ответьте «Нет»: настройки сохранятся." \
        /SD IDNO IDYES remove_settings
      Goto settings_done
    ${EndIf}
    remove_settings:
    Delete "$INSTDIR\Lorvex.ini"
    Delete "$INSTDIR\Varnel.ini"
    settings_done:
  ${EndIf}

  RMDir "$INSTDIR"
SectionEnd
