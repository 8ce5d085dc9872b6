# Read by CPack per generator: one version in both names.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "RuradizSetup-${CPACK_PACKAGE_VERSION}")
else()
    set(CPACK_PACKAGE_FILE_NAME "Ruradiz-${CPACK_PACKAGE_VERSION}-portable")
endif()
