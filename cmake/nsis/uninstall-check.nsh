; After the removal: what is still in the program folder could not be removed. It is said, left
; for removal at the next restart, and the uninstaller does not end as a clean removal.
ClearErrors
FindFirst $R0 $R1 "$INSTDIR\*"
ruradiz_left_loop:
  IfErrors ruradiz_left_done
  StrCmp $R1 "." ruradiz_left_next
  StrCmp $R1 ".." ruradiz_left_next
  StrCmp $R1 "Uninstall.exe" ruradiz_left_next
  !insertmacro RuradizLogLine "Silinemedi, yeniden başlatmada silinecek: $INSTDIR\$R1"
  RMDir /r /REBOOTOK "$INSTDIR\$R1"
  Delete /REBOOTOK "$INSTDIR\$R1"
  SetErrorLevel 2
ruradiz_left_next:
  ClearErrors
  FindNext $R0 $R1
  Goto ruradiz_left_loop
ruradiz_left_done:
FindClose $R0
