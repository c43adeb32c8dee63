#!/usr/bin/env python3
"""The FRF chain beside what a user would otherwise write: a plain numpy script doing the same
per-hit work on the same recording.

    bench/frf_numpy_compare.py TOOL_FRF_RAW [HITS]

Makes a recording of HITS hammer hits (default 40) at 6400 lines with three responses, runs
tool_frf_raw on it, does the same per hit in numpy (over-range and double-hit checks, the
window coefficient of the first hit, force and exponential windows, four amplitude-corrected
real FFTs, linear averages of Gff, Gyy and Gfy, FRF magnitude, phase and coherence, stored
integers and good-coherence magnitude), and prints both times per hit, their ratio and the
largest differences of the results. Needs numpy (Debian's python3-numpy); nothing in the
build or the tests runs this.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy as np

LINES = 6400
RESPONSES = 3
TRIGGER = 10.0
FS = 40960.0
FULL = 8388607.0


def make_recording(path, hits):
    """Hits like the bench's: a half-sine force and decaying modes with a little noise."""
    n = int(LINES * 2.56)
    gap = n // 2
    rng = np.random.default_rng(7)
    total = hits * (n + gap) + n
    force = np.zeros(total)
    responses = np.zeros((RESPONSES, total))
    t = np.arange(n) / FS
    for h in range(hits):
        start = gap + h * (n + gap)
        amp = 100.0 * (1.0 + 0.05 * rng.standard_normal())
        force[start:start + 6] = amp * np.sin(np.pi * (np.arange(6) + 0.5) / 6)
        for r in range(RESPONSES):
            y = (5.0 * np.exp(-20.0 * t) * np.sin(2 * np.pi * (300.0 + 100 * r) * t)
                 + 2.0 * np.exp(-35.0 * t) * np.sin(2 * np.pi * 2100.0 * t))
            responses[r, start:start + n] += amp / 100.0 * y
    responses += 1e-3 * rng.standard_normal(responses.shape)
    frames = np.vstack([force, responses]).T.astype('<f4')
    frames.tofile(path)


def exp_coefficient(y, n, pre):
    """The automatic coefficient: a response still ringing at the end decays to 3x the noise."""
    c = min(pre, 512)
    threshold = 3.0 * np.sqrt(np.mean(y[pre - c:pre] ** 2))
    tail = int(n * 0.1)
    if threshold <= 0 or not np.any(np.abs(y[n - tail + 1:]) > threshold):
        return 1.0
    m = max(1, n - max(c, tail))
    seg = np.abs(y[m:])
    idx = m + len(seg) - 1 - int(np.argmax(seg[::-1]))
    return max(-n * np.log(threshold / seg.max()) / idx, 1.0)


class NumpyChain:
    def __init__(self):
        self.n = int(LINES * 2.56)
        self.pre = int(self.n * 0.1)
        self.points = LINES + 1
        self.k = 0
        self.coef = 0.0
        self.window = None
        self.gff = np.zeros(self.points)
        self.gyy = np.zeros((RESPONSES, self.points))
        self.gfy = np.zeros((RESPONSES, self.points), complex)

    def hit(self, force, responses):
        n, pre = self.n, self.pre
        force = force.copy()
        responses = responses.copy()
        if np.abs(force).max() > 1e300 or np.abs(responses).max() > 1e300:
            return False
        peak_index = pre - 1 + int(np.argmax(force[pre - 1:pre + 64]))
        peak = force[peak_index]
        threshold = (peak - TRIGGER) * 0.05 + TRIGGER
        after = force[peak_index + 1:]
        falling = np.flatnonzero(np.diff(after) > 0)
        valley = peak_index + 1 + (falling[0] if len(falling) else len(after) - 1)
        if np.any(force[valley:n - 1] > threshold):
            return False
        if self.k == 0:
            self.coef = max(exp_coefficient(y, n, pre) for y in responses)
            self.window = np.exp(-self.coef * np.arange(n) / (n - 1))
        negative = np.flatnonzero(force[pre:] < 0)
        if len(negative):
            force[pre + negative[0]:] = 0.0
        force *= self.window
        responses *= self.window
        lines = np.fft.rfft(np.vstack([force, responses]) * (2.0 / n), axis=1)[:, :self.points]
        lines[:, 0] *= 0.5
        f, y = lines[0], lines[1:]
        keep, take = self.k / (self.k + 1.0), 1.0 / (self.k + 1.0)
        self.gff = self.gff * keep + np.abs(f) ** 2 * take
        self.gyy = self.gyy * keep + np.abs(y) ** 2 * take
        self.gfy = self.gfy * keep + np.conj(f) * y * take
        self.k += 1
        cross = np.abs(self.gfy)
        with np.errstate(divide='ignore', invalid='ignore'):
            valid = (self.gff != 0) & (self.gyy != 0)
            mag = np.where(valid & (cross >= 2.0 ** -23 * self.gyy), self.gyy / cross, 0.0)
            coh = np.where(valid, cross / np.sqrt(self.gff * self.gyy), 0.0)
        phase = np.where(valid, np.degrees(np.angle(self.gfy)), 0.0)
        scale = np.array([next125(m.max()) / FULL for m in mag])[:, None]
        self.stored = (np.trunc(mag / scale), np.trunc(phase * FULL / 180.0), np.trunc(coh * FULL))
        self.good = np.where(self.stored[2] / FULL > 0.8, self.stored[0], 0)
        self.mag, self.phase, self.coh = mag, phase, coh
        return True


def next125(v):
    if v <= 0:
        return 1e-30
    e = np.floor(np.log10(v))
    for m in (1.0, 2.0, 5.0, 10.0):
        if m * 10 ** e >= v:
            return m * 10 ** e
    return 10 ** (e + 1)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    hits = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    with tempfile.TemporaryDirectory() as tmp:
        rec = os.path.join(tmp, 'hits.f32')
        make_recording(rec, hits)
        out = subprocess.run([tool, rec, os.path.join(tmp, 'frf'), str(LINES), str(RESPONSES), str(TRIGGER)],
                             check=True, capture_output=True, text=True).stdout
        chain_us = float(re.search(r'chain: \d+ hits, ([0-9.]+) us per hit', out).group(1))
        mag_tool = np.fromfile(os.path.join(tmp, 'frf_mag.f64')).reshape(RESPONSES, -1)
        coh_tool = np.fromfile(os.path.join(tmp, 'frf_coh.f64')).reshape(RESPONSES, -1)

        data = np.fromfile(rec, '<f4').reshape(-1, 1 + RESPONSES).T.astype(float)
        chain = NumpyChain()
        n, pre = chain.n, chain.pre
        seconds, pos, done = 0.0, 0, 0
        while True:
            above = np.flatnonzero(data[0, pos:] >= TRIGGER)
            if not len(above):
                break
            start = pos + above[0] - pre
            if start + n > data.shape[1]:
                break
            began = time.perf_counter()
            chain.hit(data[0, start:start + n], data[1:, start:start + n])
            seconds += time.perf_counter() - began
            done += 1
            pos = start + n
    numpy_us = 1e6 * seconds / done
    rel = np.abs(chain.mag - mag_tool) / np.maximum(np.abs(mag_tool), 1e-300)
    print(f'hits: {done}')
    print(f'chain (tool_frf_raw): {chain_us:.1f} us per hit')
    print(f'numpy: {numpy_us:.1f} us per hit')
    print(f'numpy / chain: {numpy_us / chain_us:.2f}')
    print(f'largest relative magnitude difference: {rel[:, 1:].max():.2e}')
    print(f'largest coherence difference: {np.abs(chain.coh - coh_tool).max():.2e}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
