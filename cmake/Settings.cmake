if(PROJECT_IS_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

# Results are exact to the bit, so a product and a sum must never be fused. GCC's straight-line vectoriser fuses
# complex products in spite of -ffp-contract=off.
add_compile_options(-ffp-contract=off -fno-fast-math $<$<CXX_COMPILER_ID:GNU>:-fno-tree-slp-vectorize>)

option(NH_USE_CCACHE "Compile through ccache if it is installed" OFF)
if(NH_USE_CCACHE)
  find_program(NH_CCACHE ccache)
  if(NH_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${NH_CCACHE})
  endif()
endif()
