# The Windows program's folder as windeployqt lays it out (program, DLLs, Qt plugins, Qt's Turkish
# catalogue), installed by `cmake --install` and packed by CPack as a setup program (NSIS) and a
# portable ZIP of the same folder.
set(host_runtime_gcc /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
set(host_runtime_w64 /usr/x86_64-w64-mingw32/lib)
install(TARGETS ruradiz RUNTIME DESTINATION .)
install(FILES
    ${WIN_PREFIX}/bin/Qt6Core.dll ${WIN_PREFIX}/bin/Qt6Gui.dll ${WIN_PREFIX}/bin/Qt6Sql.dll
    ${WIN_PREFIX}/bin/Qt6Widgets.dll ${WIN_PREFIX}/bin/Qt6Network.dll ${WIN_PREFIX}/bin/libcurl.dll ${WIN_PREFIX}/bin/libsodium-23.dll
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
# A 64-bit setup program for a 64-bit program (it also runs where no 32-bit layer is installed).
# The setup speaks Turkish, as the program does (see the template below), has no licence to
# agree to, and its last page offers to start the program (nsis/defines.nsh).
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!define RURADIZ_NSIS ${CMAKE_CURRENT_LIST_DIR}/nsis\n!include /CHARSET=UTF8 ${CMAKE_CURRENT_LIST_DIR}/nsis/defines.nsh")
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_PACKAGE_NAME Ruradiz)
set(CPACK_NSIS_DISPLAY_NAME Ruradiz)
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/ui/images/agent.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/ui/images/agent.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME ruradiz.exe)
set(CPACK_NSIS_MENU_LINKS ruradiz.exe Ruradiz)
# The logon entry, the end of a running copy, the uninstaller's limits: cmake/nsis/*.nsh
# (included without quotes, which CPack's configuration would mangle).
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "!include /CHARSET=UTF8 ${CMAKE_CURRENT_LIST_DIR}/nsis/preinstall.nsh")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include /CHARSET=UTF8 ${CMAKE_CURRENT_LIST_DIR}/nsis/install.nsh")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!include /CHARSET=UTF8 ${CMAKE_CURRENT_LIST_DIR}/nsis/uninstall.nsh")
# CPack's own setup script, with Turkish as its one language and a check after the removal.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
string(REGEX REPLACE "  !insertmacro MUI_LANGUAGE \"English\"[^\n]*\n(  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"\n)+"
    "  !insertmacro MUI_LANGUAGE \"Turkish\"\n" nsis_template "${nsis_template}")
string(REPLACE "@CPACK_NSIS_DELETE_DIRECTORIES@\n"
    "@CPACK_NSIS_DELETE_DIRECTORIES@\n!include /CHARSET=UTF8 ${CMAKE_CURRENT_LIST_DIR}/nsis/uninstall-check.nsh\n" nsis_template
    "${nsis_template}")
if(NOT nsis_template MATCHES "MUI_LANGUAGE \"Turkish\"\n\n" OR NOT nsis_template MATCHES "uninstall-check")
    message(FATAL_ERROR "CPack's NSIS template is not laid out as expected; see cmake/windows-package.cmake")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/nsis-template/NSIS.template.in "${nsis_template}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis-template)
include(CPack)
