; The uninstaller removes only what it installed: settings, flag records, logs and backups live
; outside the program folder and stay. It removes nothing while the program runs.
!include /CHARSET=UTF8 ${RURADIZ_NSIS}/stop.nsh
!insertmacro RuradizStop uninstall
Goto ruradiz_go_on_uninstall
ruradiz_timeout_uninstall:
  SetErrorLevel 2
  MessageBox MB_OK|MB_ICONSTOP "Ruradiz kapanmadı; program kaldırılmadı. Programı tepsiden kapatıp yeniden deneyin." /SD IDOK
  Abort "Ruradiz kapanmadı; program kaldırılmadı."
ruradiz_go_on_uninstall:
DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Ruradiz"
DeleteRegKey HKLM "SYSTEM\CurrentControlSet\Services\EventLog\Application\Ruradiz"
