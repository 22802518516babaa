# The libraries, their public headers, and a package for CMake and for pkg-config. Nothing in it names the prefix, so
# an installed tree may be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/NH)
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set_target_properties(nh PROPERTIES INSTALL_RPATH $ORIGIN)
install(TARGETS nh korvin EXPORT NHTargets FILE_SET HEADERS INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# libnh.so loads Highway's shared library, but no public header and no link interface names Highway: a program needs that
# library where the linker and the loader look, and neither its headers nor its package. So the package finds nothing.
install(EXPORT NHTargets NAMESPACE NH:: FILE NHTargets.cmake DESTINATION ${package_dir})
write_basic_package_version_file(NHConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/NHConfig.cmake ${PROJECT_BINARY_DIR}/NHConfigVersion.cmake DESTINATION ${package_dir})

# `libs_private` names the shared libraries that the library loads and a program does not link itself. Requires.private
# would name Highway's package, so pkg-config would want its development files and hand its flags to the program.
function(nh_install_pkgconfig library description requires libs_private)
  file(RELATIVE_PATH libdir_to_includedir ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
  configure_file(cmake/library.pc.in ${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${library}.pc DESTINATION ${pkgconfig_dir})
endfunction()

nh_install_pkgconfig(korvin "The embedded host of NH" "" "")
nh_install_pkgconfig(nh "${PROJECT_DESCRIPTION}" "korvin = ${PROJECT_VERSION}" -lhwy)
