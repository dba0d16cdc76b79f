; What the installer (normq.nsi) and the uninstaller (uninstall.nsi) share: the names, the one
; list of installed files, and the check for a running normq.

!include LogicLib.nsh
!include FileFunc.nsh

!define NAME "正規分位点 normq"
!define PUBLISHER "The normq developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\normq"
!define UNINSTALLER "uninstall.exe"
; The exit status of a silent run that changed nothing because normq was running, or that failed
; to copy or delete a file: NSIS's own for an aborted run.
!define FAILED_STATUS 2

; The footer of every page: the product, not the tool that made the program.
BrandingText "${NAME} ${VERSION}"

; The one list of the installed files, so that the uninstaller removes exactly these. The programs
; come first: they are the files that a running normq holds.
!macro ForEachFile MACRO
    !insertmacro ${MACRO} "normq.exe"
    !insertmacro ${MACRO} "normq-cli.exe"
    !insertmacro ${MACRO} "LICENSE.txt"
    !insertmacro ${MACRO} "README.txt"
!macroend

; $R0 := the file name of a running normq.exe or normq-cli.exe, whatever its folder, or "".
; Windows refuses to replace or delete a running program, but Wine may not, and a failure half
; way through would leave half an installation: the process list is asked before anything changes.
Function FindRunningNormq
    Push $1
    Push $2
    Push $3
    StrCpy $R0 ""
    ; TH32CS_SNAPPROCESS
    System::Call 'kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r1'
    ${If} $1 P<> -1
        ; PROCESSENTRY32W on x64: 44 bytes of numbers, then szExeFile[260], padded to 568.
        System::Call '*(i 568, &v40, &w260, &v4) p .r2'
        System::Call 'kernel32::Process32FirstW(p r1, p r2) i .r3'
        ${DoWhile} $3 <> 0
            System::Call '*$2(&v44, &w260 .r3)'
            ${If} $3 == "normq.exe"
            ${OrIf} $3 == "normq-cli.exe"
                StrCpy $R0 $3
                ${Break}
            ${EndIf}
            System::Call 'kernel32::Process32NextW(p r1, p r2) i .r3'
        ${Loop}
        System::Free $2
        System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; Returns once no normq runs; else asks the user to close it and retry. $R0 := "" when none runs,
; else the running program's name: the user chose Cancel, or the run is silent.
Function WaitForNormqToEnd
    ${Do}
        Call FindRunningNormq
        ${If} $R0 == ""
        ${OrIf} ${Silent}
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(CloseNormq)" IDRETRY retry
        Return
        retry:
    ${Loop}
FunctionEnd

; Ends the run, changing nothing more, when normq runs: silently with FAILED_STATUS.
!macro StopIfNormqRuns
    Call WaitForNormqToEnd
    ${If} $R0 != ""
        DetailPrint "$R0: $(NormqRuns)"
        SetErrorLevel ${FAILED_STATUS}
        Abort
    ${EndIf}
!macroend

; Ends the run when the last file instruction failed: no half-done step is reported as success.
!macro StopOnError WHAT
    ${If} ${Errors}
        DetailPrint "$(FileFailed) ${WHAT}"
        SetErrorLevel ${FAILED_STATUS}
        ${IfNot} ${Silent}
            MessageBox MB_OK|MB_ICONSTOP "$(FileFailed) ${WHAT}"
        ${EndIf}
        Abort
    ${EndIf}
!macroend

; $R0 := PATH as a full path without a trailing backslash, so that two spellings of one folder
; compare equal (LogicLib's == ignores case, as Windows' paths do).
!macro FullPath PATH
    GetFullPathName $R0 "${PATH}"
    ${If} $R0 == ""
        StrCpy $R0 "${PATH}"
    ${EndIf}
    ${Do}
        StrCpy $R9 $R0 1 -1
        ${If} $R9 != "\"
            ${Break}
        ${EndIf}
        StrCpy $R0 $R0 -1
    ${Loop}
!macroend

; The messages of the checks above, after the MUI_LANGUAGE lines.
!macro NormqLangStrings
    LangString CloseNormq ${LANG_ENGLISH} \
        "normq (normq.exe or normq-cli.exe) is running. Close it, then click Retry."
    LangString CloseNormq ${LANG_JAPANESE} \
        "normq（normq.exe または normq-cli.exe）が実行中です。終了してから［再試行］をクリックしてください。"
    LangString NormqRuns ${LANG_ENGLISH} "normq is running; nothing was changed."
    LangString NormqRuns ${LANG_JAPANESE} "normq が実行中のため、何も変更していません。"
    LangString FileFailed ${LANG_ENGLISH} "Could not write or delete:"
    LangString FileFailed ${LANG_JAPANESE} "書き込みまたは削除ができませんでした:"
!macroend
