; uninstall.exe, which the installer (normq.nsi) builds with
;   makensis -INPUTCHARSET UTF8 -DVERSION=<x.y.z> -DCOPYRIGHT=<line> -DICON=<.ico> -DOUTFILE=<exe>
; and installs beside the programs. An ordinary NSIS program run in place, so that its exit
; status is the removal's: 0 once everything is gone, 2 when nothing was removed because normq
; runs, or when a file could not be deleted (what is left stays listed, so that the uninstaller
; can be run again). Its own file and the folder cannot go while it runs: a copy of it in the
; temporary folder, started with /finish=<pid>, removes them once this process has ended.

Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include "${__FILEDIR__}/common.nsh"

Name "${NAME}"
OutFile "${OUTFILE}"
; The folder this program is in; /D= (the finishing copy's) names it otherwise.
InstallDir "$EXEDIR"

!define MUI_ICON "${ICON}"
!define MUI_PAGE_HEADER_TEXT "$(UninstallHeader)"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$(UninstallDone)"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro NormqLangStrings
LangString UninstallHeader ${LANG_ENGLISH} "Removing ${NAME}"
LangString UninstallHeader ${LANG_JAPANESE} "${NAME} を削除しています"
LangString UninstallDone ${LANG_ENGLISH} "${NAME} has been removed"
LangString UninstallDone ${LANG_JAPANESE} "${NAME} を削除しました"
LangString ConfirmUninstall ${LANG_ENGLISH} "Remove ${NAME} from this computer?"
LangString ConfirmUninstall ${LANG_JAPANESE} "${NAME} をこのコンピューターから削除しますか?"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "normq"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "normq ${VERSION} uninstaller"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

!macro RemoveFile FILE
    ClearErrors
    Delete "$INSTDIR\${FILE}"
    !insertmacro StopOnError "$INSTDIR\${FILE}"
!macroend

Function .onInit
    SetShellVarContext all
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/finish=" $1
    ${IfNot} ${Errors}
        Call Finish
        Quit
    ${EndIf}
    ${IfNot} ${Silent}
        MessageBox MB_YESNO|MB_ICONQUESTION "$(ConfirmUninstall)" IDYES confirmed
        SetErrorLevel 1
        Quit
        confirmed:
    ${EndIf}
    !insertmacro StopIfNormqRuns
FunctionEnd

; The finishing copy: waits (a minute at most) for the uninstaller whose process id is $1 to end,
; then removes it and, if nothing else is in it, the folder; itself at the next restart.
Function Finish
    ; SYNCHRONIZE
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
    ${If} $2 P<> 0
        System::Call 'kernel32::WaitForSingleObject(p r2, i 60000) i'
        System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
FunctionEnd

Section "Remove"
    ; Again: normq may have been started while the confirmation was shown.
    !insertmacro StopIfNormqRuns
    !insertmacro ForEachFile RemoveFile
    ClearErrors
    Delete "$SMPROGRAMS\${NAME}.lnk"
    !insertmacro StopOnError "$SMPROGRAMS\${NAME}.lnk"
    ; Last: until every file is gone, the list of apps still offers to remove the rest.
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro StopOnError "HKLM\${UNINSTALL_KEY}"

    ; Whatever else the user put in the folder stays, and with it the folder.
    GetTempFileName $0
    ClearErrors
    CopyFiles /SILENT "$EXEPATH" $0
    ${If} ${Errors}
        ; The files are gone; these two stay until the next restart.
        Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
        RMDir /REBOOTOK "$INSTDIR"
    ${Else}
        System::Call 'kernel32::GetCurrentProcessId() i .r1'
        Exec '"$0" /S /finish=$1 /D=$INSTDIR'
    ${EndIf}
SectionEnd
