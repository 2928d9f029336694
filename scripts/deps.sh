# Sourced by scripts/run, scripts/test and scripts/package: installs the Debian packages that
# are missing. Debian 12's minimal system (debootstrap --variant=minbase) has none of these.
# What building the programs and the Debian package needs (file: CPack finds the programs with
# it; git: the package's file times come from the last commit).
ravik_build_packages=(cmake g++ make qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
    qt6-translations-l10n qt6-svg-dev libxcb1-dev dpkg-dev file git pkg-config libxlsxwriter-dev
    zlib1g-dev libpq-dev)
# Everything, the tests' tools included (lintian, man-db: the package test checks the package
# and renders its manual pages; LibreOffice reads the exports back; the accessibility bus and
# pyatspi read what a screen reader sees; poppler's tools read the printed PDF files back; the
# server store's tests run a throwaway PostgreSQL cluster, with a certificate openssl makes; the
# logout test's session manager is built on libSM).
ravik_packages=("${ravik_build_packages[@]}" sqlite3 fonts-dejavu-core fonts-liberation xvfb
    xauth xdotool openbox wmctrl x11-utils xclip trayer python3-vobject desktop-file-utils
    lintian man-db libreoffice-calc-nogui dbus at-spi2-core python3-pyatspi poppler-utils
    postgresql openssl libsm-dev)

# Installs those of the given packages (all of ravik_packages when none is given) that are
# missing.
ravik_install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${ravik_packages[@]}")
    local missing=()
    local p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo=sudo
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
    fi
}

ravik_build() {
    cmake -S "$ravik_root" -B "$ravik_root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRAVIK_WERROR=ON >/dev/null
    cmake --build "$ravik_root/build" -j"$(nproc)"
}

# The time of the last commit (of the changelog's entry outside a git checkout): the package's
# file times, so that two builds of one commit give the same package.
ravik_source_date() {
    git -c safe.directory="$ravik_root" -C "$ravik_root" log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -l "$ravik_root/packaging/changelog" -STimestamp
}

# The optimised build a packager makes, in build-release/: Debian's hardening flags
# (dpkg-buildflags, bind-now included), no tests; the benchmark too unless RAVIK_BENCH=OFF
# (g++ warns differently at -O3).
ravik_build_release() {
    (
        cd "$ravik_root" # dpkg-buildflags maps this folder out of the debugging paths
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
        # The package ships no debugging symbols: -g would only slow the build.
        CXXFLAGS=$(sed 's/\(^\| \)-g\( \|$\)/ /' <<<"$CXXFLAGS")
        cmake -S "$ravik_root" -B "$ravik_root/build-release" -DCMAKE_BUILD_TYPE=Release \
            -DRAVIK_WERROR=ON -DBUILD_TESTING=OFF -DRAVIK_BENCH="${RAVIK_BENCH:-ON}" \
            -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
        cmake --build "$ravik_root/build-release" -j"$(nproc)"
    )
}

# The Debian package of build-release/ into the folder $1; prints its path.
ravik_make_package() {
    mkdir -p "$1"
    rm -f "$1"/ravikpro_*.deb
    SOURCE_DATE_EPOCH=$(ravik_source_date) env -u DESTDIR cpack -G DEB -B "$1" \
        --config "$ravik_root/build-release/CPackConfig.cmake" >/dev/null
    rm -rf "$1/_CPack_Packages"
    ls "$1"/ravikpro_*.deb
}

# Everything again with AddressSanitizer and UndefinedBehaviorSanitizer, tests included.
ravik_build_sanitized() {
    cmake -S "$ravik_root" -B "$ravik_root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
        -DRAVIK_WERROR=ON -DRAVIK_SANITIZE=ON >/dev/null
    cmake --build "$ravik_root/build-asan" -j"$(nproc)"
}

# Any finding ends the program with an error; leaks of the libraries below us (fontconfig, the
# X and GL stacks) are not ours to mend.
# Qt has no frame pointers: the slow unwinder finds the frames the suppressions name.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$ravik_root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
