; The installer for 64-bit Windows, normq-<version>-setup-x64.exe. packaging/windows/CMakeLists.txt
; runs it (make windows-package) as
;   makensis -INPUTCHARSET UTF8 -DVERSION=<x.y.z> -DCOPYRIGHT=<line> -DSTAGE=<dir> -DICON=<.ico>
;            -DREMOVER=<uninstall.exe> -DOUTFILE=<exe> normq.nsi
; where STAGE holds the files of the zip, which are the files it installs, and REMOVER the
; uninstaller made from uninstall.nsi.
; Silent: setup.exe /S installs into Program Files (/D=<dir>, last, chooses another folder);
; uninstall.exe /S removes it again. There is one installation at a time: over the registered one
; setup installs in place, and into another folder it first removes the registered one with that
; copy's own uninstaller (interactively after asking). Both refuse, changing nothing, while normq runs: silently
; with exit status 2, interactively after asking to close it.

Unicode true
; A 64-bit installer: it writes the 64-bit registry and Program Files without redirection, and
; runs under 64-bit Wine, which starts no 32-bit program.
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
; A file that cannot be written stops the installation instead of being skipped.
AllowSkipFiles off

!include MUI2.nsh
!include "${__FILEDIR__}/common.nsh"

; The uninstaller, REMOVER, is a program of its own (uninstall.nsi), not NSIS's built-in one, which
; copies itself away and exits with 0 before it has removed anything.

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\normq"
; Installing again offers the folder of the copy already there.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\normq.exe"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FitInstallButton
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ConfirmFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
; The pages follow Windows' display language: Japanese there, English everywhere else.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro NormqLangStrings

LangString MoveInstallation ${LANG_ENGLISH} \
    "${NAME} is installed in $Registered. It will be removed from there and installed in $INSTDIR."
LangString MoveInstallation ${LANG_JAPANESE} \
    "${NAME} は $Registered にインストールされています。そこから削除して、$INSTDIR にインストールします。"
LangString RemovalFailed ${LANG_ENGLISH} "Could not remove the copy in $Registered; nothing was installed."
LangString RemovalFailed ${LANG_JAPANESE} "$Registered のコピーを削除できなかったため、何もインストールしていません。"

; The registered installation's folder, or "" when none is registered.
Var Registered
; The highest folder that an installation created for its folder, which the uninstaller removes
; when it is empty; "" when the folder was there before.
Var CreatedFolder

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "normq"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "normq ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

!macro InstallFile FILE
    ClearErrors
    File "${STAGE}/${FILE}"
    !insertmacro StopOnError "$INSTDIR\${FILE}"
!macroend

Function .onInit
    ; The Start-menu entry is for every user, as the programs in Program Files are.
    SetShellVarContext all
    ; Before the first page, so that a silent run ends here.
    !insertmacro StopIfNormqRuns
    ReadRegStr $Registered HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $Registered != ""
        !insertmacro FullPath $Registered
        StrCpy $Registered $R0
    ${EndIf}
FunctionEnd

; The folder page's button 「インストール(&I)」 is wider in a Japanese face than the dialog's
; fixed button, which clipped it: it grows to the left to fit its caption in the face it is drawn
; in, at whatever dpi. The page has no Back button there to cover.
Function FitInstallButton
    GetDlgItem $0 $HWNDPARENT 1
    SendMessage $0 ${WM_GETFONT} 0 0 $2
    System::Call 'user32::GetDC(p r0) p .r1'
    System::Call 'gdi32::SelectObject(p r1, p r2) p .r3'
    System::Call 'user32::GetWindowTextW(p r0, w .r4, i 256) i .r6'
    System::Call '*(i 0, i 0) p .r5'
    System::Call 'gdi32::GetTextExtentPoint32W(p r1, w r4, i r6, p r5) i'
    System::Call '*$5(i .r6, i .r7)'
    System::Free $5
    System::Call 'gdi32::SelectObject(p r1, p r3)'
    System::Call 'user32::ReleaseDC(p r0, p r1)'
    ; RECT in the parent's client coordinates.
    System::Call '*(i 0, i 0, i 0, i 0) p .r5'
    System::Call 'user32::GetWindowRect(p r0, p r5) i'
    System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r5, i 2) i'
    System::Call '*$5(i .r1, i .r2, i .r3, i .r4)'
    System::Free $5
    ; A margin of the text's height, split between the sides, as Windows' own buttons leave.
    IntOp $6 $6 + $7
    IntOp $5 $3 - $1
    ${If} $6 > $5
        IntOp $1 $3 - $6
        IntOp $4 $4 - $2
        ; SWP_NOZORDER | SWP_NOACTIVATE
        System::Call 'user32::SetWindowPos(p r0, p 0, i r1, i r2, i r6, i r4, i 0x14) i'
    ${EndIf}
FunctionEnd

; Leaving the folder page: moving the installation is said before anything changes.
Function ConfirmFolder
    !insertmacro FullPath $INSTDIR
    ${If} $Registered != ""
    ${AndIf} $R0 != $Registered
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(MoveInstallation)" IDOK +2
        Abort
    ${EndIf}
FunctionEnd

; Removes the registered installation in another folder with its own uninstaller, which knows
; what it installed; a copy whose uninstaller is gone is forgotten, its key rewritten below.
Function RemoveRegistered
    !insertmacro FullPath $INSTDIR
    ${If} $Registered == ""
    ${OrIf} $R0 == $Registered
        ; In place: the folder an earlier installation created stays the one to remove.
        ReadRegStr $CreatedFolder HKLM "${UNINSTALL_KEY}" "CreatedFolder"
        Return
    ${EndIf}
    ${If} ${FileExists} "$Registered\${UNINSTALLER}"
        DetailPrint "$Registered\${UNINSTALLER} /S"
        ClearErrors
        ExecWait '"$Registered\${UNINSTALLER}" /S' $0
        ${If} ${Errors}
        ${OrIf} $0 <> 0
            DetailPrint "$(RemovalFailed)"
            SetErrorLevel ${FAILED_STATUS}
            ${IfNot} ${Silent}
                MessageBox MB_OK|MB_ICONSTOP "$(RemovalFailed)"
            ${EndIf}
            Abort
        ${EndIf}
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    StrCpy $CreatedFolder ""
FunctionEnd

; $CreatedFolder := the highest of $INSTDIR and its parents that does not exist yet, when there
; is one.
Function FindFolderToCreate
    StrCpy $1 $INSTDIR
    ${Do}
        ${If} ${FileExists} "$1\*.*"
        ${OrIf} $1 == ""
            ${Break}
        ${EndIf}
        StrCpy $CreatedFolder $1
        ${GetParent} $1 $1
    ${Loop}
FunctionEnd

Section "normq" SectionMain
    SectionIn RO
    ; Again: normq may have been started while the pages were shown.
    !insertmacro StopIfNormqRuns
    Call RemoveRegistered
    Call FindFolderToCreate
    ClearErrors
    SetOutPath "$INSTDIR"
    !insertmacro StopOnError "$INSTDIR"
    !insertmacro ForEachFile InstallFile
    ClearErrors
    File "/oname=${UNINSTALLER}" "${REMOVER}"
    !insertmacro StopOnError "$INSTDIR\${UNINSTALLER}"
    ClearErrors
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\normq.exe"
    !insertmacro StopOnError "$SMPROGRAMS\${NAME}.lnk"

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
    ${If} $CreatedFolder != ""
        WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder" "$CreatedFolder"
    ${EndIf}
    ; In KiB, the unit Windows reads it in.
    SectionGetSize ${SectionMain} $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    !insertmacro StopOnError "HKLM\${UNINSTALL_KEY}"
SectionEnd
