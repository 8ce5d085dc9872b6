; The program lives in the logged-on user's notification area: it starts at that user's logon.
WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Ruradiz" '"$INSTDIR\ruradiz.exe"'
; The source "Ruradiz" of the Application event log; the program's message table shows each
; entry's text.
WriteRegExpandStr HKLM "SYSTEM\CurrentControlSet\Services\EventLog\Application\Ruradiz" "EventMessageFile" "$INSTDIR\ruradiz.exe"
WriteRegDWORD HKLM "SYSTEM\CurrentControlSet\Services\EventLog\Application\Ruradiz" "TypesSupported" 7
; A copy that ran before the setup runs again, a silent setup too.
StrCmp $RuradizWasRunning 1 0 ruradiz_not_restarted
  Exec '"$INSTDIR\ruradiz.exe"'
  !insertmacro RuradizLogLine "Ruradiz yeniden başlatıldı."
ruradiz_not_restarted:
