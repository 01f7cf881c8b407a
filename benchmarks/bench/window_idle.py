"""The window's CPU while nothing is typed, measured on a virtual X display of its own: the
program's CPU time (all its threads) and the X server's over the same seconds, on the topic menu,
the pulsing index and the viewer, and the program's peak resident size. Each screen is checked by
a capture of the window before it is measured. The audio goes to SDL's file driver writing to
/dev/null, so that every machine has an audio device that plays in real time whether or not it
has a sound card, or to SDL's dummy driver, which plays nothing and keeps no time."""

import glob
import os
import shutil
import subprocess
import time

import screens

AUDIO_THREAD = "SDLAudio"  # the name SDL gives the thread that feeds an audio device


def _cpu_seconds(pid, thread_prefix=""):
    """CPU time so far of every thread of `pid` whose name starts with `thread_prefix`, from the
    scheduler's nanosecond counts."""
    total = 0
    found = False
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(f"{task}/comm", encoding="utf-8", errors="replace") as f:
                if not f.read().startswith(thread_prefix):
                    continue
            with open(f"{task}/schedstat", encoding="ascii") as f:
                total += int(f.read().split()[0])
            found = True
        except (OSError, ValueError, IndexError):
            pass
    if found or thread_prefix:
        return total / 1e9
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def _peak_bytes(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


class Display:
    """An Xvfb of our own when there is one (so its CPU can be read), else the DISPLAY given."""

    def __init__(self):
        self.server = None
        self.name = os.environ.get("DISPLAY")
        xvfb = shutil.which("Xvfb")
        if xvfb is None:
            return
        for number in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
                break
        else:
            return
        self.server = subprocess.Popen([xvfb, f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                self.name = f":{number}"
                return
            if self.server.poll() is not None:
                break
            time.sleep(0.1)
        self.close()

    def usable(self):
        return self.name is not None and shutil.which("xdotool") is not None

    def close(self):
        if self.server is not None:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
            self.server = None


class Window:
    """A program in a window on `display`, found by its process id."""

    def __init__(self, display, argv, cwd, audio_driver="disk", cpu=None):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER=audio_driver, SDL_DISKAUDIOFILE="/dev/null")
        pin = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None
        self.process = subprocess.Popen(argv, cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=pin)
        self.window = None
        try:
            found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.process.pid)], env=self.env,
                                   capture_output=True, text=True, timeout=30, check=False)
            lines = found.stdout.split()
            self.window = lines[0] if lines else None
        except subprocess.TimeoutExpired:
            pass
        if self.window is not None:
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env,
                           capture_output=True, timeout=30, check=False)

    def up(self):
        return self.window is not None and self.process.poll() is None

    def showing(self, references, screen, what, seconds=10):
        """Waits up to `seconds` for the window to show `screen`; raises screens.WrongScreen when it
        does not."""
        deadline = time.monotonic() + seconds
        while True:
            pixels = screens.window_pixels(self.window, self.env)
            if pixels is not None:
                best, share = references.judge(pixels)
                if best == screen and share >= screens.MATCH:
                    return
            if self.process.poll() is not None:
                raise screens.WrongScreen(f"{what}: the window went away")
            if time.monotonic() >= deadline:
                references.check(pixels, screen, what)  # raises, naming the screen it shows instead
                return
            time.sleep(0.2)

    def type(self, *keys):
        subprocess.run(["xdotool", "key", "--window", self.window, *keys], env=self.env,
                       capture_output=True, timeout=30, check=False)

    def _sample(self):
        server = self.display.server.pid if self.display.server is not None else None
        return (time.perf_counter(), _cpu_seconds(self.process.pid), _cpu_seconds(server) if server else None,
                _cpu_seconds(self.process.pid, AUDIO_THREAD))

    def idle_cpu(self, settle, seconds):
        """The share of one core over `seconds`, after `settle`, of the program, of the X server
        (None without a server of our own) and of SDL's audio thread in the program."""
        time.sleep(settle)
        start = self._sample()
        time.sleep(seconds)
        end = self._sample()
        span = end[0] - start[0]
        share = [None if a is None else 100 * (b - a) / span for a, b in zip(start[1:], end[1:])]
        return tuple(share)

    def peak(self):
        return _peak_bytes(self.process.pid)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def measure_reader(display, binary, run_folder, settle, seconds, references, audio_driver="disk", cpu=None,
                   name="the reader"):
    """name -> figure for the reader: idle CPU on the menu, in the index and in the viewer (with
    the X server's beside each), and its peak resident size; {} when the window did not come up.
    Raises screens.WrongScreen when a screen is not the one its figure names."""
    window = Window(display, [binary, "/P", "3"], run_folder, audio_driver, cpu)
    figures = {}
    try:
        if not window.up():
            return figures
        for screen, key in (("menu", None), ("index", "Return"), ("viewer", "Return")):
            if key is not None:
                window.type(key)  # the first volume's index, then its first entry
            window.showing(references, screen, f"window idle of {name} ({audio_driver} audio), {screen}")
            figures[screen], figures[f"{screen}_x"], figures[f"{screen}_audio"] = window.idle_cpu(settle, seconds)
        figures["peak"] = window.peak()
    finally:
        window.close()
    return figures


def measure_strip(display, binary, settle, seconds, cpu=None):
    """The bare SDL window pushing one changed text row fifty times a second."""
    window = Window(display, [binary, "3", "8", "50"], os.path.dirname(binary), cpu=cpu)
    try:
        if not window.up():
            return {}
        own, x_server, _ = window.idle_cpu(settle, seconds)
        return {"strip": own, "strip_x": x_server, "strip_peak": window.peak()}
    finally:
        window.close()
