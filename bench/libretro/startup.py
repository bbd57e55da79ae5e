"""Start-up of RetroArch (null drivers) to the core's first frame, for the Quillfin core beside
the fixed-frame floor core, in turns:
  startup.py CORE FLOOR_CORE INFO_DIR SCRATCH [RUNS]
The moment of the first frame is seen from outside as the first screenshot RetroArch can take
(it has a frame to take only once the core has handed one over): SCREENSHOT is asked every
2 ms from the spawn on, and the figure is the spawn to the request that got a file. The same
way for both cores, so the difference is the cores'."""
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "libretro"))
from retroarch_session import RetroArch  # noqa: E402

core, floor, info_dir, scratch = sys.argv[1:5]
runs = int(sys.argv[5]) if len(sys.argv) > 5 else 7


def first_frame_ms(path, n):
    folder = os.path.join(scratch, "run-%d" % n)
    shutil.rmtree(folder, ignore_errors=True)
    ra = RetroArch(folder, path, info_dir, env={"QUILLFIN_TIME_OF_DAY": "10:00"}, wait_ready=False)
    try:
        deadline = ra.started + 20
        while time.monotonic() < deadline:
            asked = time.monotonic()
            ra.send("SCREENSHOT")
            time.sleep(0.002)
            if os.listdir(ra.shots):
                return (asked - ra.started) * 1000
        raise AssertionError("no first frame within 20 s")
    finally:
        ra.quit()
        ra.kill()


times = {"quillfin core": [], "fixed-frame core (floor)": []}
for n in range(runs):
    times["quillfin core"].append(first_frame_ms(core, 2 * n))
    times["fixed-frame core (floor)"].append(first_frame_ms(floor, 2 * n + 1))
print("RetroArch start-up to the first frame, ms, %d runs each in turns:" % runs)
for name, values in times.items():
    print("  %-28s median %7.1f   min %7.1f   max %7.1f" % (name, statistics.median(values), min(values), max(values)))
