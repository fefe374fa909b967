#!/usr/bin/env bash
# Whole-process figures of the game: the first presented frame (cold and warm sound cache),
# a headless level-1 lap race, the race frame rate with the cap off and the processor cores
# it takes, the processor share of every menu screen at rest (the start screen, the other
# screens a player reaches, the pause screen over a race) and of a race at the 60 fps cap,
# and peak memory. Each figure is run
# several times and reported as min / median / max, off screen (SDL's off-screen driver)
# and in an X window under Xvfb. The table goes into docs/performance.md between the
# bench markers, and to standard output.
#
# Usage: bench/measure.sh [--runs N] [--baseline PATH] [--no-docs]
#   --baseline PATH  also measure another build of the game (say, the previous commit's)
#                    in the same run, in a column beside this one
# Needs a built tree (scripts/setup.sh). Installs Xvfb, xdotool and mesa-utils when they
# are missing (through sudo when not root); they are needed for the measurements only.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=5
BASELINE=""
WRITE_DOCS=1
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) RUNS="$2"; shift 2 ;;
        --baseline) BASELINE="$2"; shift 2 ;;
        --no-docs) WRITE_DOCS=0; shift ;;
        *) echo "bench/measure.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

GAME="$PWD/build/throttle-rush"
[ -x "$GAME" ] || { echo "bench/measure.sh: build the game first (scripts/setup.sh)" >&2; exit 1; }
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "bench/measure.sh: no game at $BASELINE" >&2; exit 1; }

BENCH_PACKAGES=(xvfb xdotool mesa-utils time procps)
missing=()
for p in "${BENCH_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Mesa keeps compiled shaders in the user's cache, which the cold-start runs move: pin it,
# warm, so "cold" means the game's own sound cache is empty and nothing else.
export MESA_SHADER_CACHE_DIR="$WORK/mesa-shaders"
WARM_CACHE="$WORK/warm-cache"
RACE=(--scene GamePlay --set GameType=1 --set SelectedLevel=1 --autopilot)
RACE_FRAMES=1500
RACE_SECONDS=72  # the level-1 lap race: the computer rider finishes just before
CAP_WARMUP=6  # past the start screen's (or the race's) loading
CAP_SECONDS=10
# The screens besides the start screen, measured off screen only and at most this many runs
# each, which keeps the script's time in bounds.
MENU_SCREENS=(Options LevelSelection VehicleSelection Records Help)
MENU_RUNS=3
declare -A MENU_LABELS=([Options]="options screen" [LevelSelection]="level selection"
    [VehicleSelection]="vehicle screen" [Records]="records list" [Help]="help screen"
    [Pause]="pause screen over a race")
# The pause screen: a lap race paused by its key at 5.5 s, once the race has been running a
# while (a key in the countdown's last frames can come before the race runs, and then
# pauses nothing), and measured from 8 s, past the pause screen's spring-in.
PAUSE_SCRIPT="$WORK/pause.txt"
printf '330 press Escape\n332 release Escape\n' > "$PAUSE_SCRIPT"
PAUSE_WARMUP=8
PAUSED=(--scene GamePlay --set GameType=1 --set SelectedLevel=1 --ads off --input-script "$PAUSE_SCRIPT")

# One X server for every windowed-under-X run, on the first free display from :90.
start_xvfb() {
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    XDISPLAY=":$n"
    for _ in $(seq 50); do
        DISPLAY="$XDISPLAY" xdotool getdisplaygeometry >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "bench/measure.sh: Xvfb did not start" >&2
    exit 1
}

# min / median / max of the numbers on standard input, with `digits` decimals.
stats() {
    sort -g | awk -v d="${1:-1}" '{ v[NR] = $1 }
        END { if (NR == 0) { print "n/a"; exit }
              m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.*f / %.*f / %.*f\n", d, v[1], d, m, d, v[NR] }'
}

fresh_store() { local s="$WORK/store-$RANDOM.db"; rm -f "$s"; echo "$s"; }

# Environment for a display mode: "offscreen" (SDL's off-screen driver) or "x" (Xvfb).
display_env() {
    if [ "$1" = x ]; then echo "DISPLAY=$XDISPLAY SDL_VIDEODRIVER=x11"; else echo "SDL_VIDEODRIVER=offscreen"; fi
}

# First presented frame in ms, as the backend logs it.
first_frame() {
    local game="$1" mode="$2" cache="$3"
    # shellcheck disable=SC2046
    env $(display_env "$mode") XDG_CACHE_HOME="$cache" "$game" --store "$(fresh_store)" \
        --frames 2 --log - 2>/dev/null | sed -n 's/.*first frame presented \([0-9.]*\) ms.*/\1/p'
}

# The same with an empty sound cache: every sound is synthesised (and stored) afresh.
cold_first_frame() {
    local empty="$WORK/empty-cache"
    rm -rf "$empty"
    first_frame "$1" "$2" "$empty"
}

# Whole-process wall seconds of the headless lap race, the store in the folder given; more
# arguments replace the race's length (say, `--frames 1` for the start-up alone).
headless_race() {
    local game="$1" store="$2/race-$RANDOM.db"
    shift 2
    local length=(--seconds "$RACE_SECONDS")
    [ $# -eq 0 ] || length=("$@")
    rm -f "$store"
    local t0 t1
    t0=$(date +%s.%N)
    "$game" --headless --store "$store" "${RACE[@]}" "${length[@]}" >/dev/null 2>&1
    t1=$(date +%s.%N)
    rm -f "$store"
    awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }' 
}

# A windowed race with the cap off: "fps cores peakMiB privateMiB" on one line.
race() {
    local game="$1" mode="$2" size="$3" scale="$4"
    local out="$WORK/race.log" timing="$WORK/race.time"
    local scaling=()
    [ "$scale" = 1 ] || scaling=(--render-scale "$scale")
    rm -f "$out" "$timing"
    # shellcheck disable=SC2046
    env $(display_env "$mode") XDG_CACHE_HOME="$WARM_CACHE" /usr/bin/time -f "%e %U %S %M" \
        -o "$timing" "$game" --store "$(fresh_store)" "${RACE[@]}" --fps-cap 0 \
        --frames "$RACE_FRAMES" --window "$size" "${scaling[@]}" --log "$out" \
        >/dev/null 2>&1 &
    local waiter=$! pid="" anon=0
    # The private (anonymous) part of the resident set, sampled while it runs.
    for _ in $(seq 50); do pid=$(pgrep -P "$waiter" -x throttle-rush || true); [ -n "$pid" ] && break; sleep 0.1; done
    while [ -n "$pid" ] && [ -r "/proc/$pid/status" ]; do
        local a
        a=$(awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ -n "$a" ] && [ "$a" -gt "$anon" ] && anon=$a
        sleep 0.25
    done
    wait "$waiter" || true
    # A build without this option (an older baseline) gives no figure.
    [ -s "$out" ] || return 0
    local fps
    fps=$(sed -n 's/.*(\([0-9.]*\) fps).*/\1/p' "$out" | tail -1)
    awk -v fps="$fps" -v anon="$anon" '{ printf "%s %.2f %.1f %.1f\n", fps, ($2 + $3) / $1, $4 / 1024, anon / 1024 }' "$timing"
    rm -f "$out"
}

# Processor share at the 60 fps cap, in % of one core, over a stretch of a run; extra
# arguments pick the scene (the start screen by default).
cpu_at_cap() {
    local game="$1" mode="$2"
    shift 2
    # shellcheck disable=SC2046
    env $(display_env "$mode") XDG_CACHE_HOME="$WARM_CACHE" "$game" --store "$(fresh_store)" \
        --fps-cap 60 --seconds 600 "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$CAP_WARMUP"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null || true
        return 0
    fi
    local a b tck
    tck=$(getconf CLK_TCK)
    a=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep "$CAP_SECONDS"
    b=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || true)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$b" ] || return 0
    awk -v a="$a" -v b="$b" -v t="$tck" -v s="$CAP_SECONDS" 'BEGIN { print (b - a) * 100 / t / s }' 
}

# Fills `WARM_CACHE` with every sound the measured scenes ask for.
warm_up() {
    local game="$1"
    rm -rf "$WARM_CACHE"
    for scene in MainMenu GamePlay; do
        XDG_CACHE_HOME="$WARM_CACHE" SDL_VIDEODRIVER=offscreen "$game" --store "$(fresh_store)" \
            --scene "$scene" --frames 120 >/dev/null 2>&1 || true
    done
}

repeat() {  # repeat DIGITS COMMAND...: the command's single number, RUNS times, as stats
    local digits="$1"; shift
    for _ in $(seq "$RUNS"); do "$@"; done | stats "$digits"
}

# Every menu screen but the start screen at rest, off screen: one line per screen.
menus_at_rest() {
    local game="$1" screen runs=$((RUNS < MENU_RUNS ? RUNS : MENU_RUNS))
    for screen in "${MENU_SCREENS[@]}"; do
        echo "menu_$screen|$(RUNS=$runs repeat 0 cpu_at_cap "$game" offscreen --scene "$screen")"
    done
    echo "menu_Pause|$(RUNS=$runs CAP_WARMUP=$PAUSE_WARMUP repeat 0 cpu_at_cap "$game" offscreen "${PAUSED[@]}")"
}

# Column of one column per game: every figure of the table, one per line.
measure() {
    local game="$1"
    warm_up "$game"
    echo "first_off_cold|$(repeat 0 cold_first_frame "$game" offscreen)"
    echo "first_off_warm|$(repeat 0 first_frame "$game" offscreen "$WARM_CACHE")"
    echo "first_x_cold|$(repeat 0 cold_first_frame "$game" x)"
    echo "first_x_warm|$(repeat 0 first_frame "$game" x "$WARM_CACHE")"
    mkdir -p "$WORK/disk"
    echo "headless_disk|$(repeat 3 headless_race "$game" "$WORK/disk")"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        local shm
        shm=$(mktemp -d /dev/shm/throttle-bench.XXXX)
        echo "headless_memory|$(repeat 3 headless_race "$game" "$shm")"
        echo "headless_start|$(repeat 3 headless_race "$game" "$shm" --frames 1)"
        rm -rf "$shm"
    fi
    local key mode size scale
    for key in off_720:offscreen:1280x720:1 off_1080:offscreen:1920x1080:1 \
               off_720_half:offscreen:1280x720:0.5 off_1080_half:offscreen:1920x1080:0.5 \
               x_720:x:1280x720:1; do
        IFS=: read -r name mode size scale <<< "$key"
        local rows="$WORK/rows"
        : > "$rows"
        for _ in $(seq "$RUNS"); do race "$game" "$mode" "$size" "$scale" >> "$rows"; done
        echo "fps_$name|$(cut -d' ' -f1 "$rows" | stats 0)"
        echo "cores_$name|$(cut -d' ' -f2 "$rows" | stats 2)"
        echo "peak_$name|$(cut -d' ' -f3 "$rows" | stats 0)"
        echo "private_$name|$(cut -d' ' -f4 "$rows" | stats 0)"
    done
    echo "menu_off|$(repeat 0 cpu_at_cap "$game" offscreen)"
    echo "menu_x|$(repeat 0 cpu_at_cap "$game" x)"
    menus_at_rest "$game"
    echo "race_cap|$(repeat 0 cpu_at_cap "$game" offscreen "${RACE[@]}")"
    echo "race_cap_half|$(repeat 0 cpu_at_cap "$game" offscreen "${RACE[@]}" --render-scale 0.5)"
}

start_xvfb
echo "Measuring $GAME ($RUNS runs of each figure)..." >&2
measure "$GAME" | tee "$WORK/now.txt" >&2
if [ -n "$BASELINE" ]; then
    echo "Measuring the baseline $BASELINE..." >&2
    measure "$BASELINE" | tee "$WORK/base.txt" >&2
fi

value() { sed -n "s/^$2|//p" "$1"; }
# A figure with its unit, or "n/a" alone.
cell() {
    local v
    v=$(value "$1" "$2")
    if [ -z "$v" ] || [ "$v" = n/a ]; then echo "n/a"; else echo "$v $3"; fi
}

# The table: figure, this build, the baseline when given, target.
table() {
    local header="| figure | this build |"
    local rule="|---|---|"
    if [ -n "$BASELINE" ]; then header="$header baseline |"; rule="$rule---|"; fi
    echo "$header target |"
    echo "$rule---|"
    row() {
        local label="$1" key="$2" unit="$3" target="$4"
        local line
        line="| $label | $(cell "$WORK/now.txt" "$key" "$unit") |"
        [ -n "$BASELINE" ] && line="$line $(cell "$WORK/base.txt" "$key" "$unit") |"
        echo "$line $target |"
    }
    row "first presented frame, off screen, empty sound cache" first_off_cold ms ""
    row "first presented frame, off screen, warm sound cache" first_off_warm ms "120 ms or less"
    row "first presented frame, Xvfb, empty sound cache" first_x_cold ms ""
    row "first presented frame, Xvfb, warm sound cache" first_x_warm ms "120 ms or less"
    row "headless level-1 lap race ($RACE_SECONDS s), whole process, store on disk" headless_disk s "0.06 s"
    row "headless level-1 lap race, whole process, store in memory (tmpfs)" headless_memory s "0.06 s"
    row "headless race start-up: whole process of one frame, store in memory" headless_start s ""
    for name in off_720 off_1080 off_720_half off_1080_half x_720; do
        local what
        case "$name" in
            off_720) what="race 1280x720 off screen, cap off" ;;
            off_1080) what="race 1920x1080 off screen, cap off" ;;
            off_720_half) what="race 1280x720 off screen, cap off, --render-scale 0.5" ;;
            off_1080_half) what="race 1920x1080 off screen, cap off, --render-scale 0.5" ;;
            x_720) what="race 1280x720 under Xvfb, cap off" ;;
        esac
        local t_fps="" t_cores="" t_peak=""
        case "$name" in
            off_720) t_fps="250 fps (or the same fps on half the cores)"; t_peak="80 MiB" ;;
            off_1080) t_fps="160 fps" ;;
            x_720) t_peak="80 MiB" ;;
        esac
        row "$what: frame rate" "fps_$name" fps "$t_fps"
        row "$what: processor cores" "cores_$name" cores "$t_cores"
        row "$what: peak resident memory" "peak_$name" MiB "$t_peak"
        row "$what: of it private (not shared library code)" "private_$name" MiB ""
    done
    row "start screen at rest, 60 fps cap, off screen" menu_off "% of a core" "25 % or less"
    row "start screen at rest, 60 fps cap, Xvfb" menu_x "% of a core" "25 % or less"
    local screen
    for screen in "${MENU_SCREENS[@]}" Pause; do
        row "${MENU_LABELS[$screen]} at rest, 60 fps cap, off screen ($MENU_RUNS runs at most)" "menu_$screen" "% of a core" "25 % or less"
    done
    row "race 1280x720 off screen, 60 fps cap" race_cap "% of a core" ""
    row "race 1280x720 off screen, 60 fps cap, --render-scale 0.5" race_cap_half "% of a core" ""
}

{
    echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(uname -m)), $RUNS runs each, min / median / max;"
    echo "renderer: $(DISPLAY="$XDISPLAY" glxinfo -B 2>/dev/null | sed -n 's/^OpenGL renderer string: //p' | head -1)."
    echo
    table
} > "$WORK/table.md"
cat "$WORK/table.md"

if [ "$WRITE_DOCS" -eq 1 ]; then
    doc=docs/performance.md
    begin='<!-- bench/measure.sh: begin -->'
    end='<!-- bench/measure.sh: end -->'
    if grep -qF "$begin" "$doc"; then
        awk -v b="$begin" -v e="$end" -v f="$WORK/table.md" '
            $0 == b { print; while ((getline l < f) > 0) print l; skip = 1; next }
            $0 == e { skip = 0 }
            !skip { print }' "$doc" > "$WORK/doc.md"
        cp "$WORK/doc.md" "$doc"
        echo "Table written to $doc" >&2
    else
        echo "bench/measure.sh: no bench markers in $doc; table not written" >&2
    fi
fi
