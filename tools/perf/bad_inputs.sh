#!/usr/bin/env bash
# Feeds the real program damaged inputs one at a time and records what it does: whether it
# runs or ends (exit code), what it writes to stderr, which boxes it shows (screenshots), and
# the best score it then shows for game A.
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/perf/bad_inputs.sh [case...]
# Needs sox for the foreign wave format; the read-only case runs as user nobody on an
# Xvfb of its own without access control, since root writes through any permission.
set -uo pipefail
# shellcheck source=tools/perf/lib.sh
. "$(dirname "$0")/lib.sh"

OUT=${BAD_OUT:-/tmp/quillfin-bad}
mkdir -p "$OUT"

# A copy of the run folder that a case may spoil.
fresh_run_dir() {
    local d
    d=$(mktemp -d)
    chmod 755 "$d"
    cp "$QUILLFIN" "$d/"
    cp -r "$RUN_DIR/SOUND" "$d/"
    echo "$d"
}

shot() { import -window root "$OUT/$1.png" 2>/dev/null; }

# Any window other than the device's: the error boxes. Prints "id name" lines.
other_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        local n
        n=$(xdotool getwindowname "$w" 2>/dev/null)
        [ "$n" = "$WINDOW_TITLE" ] || [ "$n" = "$SPLASH_TITLE" ] && continue
        [ -z "$n" ] && continue
        echo "$w $n"
    done
}

# Starts the program in $RUN_DIR, waits, records its state. Sets QF_PID.
launch() {
    QF_LOG="$OUT/$CASE.stderr" start_quillfin
    sleep 2
}

# Closes any box with Return, then reports whether the program lives on.
close_boxes_and_report() {
    local boxes
    boxes=$(other_windows)
    if [ -n "$boxes" ]; then
        echo "  box(es): $(tr '\n' ';' <<<"$boxes")"
        shot "$CASE-box"
        local w
        w=$(head -n1 <<<"$boxes" | cut -d' ' -f1)
        xdotool windowfocus "$w" 2>/dev/null; sleep 0.2; xdotool key Return; sleep 1.5
    fi
    if kill -0 "$QF_PID" 2>/dev/null; then
        echo "  program: running"
    else
        wait "$QF_PID"; echo "  program: ended, exit code $?"
    fi
    local err
    err=$(grep -v XDG_RUNTIME_DIR "$OUT/$CASE.stderr" 2>/dev/null)
    [ -n "$err" ] && echo "  stderr: $(tr '\n' ' ' <<<"$err")"
    return 0
}

# Game A's best score as the game-ready screen shows it.
show_best_score() {
    kill -0 "$QF_PID" 2>/dev/null || return 0
    place_window
    tap Left
    sleep 0.5
    import -window root -crop 611x319+100+100 "$OUT/$CASE.png" 2>/dev/null
    echo "  game-ready screen: $OUT/$CASE.png"
}

store_case() {
    CASE=$1; echo "== $CASE: $2"; shift 2
    QF_CONFIG=$(mktemp -d)
    mkdir -p "$QF_CONFIG/Brenlow"
    "$@" "$QF_CONFIG/Brenlow/Quillfin.ini"
    launch
    close_boxes_and_report
    show_best_score
    stop_quillfin
    if [ -f "$QF_CONFIG/Brenlow/Quillfin.ini" ]; then
        echo "  store afterwards: $(head -c 200 "$QF_CONFIG/Brenlow/Quillfin.ini" | tr -c '[:print:]\n' '?' | tr '\n' '|')"
    fi
    unset QF_CONFIG
}

garbage() { head -c 4096 /dev/urandom >"$1"; }
long_line() { { printf '[General]\nJunk='; head -c 2000000 /dev/zero | tr '\0' '7'; printf '\nHiScoreA=42\n'; } >"$1"; }
long_value() { { printf '[General]\nHiScoreA='; head -c 5000 /dev/zero | tr '\0' '9'; printf '\n'; } >"$1"; }
negative() { printf '[General]\nHiScoreA=-5\n' >"$1"; }
huge() { printf '[General]\nHiScoreA=99999999999\n' >"$1"; }
case_twins_disagree() { printf '[General]\nHiScoreA=12\nhiscorea=34\n' >"$1"; }
case_twins_agree() { printf '[General]\nHiScoreA=56\nHISCOREA=56\n' >"$1"; }
directory() { mkdir -p "$1"; }

sound_case() {
    CASE=$1; echo "== $CASE: $2"; shift 2
    local saved=$RUN_DIR
    RUN_DIR=$(fresh_run_dir)
    QUILLFIN_SAVED=$QUILLFIN
    QUILLFIN="$RUN_DIR/quillfin"
    "$@" "$RUN_DIR/SOUND"
    launch
    close_boxes_and_report
    show_best_score
    stop_quillfin
    QUILLFIN=$QUILLFIN_SAVED
    RUN_DIR=$saved
}

missing() { rm "$1/FISH.WAV"; }
empty() { : >"$1/FISH.WAV"; }
truncated_header() { head -c 30 "$1/GOT.WAV" >"$1/t" && mv "$1/t" "$1/GOT.WAV"; }
truncated_data() { local n; n=$(stat -c %s "$1/START.WAV"); head -c $((n / 2)) "$1/START.WAV" >"$1/t" && mv "$1/t" "$1/START.WAV"; }
text_file() { echo "this is not a wave file" >"$1/FISH.WAV"; }
foreign_format() { sox "$1/FISH.WAV" -b 8 -c 2 -r 11025 "$1/t.wav" && mv "$1/t.wav" "$1/FISH.WAV"; }
no_sound_dir() { rm -r "$1"; }
lower_case_names() { for f in START FISH GOT; do mv "$1/$f.WAV" "$1/${f,,}.wav"; done; }

run_store_cases() {
    store_case store-garbage "4 KB of random bytes as the store file" garbage
    store_case store-long-line "a 2 MB line, then HiScoreA=42" long_line
    store_case store-long-value "HiScoreA= followed by 5000 nines" long_value
    store_case store-negative "HiScoreA=-5" negative
    store_case store-huge "HiScoreA=99999999999" huge
    store_case store-twins-disagree "HiScoreA=12 and hiscorea=34" case_twins_disagree
    store_case store-twins-agree "HiScoreA=56 and HISCOREA=56" case_twins_agree
    store_case store-directory "a directory named Quillfin.ini" directory
}

run_sound_cases() {
    sound_case sound-missing "SOUND/FISH.WAV removed" missing
    sound_case sound-empty "SOUND/FISH.WAV empty" empty
    sound_case sound-truncated-header "SOUND/GOT.WAV cut to 30 bytes" truncated_header
    sound_case sound-truncated-data "SOUND/START.WAV cut to half its length" truncated_data
    sound_case sound-text "SOUND/FISH.WAV is a line of text" text_file
    sound_case sound-foreign-format "SOUND/FISH.WAV as 8-bit stereo 11025 Hz" foreign_format
    sound_case sound-lower-case "the three files named start.wav, fish.wav, got.wav" lower_case_names
    sound_case sound-no-folder "no SOUND folder" no_sound_dir
}

# Plays at random (a press while no game runs starts the next game) until a box comes up or
# time runs out; a game that ends with a score above 0 tries to store it.
play_until_box() {
    local end=$(( $(date +%s) + $1 ))
    while [ "$(date +%s)" -lt "$end" ]; do
        [ -n "$(other_windows)" ] && return 0
        kill -0 "$QF_PID" 2>/dev/null || return 1
        if [ $((RANDOM % 2)) -eq 0 ]; then tap Left; else tap Right; fi
        sleep "0.$((RANDOM % 5 + 1))"
    done
    return 1
}

write_failure_case() {
    CASE=$1; echo "== $CASE: $2"
    place_window
    if play_until_box 240; then
        shot "$CASE-box"
        echo "  box(es): $(other_windows | tr '\n' ';')"
        local w
        w=$(other_windows | head -n1 | cut -d' ' -f1)
        xdotool windowfocus "$w"; sleep 0.2; xdotool key Return; sleep 1
        # The game-over blink should go on to the clock; a later game should start as usual.
        import -window root -crop 611x319+100+100 "$OUT/$CASE-after.png" 2>/dev/null
        xdotool windowfocus "$QF_WIN"; sleep 4; tap Left; sleep 1
        import -window root -crop 611x319+100+100 "$OUT/$CASE-next-game.png" 2>/dev/null
        kill -0 "$QF_PID" 2>/dev/null && echo "  program: running after the box; next game: $OUT/$CASE-next-game.png"
    else
        echo "  no box within the time (no game ended above 0?)"
    fi
    stop_quillfin
}

run_readonly_cases() {
    # As root: a plain file where the store's folder should be.
    QF_CONFIG=$(mktemp -d)
    echo "not a folder" >"$QF_CONFIG/Brenlow"
    QF_LOG="$OUT/store-folder-is-file.stderr" start_quillfin
    sleep 1
    write_failure_case store-folder-is-file "a file named Brenlow in place of the store's folder"
    unset QF_CONFIG

    # As nobody, on an X server of our own that takes any client: folder and file read-only.
    local cfg display=:77
    cfg=$(mktemp -d); chmod 755 "$cfg"
    mkdir "$cfg/Brenlow"; printf '[General]\nHiScoreA=0\n' >"$cfg/Brenlow/Quillfin.ini"
    chmod 444 "$cfg/Brenlow/Quillfin.ini"; chmod 555 "$cfg/Brenlow"
    Xvfb "$display" -ac -screen 0 1024x768x24 >/dev/null 2>&1 &
    local xvfb=$!
    sleep 1
    local run
    run=$(fresh_run_dir); chmod -R a+rX "$run"
    ( cd "$run" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env HOME=/tmp XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR= DISPLAY="$display" SDL_AUDIODRIVER=dummy ./quillfin ) \
        >"$OUT/store-read-only.stderr" 2>&1 &
    QF_PID=$!
    local saved_display=$DISPLAY
    export DISPLAY=$display
    sleep 1
    write_failure_case store-read-only "store folder and file read-only, program run as nobody"
    echo "  store afterwards: $(tr '\n' '|' <"$cfg/Brenlow/Quillfin.ini")"
    export DISPLAY=$saved_display
    kill "$xvfb"; wait "$xvfb" 2>/dev/null
}

run_small_screen_cases() {
    # Run under: xvfb-run -a -s "-screen 0 500x300x24" tools/perf/bad_inputs.sh small_screen
    CASE=small-screen; echo "== $CASE: screen $(xdpyinfo | awk '/dimensions/ {print $2}'), window 611 x 319"
    launch
    close_boxes_and_report
    place_window
    tap Left; sleep 1
    shot "$CASE"
    xdotool getwindowgeometry "$QF_WIN" | sed 's/^/  /'
    kill -0 "$QF_PID" 2>/dev/null && echo "  program: running; screen: $OUT/$CASE.png"
    stop_quillfin
}

if [ $# -eq 0 ]; then set -- store sound; fi
for group in "$@"; do "run_${group}_cases"; done
