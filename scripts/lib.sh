# Shared by the scripts: the package lists, the build, and the bundle's place.
# shellcheck shell=bash
set -euo pipefail

PELM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PELM_BUILD=${PELM_BUILD:-$PELM_ROOT/build/release}
PELM_BUNDLE=$PELM_BUILD/Pelmlight

# Packages named in the lists that are not installed yet.
missing_packages() {
    local list package
    for list in "$@"; do
        while read -r package; do
            case $package in '' | '#'*) continue ;; esac
            dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
        done <"$PELM_ROOT/packages/$list.txt"
    done
}

# Installs what the lists name and the machine lacks: as root directly, else through sudo.
ensure_packages() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "pelmlight: this machine has no apt; install the packages listed in: ${*/%/.txt} (in $PELM_ROOT/packages)" >&2
        return 1
    fi
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "pelmlight: installing $(echo "$missing" | wc -l) packages: $(echo "$missing" | tr '\n' ' ')" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# Configures once and builds; warnings are errors under CI.
build_release() {
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    if [ ! -f "$PELM_BUILD/build.ninja" ]; then
        cmake --preset release -DPELM_WERROR=$werror >/dev/null
    fi
    cmake --build "$PELM_BUILD" --parallel "$(nproc)"
}
