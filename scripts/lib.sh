# Shared set-up of the scripts: the Debian packages the program needs, and its build.
# Sourced, not run.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TOLVANE_BUILD_DIR:-$top/build}

# Installs the named Debian packages that are missing: as root with apt-get,
# otherwise through sudo; without either it prints the command and stops.
need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null || true
        DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo apt-get update -q >/dev/null || true
        sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
    else
        echo "Missing packages. Please run as root:" >&2
        echo "  ${cmd[*]}" >&2
        exit 1
    fi
}

runtime_packages=(qt6-base-dev qt6-translations-l10n fonts-monapo fonts-ipafont-gothic fonts-liberation2)
build_packages=(cmake make g++ "${runtime_packages[@]}")
test_packages=(locales clang-format xvfb xdotool x11-utils libx11-dev imagemagick clang libclang-rt-14-dev libbenchmark-dev
    dpkg-dev desktop-file-utils lintian appstream)

# Configures and builds one build tree: build DIR [cmake options...]
build() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# Configures DIR and builds the program alone, so that a first start waits for nothing else.
build_program() {
    cmake -S "$top" -B "$1" >/dev/null
    cmake --build "$1" -j "$(nproc)" --target tolvane
}

# The reliability checks' build trees: the tests under the sanitizers, and the fuzzers (clang).
asan_dir=$top/build-asan
fuzz_dir=$top/build-fuzz

# The sanitizers stop at their first finding; the desktop libraries under Qt keep some memory
# to the end, which tests/lsan.supp names.
sanitizer_env() {
    export ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
}

# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them. Left out:
# the package test, which checks packaging, and the memory soak, since the sanitizer holds freed
# memory back on purpose. An end there includes the leak check, so it is given 1 s.
sanitizer_tests() {
    build "$asan_dir" -DTOLVANE_SANITIZE=ON
    (
        sanitizer_env
        export TOLVANE_END_LIMIT_MS=1000
        cd "$asan_dir"
        ctest --output-on-failure -j "$(nproc)" -E '^(e2e\.package|system\.tst_memory_soak)$'
    )
}

build_fuzzers() {
    cmake -S "$top" -B "$fuzz_dir" -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_FUZZ=ON \
        -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$fuzz_dir" -j "$(nproc)" --target fuzz_number_parser fuzz_lesson
}

# Runs one fuzzer for SECONDS from the kept inputs in fuzz/regressions and its own corpus in the
# build tree: run_fuzzer NAME SECONDS. A crash input lands in the build tree's crashes/.
run_fuzzer() {
    local name=$1 seconds=$2
    local corpus=$fuzz_dir/corpus/$name log=$fuzz_dir/fuzz_$name.log
    local options=()
    case $name in
    number_parser) options=(-dict="$top/fuzz/number_parser.dict") ;;
    # Qt's font and glyph caches grow input by input, which libFuzzer would take for leaks;
    # the leak check at exit still runs.
    lesson) options=(-detect_leaks=0) ;;
    esac
    mkdir -p "$corpus" "$fuzz_dir/crashes"
    if ! (sanitizer_env && "$fuzz_dir/fuzz/fuzz_$name" "$corpus" "$top/fuzz/regressions/$name" \
        -max_total_time="$seconds" -artifact_prefix="$fuzz_dir/crashes/$name-" \
        "${options[@]}" >"$log" 2>&1); then
        grep -v 'OpenType support missing' "$log" | tail -40 >&2
        echo "fuzz_$name: a finding, kept in $fuzz_dir/crashes/" >&2
        return 1
    fi
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log"), no finding"
}

# The browser build (scripts/web): emscripten, fonttools for the font subset (brotli for woff2),
# and for its tests node with npm and three engines: Chromium, Firefox ESR and WebKitGTK (its
# driver and MiniBrowser, shown on an Xvfb screen that imagemagick grabs).
web_packages=(emscripten cmake make python3-fonttools python3-brotli fonts-monapo)
web_test_packages=(chromium nodejs npm firefox-esr webkit2gtk-driver xvfb imagemagick) # each only when its command is missing
# The desktop program beside the page: xdotool's events, its accessibility tree read through
# AT-SPI in its own D-Bus session.
web_desktop_packages=(xvfb xdotool imagemagick dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0)
web_build_dir=${TOLVANE_WEB_BUILD_DIR:-$top/build-web}
# The glyph baker is a desktop program: Qt, the fonts and the native compiler.
web_bake_packages=(g++ qt6-base-dev fonts-monapo fonts-ipafont-gothic fonts-liberation2)
web_bake_dir=${TOLVANE_WEB_BAKE_DIR:-$top/build-web-bake}
