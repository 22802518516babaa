# libnh.so loads Highway's shared library (libhwy.so.1) at run time. The targets name no dependency: a program includes
# no Highway header and links no Highway itself, but the linker and the loader must find that library.
include("${CMAKE_CURRENT_LIST_DIR}/NHTargets.cmake")
