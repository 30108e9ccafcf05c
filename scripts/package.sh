#!/usr/bin/env bash
# Builds the Debian package of the game (CPack's DEB generator, from the same install rules
# as `cmake --install`) and lists what it holds:
#   scripts/package.sh            -> build-package/offroad_<version>_<arch>.deb
# Installs the build's own packages first (scripts/deps.sh), as the other scripts do.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=${OFFROAD_PACKAGE_BUILD_DIR:-build-package}
jobs=${OFFROAD_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOFFROAD_TESTS=OFF -DOFFROAD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target offroad
(cd "$build" && cpack -G DEB)

package=$(ls -t "$build"/offroad_*.deb | head -1)
echo
echo "Package: $package ($(du -h "$package" | cut -f1))"
dpkg-deb --info "$package" | sed -n '/Package:/,$p'
echo "Files:"
dpkg-deb --contents "$package" | sed -E 's/^([^ ]+ +){5}//' | grep -v '/$'
echo
echo "Install it with: sudo apt-get install ./$package"
