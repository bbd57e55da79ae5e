"""The core in a second host, libretro-gtk (Debian's gir1.2-retro-1), from Python, with no
display: a scripted game stepped one frame at a time, each frame compared to the pixel with
the picture of the LCD the replay runner (tools/replay) gives at that frame's end, drawn here
from the core's own art pack; then a saved state's frames run twice, and the run-ahead of
libretro-gtk shows the frames ahead of the plain run.
  libretro_gtk_test.py CORE QUILLFIN_REPLAY ART_PACK SCRATCH
"""
import hashlib
import os
import subprocess
import sys

os.environ["QUILLFIN_TIME_OF_DAY"] = "10:00"
import gi  # noqa: E402

gi.require_version("Retro", "1")
from gi.repository import GObject, Retro  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quillfin_pictures as pictures  # noqa: E402

core_path, replay, art_path, scratch = sys.argv[1:5]
pack = pictures.ArtPack(art_path)
W, H = 611, 319


def start_ms(frame):
    return frame * 1000 // 60


# The game: (frame, input, down). Game A from frame 5, the fisherman walked about, TIME held
# in play (it does nothing then), a long stand at the left, then game over by ACL and a game B.
SCRIPT = [(5, "left", True), (8, "left", False)]
for f in range(60, 1400, 23):
    key = "left" if (f // 23) % 3 == 0 else "right"
    SCRIPT += [(f, key, True), (f + 2 + f % 4, key, False)]
SCRIPT += [(400, "time", True), (430, "time", False), (1500, "acl", True), (1530, "acl", False),
           (1560, "right", True), (1563, "right", False)]
SCRIPT.sort(key=lambda e: e[0])
FRAMES = 2100


def replay_lines(until_frame):
    """The replay script of every input before until_frame, and time run to its start."""
    lines, now = ["time 10:00"], 0
    for frame, key, down in SCRIPT:
        if frame >= until_frame:
            break
        t = start_ms(frame)
        if t > now:
            lines.append("wait %d" % (t - now))
            now = t
        lines.append(("press " if down else "release ") + key)
    t = start_ms(until_frame)
    if t > now:
        lines.append("wait %d" % (t - now))
    return "\n".join(lines) + "\n"


def lcd_states():
    """The LCD at the end of every frame by the replay runner. Inputs come at a frame's start,
    after the timers due at that moment: each stretch between inputs is read from a run whose
    script ends before the next inputs, so no line of theirs is taken for the frame before."""
    starts = sorted({f for f, _, _ in SCRIPT} | {FRAMES})
    states, begin = [], 0
    for until in starts:
        trace = subprocess.run([replay, "-"], input=replay_lines(until), capture_output=True, text=True,
                               check=True).stdout.splitlines()
        lit, glyph = initial_state()
        stamped = [(int(line.split()[0]), line.split()[1:]) for line in trace]
        at = 0
        for frame in range(begin, until):
            end = start_ms(frame + 1)
            while at < len(stamped) and stamped[at][0] <= end:
                apply(lit, glyph, stamped[at][1])
                at += 1
            states.append((frozenset(lit), tuple(sorted(glyph.items()))))
        begin = until
    return states


def initial_state():
    lit = {n for n in ("Puls_Time", "Puls_ACL", "Puls_Left", "Puls_Right")}
    lit |= {"Im_NumPos%d" % p for p in (1, 2, 3, 4)}
    return lit, {}


def apply(lit, glyph, tokens):
    for t in tokens:
        if t[0] in "+-" and ":" not in t:
            (lit.add if t[0] == "+" else lit.discard)(t[1:])
        elif t.startswith("Im_NumPos") and "=" in t:
            place, value = t.split("=")
            if value == "-":
                lit.discard(place)
            else:
                lit.add(place)
                if value == "_":
                    glyph.pop(place, None)
                else:
                    glyph[place] = int(value)


PLACES = {"Im_NumPos1": (326, 232), "Im_NumPos2": (346, 232), "Im_NumPos3": (373, 232), "Im_NumPos4": (393, 232)}
face = pack.items["Im_Base"][5]


def draw(state):
    """The device's picture at zoom 1: the face, the buttons not held, every lit one-bit
    picture's ink in black (ink is black whatever lies under it, so the order is the face's,
    then the buttons', then the ink)."""
    lit, glyphs = state
    glyphs = dict(glyphs)
    rgb = bytearray(face)
    for name in ("Puls_Time", "Puls_ACL", "Puls_Left", "Puls_Right"):
        if name in lit:
            _, left, top, w, h, data = pack.items[name]
            for y in range(h):
                rgb[((top + y) * W + left) * 3:((top + y) * W + left + w) * 3] = data[y * w * 3:(y + 1) * w * 3]
    black = []
    for name in lit:
        if name.startswith("Im_NumPos"):
            if name in glyphs:
                px, py = PLACES[name]
                _, gl, gt, w, h, data = pack.items["Im_Num%d" % glyphs[name]]
                black += [(px + i % w, py + i // w) for i in range(w * h) if data[i]]
        elif name in pack.items and pack.items[name][0] == 1:
            _, left, top, w, h, data = pack.items[name]
            black += [(left + i % w, top + i // w) for i in range(w * h) if data[i]]
    for x, y in black:
        rgb[(y * W + x) * 3:(y * W + x) * 3 + 3] = b"\0\0\0"
    return bytes(rgb)


class Pad(GObject.Object, Retro.Controller):
    """A RetroPad whose buttons the script holds. The host copies the state across when the
    pad says it changed."""

    def __init__(self):
        super().__init__()
        self.held = set()

    def set(self, button, down):
        (self.held.add if down else self.held.discard)(int(button))
        self.emit("state-changed")

    def do_get_input_state(self, value):
        ok, button = value.get_joypad()
        return 1 if ok and int(button) in self.held else 0

    def do_get_controller_type(self):
        return Retro.ControllerType.JOYPAD

    def do_get_capabilities(self):
        return 1 << int(Retro.ControllerType.JOYPAD)

    def do_get_supports_rumble(self):
        return False

    def do_set_rumble_state(self, effect, strength):
        pass


BUTTONS = {"left": Retro.JoypadId.LEFT, "right": Retro.JoypadId.RIGHT, "time": Retro.JoypadId.Y,
           "acl": Retro.JoypadId.X}


def fail(text):
    print("FAIL " + text)
    raise SystemExit(1)


expected = lcd_states()
os.makedirs(os.path.join(scratch, "system"), exist_ok=True)
os.makedirs(os.path.join(scratch, "saves"), exist_ok=True)
core = Retro.Core.new(core_path)
core.set_system_directory(os.path.join(scratch, "system"))
core.set_save_directory(os.path.join(scratch, "saves"))
shown = []
core.connect("video-output", lambda _core, pixdata: shown.append(pixdata.to_pixbuf()))
pad = Pad()
core.set_controller(0, pad)
core.boot()

inputs = {}
for frame, key, down in SCRIPT:
    inputs.setdefault(frame, []).append((key, down))
drawn = {}
hashes = []
state_file = os.path.join(scratch, "at-900.state")
for frame in range(FRAMES):
    for key, down in inputs.get(frame, []):
        pad.set(BUTTONS[key], down)
    before = len(shown)
    core.iteration()
    if len(shown) != before + 1:
        fail("frame %d: %d pictures for one iteration" % (frame, len(shown) - before))
    pb = shown.pop()
    if (pb.get_width(), pb.get_height()) != (W, H):
        fail("frame %d is %dx%d" % (frame, pb.get_width(), pb.get_height()))
    raw = pb.get_pixels()
    stride, n = pb.get_rowstride(), pb.get_n_channels()
    got = bytearray(W * H * 3)
    for y in range(H):
        row = raw[y * stride:y * stride + W * n]
        got[y * W * 3 + 0:(y + 1) * W * 3:3] = row[0::n]
        got[y * W * 3 + 1:(y + 1) * W * 3:3] = row[1::n]
        got[y * W * 3 + 2:(y + 1) * W * 3:3] = row[2::n]
    state = expected[frame]
    if state not in drawn:
        drawn[state] = draw(state)
    if bytes(got) != drawn[state]:
        mine = pictures.Picture(W, H, bytes(got))
        theirs = pictures.Picture(W, H, drawn[state])
        fail("frame %d differs from the replay's LCD %s: %s" % (frame, sorted(state[0]), mine.differences(theirs)))
    hashes.append(hashlib.sha1(got).hexdigest())
    if frame == 899:
        core.save_state(state_file)
print("ok   %d frames equal the replay runner's LCD at their ends (%d distinct pictures)" % (FRAMES, len(drawn)))
if len(drawn) < 50:
    fail("the script played too little: %d distinct pictures" % len(drawn))

# The state saved at frame 900's start, loaded back: the same frames follow.
core.load_state(state_file)
pad.held.clear()
for key, down in [(k, d) for f in sorted(inputs) if f < 900 for k, d in inputs[f]]:
    (pad.held.add if down else pad.held.discard)(int(BUTTONS[key]))
pad.emit("state-changed")
for frame in range(900, 1300):
    for key, down in inputs.get(frame, []):
        pad.set(BUTTONS[key], down)
    core.iteration()
    pb = shown.pop()
    raw = pb.get_pixels()
    stride, n = pb.get_rowstride(), pb.get_n_channels()
    got = bytearray(W * H * 3)
    for y in range(H):
        row = raw[y * stride:y * stride + W * n]
        got[y * W * 3 + 0:(y + 1) * W * 3:3] = row[0::n]
        got[y * W * 3 + 1:(y + 1) * W * 3:3] = row[1::n]
        got[y * W * 3 + 2:(y + 1) * W * 3:3] = row[2::n]
    if hashlib.sha1(got).hexdigest() != hashes[frame]:
        fail("frame %d after the load differs from its first run" % frame)
print("ok   the 400 frames after a loaded state are those of the first run")

# Run-ahead: libretro-gtk runs the core N frames ahead through its states and shows the last.
# Where the pad does not change over those frames, what it shows on frame k is frame k + N of
# the plain run above.
AHEAD = 2
ahead = Retro.Core.new(core_path)
ahead.set_system_directory(os.path.join(scratch, "system"))
ahead.set_save_directory(os.path.join(scratch, "saves-ahead"))
os.makedirs(os.path.join(scratch, "saves-ahead"), exist_ok=True)
ahead_shown = []
ahead.connect("video-output", lambda _core, pixdata: ahead_shown.append(pixdata.to_pixbuf()))
ahead_pad = Pad()
ahead.set_controller(0, ahead_pad)
ahead.set_runahead(AHEAD)
ahead.boot()
changes = sorted(inputs)
compared = 0
for frame in range(1300):
    for key, down in inputs.get(frame, []):
        ahead_pad.set(BUTTONS[key], down)
    ahead.iteration()
    pb = ahead_shown.pop()
    ahead_shown.clear()
    if any(frame < f <= frame + AHEAD for f in changes):
        continue
    raw = pb.get_pixels()
    stride, n = pb.get_rowstride(), pb.get_n_channels()
    got = bytearray(W * H * 3)
    for y in range(H):
        row = raw[y * stride:y * stride + W * n]
        got[y * W * 3 + 0:(y + 1) * W * 3:3] = row[0::n]
        got[y * W * 3 + 1:(y + 1) * W * 3:3] = row[1::n]
        got[y * W * 3 + 2:(y + 1) * W * 3:3] = row[2::n]
    if hashlib.sha1(got).hexdigest() != hashes[frame + AHEAD]:
        fail("run-ahead %d: frame %d does not show the plain run's frame %d" % (AHEAD, frame, frame + AHEAD))
    compared += 1
print("ok   run-ahead %d: %d frames show the plain run's frame %d ahead" % (AHEAD, compared, AHEAD))
print("libretro-gtk: all checks passed")
