; uninstall.exe, which the installer (normq.nsi) builds with
;   makensis -INPUTCHARSET UTF8 -DVERSION=<x.y.z> -DCOPYRIGHT=<line> -DICON=<.ico> -DOUTFILE=<exe>
; and installs beside the programs. An ordinary NSIS program run in place, so that its exit
; status is the removal's: 0 once everything is gone, 2 when nothing was removed because normq
; runs, or when a file could not be deleted (what is left stays listed, so that the uninstaller
; can be run again). Its own file and the folder cannot go while it runs: a copy of it in the
; temporary folder, started with /finish=<pid>, removes them once this process has ended, and
; with them the empty folders above that setup created (/created=<folder>).
; It removes the registration (the list of apps' key and the Start-menu entry) only when that
; points at its own folder, so that a copy left elsewhere cannot unregister the installed one;
; a registration already gone is nothing to fail on.

Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include "${__FILEDIR__}/common.nsh"

Name "${NAME}"
Caption "$(UninstallCaption)"
OutFile "${OUTFILE}"
; The folder this program is in; /D= (the finishing copy's) names it otherwise.
InstallDir "$EXEDIR"

!define MUI_ICON "${ICON}"
!define MUI_PAGE_HEADER_TEXT "$(UninstallHeader)"
!define MUI_PAGE_HEADER_SUBTEXT "$(UninstallWait)"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$(UninstallDone)"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(UninstallDoneText)"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$(UninstallAborted)"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(UninstallAbortedText)"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro NormqLangStrings
LangString UninstallCaption ${LANG_ENGLISH} "Uninstall ${NAME}"
LangString UninstallCaption ${LANG_JAPANESE} "${NAME} のアンインストール"
LangString UninstallWait ${LANG_ENGLISH} "Please wait while ${NAME} is removed."
LangString UninstallWait ${LANG_JAPANESE} "${NAME} を削除しています。しばらくお待ちください。"
LangString UninstallDoneText ${LANG_ENGLISH} "It was removed from this computer."
LangString UninstallDoneText ${LANG_JAPANESE} "このコンピューターから削除しました。"
LangString UninstallAborted ${LANG_ENGLISH} "Removal stopped"
LangString UninstallAborted ${LANG_JAPANESE} "削除を中止しました"
LangString UninstallAbortedText ${LANG_ENGLISH} "${NAME} was not removed completely."
LangString UninstallAbortedText ${LANG_JAPANESE} "${NAME} は完全には削除されていません。"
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
    ${GetOptions} $0 "/created=" $3
    Call RemoveCreatedParents
    Delete /REBOOTOK "$EXEPATH"
FunctionEnd

; Removes the folders from $INSTDIR's parent up to $3, the highest that setup created, each only
; when empty; nothing when $3 is no folder above $INSTDIR.
Function RemoveCreatedParents
    StrLen $4 "$3\"
    StrCpy $5 "$INSTDIR" $4
    ${If} $3 == ""
    ${OrIf} $5 != "$3\"
        Return
    ${EndIf}
    StrLen $4 $3
    StrCpy $5 $INSTDIR
    ${Do}
        ${GetParent} $5 $5
        StrLen $6 $5
        ${If} $6 < $4
            ${Break}
        ${EndIf}
        RMDir $5
    ${Loop}
FunctionEnd

Section "Remove"
    ; Again: normq may have been started while the confirmation was shown.
    !insertmacro StopIfNormqRuns
    !insertmacro ForEachFile RemoveFile
    ; The registration, when it is this folder's or there is none: a Start-menu entry without a
    ; key is the last copy's.
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R2 ""
    ${If} $R1 != ""
        !insertmacro FullPath $R1
        StrCpy $R1 $R0
        !insertmacro FullPath $INSTDIR
    ${EndIf}
    ${If} $R1 == ""
    ${OrIf} $R1 == $R0
        ${If} ${FileExists} "$SMPROGRAMS\${NAME}.lnk"
            ClearErrors
            Delete "$SMPROGRAMS\${NAME}.lnk"
            !insertmacro StopOnError "$SMPROGRAMS\${NAME}.lnk"
        ${EndIf}
    ${EndIf}
    ${If} $R1 != ""
    ${AndIf} $R1 == $R0
        ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "CreatedFolder"
        ; Last: until every file is gone, the list of apps still offers to remove the rest.
        ClearErrors
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
        !insertmacro StopOnError "HKLM\${UNINSTALL_KEY}"
    ${EndIf}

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
        Exec '"$0" /S /finish=$1 /created="$R2" /D=$INSTDIR'
    ${EndIf}
SectionEnd
