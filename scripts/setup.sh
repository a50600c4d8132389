#!/usr/bin/env bash
# Installs the Debian packages CarStyler needs to build, run and test.
# Only missing packages are installed; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-qpa-plugins libgl-dev libgl1-mesa-dri libglx-mesa0
  libinih-dev libjpeg62-turbo-dev libpng-dev libexif-dev libmpg123-dev libsdl2-dev libzip-dev
  libopencv-core-dev libopencv-imgproc-dev
  unzip
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-font-awesome fontconfig
  xvfb xauth xdotool x11-utils poppler-utils tesseract-ocr tesseract-ocr-eng
  sox lame libjpeg-turbo-progs netpbm time dosfstools
  openbox desktop-file-utils appstream
  libx11-dev libxfixes-dev
)
# ImageMagick without its recommends: Ghostscript's fonts would change font substitution.
no_recommends=(imagemagick)
# --fuzz: libFuzzer's runtime for the fuzz targets (CI), --format: the formatter CI checks
# with, --soak: the window manager the soak test runs the editor under.
for arg in "$@"; do
  case "$arg" in
    --fuzz) packages+=(libclang-rt-14-dev) ;;
    --format) packages+=(clang-format-14) ;;
    --soak) packages+=(openbox) ;;
  esac
done

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

want=($(missing "${packages[@]}"))
want_nr=($(missing "${no_recommends[@]}"))
if [ ${#want[@]} -eq 0 ] && [ ${#want_nr[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${want[*]} ${want_nr[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
if [ ${#want[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${want[@]}"
fi
if [ ${#want_nr[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${want_nr[@]}"
fi
