# The Windows installer and the portable zip: `cpack` in a Windows build
# folder (scripts/package-windows). The installer installs for every user
# into Program Files\Jibeloom, adds a Start menu entry and an entry in Apps &
# features with its uninstaller, which removes every file it installed. The
# zip holds the same files: the program, its licence, and the notice that
# names Qt, which is linked in.
set(CPACK_GENERATOR "NSIS64;ZIP")
set(CPACK_PACKAGE_NAME Jibeloom)
set(CPACK_PACKAGE_VENDOR "Corvessa Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jibeloom, the Vantelle taunt editor")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com/jibeloom/")
set(CPACK_PACKAGE_FILE_NAME Jibeloom-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Jibeloom)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Jibeloom)
set(CPACK_PACKAGE_EXECUTABLES Jibeloom Jibeloom)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)

set(CPACK_NSIS_PACKAGE_NAME Jibeloom)
set(CPACK_NSIS_DISPLAY_NAME Jibeloom)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME Jibeloom.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/jibeloom.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/jibeloom.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.example.com/jibeloom/")
set(CPACK_NSIS_CONTACT "jibeloom@example.com")
# The installed version is removed before the new one is installed, but only
# once Jibeloom has ended (RunningCheck.nsh): the template's own removal comes
# first, before anything could wait for it.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# makensis, as Debian installs it (package nsis). A 64-bit installer, as the
# program is one: it writes the registry's 64-bit view, and it runs where
# there is no 32-bit Windows layer (a 64-bit-only Wine).
find_program(CPACK_NSIS_EXECUTABLE makensis)
# (Quoted with backquotes: CPack does not pass double quotes on here.)
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!define JIBELOOM_REGISTRY_KEY `${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}`
!include `${PROJECT_SOURCE_DIR}/cmake/RunningCheck.nsh`")
# Neither installed over nor removed while Jibeloom runs.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "!insertmacro JibeloomBeforeInstall")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro JibeloomBeforeUninstall")

# The texts with Windows' line ends (Notepad before Windows 10 shows LF as
# nothing), the README with the version filled in.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/package-texts/LICENSE.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/res/windows-readme.txt.in
  ${CMAKE_BINARY_DIR}/package-texts/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/package-texts/LICENSE.txt
  ${CMAKE_BINARY_DIR}/package-texts/README.txt DESTINATION .)
include(CPack)
