# The Windows installer and the portable zip: `cpack` in a Windows build
# folder (scripts/package-windows). The installer (our own template,
# NSIS.template.in) installs for everyone into Program Files\Jibeloom or for
# the current user into %LOCALAPPDATA%\Programs\Jibeloom, adds a Start menu
# entry and an entry in Apps & features with its uninstaller, which removes
# every file it installed; on request it adds the folder to the PATH. The zip
# holds the same files: the program, its licence, and the notice that names
# Qt, which is linked in.
set(CPACK_GENERATOR "NSIS64;ZIP")
set(CPACK_PACKAGE_NAME Jibeloom)
set(CPACK_PACKAGE_VENDOR "Corvessa Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jibeloom, the Vantelle taunt editor")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com/jibeloom/")
set(CPACK_PACKAGE_FILE_NAME Jibeloom-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Jibeloom)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Jibeloom)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
# CPack takes NSIS.template.in from here before its own.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)

# The PATH is changed by a small program of ours that the installer and the
# uninstaller carry (installer/PathEntry.cpp): NSIS's strings end at 1,024
# characters, and many a PATH is longer.
add_executable(jibeloom_path WIN32 ${PROJECT_SOURCE_DIR}/installer/PathEntry.cpp)
set_target_properties(jibeloom_path PROPERTIES OUTPUT_NAME jibeloom-path
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installer)
target_link_libraries(jibeloom_path PRIVATE shell32)
target_link_options(jibeloom_path PRIVATE -s)

# makensis, as Debian installs it (package nsis). A 64-bit installer, as the
# program is one: it writes the registry's 64-bit view, and it runs where
# there is no 32-bit Windows layer (a 64-bit-only Wine).
find_program(CPACK_NSIS_EXECUTABLE makensis)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# (Quoted with backquotes: CPack does not pass double quotes on here.)
set(CPACK_NSIS_DEFINES "!define JIBELOOM_REGISTRY_KEY `${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}`
!define JIBELOOM_PUBLISHER `${CPACK_PACKAGE_VENDOR}`
!define JIBELOOM_URL `${CPACK_PACKAGE_HOMEPAGE_URL}`
!define JIBELOOM_ICON `${PROJECT_SOURCE_DIR}/res/jibeloom.ico`
!define JIBELOOM_WELCOME_BITMAP `${PROJECT_SOURCE_DIR}/res/installer/welcome.bmp`
!define JIBELOOM_HEADER_BITMAP `${PROJECT_SOURCE_DIR}/res/installer/header.bmp`
!define JIBELOOM_LICENCE `${PROJECT_SOURCE_DIR}/LICENSE`
!define JIBELOOM_TEXTS `${PROJECT_SOURCE_DIR}/cmake/InstallerTexts.nsh`
!define JIBELOOM_PATH_TOOL `${CMAKE_BINARY_DIR}/installer/jibeloom-path.exe`
!include `${PROJECT_SOURCE_DIR}/cmake/RunningCheck.nsh`")

# The texts with Windows' line ends (Notepad before Windows 10 shows LF as
# nothing), the README with the version filled in.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/package-texts/LICENSE.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/res/windows-readme.txt.in
  ${CMAKE_BINARY_DIR}/package-texts/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/package-texts/LICENSE.txt
  ${CMAKE_BINARY_DIR}/package-texts/README.txt DESTINATION .)
include(CPack)
