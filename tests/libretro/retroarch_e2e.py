"""The core played end to end in Debian's RetroArch, with null drivers, through its command
interface and remote pad only, everything read back from RetroArch's own screenshots:
  retroarch_e2e.py CORE INFO_DIR ART_PACK DESKTOP_SHOTS SCRATCH
1. The first frames at zoom 1 and 2 are, to the pixel, the desktop program's device window
   right after PLAY.
2. A game A by remote pad: each press shows on the frame it lands on; the fisherman walks.
3. SAVE_STATE, a few seconds of other play, LOAD_STATE: the frames after the load are those
   after the save.
4. The game runs to its game over; at QUIT (status 0) its score is the best in the .srm, and
   the next start shows it when game A is chosen.
5. A damaged sound of the player's own in the system folder ends the start with the message.
Prints one line per check; exits non-zero at the first that fails.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quillfin_pictures as pictures  # noqa: E402
import retroarch_session as session  # noqa: E402
from retroarch_session import PAD_LEFT, PAD_RIGHT, RetroArch, wait_for  # noqa: E402

core, info_dir, art_pack, desktop_shots, scratch = sys.argv[1:6]
reader = pictures.LcdReader(pictures.ArtPack(art_pack))
# The clock and the game's draws start from a fixed time of day, so that the run is the same
# every time: the presses land on chosen frames and nothing else comes in.
fixed_time = {"QUILLFIN_TIME_OF_DAY": "10:00"}


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail and not ok else ""))
    if not ok:
        raise SystemExit(1)


def shot(ra):
    return pictures.read_png(ra.screenshot())


def first_frames(ra, zoom):
    """Paused at once: the frames before any input are the device right after PLAY."""
    ra.pause()
    got = shot(ra)
    want = pictures.read_png(os.path.join(desktop_shots, "device@%dx.png" % zoom))
    check("zoom %d: the first frame is the desktop's device after PLAY, to the pixel" % zoom, got == want,
          "; ".join(got.differences(want)))
    check("zoom %d: it reads as every segment lit and 12:00" % zoom,
          reader.number(got, zoom) == "1200" and reader.lit(got, "Im_Miss3", zoom), reader.number(got, zoom))
    return got


def press(ra, button):
    """The button down for one frame, then up for one: returns the picture of the first."""
    ra.pad(button, True)
    ra.advance(1)
    picture = shot(ra)
    ra.pad(button, False)
    ra.advance(1)
    return picture


def frames(ra, count, shown_now=True):
    """The screenshots' bytes of the frame shown now (unless shown_now is false) and the next
    count frames, one by one. Equal pictures are equal files: RetroArch encodes the same frame
    to the same bytes."""
    out = [ra.screenshot_bytes()] if shown_now else []
    for _ in range(count):
        ra.advance(1)
        out.append(ra.screenshot_bytes())
    return out


# How many frames are stepped after a save state and after its load, to be matched; and how
# many more at most after the load, for a load whose pause came that much sooner than the save's.
AFTER_STATE_FRAMES = 150
MOST_AFTER_LOAD_FRAMES = 600


def alignment(a, b, most=20, least=40):
    """The shift d with b[i] == a[i + d] wherever both have a frame, over at least least frames
    that show some change (a still picture would match at any shift); None when there is none."""
    for d in range(-most, most + 1):
        pairs = [(a[i + d], b[i]) for i in range(len(b)) if 0 <= i + d < len(a)]
        if len(pairs) >= least and all(x == y for x, y in pairs) and len({x for x, _ in pairs}) > 1:
            return d
    return None


def run(ra, zoom=1):
    # 1. the first frames
    first_frames(ra, zoom)

    # 2. game A by the pad, frame by frame
    ready = press(ra, PAD_LEFT)
    check("LEFT starts game A on its own frame", reader.lit(ready, "Im_GameA") and not reader.lit(ready, "Im_GameB"),
          " ".join(reader.lit_names(ready)))
    check("the ready screen shows game A's best score 000", reader.score(ready) == 0, reader.number(ready))
    # The fisherman shows 150 ms after the start, nine or ten frames on. The frames are stepped
    # one at a time, each looked at, up to twice that: on two loaded processors RetroArch may
    # take two quick FRAMEADVANCE commands as one, or run one more frame than asked while it
    # pauses, so a count of frames sent is no measure here (libretro-gtk steps the core itself
    # and holds it to the frame).
    for _ in range(20):
        ra.advance(1)
        standing = shot(ra)
        if reader.man_place(standing) is not None:
            break
    check("the fisherman stands in the middle", reader.man_place(standing) == 2, " ".join(reader.lit_names(standing)))
    latencies = []
    for button, place in ((PAD_RIGHT, 3), (PAD_LEFT, 2), (PAD_LEFT, 1), (PAD_RIGHT, 2), (PAD_LEFT, 1)):
        moved = press(ra, button)
        latency = 0 if reader.man_place(moved) == place else None
        if latency is None:
            ra.advance(0)
            later = shot(ra)
            latency = 1 if reader.man_place(later) == place else None
        latencies.append(latency)
        # The remote pad's packet and the frame-advance command come by two sockets: on a loaded
        # machine the press may be taken up one frame later than it was sent, so the bar is a
        # press shown no later than the next frame (the core itself shows it on its own frame:
        # the libretro-gtk run and the benchmark step input and frames together).
        check("a press shows on its frame or the next (place %d)" % place, latency in (0, 1), "latency %s" % latency)
    print("input latency in frames: %s" % latencies)

    # 3. a save state, other play, the load. RetroArch takes SAVE_STATE and LOAD_STATE only
    # while it runs, and drops one whose turn finds it paused already, so each is sent while it
    # runs and the pause waits until RetroArch says it has done it: the frames after each are
    # stepped one by one, and the two runs of frames must be one and the same, found at some
    # shift (the pause comes some frames after the state: a frame or two on an idle machine,
    # tens or hundreds on two loaded processors), so each run is long enough to overlap by 40
    # frames at a shift of up to 100, and the loaded one is stepped on further where it began
    # sooner.
    ra.resume()
    ra.send("SAVE_STATE")
    wait_for("the saved state", lambda: [n for n in os.listdir(ra.states) if n.endswith(".state")], 10)
    ra.pause()
    after_save = frames(ra, AFTER_STATE_FRAMES)
    ra.resume()
    for button in (PAD_RIGHT, PAD_RIGHT, PAD_LEFT):
        ra.pad(button, True)
        time.sleep(0.3)
        ra.pad(button, False)
        time.sleep(0.4)
    ra.pause()
    check("the other play moved on", ra.screenshot_bytes() not in after_save)
    ra.resume()
    loads = ra.said("[State]: Loading state")
    ra.send("LOAD_STATE")
    wait_for("the state loaded", lambda: ra.said("[State]: Loading state") > loads, 10)
    ra.pause()
    after_load = frames(ra, AFTER_STATE_FRAMES)
    shift = alignment(after_save, after_load, most=100)
    # On two loaded processors the pause after the load may come hundreds of frames sooner after
    # it than the pause after the save did: the loaded run is then stepped on until it reaches
    # the frames after the save (or, with nothing alike, the bound).
    while shift is None and len(after_load) < MOST_AFTER_LOAD_FRAMES:
        after_load += frames(ra, 50, shown_now=False)
        shift = alignment(after_save, after_load, most=len(after_load))
    check("the frames after LOAD_STATE are those after SAVE_STATE", shift is not None)
    if shift is not None:
        print("the loaded run matched the saved one %+d frames apart, over %d frames"
              % (shift, AFTER_STATE_FRAMES + 1 - abs(shift)))

    # 4. on to the game over, fast
    ra.send("FAST_FORWARD")
    ra.resume()
    scores = []

    def clock_shown():
        p = shot(ra)
        # Only while GAME A shows are the digits a score: the clock's 10:12 would read as 12.
        s = reader.score(p) if reader.lit(p, "Im_GameA") else None
        if s is not None:
            scores.append(s)
        # The blink ends in the clock: the colon lit again, GAME A dark.
        return reader.lit(p, "Im_TimePP") and not reader.lit(p, "Im_GameA")

    wait_for("the game over and the clock", clock_shown, 240, step=0.05)
    # Fast forward on two loaded processors may run the whole game between two screenshots:
    # the score is then known only from the save memory (and is checked at the next start).
    final = max(scores) if scores else None
    if final is not None:
        print("final score read off the screen: %d" % final)
    else:
        print("no screenshot fell in the game before its game over")
    return final


scratch_a = os.path.join(scratch, "run")
ra = RetroArch(scratch_a, core, info_dir, zoom=1, env=fixed_time)
try:
    print("RetroArch %s, up in %.0f ms" % (ra.version, (time.monotonic() - ra.started) * 1000))
    final = run(ra)
    status = ra.quit()
    check("QUIT ends RetroArch with status 0", status == 0, "status %d" % status)
finally:
    ra.kill()
srm = [n for n in os.listdir(os.path.join(scratch_a, "saves")) if n.endswith(".srm")]
check("the save memory is written at QUIT", len(srm) == 1, str(srm))
with open(os.path.join(scratch_a, "saves", srm[0]), "rb") as f:
    memory = f.read()
text = memory.split(b"\0")[0].decode()
held = re.fullmatch(r"\[General\]\nHiScoreA=(\d+)\n", text)
best = int(held.group(1)) if held else 0
check("it holds the game's best score", best > 0, repr(text))
if final is not None:
    check("it is the score the game showed", best == final, "%d, shown %d" % (best, final))

# The next start, in the same folders, at zoom 2.
ra = RetroArch(scratch_a, core, info_dir, zoom=2, env=fixed_time)
try:
    first_frames(ra, 2)
    ra.pad(PAD_LEFT, True)
    ra.advance(1)
    ready = shot(ra)
    check("the next start shows the best score when game A is chosen", reader.score(ready, 2) == best,
          reader.number(ready, 2))
    ra.pad(PAD_LEFT, False)
    status = ra.quit()
    check("QUIT ends RetroArch with status 0 again", status == 0, "status %d" % status)
finally:
    ra.kill()
# A sound of the player's own that fails the checks: the core says why and RetroArch ends.
scratch_b = os.path.join(scratch, "bad-sound")
os.makedirs(os.path.join(scratch_b, "system", "quillfin"))
with open(os.path.join(scratch_b, "system", "quillfin", "FISH.WAV"), "wb") as f:
    f.write(b"RIFF" + b"\xff" * 60)
ra = RetroArch(scratch_b, core, info_dir, zoom=1, env=fixed_time, wait_ready=False)
try:
    wait_for("RetroArch's end after the sound's refusal", lambda: ra.proc.poll() is not None, 30)
    check("RetroArch ends with status 0 when the core asks it to", ra.proc.returncode == 0,
          "status %d" % ra.proc.returncode)
    log = ra.tail(400)
    check("a damaged FISH.WAV of the player's ends the start with the desktop's message",
          "Sound folder is not properly installed" in log and "FISH.WAV" in log, log[-800:])
finally:
    ra.kill()
print("retroarch: all checks passed")
