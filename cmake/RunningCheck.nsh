; Included in the installer and the uninstaller (WindowsPackage.cmake): while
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

; At the start of the installation, before any file is written: waits for
; Jibeloom to end, then removes the installed version with its own
; uninstaller, in its folder.
!macro JibeloomBeforeInstall
  Call JibeloomWaitUntilClosed
  Pop $0
  ${If} $0 != "closed"
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"
    SetErrorLevel 2
    Abort "$(JibeloomRunning)"
  ${EndIf}
  ReadRegStr $0 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\${JIBELOOM_REGISTRY_KEY}" "UninstallString"
  ${If} $0 != ""
    ; Stored in quotes.
    StrCpy $1 $0 1
    ${If} $1 == '"'
      StrCpy $0 $0 -1 1
    ${EndIf}
    ${GetParent} $0 $1
    ClearErrors
    ExecWait '"$0" /S _?=$1' $2
    ${If} ${Errors}
    ${OrIf} $2 != 0
      SetErrorLevel 2
      MessageBox MB_OK|MB_ICONSTOP "$(JibeloomOldVersionStays)" /SD IDOK
      Abort "$(JibeloomOldVersionStays)"
    ${EndIf}
    ; Its uninstaller may have taken the folder with it.
    SetOutPath "$INSTDIR"
  ${EndIf}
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
