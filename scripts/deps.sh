# Sourced by scripts/run and scripts/test: installs the Debian packages that are missing.
ravik_packages=(cmake g++ make qt6-base-dev libqt6sql6-sqlite libsqlite3-dev sqlite3
    fonts-dejavu-core fonts-liberation xvfb xauth xdotool openbox wmctrl x11-utils xclip
    qt6-translations-l10n qt6-svg-dev libxcb1-dev trayer python3-vobject desktop-file-utils dpkg-dev)

ravik_install_missing() {
    local missing=()
    local p
    for p in "${ravik_packages[@]}"; do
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

# The optimised build a packager makes (g++ warns differently at -O3); the programs only.
ravik_build_release() {
    cmake -S "$ravik_root" -B "$ravik_root/build-release" -DCMAKE_BUILD_TYPE=Release \
        -DRAVIK_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$ravik_root/build-release" -j"$(nproc)"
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
