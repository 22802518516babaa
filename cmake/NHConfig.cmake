include("${CMAKE_CURRENT_LIST_DIR}/NHTargets.cmake")
