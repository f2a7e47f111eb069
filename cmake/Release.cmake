# Release archives, made from a Linux build tree, one per brain (pbrain-kelo, pbrain-kelo-plus):
#   release-linux    the engine and README.md side by side in a .tar.gz
#   release-windows  the brain's .exe (x86) and 64.exe (x86-64), cross-built with the mingw-w64
#                    toolchain files, at the root of a tournament zip of its own
# Both land in <build>/release.
if(WIN32)
  return()
endif()

set(KELO_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(KELO_BRAINS pbrain-kelo pbrain-kelo-plus)

string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" linux_arch)
set(linux_commands)
foreach(brain IN LISTS KELO_BRAINS)
  set(stage ${KELO_RELEASE_DIR}/linux-${brain})
  set(archive ${KELO_RELEASE_DIR}/${brain}-${PROJECT_VERSION}-linux-${linux_arch}.tar.gz)
  list(APPEND linux_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${brain}> ${CMAKE_SOURCE_DIR}/README.md ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar czf ${archive} ${brain}
            README.md)
endforeach()
add_custom_target(release-linux ${linux_commands}
  COMMENT "Packing the Linux archives in ${KELO_RELEASE_DIR}"
  VERBATIM)
add_dependencies(release-linux ${KELO_BRAINS})

# Each cross build is a tree of its own under the build directory, holding only the engines (a
# cross build leaves the tests and tools out by itself).
set(windows_commands)
foreach(arch IN ITEMS i686 x86_64)
  set(tree ${CMAKE_BINARY_DIR}/windows-${arch})
  list(APPEND windows_commands
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${tree} -G ${CMAKE_GENERATOR}
            --toolchain ${CMAKE_SOURCE_DIR}/cmake/mingw-w64-${arch}.cmake
            -DCMAKE_BUILD_TYPE=Release
    COMMAND ${CMAKE_COMMAND} --build ${tree} --target ${KELO_BRAINS})
endforeach()
foreach(brain IN LISTS KELO_BRAINS)
  set(stage ${KELO_RELEASE_DIR}/windows-${brain})
  set(zip ${KELO_RELEASE_DIR}/${brain}-${PROJECT_VERSION}-windows.zip)
  list(APPEND windows_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/windows-i686/${brain}.exe
            ${CMAKE_BINARY_DIR}/windows-x86_64/${brain}64.exe ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${brain}.exe ${brain}64.exe)
endforeach()
add_custom_target(release-windows ${windows_commands}
  COMMENT "Cross-building the Windows engines and packing their zips in ${KELO_RELEASE_DIR}"
  VERBATIM)
