; The program lives in the logged-on user's notification area: it starts at that user's logon.
WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Ruradiz" '"$INSTDIR\ruradiz.exe"'
