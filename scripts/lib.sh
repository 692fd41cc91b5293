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

runtime_packages=(qt6-base-dev fonts-monapo fonts-ipafont-gothic fonts-liberation2)
build_packages=(cmake make g++ "${runtime_packages[@]}")
test_packages=(clang-format xvfb xdotool x11-utils libx11-dev imagemagick clang libclang-rt-14-dev libbenchmark-dev
    dpkg-dev desktop-file-utils)

# Configures and builds one build tree: build DIR [cmake options...]
build() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
