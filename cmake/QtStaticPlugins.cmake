# A static Qt (the Windows build's) links only the plug-ins it names its
# defaults: the window system of the platform, the native style and the image
# formats. jibeloom_import_qt_plugins(target) gives a program or test that
# links Qt Gui what it needs besides: the offscreen and minimal platforms, for
# runs without a display (-platform offscreen), and no image format plug-ins
# (the icons are PNG, which Qt Gui reads itself). A target that does not link
# Qt Gui is left as it is; a shared Qt loads its plug-ins at run time.
#
# Included from the top folder, so that Qt's plug-in targets are seen in every
# folder below it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

function(jibeloom_import_qt_plugins target)
  if(NOT TARGET Qt6::QOffscreenIntegrationPlugin)
    return()
  endif()
  get_target_property(_type Qt6::Core TYPE)
  if(NOT _type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  qt_import_plugins(${target}
    INCLUDE_BY_TYPE platforms Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
                              Qt6::QMinimalIntegrationPlugin
    EXCLUDE_BY_TYPE imageformats)
endfunction()
