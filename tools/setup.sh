# Sourced by run.sh and test.sh: installs what the build and the tests need on
# a Debian 12 machine. As root it installs what is missing (a second run
# installs nothing); as anyone else it prints the one line to run and stops.

ZELVANE_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libgtk-3-dev libgl-dev libgl1-mesa-dri mesa-utils
  libstb-dev libvorbis-dev vorbis-tools ffmpeg fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev tesseract-ocr tesseract-ocr-eng
  glslang-tools clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64
)

# Test only, installed without its recommends (no desktop sound session):
# the sound server whose null sink the whole-show tests play into.
ZELVANE_PACKAGES_WITHOUT_RECOMMENDS=(pulseaudio)

# zelvane_missing PACKAGE...: those not installed yet.
zelvane_missing() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || echo "$package"
  done
}

zelvane_install_packages() {
  local missing plain
  mapfile -t missing < <(zelvane_missing "${ZELVANE_PACKAGES[@]}")
  mapfile -t plain < <(zelvane_missing "${ZELVANE_PACKAGES_WITHOUT_RECOMMENDS[@]}")
  [ ${#missing[@]} -eq 0 ] && [ ${#plain[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    local line=()
    [ ${#missing[@]} -eq 0 ] || line+=("sudo apt-get install -y ${missing[*]}")
    [ ${#plain[@]} -eq 0 ] || line+=("sudo apt-get install -y --no-install-recommends ${plain[*]}")
    # One line to copy, however many installs it takes.
    echo "${line[0]}${line[1]:+ && ${line[1]}}"
    exit 1
  fi
  echo "Installing: ${missing[*]} ${plain[*]}"
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  [ ${#plain[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${plain[@]}" >/dev/null
}

# Starts a virtual display when there is none, so GL and window tests can run.
zelvane_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  export DISPLAY=:97
  if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    ZELVANE_XVFB_PID=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
}
