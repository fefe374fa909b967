#!/usr/bin/env bash
# Whole-process figures of the game: the first presented frame (a new install's first start,
# with empty sound and shader caches; an empty sound cache alone; warm caches) and how much
# later than warm a new install's first frame comes, a headless level-1 lap race, the race frame rate with the cap off and the processor cores
# it takes (at 1280x720 and 1920x1080, at render scales 1, 0.75 and 0.5, and what each
# scale gains over 1), the processor share of every menu screen at rest (the start screen, the other
# screens a player reaches, the pause screen over a race) and of a race at the 60 fps cap,
# and peak memory. Each figure is run
# several times and reported as min / median / max, off screen (SDL's off-screen driver)
# and in an X window under Xvfb. The table goes into docs/performance.md between the
# bench markers, and to standard output.
#
# Usage: bench/measure.sh [--runs N] [--baseline PATH] [--no-docs]
#   --baseline PATH  also measure another build of the game (say, the previous commit's)
#                    in the same run, in a column beside this one; the two builds take
#                    turns run by run, so a machine's changing load falls on both alike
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
# A baseline copied out of its build folder finds no data folder of its own: both builds
# read this tree's levels unless one is named.
export THROTTLE_DATA_DIR="${THROTTLE_DATA_DIR:-$PWD/data}"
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
WARM_ROOT="$WORK/warm-cache"  # one sound cache per build: their sounds may differ
RACE=(--scene GamePlay --set GameType=1 --set SelectedLevel=1 --autopilot)
RACE_FRAMES=1500
RACE_SECONDS=72  # the level-1 lap race: the computer rider finishes just before
CAP_WARMUP=6  # past the start screen's (or the race's) loading
FIRST_RUNS=5  # first-frame figures take a second a run: at least this many, whatever --runs says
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

# A new install's first start: the sound cache and Mesa's shader cache both empty, so every
# sound is synthesised and every shader pipeline compiled afresh.
new_install_first_frame() {
    local empty="$WORK/empty-cache" shaders="$WORK/empty-shaders"
    rm -rf "$empty" "$shaders"
    MESA_SHADER_CACHE_DIR="$shaders" first_frame "$1" "$2" "$empty"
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

# A windowed race with the cap off: "fps cores peakMiB privateMiB cpuMsPerDrawnFrame" on one
# line. The last is the processor time (all threads) over the frames drawn, which moves less
# with the machine's load than the frame rate does.
race() {
    local game="$1" mode="$2" size="$3" scale="$4"
    local out="$WORK/race.log" timing="$WORK/race.time"
    local scaling=()
    [ "$scale" = 1 ] || scaling=(--render-scale "$scale")
    rm -f "$out" "$timing"
    # shellcheck disable=SC2046
    env $(display_env "$mode") XDG_CACHE_HOME="$(warm_cache "$game")" /usr/bin/time -f "%e %U %S %M" \
        -o "$timing" "$game" --store "$(fresh_store)" "${RACE[@]}" --fps-cap 0 \
        --frames "$RACE_FRAMES" --window "$size" "${scaling[@]}" --log "$out" \
        >/dev/null 2>&1 &
    local waiter=$! pid="" anon=0
    # The private (anonymous) part of the resident set, sampled while it runs.
    # The timer's one child is the game, whatever its file is called (a baseline may be a copy).
    for _ in $(seq 50); do pid=$(pgrep -P "$waiter" | head -1 || true); [ -n "$pid" ] && break; sleep 0.1; done
    while [ -n "$pid" ] && [ -r "/proc/$pid/status" ]; do
        local a
        a=$(awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ -n "$a" ] && [ "$a" -gt "$anon" ] && anon=$a
        sleep 0.25
    done
    wait "$waiter" || true
    # A build without this option (an older baseline) gives no figure.
    [ -s "$out" ] || return 0
    local fps drawn
    fps=$(sed -n 's/.*(\([0-9.]*\) fps).*/\1/p' "$out" | tail -1)
    drawn=$(sed -n 's/.*SDL backend: \([0-9]*\) frames after the first.*/\1/p' "$out" | tail -1)
    awk -v fps="$fps" -v anon="$anon" -v drawn="${drawn:-0}" '{ printf "%s %.2f %.1f %.1f %s\n", fps, ($2 + $3) / $1, $4 / 1024, anon / 1024, (drawn > 0 ? sprintf("%.1f", ($2 + $3) * 1000 / (drawn + 1)) : "") }' "$timing"
    rm -f "$out"
}

# Processor share at the 60 fps cap, in % of one core, over a stretch of a run; extra
# arguments pick the scene (the start screen by default).
cpu_at_cap() {
    local game="$1" mode="$2"
    shift 2
    # shellcheck disable=SC2046
    env $(display_env "$mode") XDG_CACHE_HOME="$(warm_cache "$game")" "$game" --store "$(fresh_store)" \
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

# The builds measured, this one first, and the file of figures each one gets.
GAMES=("$GAME")
OUTS=("$WORK/now.txt")
if [ -n "$BASELINE" ]; then GAMES+=("$BASELINE"); OUTS+=("$WORK/base.txt"); fi
: > "$WORK/now.txt"
: > "$WORK/base.txt"

warm_cache() {  # the warm sound cache of a build
    local i
    for i in "${!GAMES[@]}"; do [ "${GAMES[$i]}" = "$1" ] && { echo "$WARM_ROOT-$i"; return; }; done
    echo "$WARM_ROOT-other"
}

# Fills a build's warm sound cache with every sound the measured scenes ask for, and Mesa's
# shader cache with every pipeline they draw with.
warm_up() {
    local game="$1" cache
    cache=$(warm_cache "$game")
    rm -rf "$cache"
    for scene in MainMenu GamePlay; do
        XDG_CACHE_HOME="$cache" SDL_VIDEODRIVER=offscreen "$game" --store "$(fresh_store)" \
            --scene "$scene" --frames 120 >/dev/null 2>&1 || true
    done
}

# figure KEY DIGITS COMMAND...: the command's single number, RUNS times for each build, the
# builds in turns; "KEY|min / median / max" goes into each build's file. The command gets
# the build as its first argument.
figure() {
    local key="$1" digits="$2" i
    shift 2
    for i in "${!GAMES[@]}"; do : > "$WORK/values-$i"; done
    for _ in $(seq "$RUNS"); do
        for i in "${!GAMES[@]}"; do "$1" "${GAMES[$i]}" "${@:2}" >> "$WORK/values-$i" || true; done
    done
    for i in "${!GAMES[@]}"; do
        echo "$key|$(stats "$digits" < "$WORK/values-$i")" | tee -a "${OUTS[$i]}" >&2
    done
}

# The windowed race's four figures (frame rate, cores, peak and private memory), in turns.
race_figures() {
    local name="$1" mode="$2" size="$3" scale="$4" i
    for i in "${!GAMES[@]}"; do : > "$WORK/rows-$i"; done
    for _ in $(seq "$RUNS"); do
        for i in "${!GAMES[@]}"; do race "${GAMES[$i]}" "$mode" "$size" "$scale" >> "$WORK/rows-$i"; done
    done
    for i in "${!GAMES[@]}"; do
        {
            echo "fps_$name|$(cut -d' ' -f1 "$WORK/rows-$i" | stats 0)"
            echo "cores_$name|$(cut -d' ' -f2 "$WORK/rows-$i" | stats 2)"
            echo "peak_$name|$(cut -d' ' -f3 "$WORK/rows-$i" | stats 0)"
            echo "private_$name|$(cut -d' ' -f4 "$WORK/rows-$i" | stats 0)"
            echo "cpums_$name|$(cut -d' ' -f5 "$WORK/rows-$i" | grep . | stats 1)"
        } | tee -a "${OUTS[$i]}" >&2
    done
}

# The median of a figure already measured, or nothing.
median_of() {
    sed -n "s/^$2|//p" "$1" | awk -F' / ' 'NF == 3 { print $2 + 0 }'
}

# "KEY|ratio" of two medians of each build's figures: how many times the first is the second.
ratio() {
    local key="$1" top="$2" bottom="$3" i
    for i in "${!GAMES[@]}"; do
        local a b
        a=$(median_of "${OUTS[$i]}" "$top")
        b=$(median_of "${OUTS[$i]}" "$bottom")
        if [ -n "$a" ] && [ -n "$b" ]; then
            echo "$key|$(awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%.2f\n", a / b; else print "n/a" }')"
        else
            echo "$key|n/a"
        fi | tee -a "${OUTS[$i]}" >&2
    done
}

# Every figure of the table, for every build.
measure() {
    local i
    for i in "${!GAMES[@]}"; do warm_up "${GAMES[$i]}"; done
    local mode
    for mode in off x; do
        local driver=offscreen
        [ "$mode" = x ] && driver=x
        local first_runs=$((RUNS > FIRST_RUNS ? RUNS : FIRST_RUNS))
        RUNS=$first_runs figure "first_${mode}_new" 0 new_install_first_frame "$driver"
        RUNS=$first_runs figure "first_${mode}_cold" 0 cold_first_frame "$driver"
        RUNS=$first_runs figure "first_${mode}_warm" 0 warm_first_frame "$driver"
        ratio "first_${mode}_ratio" "first_${mode}_new" "first_${mode}_warm"
    done
    mkdir -p "$WORK/disk"
    figure headless_disk 3 headless_race "$WORK/disk"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        local shm
        shm=$(mktemp -d /dev/shm/throttle-bench.XXXX)
        figure headless_memory 3 headless_race "$shm"
        figure headless_start 3 headless_race "$shm" --frames 1
        rm -rf "$shm"
    fi
    local key name size scale
    for key in "${RACE_RUNS[@]}"; do
        IFS=: read -r name mode size scale <<< "$key"
        race_figures "$name" "$mode" "$size" "$scale"
    done
    for key in "${SCALE_GAINS[@]}"; do
        IFS=: read -r name scaled full <<< "$key"
        ratio "gain_$name" "fps_$scaled" "fps_$full"
    done
    figure menu_off 0 cpu_at_cap offscreen
    figure menu_x 0 cpu_at_cap x
    local screen runs=$((RUNS < MENU_RUNS ? RUNS : MENU_RUNS))
    for screen in "${MENU_SCREENS[@]}"; do
        RUNS=$runs figure "menu_$screen" 0 cpu_at_cap offscreen --scene "$screen"
    done
    RUNS=$runs CAP_WARMUP=$PAUSE_WARMUP figure menu_Pause 0 cpu_at_cap offscreen "${PAUSED[@]}"
    figure race_cap 0 cpu_at_cap offscreen "${RACE[@]}"
    figure race_cap_half 0 cpu_at_cap offscreen "${RACE[@]}" --render-scale 0.5
}

warm_first_frame() { first_frame "$1" "$2" "$(warm_cache "$1")"; }

# The windowed races measured: name, display, window, render scale.
RACE_RUNS=(off_720:offscreen:1280x720:1 off_1080:offscreen:1920x1080:1
    off_720_half:offscreen:1280x720:0.5 off_1080_half:offscreen:1920x1080:0.5
    off_1080_3q:offscreen:1920x1080:0.75 x_720:x:1280x720:1 x_1080:x:1920x1080:1
    x_1080_3q:x:1920x1080:0.75 x_1080_half:x:1920x1080:0.5)
# What a render scale gains: the scaled race's frame rate over the full-size one's.
SCALE_GAINS=(off_720_half:off_720_half:off_720 off_1080_half:off_1080_half:off_1080
    off_1080_3q:off_1080_3q:off_1080 x_1080_half:x_1080_half:x_1080 x_1080_3q:x_1080_3q:x_1080)
declare -A RACE_LABELS=([off_720]="race 1280x720 off screen, cap off"
    [off_1080]="race 1920x1080 off screen, cap off"
    [off_720_half]="race 1280x720 off screen, cap off, --render-scale 0.5"
    [off_1080_half]="race 1920x1080 off screen, cap off, --render-scale 0.5"
    [off_1080_3q]="race 1920x1080 off screen, cap off, --render-scale 0.75"
    [x_720]="race 1280x720 under Xvfb, cap off"
    [x_1080]="race 1920x1080 under Xvfb, cap off"
    [x_1080_3q]="race 1920x1080 under Xvfb, cap off, --render-scale 0.75"
    [x_1080_half]="race 1920x1080 under Xvfb, cap off, --render-scale 0.5")

LOAD_START=$(cut -d' ' -f1 /proc/loadavg)
start_xvfb
echo "Measuring $GAME${BASELINE:+ and the baseline $BASELINE in turns} ($RUNS runs of each figure)..." >&2
measure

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
    row "first presented frame, off screen, empty sound and shader caches (a new install)" first_off_new ms ""
    row "first presented frame, off screen, empty sound cache" first_off_cold ms ""
    row "first presented frame, off screen, warm sound cache" first_off_warm ms "120 ms or less"
    row "first presented frame, off screen: a new install's over a warm start (medians)" first_off_ratio "×" "1.5 × or less"
    row "first presented frame, Xvfb, empty sound and shader caches (a new install)" first_x_new ms ""
    row "first presented frame, Xvfb, empty sound cache" first_x_cold ms ""
    row "first presented frame, Xvfb, warm sound cache" first_x_warm ms "120 ms or less"
    row "first presented frame, Xvfb: a new install's over a warm start (medians)" first_x_ratio "×" "1.5 × or less"
    row "headless level-1 lap race ($RACE_SECONDS s), whole process, store on disk" headless_disk s "0.06 s"
    row "headless level-1 lap race, whole process, store in memory (tmpfs)" headless_memory s "0.06 s"
    row "headless race start-up: whole process of one frame, store in memory" headless_start s ""
    local key name
    for key in "${RACE_RUNS[@]}"; do
        name=${key%%:*}
        local what="${RACE_LABELS[$name]}"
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
        row "$what: processor time a drawn frame (all threads)" "cpums_$name" ms ""
    done
    for key in "${SCALE_GAINS[@]}"; do
        name=${key%%:*}
        local target=""
        case "$name" in
            off_1080_half | x_1080_half) target="1.2 × or more" ;;
            off_1080_3q | x_1080_3q) target="between 1 × and the 0.5 gain" ;;
        esac
        row "${RACE_LABELS[$name]}: frame rate over the same race at full scale (medians)" "gain_$name" "×" "$target"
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
    echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(uname -m)), $RUNS runs each (first frames $((RUNS > FIRST_RUNS ? RUNS : FIRST_RUNS)), menus other than the start screen $((RUNS < MENU_RUNS ? RUNS : MENU_RUNS))), min / median / max${BASELINE:+, the two builds in turns};"
    echo "load average (one minute) $LOAD_START at the start and $(cut -d' ' -f1 /proc/loadavg) at the end;"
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
