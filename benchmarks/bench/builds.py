"""The builds ./bench measures: a release build of a source tree in a folder of its own, and the
same tree's fuzz targets built with clang and libFuzzer, as its fuzzing run builds them."""

import os
import shutil
import subprocess
import sys

RELEASE_TARGETS = ("vxlorva", "vxl_bench", "datapack", "vxl_empty_program", "vxl_sdl_strip",
                   "vxl_process_cost")


def _run(argv, log, env=None):
    with open(log, "a", encoding="utf-8") as out:
        done = subprocess.run(argv, stdout=out, stderr=subprocess.STDOUT, env=env, check=False)
    if done.returncode != 0:
        with open(log, encoding="utf-8", errors="replace") as f:
            sys.stderr.write("".join(f.readlines()[-30:]))
        raise RuntimeError(f"{' '.join(argv)} failed; see {log}")


def _known_targets(build):
    done = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True, text=True, check=False)
    return {line.split(":")[0] for line in done.stdout.splitlines()}


class Tree:
    """A source tree and the folders it is built in."""

    def __init__(self, source, release, fuzz):
        self.source, self.release, self.fuzz = (os.path.abspath(p) for p in (source, release, fuzz))

    def build_release(self, jobs, configure=True):
        """Configures the release folder as a release build (unless `configure` is False: a build
        folder of the tree's own, kept as it is configured) and builds the bench's targets."""
        os.makedirs(self.release, exist_ok=True)
        log = os.path.join(self.release, "bench-build.log")
        # Configured every time, so that the targets listed are those of the tree as it is now.
        if configure or not os.path.exists(os.path.join(self.release, "build.ninja")):
            _run(["cmake", "-S", self.source, "-B", self.release, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], log)
        wanted = [t for t in RELEASE_TARGETS if t in _known_targets(self.release)]
        _run(["cmake", "--build", self.release, "-j", str(jobs), "--target", *wanted], log)

    def build_fuzz(self, jobs):
        """False when there is no clang to build the fuzz targets with."""
        if shutil.which("clang") is None or shutil.which("clang++") is None:
            return False
        os.makedirs(self.fuzz, exist_ok=True)
        log = os.path.join(self.fuzz, "bench-build.log")
        if not os.path.exists(os.path.join(self.fuzz, "build.ninja")):
            env = dict(os.environ, CC="clang", CXX="clang++")
            _run(["cmake", "-S", self.source, "-B", self.fuzz, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                  "-DVXL_FUZZ=ON", "-DVXL_WITH_SDL=OFF"], log, env)
        _run(["cmake", "--build", self.fuzz, "-j", str(jobs)], log)
        return True

    @property
    def reader(self):
        return os.path.join(self.release, "vxlorva")

    @property
    def run_folder(self):
        return os.path.join(self.release, "run")

    def _built(self, name):
        # The benchmark programs' folder was once named bench/.
        for folder in ("benchmarks", "bench"):
            path = os.path.join(self.release, folder, name)
            if os.path.exists(path):
                return path
        return os.path.join(self.release, "benchmarks", name)

    @property
    def benchmarks(self):
        return self._built("vxl_bench")

    @property
    def empty_program(self):
        return self._built("vxl_empty_program")

    @property
    def process_cost(self):
        return self._built("vxl_process_cost")

    @property
    def sdl_strip(self):
        return self._built("vxl_sdl_strip")


class Worktree:
    """REV checked out in a scratch folder of its own, removed again at the end."""

    def __init__(self, repository, revision, folder):
        self.repository, self.folder = repository, folder
        subprocess.run(["git", "-C", repository, "worktree", "add", "--detach", "--force", folder, revision],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)

    def remove(self):
        subprocess.run(["git", "-C", self.repository, "worktree", "remove", "--force", self.folder],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        shutil.rmtree(self.folder, ignore_errors=True)
        subprocess.run(["git", "-C", self.repository, "worktree", "prune"], check=False)
