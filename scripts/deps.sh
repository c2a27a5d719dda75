# Installs the Debian packages the build and the tests need, calling apt only when one is missing.
QORVEL_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk qt6-translations-l10n clang-format clang-tidy
  desktop-file-utils appstream dpkg-dev file
  xvfb openbox xdotool x11-utils trayer libxcb1-dev libfontconfig-dev
  libical-dev python3-icalendar
  clang libclang-rt-14-dev
  libxml2-dev radicale xandikos
  vdirsyncer khal python3-caldav
  qtkeychain-qt6-dev
)

ensure_deps() {
  local missing=()
  local p
  for p in "${QORVEL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds a tree: build_tree DIR [cmake options...]. Configuring every time is
# cheap and is what makes a changed -D option take effect.
build_tree() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
