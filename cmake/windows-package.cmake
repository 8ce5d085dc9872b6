# The Windows program's folder as windeployqt lays it out (program, DLLs, Qt plugins, Qt's Turkish
# catalogue), installed by `cmake --install` and packed by CPack as a setup program (NSIS) and a
# portable ZIP of the same folder.
set(host_runtime_gcc /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
set(host_runtime_w64 /usr/x86_64-w64-mingw32/lib)
install(TARGETS ruradiz RUNTIME DESTINATION .)
install(FILES
    ${WIN_PREFIX}/bin/Qt6Core.dll ${WIN_PREFIX}/bin/Qt6Gui.dll ${WIN_PREFIX}/bin/Qt6Sql.dll
    ${WIN_PREFIX}/bin/Qt6Widgets.dll ${WIN_PREFIX}/bin/libcurl.dll ${WIN_PREFIX}/bin/libsodium-23.dll
    ${WIN_PREFIX}/bin/libzip.dll ${WIN_PREFIX}/bin/libzlib.dll
    ${host_runtime_gcc}/libgcc_s_seh-1.dll ${host_runtime_gcc}/libstdc++-6.dll ${host_runtime_w64}/libwinpthread-1.dll
    DESTINATION .)
install(FILES ${WIN_PREFIX}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${WIN_PREFIX}/plugins/sqldrivers/qsqlodbc.dll DESTINATION sqldrivers)
install(FILES ${WIN_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${WIN_PREFIX}/plugins/imageformats/qico.dll DESTINATION imageformats)
install(FILES ${WIN_PREFIX}/translations/qtbase_tr.qm DESTINATION translations)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Ruradiz)
set(CPACK_PACKAGE_VENDOR Ruradiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ruradiz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ruradiz")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
# The setup program's name, the ZIP's name (per generator).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows-package-names.cmake)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Ruradiz)
set(CPACK_NSIS_DISPLAY_NAME Ruradiz)
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/ui/images/agent.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/ui/images/agent.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME ruradiz.exe)
set(CPACK_NSIS_MENU_LINKS ruradiz.exe Ruradiz)
# The program lives in the logged-on user's notification area: it starts at that user's logon.
# A running copy is asked to end first (taskkill without /F sends the close request the program
# answers like SIGTERM), so its files can be replaced or removed. The uninstaller removes only
# the files it installed: settings, flag records, logs and backups live elsewhere and stay.
set(run_key "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run")
set(end_running "nsExec::Exec 'taskkill /IM ruradiz.exe'\n  Pop $0\n  Sleep 1500")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "${end_running}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "WriteRegStr HKCU \"${run_key}\" \"Ruradiz\" '\"$INSTDIR\\\\ruradiz.exe\"'")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "${end_running}\n  DeleteRegValue HKCU \"${run_key}\" \"Ruradiz\"")
include(CPack)
