; A running copy is asked to end (taskkill without /F sends the close request the program
; answers as it answers SIGTERM), so its files can be replaced.
nsExec::Exec 'taskkill /IM ruradiz.exe'
Pop $0
Sleep 1500
