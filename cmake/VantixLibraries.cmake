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

# Handler files (the commands and the code that works at their level, with
# Program) are named in each folder's HANDLERS list and form vx_program;
# every other file of a folder builds that folder's library.
function(vx_folder_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HANDLERS;LINKS")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(handler IN LISTS arg_HANDLERS)
    set(path ${PROJECT_SOURCE_DIR}/${dir}/${handler})
    if(NOT path IN_LIST sources)
      message(FATAL_ERROR "${dir}: handler file ${handler} not found")
    endif()
    list(REMOVE_ITEM sources ${path})
    set_property(GLOBAL APPEND PROPERTY VX_HANDLER_SOURCES ${path})
  endforeach()
  # A library file that reaches up to command/ would fail to link; say why.
  foreach(source IN LISTS sources)
    file(STRINGS ${source} upward REGEX "^#include \"command/")
    if(upward)
      message(FATAL_ERROR "${source} includes command/: name it in the HANDLERS list of ${dir}")
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vx_options ${arg_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vx_options ${arg_LINKS})
  endif()
endfunction()

# vx_program: all of src/command/ and the handler files of every folder,
# on top of the folders' libraries.
function(vx_program_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/command/*.cpp)
  get_property(handlers GLOBAL PROPERTY VX_HANDLER_SOURCES)
  add_library(${name} STATIC ${sources} ${handlers})
  target_link_libraries(${name} PUBLIC vx_options ${ARGN})
endfunction()
