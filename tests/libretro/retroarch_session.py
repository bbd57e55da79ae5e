"""One RetroArch process running the core with null drivers, driven over its command interface
and its remote RetroPad on loopback ports of its own. Every path RetroArch touches, HOME too,
lies in the session's scratch folder. Every wait is for a condition, with a bound in seconds.
"""
import os
import signal
import socket
import struct
import subprocess
import sys
import time

# RetroPad buttons (libretro.h's RETRO_DEVICE_ID_JOYPAD_*).
PAD_Y, PAD_LEFT, PAD_RIGHT, PAD_X = 1, 6, 7, 9
RETRO_DEVICE_JOYPAD = 1


# A bounded run ended from outside (timeout's SIGTERM) still stops the RetroArch it started:
# the callers' finally blocks run.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))


def free_udp_port():
    """A port no one on 127.0.0.1 uses now (the system picks it)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, condition, bound, step=0.02):
    """Polls condition until it gives something true, for at most bound seconds."""
    deadline = time.monotonic() + bound
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (bound, what))
        time.sleep(step)


class RetroArch:
    def __init__(self, scratch, core, info_dir, zoom=1, env=None, extra=None, wait_ready=True):
        self.scratch = scratch
        for d in ("home", "saves", "states", "system", "shots", "config"):
            os.makedirs(os.path.join(scratch, d), exist_ok=True)
        self.cmd_port = free_udp_port()
        self.pad_port = free_udp_port()
        self.shots = os.path.join(scratch, "shots")
        self.states = os.path.join(scratch, "states")
        self.saves = os.path.join(scratch, "saves")
        options = os.path.join(scratch, "config", "core-options.cfg")
        with open(options, "w") as f:
            f.write('quillfin_zoom = "%d"\n' % zoom)
        settings = {
            "video_driver": "null", "audio_driver": "null", "input_driver": "null", "menu_driver": "null",
            "joypad_driver": "null", "camera_driver": "null", "location_driver": "null", "midi_driver": "null",
            "libretro_info_path": info_dir, "libretro_directory": os.path.dirname(core),
            "savefile_directory": self.saves, "savestate_directory": self.states,
            "system_directory": os.path.join(scratch, "system"), "screenshot_directory": self.shots,
            "core_options_path": options, "global_core_options": "true",
            "playlist_directory": os.path.join(scratch, "config"),
            "content_history_path": os.path.join(scratch, "config", "history.lpl"),
            "log_dir": os.path.join(scratch, "config"), "cache_directory": os.path.join(scratch, "config"),
            "network_cmd_enable": "true", "network_cmd_port": str(self.cmd_port),
            "network_remote_enable": "true", "network_remote_base_port": str(self.pad_port),
            "network_remote_enable_user_p1": "true", "input_max_users": "1",
            "quit_press_twice": "false", "vrr_runloop_enable": "true", "config_save_on_exit": "false",
            "savestate_auto_save": "false", "savestate_auto_load": "false", "savestate_thumbnail_enable": "false",
            "auto_screenshot_filename": "false", "fastforward_ratio": "0.0", "rewind_enable": "false",
            "pause_nonactive": "false", "video_gpu_screenshot": "false", "history_list_enable": "false",
            # A core that asks to end ends RetroArch. With its default (its dummy core after the
            # end) and no menu driver, RetroArch 1.14 aborts in free() after the core is gone,
            # whichever core it was (a core of three lines that asks to end does the same).
            "load_dummy_on_core_shutdown": "false",
        }
        settings.update(extra or {})
        self.config = os.path.join(scratch, "config", "retroarch.cfg")
        with open(self.config, "w") as f:
            for k, v in settings.items():
                f.write('%s = "%s"\n' % (k, v))
        run_env = {"HOME": os.path.join(scratch, "home"), "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                   "XDG_CONFIG_HOME": os.path.join(scratch, "home", ".config"),
                   "XDG_RUNTIME_DIR": os.path.join(scratch, "home")}
        run_env.update(env or {})
        self.log_path = os.path.join(scratch, "retroarch-%d.log" % self.cmd_port)
        self.log = open(self.log_path, "w")
        self.started = time.monotonic()
        self.proc = subprocess.Popen(["retroarch", "--config", self.config, "-L", core, "--verbose"],
                                     stdout=self.log, stderr=subprocess.STDOUT, env=run_env, cwd=scratch)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.2)
        try:
            self.version = wait_for("RetroArch's command interface", lambda: self.ask("VERSION"), 20) if wait_ready else None
        except BaseException:
            self.kill()
            raise

    # --- the command interface -----------------------------------------------------------------
    def send(self, command):
        self.sock.sendto(command.encode(), ("127.0.0.1", self.cmd_port))

    def ask(self, command):
        """The reply to a command that has one, or None when none came in 0.2 s."""
        if self.proc.poll() is not None:
            raise AssertionError("RetroArch ended (status %s); its log:\n%s" % (self.proc.returncode, self.tail()))
        self.send(command)
        try:
            return self.sock.recvfrom(4096)[0].decode().strip()
        except socket.timeout:
            return None

    def status(self):
        return wait_for("GET_STATUS", lambda: self.ask("GET_STATUS"), 10)

    def pause(self):
        if not self.status().startswith("GET_STATUS PAUSED"):
            self.send("PAUSE_TOGGLE")
            wait_for("the pause", lambda: self.status().startswith("GET_STATUS PAUSED"), 10)

    def resume(self):
        if self.status().startswith("GET_STATUS PAUSED"):
            self.send("PAUSE_TOGGLE")
            wait_for("the end of the pause", lambda: self.status().startswith("GET_STATUS PLAYING"), 10)

    def frames_run(self):
        """How many frames the core has run since it was loaded: its system memory, as RetroArch's
        READ_CORE_RAM gives it ("READ_CORE_RAM 0 0D 00 00 00 00 00 00 00")."""
        reply = wait_for("READ_CORE_RAM", lambda: self.ask("READ_CORE_RAM 0 8"), 10)
        return int.from_bytes(bytes(int(b, 16) for b in reply.split()[2:10]), "little")

    def advance(self, frames=1):
        """Runs exactly this many frames while paused, each one seen run by the core's own count.
        A command acts as a hotkey held for the loop turn that reads it, and the advance goes off
        when its key goes down: the next one must come in a later turn than the turn after. A
        reply is made while the commands are read, before that turn's frame, so the count is
        seen one turn after the frame, and one more round trip puts a turn between. Where
        RetroArch took an advance as part of the last key press (seen on two loaded processors)
        the frame does not come, and the advance is sent again; more frames than asked fail."""
        for _ in range(frames):
            before = self.frames_run()
            for attempt in range(5):
                self.send("FRAMEADVANCE")
                deadline = time.monotonic() + 1.5
                count = self.frames_run()
                while count == before and time.monotonic() < deadline:
                    count = self.frames_run()
                if count != before:
                    break
            if count != before + 1:
                raise AssertionError("one FRAMEADVANCE ran %d frames (%d sent)" % (count - before, attempt + 1))
            self.status()

    # --- the remote pad -------------------------------------------------------------------------
    def pad(self, button, down):
        """Sets a RetroPad button of player 1; taken up at the core's next input poll."""
        packet = struct.pack("<iiiiH2x", 0, RETRO_DEVICE_JOYPAD, 0, button, 1 if down else 0)
        self.sock.sendto(packet, ("127.0.0.1", self.pad_port))

    # --- pictures ---------------------------------------------------------------------------------
    def screenshot(self):
        """The path of a new screenshot of the frame shown now."""
        for name in os.listdir(self.shots):
            os.remove(os.path.join(self.shots, name))
        self.send("SCREENSHOT")

        def written():
            names = os.listdir(self.shots)
            if len(names) != 1:
                return None
            import quillfin_pictures
            path = os.path.join(self.shots, names[0])
            return path if quillfin_pictures.png_complete(path) else None

        return wait_for("a screenshot", written, 15)

    def screenshot_bytes(self):
        with open(self.screenshot(), "rb") as f:
            return f.read()

    # --- the end --------------------------------------------------------------------------------
    def quit(self, bound=20):
        self.send("QUIT")
        try:
            return self.proc.wait(bound)
        except subprocess.TimeoutExpired:
            raise AssertionError("RetroArch did not end within %d s of QUIT" % bound)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(10)
        self.sock.close()
        self.log.close()

    def said(self, words):
        """How many times RetroArch's log has said these words so far."""
        self.log.flush()
        with open(self.log_path) as f:
            return f.read().count(words)

    def tail(self, lines=30):
        self.log.flush()
        with open(self.log_path) as f:
            return "".join(f.readlines()[-lines:])
