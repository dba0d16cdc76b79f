; The installer for 64-bit Windows, normq-<version>-setup-x64.exe. packaging/windows/CMakeLists.txt
; runs it (make windows-package) as
;   makensis -INPUTCHARSET UTF8 -DVERSION=<x.y.z> -DSTAGE=<dir> -DICON=<.ico> -DOUTFILE=<exe> normq.nsi
; where STAGE holds the files of the zip, which are the files it installs.
; Silent: setup.exe /S installs into Program Files (/D=<dir>, last, chooses another folder);
; uninstall.exe /S removes it again.

Unicode true
; A 64-bit installer: it writes the 64-bit registry and Program Files without redirection, and
; runs under 64-bit Wine, which starts no 32-bit program.
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh

!define NAME "正規分位点 normq"
!define PUBLISHER "The normq developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\normq"
!define UNINSTALLER "uninstall.exe"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\normq"
; Installing again offers the folder of the copy already there.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\normq.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages follow Windows' display language: Japanese there, English everywhere else.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "normq"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "normq ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

; The one list of the installed files, so that the uninstaller removes exactly these.
!macro ForEachFile MACRO
    !insertmacro ${MACRO} "normq.exe"
    !insertmacro ${MACRO} "normq-cli.exe"
    !insertmacro ${MACRO} "LICENSE.txt"
    !insertmacro ${MACRO} "README.txt"
!macroend
!macro InstallFile FILE
    File "${STAGE}/${FILE}"
!macroend
!macro RemoveFile FILE
    Delete "$INSTDIR\${FILE}"
!macroend

Function .onInit
    ; The Start-menu entry is for every user, as the programs in Program Files are.
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "normq" SectionMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    !insertmacro ForEachFile InstallFile
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\normq.exe"

    ; Apps & features (and Programs and Features) list the program from this key.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\normq.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; Quoted, since the folder's name has a space in it.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, the unit Windows reads it in.
    SectionGetSize ${SectionMain} $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !insertmacro ForEachFile RemoveFile
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only if empty: whatever else the user put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
