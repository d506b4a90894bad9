#!/usr/bin/python3
"""Start-up to the first painted photograph: the program against a plain Qt viewer.

Run on demand, never in the test command. Both programs start under one
virtual display (Xvfb), in turn, interleaved, with a JPEG made for the run
on their command line. A DAMAGE watch on the root window reports every
drawing; the first paint of the photograph is the first damaged area that
holds the photograph's marker (a flat magenta block in its middle, kept
through the JPEG's compression and through any scaling of the view). The
time is the X server's timestamp of that damage event less the moment the
process was started (both on the monotonic clock, in milliseconds), so the
watcher's own latency is not counted. Peak memory is the process's high
water mark (VmHWM) read once the paint is seen, with the processor time
of all its threads so far (steadier than the wall time on a busy machine). Each process is then killed
(the program's settings are thus not saved and every run starts alike).

Needs Xvfb (package xvfb), ImageMagick's convert and python3-xlib (Debian
package python3-xlib; this script runs with the system python3).

  bench/startup_first_paint.py --ours build/bench/app/tervane-vision \\
      --peer build/bench/bench/tv_plain_viewer [--size 1280x960] [--runs 7]
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, display
    from Xlib.ext import damage
except ImportError:
    sys.exit("startup_first_paint.py needs python3-xlib: apt-get install python3-xlib "
             "(run with /usr/bin/python3)")

# A pixel of the marker in the 32-bit images Xvfb hands out (B, G, R, pad):
# magenta within the JPEG's rounding.
MARKER = re.compile(rb"[\xe8-\xff][\x00-\x18][\xe8-\xff].", re.DOTALL)
MARKER_PIXELS = 400  # a 20 x 20 patch at least
TIMEOUT_S = 30.0


def make_photograph(path, size):
    """A photograph-like JPEG (a colour gradient with noise) with a magenta block in its middle."""
    w, h = (int(v) for v in size.split("x"))
    bw, bh = w // 4, h // 4
    x0, y0 = (w - bw) // 2, (h - bh) // 2
    subprocess.run(["convert", "-size", size, "gradient:#3a6ea5-#d8c9a3", "-attenuate", "0.6",
                    "+noise", "Gaussian", "-fill", "#ff00ff", "-draw",
                    f"rectangle {x0},{y0} {x0 + bw},{y0 + bh}", "-quality", "90", path], check=True)


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1200x24",
                               "-nolisten", "tcp"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            server.kill()
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def has_marker(root, area):
    if area.width < 20 or area.height < 20:
        return False
    image = root.get_image(area.x, area.y, area.width, area.height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    count = 0
    for m in MARKER.finditer(data):
        if m.start() % 4 == 0:
            count += 1
            if count >= MARKER_PIXELS:
                return True
    return False


def peak_memory_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return float("nan")


def connect(name):
    # A fresh server may refuse a connection for a moment.
    for attempt in range(50):
        try:
            return display.Display(name)
        except Exception:
            if attempt == 49:
                raise
            time.sleep(0.1)


def cpu_ms(pid):
    """Processor time of all the process's threads so far, in milliseconds."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except OSError:
        return float("nan")
    return total / 1e6


def first_paint(program, photograph, env):
    """Milliseconds from the start to the first painted photograph, the peak memory in MB and
    the processor time in milliseconds (all threads; steadier than the wall time on a busy machine)."""
    d = connect(env["DISPLAY"])
    d.damage_query_version()
    root = d.screen().root
    root.damage_create(damage.DamageReportRawRectangles)
    d.sync()
    while d.pending_events():
        d.next_event()
    started_ms = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0
    process = subprocess.Popen([program, photograph], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    result = None
    deadline = time.monotonic() + TIMEOUT_S
    try:
        while result is None and time.monotonic() < deadline:
            if process.poll() is not None:
                break
            if not d.pending_events():
                time.sleep(0.001)
                continue
            event = d.next_event()
            if event.type != d.extension_event.DamageNotify:
                continue
            if has_marker(root, event.area):
                # The server's clock counts milliseconds in 32 bits.
                now_ms = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0
                stamp = event.timestamp + (int(now_ms) & ~0xFFFFFFFF)
                if stamp > now_ms + 1:
                    stamp -= 1 << 32
                result = (stamp - started_ms, peak_memory_mb(process.pid), cpu_ms(process.pid))
                if os.environ.get("TV_STARTUP_DEBUG"):
                    print(f"  seen {now_ms - started_ms:.1f} ms, stamped {stamp - started_ms:.1f} ms",
                          file=sys.stderr)
    finally:
        process.send_signal(signal.SIGKILL)
        process.wait()
        d.close()
    if result is None:
        raise RuntimeError(f"{program}: no photograph painted within {TIMEOUT_S:.0f} s")
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ours", required=True, help="the program (tervane-vision)")
    parser.add_argument("--peer", required=True, help="the plain viewer (tv_plain_viewer)")
    parser.add_argument("--size", default="1280x960", help="photograph size, default 1280x960 (1.2 MP)")
    parser.add_argument("--runs", type=int, default=7, help="measured runs of each, default 7")
    args = parser.parse_args()
    for tool in ("Xvfb", "convert"):
        if not shutil.which(tool):
            sys.exit(f"startup_first_paint.py needs {tool}")

    work = tempfile.mkdtemp(prefix="tv_startup_")
    server = None
    try:
        photograph = os.path.join(work, "sail.jpg")
        make_photograph(photograph, args.size)
        server, name = start_xvfb()
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, DISPLAY=name, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        programs = (("ours", args.ours), ("peer", args.peer))
        # One unmeasured run of each: files made on a first run, disk caches.
        for _, program in programs:
            first_paint(program, photograph, env)
        rows = []
        for run in range(args.runs):
            # Interleaved, the order swapped every run.
            order = programs if run % 2 == 0 else programs[::-1]
            got = {label: first_paint(program, photograph, env) for label, program in order}
            rows.append(got)
            (ot, om, oc), (pt, pm, pc) = got["ours"], got["peer"]
            print(f"run {run + 1}: ours {ot:7.1f} ms {om:6.1f} MB {oc:6.1f} cpu ms   "
                  f"peer {pt:7.1f} ms {pm:6.1f} MB {pc:6.1f} cpu ms   "
                  f"ratio time {ot / pt:5.2f} memory {om / pm:5.2f} cpu {oc / pc:5.2f}", flush=True)
        time_ratios = [r["ours"][0] / r["peer"][0] for r in rows]
        memory_ratios = [r["ours"][1] / r["peer"][1] for r in rows]
        cpu_ratios = [r["ours"][2] / r["peer"][2] for r in rows]
        print(f"photograph {args.size} JPEG, {args.runs} runs, medians: "
              f"ours {statistics.median(r['ours'][0] for r in rows):.1f} ms "
              f"{statistics.median(r['ours'][1] for r in rows):.1f} MB, "
              f"peer {statistics.median(r['peer'][0] for r in rows):.1f} ms "
              f"{statistics.median(r['peer'][1] for r in rows):.1f} MB, "
              f"ratio time {statistics.median(time_ratios):.2f} "
              f"(range {min(time_ratios):.2f}-{max(time_ratios):.2f}), "
              f"memory {statistics.median(memory_ratios):.2f} "
              f"(range {min(memory_ratios):.2f}-{max(memory_ratios):.2f}), "
              f"processor time {statistics.median(cpu_ratios):.2f} "
              f"(range {min(cpu_ratios):.2f}-{max(cpu_ratios):.2f})")
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
