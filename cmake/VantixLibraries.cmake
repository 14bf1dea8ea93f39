# Shared compile settings for every target of the project.
add_library(vx_options INTERFACE)
target_compile_features(vx_options INTERFACE cxx_std_20)
target_include_directories(vx_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(vx_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wnull-dereference -Wimplicit-fallthrough)
if(VX_SANITIZE)
  target_compile_options(vx_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vx_options INTERFACE -fsanitize=address,undefined)
endif()

# Handler files (*_command.cpp) belong to vx_program, everything else in a
# folder to that folder's library.
function(vx_folder_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_command\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vx_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vx_options ${ARGN})
  endif()
endfunction()

function(vx_program_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/command/*.cpp)
  file(GLOB handlers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/*_command.cpp)
  add_library(${name} STATIC ${sources} ${handlers})
  target_link_libraries(${name} PUBLIC vx_options ${ARGN})
endfunction()
