; Files are written only once a running copy has ended; it is started again afterwards.
!include /CHARSET=UTF8 ${RURADIZ_NSIS}/stop.nsh
!insertmacro RuradizStop install
Goto ruradiz_go_on_install
ruradiz_timeout_install:
  SetErrorLevel 2
  MessageBox MB_OK|MB_ICONSTOP "Ruradiz kapanmadı; kurulum yapılmadı. Programı tepsiden kapatıp kurulumu yeniden başlatın." /SD IDOK
  Abort "Ruradiz kapanmadı; kurulum yapılmadı."
ruradiz_go_on_install:
