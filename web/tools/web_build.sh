#!/usr/bin/env bash
# Builds the reader for WebAssembly with Debian's emscripten into build/wasm/: the site in
# build/web/ (index.html with the page, vxlorva.js with the program in two parts, vxlorva.wasm for
# the first frame and vxlorva-rest.wasm after it, the data pack under data/, the icons, the
# manifest, the service worker, and a .br and .gz beside each file) and the headless host for
# Node, build/wasm/vxlorva-node.js; with --site only the site. Needs the native build's data pack
# in build/run/ (scripts/setup.sh makes it). zlib, libpng and Snowball's stemmer are compiled from Debian's
# sources of the versions the native build links, fetched once into build/web-tools/debian-sources/.
#   web/tools/web_build.sh [--site] [--from DIR]
# --from DIR takes the data pack from DIR/run/ and builds into DIR/wasm/ and DIR/web/ instead
# (./bench builds its site from its own release build in build-bench/ this way).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian's emscripten finds its own Node modules only here.
export NODE_PATH=/usr/share/nodejs

tools=$PWD/build/web-tools
sources=$tools/debian-sources

vxl_debian_sources() {
  # The development packages whose sources the build compiles, for those not yet fetched.
  local packages=()
  compgen -G "$sources/zlib-*/deflate.c" >/dev/null || packages+=(zlib1g-dev)
  compgen -G "$sources/libpng1.6-*/png.c" >/dev/null || packages+=(libpng-dev)
  compgen -G "$sources/snowball-*/algorithms/english.sbl" >/dev/null || packages+=(libstemmer-dev)
  [[ ${#packages[@]} -eq 0 ]] && return 0
  # A private list of Debian's source packages, so the machine's apt set-up is left as it is: the
  # machine's own sources (its mirror, its suites, its keys), each as deb-src.
  local apt=$tools/apt file
  rm -rf "$apt/sources.list.d"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$sources"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
  done > "$apt/sources.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && sed 's/^Types:.*/Types: deb-src/' "$file" > "$apt/sources.list.d/${file##*/}"
  done
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  echo "Fetching Debian's sources of ${packages[*]} into $sources" >&2
  apt-get "${options[@]}" -qq update >&2
  # The very versions the native build links where the sources still hold them, else the newest
  # they hold that can be fetched (a mirror may list a source it does not serve).
  local wanted package versions version
  for wanted in $(dpkg-query -W -f='${source:Package}=${source:Version}\n' "${packages[@]}"); do
    package=${wanted%%=*}
    versions=$(apt-cache "${options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -Vru)
    for version in "${wanted#*=}" $versions; do
      if (cd "$sources" && apt-get "${options[@]}" -qq source "$package=$version" >&2 2>/dev/null); then
        [[ $version == "${wanted#*=}" ]] || echo "Took $package $version: the sources no longer hold $wanted" >&2
        continue 2
      fi
    done
    echo "Cannot fetch Debian's source of $package from the machine's apt sources" >&2
    return 1
  done
}

site_only=false
from=$PWD/build
while (($# > 0)); do
  case "$1" in
    --site) site_only=true ;;
    --from)
      [[ $# -ge 2 ]] || { echo "web_build.sh: --from needs a folder" >&2; exit 2; }
      from=$(realpath -m "$2")
      shift
      ;;
    *)
      echo "web_build.sh: no option $1 (--site, --from DIR)" >&2
      exit 2
      ;;
  esac
  shift
done
if [[ ! -f "$from/run/lbm/FONT.LBM" ]]; then
  echo "web_build.sh: no data pack in $from/run/ (build the native tree first: scripts/setup.sh)" >&2
  exit 1
fi

vxl_debian_sources
if [[ ! -f "$from/wasm/build.ninja" ]]; then
  emcmake cmake -S . -B "$from/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVXL_WITH_SDL=OFF \
    -DVXL_RUN_DIR="$from/run" -DVXL_DEBIAN_SOURCES="$sources" -DVXL_SITE_DIR="$from/web" >&2
fi
if $site_only; then
  cmake --build "$from/wasm" --target vxl_site >&2
else
  cmake --build "$from/wasm" >&2
fi
