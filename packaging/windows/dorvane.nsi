; The Windows installer of Dorvane: a per-user install, no administrator rights.
;
;   makensis -DSTAGE=<folder with dorvane.exe and its files> -DFIRST_SETTINGS=<first-settings.nsh> -DICON=<.ico>
;            -DVERSION=1.0 -DOUTFILE=<Dorvane-setup.exe> packaging/windows/dorvane.nsi
;
; scripts/build-windows.sh makes STAGE and FIRST_SETTINGS and runs this.
; A 64-bit installer, like the program (and so it runs where only 64-bit Wine exists).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "Dorvane"
!define MAKER "Meltrin"
!define SETTINGS_KEY "Software\${MAKER}\${APP}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\dorvane.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

; A clock that runs holds its files open: ask to close it first. The clock
; holds the mutex "DORVANE" while it runs; the small cross at the top right of
; its face (the close picture) saves its settings and closes it.
LangString ClockRunning ${LANG_ENGLISH} "${APP} is running. Close it (click the small cross at the top right of the clock) and try again."
LangString ClockRunning ${LANG_FRENCH} "${APP} est ouvert. Fermez-le (cliquez sur la petite croix en haut ${U+00E0} droite de l'horloge) puis r${U+00E9}essayez."
!macro WaitForClosedClock
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "DORVANE") p .r0'
    ${If} $0 P<> 0
      System::Call 'kernel32::CloseHandle(p r0)'
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ClockRunning)" /SD IDCANCEL IDRETRY retry
      Abort
    ${EndIf}
!macroend
!include "LogicLib.nsh"

Function .onInit
  !insertmacro WaitForClosedClock
FunctionEnd

Function un.onInit
  !insertmacro WaitForClosedClock
FunctionEnd

; The program's folder as "Son" names it (see the first settings below).
Var DataDir

Section "Dorvane"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\dorvane.exe" "" "$INSTDIR\dorvane.exe" 0

  ; The first settings, only where none exist: a reinstall keeps the user's.
  ClearErrors
  EnumRegValue $0 HKCU "${SETTINGS_KEY}" 0
  ${If} ${Errors}
  ${OrIf} $0 == ""
    ; "Son" names the installed alarm.mp3 as the clock reads it back: through the
    ; ANSI registry calls, in code page 1252. A folder whose name has a letter
    ; that code page lacks (a Polish or Greek user name) is named by its short
    ; (8.3) form.
    StrCpy $DataDir "$INSTDIR"
    System::Call 'kernel32::WideCharToMultiByte(i 1252, i 0x400, w "$INSTDIR", i -1, p 0, i 0, p 0, *i .r1) i .r0'
    ${If} $1 <> 0
      GetFullPathName /SHORT $0 "$INSTDIR"
      ${If} $0 != ""
        StrCpy $DataDir $0
      ${EndIf}
    ${EndIf}
    !include "${FIRST_SETTINGS}"
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\dorvane.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The clock no longer starts with the session.
  DeleteRegValue HKCU "${RUN_KEY}" "${APP}"
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The settings are the user's: removed only when asked (kept in a silent uninstall).
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Also remove your ${APP} settings (alarm time, sound, theme, place)?" /SD IDNO IDNO keep
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\${MAKER}"
  keep:
SectionEnd
