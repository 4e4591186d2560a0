# Cross-compiles the 32-bit Windows build with MinGW-w64. The posix threading
# flavour gives the tests std::thread; everything is linked statically so the
# executables need no runtime DLLs next to them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(prefix i686-w64-mingw32)
find_program(KELVANE_MINGW_CXX NAMES ${prefix}-g++-posix ${prefix}-g++ REQUIRED)
find_program(KELVANE_MINGW_CC NAMES ${prefix}-gcc-posix ${prefix}-gcc REQUIRED)
set(CMAKE_C_COMPILER ${KELVANE_MINGW_CC})
set(CMAKE_CXX_COMPILER ${KELVANE_MINGW_CXX})
set(CMAKE_RC_COMPILER ${prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run through Wine; scripts/wine-run gives each build its own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
