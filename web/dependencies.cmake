# The browser build's libraries, as the same target names the native build
# gets from its packages: SDL2, Bullet and SQLite from the web dependency
# cache (web/deps.sh), header-only libraries from the Debian packages the
# native build uses, and WebGL 2 in place of libepoxy.
set(EG_WEB_DEPS "" CACHE PATH "the web dependency cache folder (web/deps.sh build prints it)")
if(NOT EXISTS "${EG_WEB_DEPS}/VERSIONS")
  message(FATAL_ERROR "EG_WEB_DEPS='${EG_WEB_DEPS}' is not a built web dependency cache: run make web")
endif()

set(EG_PLATFORM_BACKEND web CACHE STRING "The folder under src/engine/platform/ that implements platform.h")
add_compile_definitions(EG_ASSETS_DIR="/assets")
# The browser toolchain's libc++ keeps coroutines under <experimental/>.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Only the header-only packages from the host's /usr/include, never its C library.
set(eg_host_headers "${CMAKE_BINARY_DIR}/host_headers")
foreach(dir glm stb nlohmann)
  file(MAKE_DIRECTORY "${eg_host_headers}")
  file(CREATE_LINK "/usr/include/${dir}" "${eg_host_headers}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${eg_host_headers}")

function(eg_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDE})
  target_link_libraries(${name} INTERFACE ${arg_LIBS})
endfunction()

set(d "${EG_WEB_DEPS}")
eg_web_library(SDL2::SDL2 INCLUDE "${d}/include" "${d}/include/SDL2" LIBS "${d}/lib/libSDL2.a")
eg_web_library(SQLite::SQLite3 INCLUDE "${d}/include" LIBS "${d}/lib/libsqlite3.a")
eg_web_library(nlohmann_json::nlohmann_json)
eg_web_library(PkgConfig::EPOXY INCLUDE "${CMAKE_SOURCE_DIR}/src/engine/platform/web/include")
add_library(eg_bullet INTERFACE)
target_include_directories(eg_bullet SYSTEM INTERFACE "${d}/include/bullet")
target_link_libraries(eg_bullet INTERFACE
  "${d}/lib/libBulletDynamics.a" "${d}/lib/libBulletCollision.a" "${d}/lib/libLinearMath.a")
