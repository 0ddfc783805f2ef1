# Sourced by run.sh and test.sh: installs what they need on a Debian 12
# machine. As root it installs what is missing (a second run installs
# nothing); as anyone else it prints the one line to run and stops.

# Building the player, its show data and its tools (the studio draws its
# panels with Dear ImGui), and playing the show (run.sh).
ZELVANE_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libpulse-dev libgtk-3-dev libgl-dev libegl-dev libgl1-mesa-dri
  libstb-dev libvorbis-dev fonts-dejavu-core libimgui-dev
)

# What test.sh adds: test libraries, a virtual display and the tools that
# drive and read it, the shader checker, clang for the fuzzer, ffmpeg for the
# capture tool, GNU parallel and rsync for the video farm (tools/video; rsync
# brings the chunks back from the farm's machines), the Vulkan
# loader and Mesa's Vulkan drivers (a GPU compiler's instruction counts for
# the frame-cost model), the Windows cross compilers and Wine, and fakeroot,
# through which a user other than root packs the release archives.
ZELVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev mesa-utils vorbis-tools ffmpeg parallel rsync openssh-client
  xvfb xauth xdotool x11-utils imagemagick libx11-dev tesseract-ocr tesseract-ocr-eng
  glslang-tools libvulkan-dev mesa-vulkan-drivers clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 fakeroot
)
# Test only, and without its recommends (no desktop sound session): the sound
# server whose null sink the whole-show tests play into. See zelvane_install_test_sound.
ZELVANE_PACKAGES_WITHOUT_RECOMMENDS=(pulseaudio)

# zelvane_apt_install [APT OPTION...] -- PACKAGE...: installs those missing.
zelvane_apt_install() {
  local options=() missing=() package
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "sudo apt-get install -y ${options[*]}${options[*]:+ }${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
}

# run.sh: building and playing. test.sh: that and the test toolchain, in one go
# so that a normal user gets one line to run.
zelvane_install_packages() { zelvane_apt_install -- "${ZELVANE_PACKAGES[@]}"; }
zelvane_install_test_packages() { zelvane_apt_install -- "${ZELVANE_PACKAGES[@]}" "${ZELVANE_TEST_PACKAGES[@]}"; }
zelvane_install_test_sound() {
  zelvane_apt_install --no-install-recommends -- "${ZELVANE_PACKAGES_WITHOUT_RECOMMENDS[@]}"
}

# Starts a virtual display when there is none, so GL and window tests can run.
zelvane_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  export DISPLAY=:97
  if ! xdpyinfo >/dev/null 2>&1; then
    # -noreset: a server that resets when its last client leaves refuses the
    # clients that connect meanwhile, and tests come and go all the time.
    Xvfb "$DISPLAY" -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    ZELVANE_XVFB_PID=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
}
