# The SDL2 backend: desktops and phones.
find_package(SDL2 REQUIRED)
set(EG_PLATFORM_LIBS SDL2::SDL2)
