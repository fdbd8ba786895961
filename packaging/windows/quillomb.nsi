; The Windows installer: makensis -DVERSION=… -DBUILD=<cross-build tree> -DOUTFILE=… quillomb.nsi
; Quillomb.scr goes into the system folder, where the Screen Saver settings list screensavers;
; settings.exe and the bitmaps into Program Files\Quillomb (or the folder chosen), which the
; settings key names as pathToData. The other values that a user already has are kept.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include x64.nsh

!define KEY "software\Zentavo\Quillomb1.0"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillomb"

Name "Quillomb ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quillomb"
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Writes the value only when the key does not have it yet.
!macro DefaultValue NAME TEXT
  ClearErrors
  ReadRegStr $0 HKCU "${KEY}" "${NAME}"
  ${If} ${Errors}
    WriteRegStr HKCU "${KEY}" "${NAME}" "${TEXT}"
  ${EndIf}
!macroend

Section "Quillomb"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${BUILD}\settings\win32\settings.exe"
  File "${BUILD}\assets\gold-Modified.bmp"
  File "${BUILD}\assets\dark_me-Modified.bmp"
  File "${BUILD}\assets\me1.bmp"
  File "${BUILD}\assets\me2.bmp"
  SetOutPath "$SYSDIR"
  File "${BUILD}\saver\Quillomb.scr"

  ; Where the files are now, even when an earlier install put them elsewhere.
  WriteRegStr HKCU "${KEY}" "pathToData" "$INSTDIR\"
  !insertmacro DefaultValue "ReflectionTexture" ""
  !insertmacro DefaultValue "isReflected" "0"
  !insertmacro DefaultValue "isAnimated" "1"
  !insertmacro DefaultValue "isAudioEnabled" "1"
  !insertmacro DefaultValue "Speed" "5"
  !insertmacro DefaultValue "RotationType" "3"
  !insertmacro DefaultValue "resolution" "0"
  !insertmacro DefaultValue "WatchType" "0"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillomb screensaver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zentavo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\Quillomb.scr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  Delete "$SYSDIR\Quillomb.scr"
  Delete "$INSTDIR\settings.exe"
  Delete "$INSTDIR\gold-Modified.bmp"
  Delete "$INSTDIR\dark_me-Modified.bmp"
  Delete "$INSTDIR\me1.bmp"
  Delete "$INSTDIR\me2.bmp"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KEY}"
  DeleteRegKey /ifempty HKCU "software\Zentavo"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
