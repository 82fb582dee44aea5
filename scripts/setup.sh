# Sourced by ./play and ./check: installs the Debian packages the project needs (only what is
# missing) and configures and builds the default preset.
set -euo pipefail

SYPANO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-liberation
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool libx11-dev libxcb-record0-dev
  clang-14 libclang-rt-14-dev
)

sypano_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q \
    --no-install-recommends "${missing[@]}"
}

sypano_build() {
  cmake --preset default >/dev/null
  cmake --build --preset default
}
