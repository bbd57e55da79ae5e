"""RetroArch with its gl driver on the X server in DISPLAY, the core at zoom 3, paused on its
third frame: its screenshot of what it shows, copied to OUT.
  gl_screenshot.py BUILD_DIR SCRATCH OUT"""
import os, shutil, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from retroarch_session import RetroArch
build, scratch, out = sys.argv[1:4]
env = {"DISPLAY": os.environ["DISPLAY"], "LIBGL_ALWAYS_SOFTWARE": "1", "QUILLFIN_TIME_OF_DAY": "10:08"}
ra = RetroArch(scratch, build + "/libretro/quillfin_libretro.so", build + "/libretro", zoom=3, env=env,
               extra={"video_driver": "gl", "video_scale": "1", "video_gpu_screenshot": "true",
                      "video_smooth": "false", "video_fullscreen": "false", "video_font_enable": "false"})
try:
    ra.pause()
    ra.advance(2)
    shutil.copy(ra.screenshot(), out)
    print("gl screenshot: %s" % out)
    assert ra.quit() == 0
finally:
    ra.kill()
