; The last page offers to start the program.
!define MUI_FINISHPAGE_RUN "$INSTDIR\ruradiz.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Ruradiz'i başlat"
