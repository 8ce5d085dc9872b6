; A running copy holds C:\TervanVizedar\ruradiz.lock, opened without sharing, until its process
; has ended however it ends: while the file cannot be opened, the program still runs.
; RuradizStop asks it to end and waits for the process, bounded by ${RURADIZ_STOP_WAIT} half
; seconds (a backup under way finishes first). $RuradizWasRunning is 1 when one ran.
; ${RURADIZ_STOP_WAIT_HANDLER} is where the caller goes when it would not end in time.
!ifndef RURADIZ_STOP_NSH
!define RURADIZ_STOP_NSH
Var /GLOBAL RuradizWasRunning
Var /GLOBAL RuradizLog
!define RURADIZ_LOCK "C:\TervanVizedar\ruradiz.lock"
!define RURADIZ_STOP_WAIT 1200

!macro RuradizLogLine text
  DetailPrint "${text}"
  CreateDirectory "C:\TervanVizedar"
  FileOpen $RuradizLog "C:\TervanVizedar\kurulum.log" a
  FileSeek $RuradizLog 0 END $R3
  ; UTF-16 with its mark, as Notepad reads it.
  StrCmp $R3 0 0 +2
    FileWriteWord $RuradizLog 0xFEFF
  FileWriteUTF16LE $RuradizLog "${text}$\r$\n"
  FileClose $RuradizLog
!macroend

!macro RuradizStop ID
  StrCpy $RuradizWasRunning 0
  IfFileExists "${RURADIZ_LOCK}" 0 ruradiz_stopped_${ID}
  ClearErrors
  FileOpen $R0 "${RURADIZ_LOCK}" r
  IfErrors ruradiz_running_${ID}
  FileClose $R0
  Goto ruradiz_stopped_${ID}
ruradiz_running_${ID}:
  StrCpy $RuradizWasRunning 1
  !insertmacro RuradizLogLine "Ruradiz çalışıyor: kapanması isteniyor, sürmekte olan işini bitirmesi bekleniyor."
  ; taskkill without /F sends the close request the program answers as it answers SIGTERM.
  nsExec::Exec 'taskkill /IM ruradiz.exe'
  Pop $R1
  StrCpy $R2 0
ruradiz_wait_${ID}:
  Sleep 500
  ClearErrors
  FileOpen $R0 "${RURADIZ_LOCK}" r
  IfErrors 0 ruradiz_ended_${ID}
  IntOp $R2 $R2 + 1
  IntCmp $R2 ${RURADIZ_STOP_WAIT} 0 ruradiz_wait_${ID} 0
  !insertmacro RuradizLogLine "Ruradiz 10 dakikada kapanmadı; dosyalarına dokunulmadı."
  Goto ruradiz_timeout_${ID}
ruradiz_ended_${ID}:
  FileClose $R0
  !insertmacro RuradizLogLine "Ruradiz kapandı."
ruradiz_stopped_${ID}:
!macroend
!endif
