"""The page's rows (benchmarks/bench/web_bench.js, in Debian's chromium): the bytes before the first frame,
the first frame on an emulated slow network (1.6 Mbit/s, 150 ms round trip), and the CPU of the
browser while the subject index pulses beside a bare page putting the same strip at 50 Hz. The site
is built first (web/tools/web_build.sh --site); --no-page leaves the rows out."""

import json
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
KB = 1024


def add_options(parser):
    parser.add_argument("--no-page", action="store_true", help="leave out the browser page's figures")


def measure(context):
    if context.options.no_page:
        context.skip(["page:bytes", "page:slow_first_frame", "page:pulse_cpu", "page:bare_cpu"], "--no-page")
        return
    context.say("the site: web/tools/web_build.sh --site")
    subprocess.run([os.path.join(ROOT, "web", "tools", "web_build.sh"), "--site"], check=True,
                   stdout=subprocess.DEVNULL)
    quick = context.settings is not None and context.settings.get("repetitions") == 1
    seconds, rounds = ("3", "1") if quick else ("10", "3")
    context.say("the page in chromium: first frame, slow network, the index's pulse beside a bare page")
    done = subprocess.run(["node", os.path.join(ROOT, "benchmarks", "bench", "web_bench.js"), "--seconds", seconds,
                           "--rounds", rounds], check=True, capture_output=True, text=True)
    figures = json.loads(done.stdout)
    this = context.figures["this"]
    this["page:bytes"] = round(figures["bytes"] / KB, 1)
    this["page:slow_first_frame"] = figures["slow_first_frame"]
    this["page:pulse_cpu"] = figures["pulse_cpu"]
    this["page:bare_cpu"] = figures["bare_cpu"]


def rows(Row):
    return [
        Row("page: KB from the server before the first frame (title picture 3)", "page:bytes", "KB",
            target=("at_most", 200)),
        Row("page: first frame, 1.6 Mbit/s and 150 ms round trip", "page:slow_first_frame", "s",
            target=("at_most", 2.5)),
        Row("page: the index's pulse, CPU of the browser", "page:pulse_cpu", "percent",
            baseline="a bare page putting the strip at 50 Hz", baseline_key="page:bare_cpu", target=("ratio", 1.5)),
    ]
