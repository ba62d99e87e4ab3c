# Shared by the scripts: the package lists, the build, and the bundle's place.
# shellcheck shell=bash
set -euo pipefail

PELM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PELM_BUILD=${PELM_BUILD:-$PELM_ROOT/build/release}
PELM_BUNDLE=$PELM_BUILD/Pelmlight

# Ends the script after a step of the set-up failed, naming the step; its own error stands above.
step_failed() {
    echo "pelmlight: $1 failed (status $2)${3:+; $3}" >&2
    exit "$2"
}

# Packages named in the lists that are not installed yet.
missing_packages() {
    local list packages=()
    for list in "$@"; do
        mapfile -t -O ${#packages[@]} packages < <(grep -Ev '^[[:space:]]*(#|$)' "$PELM_ROOT/packages/$list.txt")
    done
    # One query for them all; a package dpkg has never heard of is missing too.
    comm -23 <(printf '%s\n' "${packages[@]}" | sort -u) \
        <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
            awk '$NF == "installed" { print $1 }' | sort -u)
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
    local lists="${*/#/packages/}"
    echo "pelmlight: installing $(echo "$missing" | wc -l) packages named in ${lists// /.txt, }.txt, with what they need: $(echo "$missing" | tr '\n' ' ')" >&2
    local sudo=() status=0
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "pelmlight: updating the package lists" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || step_failed "updating the package lists" $?
    # apt-get's own lines are the progress: each package as it is fetched, unpacked and set up.
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing ||
        status=$?
    [ $status -eq 0 ] || step_failed "installing the packages" $status
    echo "pelmlight: installed the packages" >&2
    # The test desktop starts a sound server of its own. Debian's PulseAudio package also enables its user
    # service and socket, so that every login starts it as the user's sound server, beside the desktop's
    # own (PipeWire, say) that it would fight for the sound: where it came in here, that is undone.
    if grep -qx pulseaudio <<<"$missing" && command -v systemctl >/dev/null; then
        "${sudo[@]}" systemctl --global disable pulseaudio.service pulseaudio.socket 2>/dev/null || true
        echo "pelmlight: PulseAudio serves the test desktops only: no login starts it (systemctl --global enable pulseaudio.service pulseaudio.socket would)" >&2
    fi
}

# Configures a build folder with a preset once (warnings are errors under CI), printing the error if that
# fails: configure PRESET FOLDER.
configure() {
    local werror=OFF log status=0
    [ -n "${CI:-}" ] && werror=ON
    [ ! -f "$2/build.ninja" ] || return 0
    echo "pelmlight: configuring the build in ${2#"$PELM_ROOT"/}" >&2
    log=$(mktemp)
    # The presets are read from the folder cmake starts in.
    (cd "$PELM_ROOT" && cmake --preset "$1" -B "$2" -DPELM_WERROR=$werror) >"$log" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
        cat "$log" >&2
        rm -f "$log"
        step_failed "configuring the build" $status
    fi
    rm -f "$log"
}

# Passes the build's lines on, but for those of a build with nothing to do: in a terminal its progress
# stays on one line, as the build tool shows it there.
show_build() {
    local line shown='' columns=0
    [ -t 1 ] && columns=$(tput cols 2>/dev/null || echo 80)
    while IFS= read -r line; do
        case $line in
            *'] Re-checking globbed directories...' | 'ninja: no work to do.' | '-- '*) ;;
            '['[0-9]*/[0-9]*'] '*)
                if [ "$columns" -gt 0 ]; then
                    printf '\r\033[K%s' "${line:0:columns-1}"
                    shown=1
                else
                    printf '%s\n' "$line"
                fi
                ;;
            *)
                [ -z "$shown" ] || printf '\n'
                shown=''
                printf '%s\n' "$line"
                ;;
        esac
    done
    [ -z "$shown" ] || printf '\n'
}

# Builds FOLDER [TARGETS...], showing its progress; prints nothing when there is nothing to build.
build_folder() {
    local folder=$1 status=0
    shift
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build "$folder" --parallel "${PELM_JOBS:-$(nproc)}" "${targets[@]}" 2>&1 | show_build || status=$?
    [ $status -eq 0 ] || step_failed "building in ${folder#"$PELM_ROOT"/}" $status "the compiler's error is above"
}

# Configures once and builds the release.
build_release() {
    configure release "$PELM_BUILD"
    build_folder "$PELM_BUILD"
}

# Without a login session there is no runtime folder, and Qt would leave one of its own in /tmp: the
# tests and their discovery get a private one, removed when the script ends.
private_runtime_folder() {
    [ -z "${XDG_RUNTIME_DIR:-}" ] || return 0
    XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pelmlight-runtime.XXXXXX")
    export XDG_RUNTIME_DIR
    # shellcheck disable=SC2064
    trap "rm -rf '$XDG_RUNTIME_DIR'" EXIT
}
