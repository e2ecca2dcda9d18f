; Included in the installer and the uninstaller (NSIS.template.in): while
; Jibeloom runs (app/RunningMark.cpp marks it with a named mutex), the program
; is neither replaced nor removed. Asked to close it, the user tries again or
; gives up; a silent run (/S) waits up to /WAIT=<seconds> (10 unless given)
; and then fails with exit status 2, having changed nothing.

!include LogicLib.nsh
!include FileFunc.nsh

; By language ID: the languages themselves are loaded later in the script.
; Every other language of the installer shows the English text (warning 6040
; says so for each, hundreds of times).
!pragma warning disable 6040
LangString JibeloomRunning 1033 "Jibeloom is still running. Please close it, then choose Retry."
LangString JibeloomRunning 1031 "Jibeloom läuft noch. Bitte schließen Sie es und wählen Sie dann „Wiederholen“."
LangString JibeloomRunning 1036 "Jibeloom est encore en cours d’exécution. Veuillez le fermer, puis choisir « Réessayer »."
LangString JibeloomOldVersionStays 1033 "The installed version of Jibeloom could not be removed, so the new one was not installed."
LangString JibeloomOldVersionStays 1031 "Die installierte Version von Jibeloom ließ sich nicht entfernen, daher wurde die neue nicht installiert."
LangString JibeloomOldVersionStays 1036 "La version installée de Jibeloom n’a pas pu être supprimée ; la nouvelle n’a donc pas été installée."

; Pushes "closed" once no copy runs, "running" when the user gave up or the
; silent wait ran out.
!macro JIBELOOM_WAIT_UNTIL_CLOSED UN
Function ${UN}JibeloomWaitUntilClosed
  Push $0
  Push $1
  Push $2
  Push $3
  ; The silent wait, in steps of a quarter of a second.
  ClearErrors
!if "${UN}" == "un."
  ${un.GetParameters} $0
  ${un.GetOptions} $0 "/WAIT=" $0
!else
  ${GetParameters} $0
  ${GetOptions} $0 "/WAIT=" $0
!endif
  ${If} ${Errors}
    StrCpy $0 10
  ${EndIf}
  IntOp $0 $0 * 4
  StrCpy $3 "Global"
  look:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "$3\Jibeloom-Running") p.r1 ?e'
    Pop $2
    ${If} $1 P<> 0
      System::Call 'kernel32::CloseHandle(p r1)'
      Goto running
    ${EndIf}
    ; There, but not ours to open: it runs all the same.
    ${If} $2 = 5
      Goto running
    ${EndIf}
    ${If} $3 == "Global"
      StrCpy $3 "Local"
      Goto look
    ${EndIf}
    StrCpy $0 "closed"
    Goto done
  running:
    StrCpy $3 "Global"
    ${If} ${Silent}
      IntOp $0 $0 - 1
      ${If} $0 >= 0
        Sleep 250
        Goto look
      ${EndIf}
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(JibeloomRunning)" IDRETRY look
    ${EndIf}
    StrCpy $0 "running"
  done:
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro JIBELOOM_WAIT_UNTIL_CLOSED ""
!insertmacro JIBELOOM_WAIT_UNTIL_CLOSED "un."

; Removes an installation found under ROOT (HKLM: for everyone, HKCU: for
; the current user) with its own uninstaller, in its folder, and then the
; uninstaller and the folder it could not remove while it ran. So an
; upgrade, or a switch between everyone and the current user, leaves one
; entry in Apps & features and no old files. Earlier releases stored no
; InstallLocation, only the quoted UninstallString.
!macro JIBELOOM_REMOVE_INSTALLED ROOT MODE
  ReadRegStr $0 ${ROOT} "Software\Microsoft\Windows\CurrentVersion\Uninstall\${JIBELOOM_REGISTRY_KEY}" "UninstallString"
  ReadRegStr $1 ${ROOT} "Software\Microsoft\Windows\CurrentVersion\Uninstall\${JIBELOOM_REGISTRY_KEY}" "InstallLocation"
  ${If} $0 != ""
    ${If} $1 != ""
      StrCpy $0 "$1\Uninstall.exe"
    ${Else}
      StrCpy $1 $0 1
      ${If} $1 == '"'
        StrCpy $0 $0 -1 1
      ${EndIf}
      ${GetParent} $0 $1
    ${EndIf}
    ClearErrors
    ExecWait '"$0" /S /${MODE} _?=$1' $2
    ${If} ${Errors}
    ${OrIf} $2 != 0
      SetErrorLevel 2
      MessageBox MB_OK|MB_ICONSTOP "$(JibeloomOldVersionStays)" /SD IDOK
      Abort "$(JibeloomOldVersionStays)"
    ${EndIf}
    Delete "$0"
    RMDir "$1"
  ${EndIf}
!macroend

; At the start of the installation, before any file is written: waits for
; Jibeloom to end, then removes the installed version. One for everyone is
; left to its administrator when the user is none.
!macro JibeloomBeforeInstall
  Call JibeloomWaitUntilClosed
  Pop $0
  ${If} $0 != "closed"
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"
    SetErrorLevel 2
    Abort "$(JibeloomRunning)"
  ${EndIf}
  ${If} $MultiUser.InstallMode == "AllUsers"
  ${OrIf} $MultiUser.Privileges == "Admin"
  ${OrIf} $MultiUser.Privileges == "Power"
    !insertmacro JIBELOOM_REMOVE_INSTALLED HKLM AllUsers
  ${EndIf}
  !insertmacro JIBELOOM_REMOVE_INSTALLED HKCU CurrentUser
  ; An uninstaller may have taken the folder with it.
  SetOutPath "$INSTDIR"
!macroend

; At the start of the uninstallation, before anything is removed.
!macro JibeloomBeforeUninstall
  Call un.JibeloomWaitUntilClosed
  Pop $0
  ${If} $0 != "closed"
    SetErrorLevel 2
    Abort "$(JibeloomRunning)"
  ${EndIf}
!macroend
