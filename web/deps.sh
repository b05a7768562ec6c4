#!/bin/sh
# The browser build's libraries (SDL2, Bullet, SQLite), built once with
# emscripten from Debian's source packages into a cache outside the clone.
#
#   web/deps.sh dir     print the cache folder for the installed versions
#   web/deps.sh build   build it unless it is there; print the folder
#
# The versions are those of the native build's -dev packages, so both
# builds use the same sources. The sources come through `apt-get source`
# with a private source list, lists and cache: the system's apt
# configuration is never read for sources nor written.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=${EG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/edgegunner-web}
export NODE_PATH=/usr/share/nodejs  # emscripten's tools want Debian's node modules

# "name=version" of the source package behind a binary one.
source_of() {
  dpkg-query -W -f='${source:Package}=${source:Version}' "$1" 2>/dev/null ||
    { echo "web deps: $1 is not installed (run make deps)" >&2; exit 1; }
}

versions() {
  echo "$(source_of libbullet-dev) $(source_of libsdl2-dev) $(source_of libsqlite3-dev)" \
    "$(source_of emscripten)"
}

# The folder name: the versions, and a hash of this recipe so a changed
# recipe builds afresh.
cache_dir() {
  recipe=$(cat "$0" "$here/deps/CMakeLists.txt" | sha256sum | cut -c1-8)
  echo "$root/$(versions | tr ' =' '_-')_$recipe"
}

# apt-get on the private configuration under $apt_dir.
apt_private() {
  apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.sources" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root "$@"
}

fetch_sources() {  # into $1/src
  apt_dir=$1/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$1/src"
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -e "$list" ] && sed 's/^Types:.*/Types: deb-src/' "$list" && echo
  done >"$apt_dir/sources.sources"
  # shellcheck disable=SC2046 # one word per package
  { apt_private update && (cd "$1/src" && apt_private source $(versions | cut -d' ' -f1-3)); } \
    >"$1/apt.log" 2>&1 || { cat "$1/apt.log" >&2; return 1; }
}

# SQLite's source tree makes its one-file amalgamation with its own tools.
make_sqlite_amalgamation() {  # source folder, output folder
  mkdir -p "$2"
  (cd "$2" && "$1/configure" --disable-tcl && make sqlite3.c) >"$2/amalgamation.log" 2>&1 ||
    { cat "$2/amalgamation.log" >&2; return 1; }
}

build() {
  target=$(cache_dir)
  if [ -f "$target/VERSIONS" ]; then echo "$target"; return; fi
  command -v emcmake >/dev/null || { echo "web deps: emscripten is missing (run make web)" >&2; exit 1; }
  mkdir -p "$root"
  work=$(mktemp -d "$root/build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  echo "web deps: building $(versions) into $target (once)" >&2
  fetch_sources "$work"
  src=$work/src
  make_sqlite_amalgamation "$(echo "$src"/sqlite3-*/)" "$work/sqlite"
  emcmake cmake -S "$here/deps" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL2_SOURCE="$(echo "$src"/libsdl2-*/)" -DBULLET_SOURCE="$(echo "$src"/bullet-*/)" \
    -DSQLITE_AMALGAMATION="$work/sqlite" -DCMAKE_INSTALL_PREFIX="$work/prefix" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; exit 1; }
  cmake --build "$work/build" -j "${JOBS:-$(nproc)}" >>"$work/cmake.log" 2>&1 &&
    cmake --install "$work/build" >>"$work/cmake.log" 2>&1 || { tail -40 "$work/cmake.log" >&2; exit 1; }
  versions >"$work/prefix/VERSIONS"
  # Two builds may race: the first to finish wins, the other's work is dropped.
  mv -T "$work/prefix" "$target" 2>/dev/null || true
  echo "$target"
}

case "${1:-}" in
  dir) cache_dir ;;
  build) build ;;
  *) echo "usage: $0 dir|build" >&2; exit 2 ;;
esac
