# Release archives, made from a Linux build tree:
#   release-linux    pbrain-kelo and README.md side by side in a .tar.gz
#   release-windows  pbrain-kelo.exe (x86) and pbrain-kelo64.exe (x86-64), cross-built with
#                    the mingw-w64 toolchain files, at the root of the tournament zip
# Both land in <build>/release.
if(WIN32)
  return()
endif()

set(KELO_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(KELO_RELEASE_NAME pbrain-kelo-${PROJECT_VERSION})

set(linux_stage ${KELO_RELEASE_DIR}/linux)
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" linux_arch)
set(linux_archive ${KELO_RELEASE_DIR}/${KELO_RELEASE_NAME}-linux-${linux_arch}.tar.gz)
add_custom_target(release-linux
  COMMAND ${CMAKE_COMMAND} -E make_directory ${linux_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pbrain-kelo> ${CMAKE_SOURCE_DIR}/README.md
          ${linux_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${linux_stage}
          ${CMAKE_COMMAND} -E tar czf ${linux_archive} pbrain-kelo README.md
  COMMENT "Packing ${linux_archive}"
  VERBATIM)
add_dependencies(release-linux pbrain-kelo)

# Each cross build is a tree of its own under the build directory, holding only the engine (a
# cross build leaves the tests and tools out by itself).
set(windows_stage ${KELO_RELEASE_DIR}/windows)
set(windows_zip ${KELO_RELEASE_DIR}/${KELO_RELEASE_NAME}-windows.zip)
set(windows_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_stage})
foreach(arch IN ITEMS i686 x86_64)
  set(tree ${CMAKE_BINARY_DIR}/windows-${arch})
  list(APPEND windows_commands
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${tree} -G ${CMAKE_GENERATOR}
            --toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
            -DCMAKE_BUILD_TYPE=Release
    COMMAND ${CMAKE_COMMAND} --build ${tree} --target pbrain-kelo)
endforeach()
list(APPEND windows_commands
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/windows-i686/pbrain-kelo.exe
          ${CMAKE_BINARY_DIR}/windows-x86_64/pbrain-kelo64.exe ${windows_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${windows_stage}
          ${CMAKE_COMMAND} -E tar cf ${windows_zip} --format=zip pbrain-kelo.exe pbrain-kelo64.exe)
add_custom_target(release-windows ${windows_commands}
  COMMENT "Cross-building both Windows engines and packing ${windows_zip}"
  VERBATIM)
