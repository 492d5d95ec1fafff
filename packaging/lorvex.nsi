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

; 64-bit like the programs: it starts where they run (and under a Wine
; without 32-bit support).
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Lorvex"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvex"
!define MENU_FOLDER "$SMPROGRAMS\Lorvex"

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
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetShellVarContext current
FunctionEnd

Section "Lorvex и Varnel" SecPrograms
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\Lorvex.exe"
  File "${STAGE}\Varnel.exe"
  File "${STAGE}\lorvex-cli.exe"
  File "${STAGE}\Lorvex.html"
  File "${STAGE}\ReadMe.txt"
  File "${STAGE}\License.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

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

Section "Uninstall"
  ; Only what the installer put there: files the user added to the folder
  ; (list files, archive libraries) stay, and so does the folder then.
  Delete "$INSTDIR\Lorvex.exe"
  Delete "$INSTDIR\Varnel.exe"
  Delete "$INSTDIR\lorvex-cli.exe"
  Delete "$INSTDIR\Lorvex.html"
  Delete "$INSTDIR\ReadMe.txt"
  Delete "$INSTDIR\License.txt"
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
