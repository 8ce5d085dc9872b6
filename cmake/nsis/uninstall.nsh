; The uninstaller removes only what it installed: settings, flag records, logs and backups live
; outside the program folder and stay.
nsExec::Exec 'taskkill /IM ruradiz.exe'
Pop $0
Sleep 1500
DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Ruradiz"
