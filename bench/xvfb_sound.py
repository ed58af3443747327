#!/usr/bin/env python3
"""Measures the program's sound as a sound server hears it: the real program
on an X display, a private PulseAudio server of its own with a null sink whose
monitor is recorded, the mouse driven from outside with XTest. Reports:

- the server's processor share while the program idles at the town (no
  input, no sound), against the same server without the program;
- input -> first audible sample of a sound started from silence: hovering
  bottom-bar buttons and clicking the help button a little after the last
  sound, and hovering after 10 s of silence;
- input -> first audible sample of a sound that replaces one still playing
  (hovering "Ano" and "Ne" in turn on the exit question);
- the largest step between neighbouring samples around each such cut, next
  to the largest step within the two sounds themselves.

One clock: every time is CLOCK_MONOTONIC read in this process. An input's
time is read just before its XTest request is sent (and synced). The monitor
is recorded by parec asking for fragments of --record-latency-ms (1 ms by
default); each read from parec's pipe is stamped when it returns, and a
sample's time is the stamp of the read that brought it. The monitor passes
data on only once the sink can no longer rewind it, so a sample reaches the
recording about when the null sink plays it; the stamp adds the fragment,
the pipe and this process's wake-up (a few tenths of a millisecond) and so
errs late, never early. While the recorder runs, its low latency sets the
null sink's wake-ups; it is stopped while the idle share is measured.

Started by bench/xvfb_town.sh --sound."""

import argparse
import array
import json
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_screens import Screen  # noqa: E402
from xvfb_town import Program, X, now_ns  # noqa: E402

RATE = 44100
FRAME = 4  # 16-bit stereo
SILENT_FRAME = b"\0\0\0\0"

# Town bar buttons (picture coordinates): hovering plays "enter.wav",
# clicking "click.wav"; the help button's click also starts (and the next
# click stops) the spoken help.
GAMES_BUTTON = (233, 450)
SIMULATIONS_BUTTON = (310, 450)
HELP_BUTTON = (34, 448)
EXIT_BUTTON = (471, 450)
PARK = (600, 450)  # on the bar, off its buttons
# The exit question: "Ano" and "Ne" play "ex_ano.wav" and "ex_ne.wav" on
# hover; a point on the question off both.
YES = (182, 288)
NO = (458, 286)
QUESTION_PARK = (320, 150)


def ms(ns):
    return ns / 1e6


def summary(values):
    if not values:
        return None
    return {"n": len(values), "median_ms": round(statistics.median(values), 2),
            "min_ms": round(min(values), 2), "max_ms": round(max(values), 2)}


class PulseServer:
    """A PulseAudio server of its own: a null sink, a socket in the work
    folder, nothing loaded from the system's configuration."""

    def __init__(self, work, sink="velamo_null"):
        self.dir = os.path.join(work, "pulse")
        os.makedirs(self.dir, exist_ok=True)
        self.socket = os.path.join(self.dir, "native")
        self.sink = sink
        self.env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir, XDG_CONFIG_HOME=self.dir,
                        PULSE_RUNTIME_PATH=os.path.join(self.dir, "run"),
                        PULSE_STATE_PATH=os.path.join(self.dir, "state"),
                        PULSE_SERVER="unix:" + self.socket)
        self.log = open(os.path.join(self.dir, "server.log"), "w")
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
             "--log-target=stderr",
             f"--load=module-null-sink sink_name={sink} rate={RATE} channels=2",
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=self.env, stdout=self.log, stderr=self.log)
        end = time.monotonic() + 10
        while time.monotonic() < end:
            if os.path.exists(self.socket) and subprocess.run(
                    ["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL).returncode == 0:
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise SystemExit("the private PulseAudio server did not start; see " + self.log.name)

    def cpu(self):
        """Processor time so far: clock ticks of /proc/PID/stat (user +
        system, all threads) and nanoseconds summed over the threads'
        schedstat."""
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        ns = 0
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            try:
                with open(f"/proc/{self.process.pid}/task/{task}/schedstat") as f:
                    ns += int(f.read().split()[0])
            except OSError:
                pass
        return ticks, ns

    def share(self, seconds):
        """The server's processor share over the next `seconds`: percent of a
        core by clock ticks and by nanoseconds."""
        ticks, ns = self.cpu()
        start = time.monotonic()
        time.sleep(seconds)
        wall = time.monotonic() - start
        ticks2, ns2 = self.cpu()
        return {"seconds": round(wall, 1),
                "ticks_percent": round(100 * (ticks2 - ticks) / os.sysconf("SC_CLK_TCK") / wall, 3),
                "percent": round(100 * (ns2 - ns) / 1e9 / wall, 4)}

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Recorder:
    """The null sink's monitor recorded by parec, each read stamped."""

    def __init__(self, server, latency_ms):
        self.data = bytearray()
        self.reads = []  # (stamp ns, frames recorded once that read returned)
        self.lock = threading.Lock()
        self.process = subprocess.Popen(
            ["parec", "-d", server.sink + ".monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=2", f"--latency-msec={latency_ms}"],
            env=server.env, stdout=subprocess.PIPE)
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        fd = self.process.stdout.fileno()
        while True:
            chunk = os.read(fd, 1 << 16)
            stamp = now_ns()
            if not chunk:
                return
            with self.lock:
                self.data += chunk
                self.reads.append((stamp, len(self.data) // FRAME))

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.thread.join()

    def frames(self):
        with self.lock:
            return len(self.data) // FRAME

    def frames_by(self, stamp):
        """Frames recorded by the time `stamp`: none of them can be a sound
        started after it."""
        with self.lock:
            got = 0
            for t, n in self.reads:
                if t > stamp:
                    break
                got = n
            return got

    def stamp_of(self, frame):
        with self.lock:
            for t, n in self.reads:
                if n > frame:
                    return t
        return None

    def first_sounding(self, start, end=None):
        d = self.data
        end = len(d) // FRAME if end is None else min(end, len(d) // FRAME)
        for k in range(start, end):
            if d[k * FRAME:(k + 1) * FRAME] != SILENT_FRAME:
                return k
        return None

    def silent_since(self, frames):
        """Whether the last `frames` frames recorded are silence."""
        with self.lock:
            tail = self.data[-frames * FRAME:]
        return len(tail) == frames * FRAME and tail.count(0) == len(tail)


def samples_of(raw):
    a = array.array("h")
    a.frombytes(bytes(raw))
    return a


class Aligned:
    """A sound's reference recording placed at a frame of the recording:
    its samples there (0 outside it)."""

    def __init__(self, ref, start):
        self.samples = samples_of(ref)
        self.start = start

    def at(self, frame, channel):
        i = 2 * (frame - self.start) + channel
        return self.samples[i] if 0 <= i < len(self.samples) else 0


def departure(rec, old, lo, hi):
    """The first frame from lo on where the recording is no longer the old
    sound going on: where the cut began."""
    for k in range(lo, hi):
        if rec[2 * k] != old.at(k, 0) or rec[2 * k + 1] != old.at(k, 1):
            return k
    return None


def cut_step(rec, old, new, lo, hi):
    """The largest step a cut puts into the recording between frames lo and
    hi: how far the recording's change from one frame to the next exceeds
    what the two sounds' own changes could give, summed. Where the old sound
    stops dead it is about the old sound's amplitude; a fade over F frames
    leaves about 1/F of it."""
    worst = 0
    for ch in (0, 1):
        for k in range(lo + 1, hi):
            own = (abs(old.at(k, ch) - old.at(k - 1, ch)) + abs(new.at(k, ch) - new.at(k - 1, ch)))
            worst = max(worst, abs(rec[2 * k + ch] - rec[2 * (k - 1) + ch]) - own)
    return worst


class SoundSession(Screen):
    """The program on its own private sound server."""

    def __init__(self, args, server, work):
        self.args = args
        self.server = server
        self.x = X(args.display)
        self.report = {}
        self.recorder = None
        self.log = os.path.join(work, "presents.log")
        env = dict(os.environ, VELAMO_PRESENT_LOG=self.log, PULSE_SERVER=server.env["PULSE_SERVER"],
                   SDL_AUDIODRIVER="pulseaudio")
        self.process = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(work, "program.log"), "w"))
        self.args.pid = self.process.pid
        self.args.log = self.log
        self.program = Program(self.process.pid)
        self.window = None

    def end(self):
        self.stop_recording()
        super().end()

    def record(self):
        if not self.recorder:
            self.recorder = Recorder(self.server, self.args.record_latency_ms)
            time.sleep(0.5)

    def stop_recording(self):
        if self.recorder:
            self.recorder.stop()
            self.recorder = None

    def wait_for_silence(self, seconds=0.3, timeout=10.0):
        """Until the recording has been silent for `seconds`."""
        end = time.monotonic() + timeout
        frames = int(seconds * RATE)
        while time.monotonic() < end:
            if self.recorder.silent_since(frames):
                return True
            time.sleep(0.05)
        return False

    # Idle at the town: nothing moves, nothing sounds, the recorder is off.
    def idle(self, seconds):
        self.stop_recording()
        self.move_picture(*PARK)
        time.sleep(self.args.idle_settle)
        cpu = self.program.cpu_seconds()
        server = self.server.share(seconds)
        used = self.program.cpu_seconds() - cpu
        server["program_percent"] = round(100 * used / server["seconds"], 3)
        return server

    def start_from_silence(self, act, gap, count, prepare=None, quiet=0.2):
        """Input -> first audible sample, each input `gap` seconds after the
        recording was last heard for `quiet` seconds (after `prepare`, when
        given, has sounded)."""
        latencies = []
        for i in range(count):
            self.move_picture(*PARK)
            if prepare:
                prepare(i)
            self.wait_for_silence(quiet)
            time.sleep(gap)
            sent = now_ns()
            act(i)
            time.sleep(0.25)
            start = self.recorder.frames_by(sent)
            frame = self.recorder.first_sounding(start)
            if frame is not None:
                latencies.append(ms(self.recorder.stamp_of(frame) - sent))
        return latencies

    def hover_bar(self, i):
        self.move_picture(*(GAMES_BUTTON if i % 2 == 0 else SIMULATIONS_BUTTON))

    def onto_help(self, i):
        """The pointer onto the help button (its hover sound plays)."""
        self.move_picture(*HELP_BUTTON)
        time.sleep(0.1)

    def click_help(self, i):
        """Clicks the help button under the pointer (its click sound and the
        spoken help start); a click after it stops the help again."""
        self.x.button(True)
        self.x.button(False)
        time.sleep(0.3)
        for _ in range(3):
            self.x.button(True)
            self.x.button(False)
            # The spoken help pauses between its words for less than this.
            if self.wait_for_silence(1.0, timeout=3.0):
                break

    def reference(self, point, other):
        """A sound as the monitor hears it: its frames from its first audible
        one to its last. It is started while the other sound still plays
        but has gone quiet (a start from silence may lose its first frames
        in the recording, where the server resumes a stream that ran dry)."""
        self.move_picture(*QUESTION_PARK)
        self.wait_for_silence(0.6)
        self.move_picture(*other)
        time.sleep(0.35)
        start = self.recorder.frames()
        self.move_picture(*point)
        time.sleep(0.9)
        first = self.recorder.first_sounding(start)
        if first is None:
            return None
        d = self.recorder.data
        last = first
        for k in range(first, self.recorder.frames()):
            if d[k * FRAME:(k + 1) * FRAME] != SILENT_FRAME:
                last = k
        return bytes(d[first * FRAME:(last + 1) * FRAME])

    def replacing(self, count, interval):
        """The exit question: "Ano" and "Ne" hovered in turn, each while the
        other's sound still sounds (the intervals vary, so that the cuts fall
        on different places of the sounds)."""
        self.move_picture(*PARK)
        self.wait_for_silence(0.3)
        self.click_picture(*EXIT_BUTTON)
        time.sleep(2.5)  # the question's own sound
        if self.args.shot:
            os.system(self.args.shot + " exit_question")
        refs = {YES: self.reference(YES, NO), NO: self.reference(NO, YES)}
        if not refs[YES] or not refs[NO]:
            return {"error": "no reference recording of the two sounds"}
        self.move_picture(*QUESTION_PARK)
        self.wait_for_silence(0.3)
        first_sent = now_ns()
        self.move_picture(*YES)
        sends = []
        for i in range(count):
            time.sleep(interval * (0.7 + 0.6 * (i * 7 % 11) / 10))
            point = NO if i % 2 == 0 else YES
            sent = now_ns()
            self.move_picture(*point)
            sends.append((sent, point))
        time.sleep(0.8)
        self.move_picture(*QUESTION_PARK)
        rec = self.recorder
        fade_allowance = int(0.010 * RATE)  # a fade ends well within 10 ms
        recorded = samples_of(rec.data)
        start = rec.frames_by(first_sent)
        first = self.find_start(refs[YES], start, start + int(0.2 * RATE), fade_allowance, 256)
        previous = Aligned(refs[YES], first) if first is not None else None
        latencies, steps, misses = [], [], 0
        for sent, point in sends:
            start = rec.frames_by(sent)
            found = self.find_start(refs[point], start, start + int(0.2 * RATE), fade_allowance, 256)
            if found is None or previous is None:
                misses += 1
                previous = Aligned(refs[point], found) if found is not None else None
                continue
            new = Aligned(refs[point], found)
            cut = departure(recorded, previous, start, found + 1)
            if cut is None:
                cut = found
            latencies.append(ms(rec.stamp_of(cut) - sent))
            steps.append(cut_step(recorded, previous, new, cut - int(0.001 * RATE), found + fade_allowance))
            previous = new
        if self.args.dump:
            with open(self.args.dump + ".raw", "wb") as f:
                f.write(rec.data)
            with open(self.args.dump + ".json", "w") as f:
                json.dump({"reads": rec.reads, "sends": [(t, p == YES) for t, p in sends], "first_sent": first_sent,
                           "yes": refs[YES].hex(), "no": refs[NO].hex()}, f)
        self.click_picture(*NO)
        time.sleep(2.0)
        return {"latency": summary(latencies), "not_found": misses,
                "largest_step_at_a_cut": max(steps) if steps else None,
                "steps_at_cuts": steps}

    def find_start(self, ref, lo, hi, skip, length):
        """The frame where `ref` starts in the recording between lo and hi:
        the first place after which the recording equals the reference
        sample for sample past `skip` frames (where the sound it replaced
        may still fade out)."""
        d = self.recorder.data
        if len(ref) // FRAME < skip + length:
            skip, length = 0, len(ref) // FRAME
        want = ref[skip * FRAME:(skip + length) * FRAME]
        first = d.find(want, (lo + skip) * FRAME, (hi + skip + length) * FRAME)
        while first != -1 and first % FRAME:
            first = d.find(want, first + 1, (hi + skip + length) * FRAME)
        if first == -1:
            return None
        return first // FRAME - skip


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--display", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--splash-wait", type=float, default=1.5)
    ap.add_argument("--idle-seconds", type=float, default=20)
    ap.add_argument("--idle-settle", type=float, default=2.0,
                    help="seconds at the town without input or sound before the idle share is measured")
    ap.add_argument("--baseline-seconds", type=float, default=10)
    ap.add_argument("--count", type=int, default=30, help="tries of each kind")
    ap.add_argument("--gap", type=float, default=0.5, help="seconds of silence before a start from silence")
    ap.add_argument("--long-silence", type=float, default=10.0)
    ap.add_argument("--long-count", type=int, default=6)
    ap.add_argument("--replace-interval", type=float, default=0.12)
    ap.add_argument("--record-latency-ms", type=int, default=1)
    ap.add_argument("--dump", help="writes the recording and the inputs of the replacing tries to DUMP.raw and DUMP.json")
    ap.add_argument("--shot", help="a command that takes a screenshot named by its argument")
    args = ap.parse_args()

    server = PulseServer(args.work)
    report = {}
    session = None
    try:
        report["server_alone"] = server.share(args.baseline_seconds)
        session = SoundSession(args, server, args.work)
        session.wait_for_window()
        session.record()
        session.splash_to_town()
        time.sleep(1.0)
        session.wait_for_silence(0.5)
        idle = session.idle(args.idle_seconds)
        idle["for_the_program_percent"] = round(idle["percent"] - report["server_alone"]["percent"], 4)
        report["idle_at_town"] = idle
        session.record()
        report["from_silence_hover"] = summary(session.start_from_silence(session.hover_bar, args.gap, args.count))
        report["from_silence_click"] = summary(session.start_from_silence(session.click_help, args.gap, args.count,
                                                                       prepare=session.onto_help, quiet=1.0))
        report["from_silence_hover_after_long_silence"] = summary(
            session.start_from_silence(session.hover_bar, args.long_silence, args.long_count))
        report["replacing"] = session.replacing(args.count - 1, args.replace_interval)
        report["clock"] = ("CLOCK_MONOTONIC in this process: input stamped before its XTest request, a sample "
                           "stamped when parec's read bringing it returned (fragments of %d ms)"
                           % args.record_latency_ms)
    finally:
        if session:
            session.end()
        server.stop()
    print(json.dumps(report, indent=1))


if __name__ == "__main__":
    sys.exit(main())
