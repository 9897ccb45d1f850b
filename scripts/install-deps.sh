#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Only missing packages are installed, so running it again is cheap.
# Usage: install-deps.sh [fuzz|test]
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config clang-format
  # the linker: LLVM's links the test executables several times faster than GNU ld
  lld
  # libraries
  qt6-base-dev libgl-dev libsqlite3-dev libmariadb-dev zlib1g-dev libzip-dev libpugixml-dev
  libcurl4-openssl-dev libpoppler-cpp-dev libqpdf-dev libxlsxwriter-dev libfreexl-dev
  libzint-dev libtiff-dev pxlib-dev libsodium-dev libopencc-dev
  # the HTML parser the portal queries read their pages with
  libgumbo-dev
  # SQL Server targets of the database export: ODBC and the FreeTDS driver
  unixodbc-dev tdsodbc
  # the browser engine the portal's manifest query runs its pages in
  qt6-webengine-dev
  # Qt's own texts (dialog buttons, the file dialog) in traditional Chinese
  qt6-translations-l10n
  # the country and currency lists that fill the international code tables
  iso-codes
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils qpdf zbar-tools qt6-image-formats-plugins
  mariadb-server
  # the SQLite ODBC driver the tests reach the ODBC engine through
  libsqliteodbc
  # readers of the dBASE files the database export writes, as other systems read them
  python3-dbfread
  # fonts: Chinese text, and the Western faces that reports name (DejaVu)
  fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-dejavu-core
)
# "install-deps.sh fuzz" adds clang and its libFuzzer runtime for make fuzz.
if [[ "${1:-}" == "fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
# "install-deps.sh test" adds the FTP and SMTP servers the suites talk to on the loopback address,
# OpenSSL for the test certificates of the HTTPS server, and clang, with which the suite checks that
# the fuzz harnesses still compile.
if [[ "${1:-}" == "test" ]]; then
  packages+=(python3-pyftpdlib python3-aiosmtpd libssl-dev clang)
  # the sshd the SFTP upload is tested against
  packages+=(openssh-server)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
apt_options=(-y -q -o DPkg::Lock::Timeout=600 --no-install-recommends)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "${missing[@]}"
