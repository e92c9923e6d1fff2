"""A private Xvfb for the peer, which cannot render without an X server."""
import os
import subprocess
import sys
import time


class PrivateXServer:
    """Starts Xvfb on the first free display; stops it on exit."""

    def __enter__(self):
        for number in range(99, 140):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            process = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    self.process = process
                    self.display = f":{number}"
                    return self
                if process.poll() is not None:
                    break
                time.sleep(0.1)
            process.kill()
            process.wait()
        sys.exit("cannot start Xvfb")

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        return False
