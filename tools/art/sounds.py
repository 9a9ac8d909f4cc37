"""Synthesised sounds: 16-bit mono WAV at 22050 Hz.

Everything is built from seeded noise, oscillators, envelopes and a few filters, so the same
script always writes the same bytes. Loops are cross-faded over their seam.
"""

import math
import os
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


class Noise:
    """Seeded white noise in -1..1 (xorshift, independent of Python's own generator)."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        x = self.s
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.s = x
        return x / 2147483648.0 - 1.0

    def block(self, n):
        return [self.next() for _ in range(n)]

    def uniform(self):
        return (self.next() + 1.0) * 0.5


def count(seconds):
    return int(seconds * RATE)


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of time in seconds."""
    out = []
    y = 0.0
    fixed = not callable(cutoff)
    a = 1.0 - math.exp(-TAU * cutoff / RATE) if fixed else 0.0
    for i, v in enumerate(x):
        if not fixed and i % 32 == 0:
            a = 1.0 - math.exp(-TAU * cutoff(i / RATE) / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, freq, q):
    """Band-pass biquad with unit peak gain; freq may be a function of time."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    fixed = not callable(freq)
    b0 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i == 0 or (not fixed and i % 32 == 0):
            f = freq if fixed else freq(i / RATE)
            w0 = TAU * min(f, RATE * 0.45) / RATE
            alpha = math.sin(w0) / (2.0 * q)
            a0 = 1.0 + alpha
            b0 = alpha / a0
            a1 = -2.0 * math.cos(w0) / a0
            a2 = (1.0 - alpha) / a0
        y = b0 * v - b0 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out.append(y)
    return out


def env_exp(n, decay, attack=0.001, delay=0.0):
    out = []
    for i in range(n):
        t = i / RATE - delay
        if t < 0.0:
            out.append(0.0)
        elif t < attack:
            out.append(t / attack)
        else:
            out.append(math.exp(-(t - attack) / decay))
    return out


def env_bell(n, peak, length):
    out = []
    for i in range(n):
        t = i / RATE
        if t <= 0.0 or t >= length:
            out.append(0.0)
        elif t < peak:
            out.append(math.sin(0.5 * math.pi * t / peak) ** 2)
        else:
            out.append(math.cos(0.5 * math.pi * (t - peak) / (length - peak)) ** 2)
    return out


def sweep(n, f0, f1, decay, shape="sine"):
    """An oscillator gliding from f0 to f1 with time constant `decay`."""
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t / decay)
        phase += f / RATE
        if shape == "sine":
            out.append(math.sin(TAU * phase))
        else:
            out.append(2.0 * (phase % 1.0) - 1.0)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def mix(n, *parts):
    out = [0.0] * n
    for gain, sig, *offset in parts:
        start = count(offset[0]) if offset else 0
        for i, v in enumerate(sig):
            j = i + start
            if j >= n:
                break
            out[j] += gain * v
    return out


def voice(n, pitch, formants, noise, rough=0.0, breath=0.1, jitter=0.01):
    """A throat: a buzzing source through formant filters. pitch(t) in Hz; formants: (freq, q, gain)."""
    src = []
    phase = 0.0
    wob = 0.0
    for i in range(n):
        t = i / RATE
        wob += (noise.next() * jitter - wob) * 0.002
        phase += pitch(t) * (1.0 + wob) / RATE
        p = phase % 1.0
        buzz = (2.0 * p - 1.0) if p < 0.85 else (1.0 - 2.0 * (p - 0.85) / 0.15)
        if rough:
            buzz *= 1.0 - rough * (0.5 + 0.5 * math.sin(TAU * 31.0 * t + 3.0 * math.sin(TAU * 7.0 * t)))
        src.append(buzz + breath * noise.next())
    out = [0.0] * n
    for freq, q, gain in formants:
        band = bandpass(src, freq, q)
        for i in range(n):
            out[i] += gain * band[i]
    return out


def normalise(x, peak=0.89):
    top = max(1e-9, max(abs(v) for v in x))
    return [v * peak / top for v in x]


def fade_out(x, seconds=0.01):
    n = min(len(x), count(seconds))
    for i in range(n):
        x[len(x) - 1 - i] *= i / n
    return x


def loop_seam(x, length, fade):
    """Folds the tail beyond `length` over the head so the loop has no seam."""
    n, f = count(length), count(fade)
    out = x[:n]
    for i in range(f):
        w = i / f
        out[i] = x[i] * w + x[n + i] * (1.0 - w)
    return out


def write(path, samples):
    data = bytearray()
    for v in samples:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        data += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


# --- the sounds -------------------------------------------------------------------------------------
def gunshot(seed, length, body_hz, tail, crack):
    n = count(length)
    nz = Noise(seed)
    white = nz.block(n)
    snap = mul(highpass(white, 2500.0), env_exp(n, crack))
    blast = mul(lowpass(white, 3200.0), env_exp(n, 0.045))
    thump = mul(sweep(n, body_hz * 2.2, body_hz, 0.03), env_exp(n, 0.07))
    room = mul(lowpass(nz.block(n), lambda t: 1800.0 * math.exp(-t / 0.25) + 200.0), env_exp(n, tail, 0.01))
    out = mix(n, (1.0, snap), (0.9, blast), (1.1, thump), (0.5, room))
    return fade_out(normalise(out), 0.05)


def pistol_shot():
    return gunshot(1, 0.6, 70.0, 0.16, 0.004)


def rifle_shot():
    return gunshot(2, 0.95, 52.0, 0.3, 0.007)


def click(n, nz, at, tones, decay=0.012):
    parts = []
    burst = mul(highpass(nz.block(count(0.03)), 1500.0), env_exp(count(0.03), 0.004))
    parts.append((0.7, burst, at))
    for f, g in tones:
        parts.append((g, mul(sweep(count(0.12), f, f, 1.0), env_exp(count(0.12), decay)), at))
    return parts


def reload_click():
    n = count(0.55)
    nz = Noise(3)
    parts = click(n, nz, 0.0, [(2300.0, 0.4), (3900.0, 0.25)]) + click(n, nz, 0.06, [(1700.0, 0.3)], 0.02)
    parts += click(n, nz, 0.3, [(2800.0, 0.5), (4700.0, 0.2), (1200.0, 0.3)], 0.018)
    return fade_out(normalise(mix(n, *parts)))


def melee_swing():
    n = count(0.45)
    nz = Noise(4)
    air = bandpass(nz.block(n), lambda t: 350.0 + 1400.0 * math.sin(math.pi * min(1.0, t / 0.3)) ** 2, 1.4)
    return fade_out(normalise(mul(air, env_bell(n, 0.17, 0.4))))


def melee_hit():
    n = count(0.4)
    nz = Noise(5)
    thud = mul(sweep(n, 160.0, 55.0, 0.04), env_exp(n, 0.06))
    crunch = mul(lowpass(nz.block(n), 2200.0), env_exp(n, 0.03))
    wet = mul(bandpass(nz.block(n), 700.0, 2.0), env_exp(n, 0.08, delay=0.01))
    return fade_out(normalise(mix(n, (1.0, thud), (0.8, crunch), (0.5, wet))))


def footstep(seed):
    n = count(0.26)
    nz = Noise(10 + seed)
    heel = mul(lowpass(nz.block(n), 900.0), env_exp(n, 0.018))
    toe = mul(lowpass(nz.block(n), 1300.0), env_exp(n, 0.025))
    grit = [0.0] * n
    for _ in range(14):
        at = int(nz.uniform() * count(0.12))
        for i in range(count(0.004)):
            if at + i < n:
                grit[at + i] += nz.next() * math.exp(-i / 20.0) * 0.6
    grit = highpass(grit, 1800.0)
    gap = 0.035 + 0.015 * nz.uniform()
    return fade_out(normalise(mix(n, (1.0, heel), (0.7, toe, gap), (0.35, grit)), 0.7 + 0.1 * nz.uniform()))


def zombie_groan(seed, length, f0, f1, vowel):
    n = count(length)
    nz = Noise(30 + seed)
    wobble = 0.6 + 0.4 * nz.uniform()

    def pitch(t):
        return f0 + (f1 - f0) * (t / length) + 6.0 * math.sin(TAU * wobble * 3.0 * t)

    formants = {"ah": [(700.0, 5.0, 1.0), (1150.0, 6.0, 0.6), (2500.0, 8.0, 0.2)],
                "oh": [(480.0, 5.0, 1.0), (850.0, 6.0, 0.6), (2400.0, 8.0, 0.15)],
                "uh": [(560.0, 5.0, 1.0), (1300.0, 6.0, 0.45), (2300.0, 8.0, 0.2)]}[vowel]
    v = voice(n, pitch, formants, nz, rough=0.6, breath=0.15, jitter=0.08)
    rasp = mul(bandpass(nz.block(n), 900.0, 1.5), env_bell(n, length * 0.5, length))
    out = mul(lowpass(mix(n, (1.0, v), (0.15, rasp)), 1800.0), env_bell(n, length * 0.35, length))
    return fade_out(normalise(out, 0.8))


def zombie_attack():
    n = count(0.8)
    nz = Noise(40)
    v = voice(n, lambda t: 130.0 + 120.0 * min(1.0, t / 0.25) - 60.0 * max(0.0, t - 0.4),
              [(800.0, 4.0, 1.0), (1250.0, 5.0, 0.7), (2700.0, 6.0, 0.35)], nz, rough=0.8, breath=0.6, jitter=0.15)
    hiss = mul(highpass(nz.block(n), 2500.0), env_bell(n, 0.2, 0.7))
    body = mix(n, (1.0, lowpass(v, 2600.0)), (0.3, hiss))
    return fade_out(normalise(mul(body, env_bell(n, 0.15, 0.78)), 0.85))


def hurt():
    n = count(0.45)
    nz = Noise(50)
    v = voice(n, lambda t: 190.0 - 70.0 * t / 0.45, [(650.0, 5.0, 1.0), (1100.0, 6.0, 0.5), (2600.0, 8.0, 0.2)],
              nz, breath=0.2, jitter=0.03)
    return fade_out(normalise(mul(v, env_bell(n, 0.05, 0.42))))


def death():
    n = count(1.3)
    nz = Noise(60)
    v = voice(n, lambda t: 170.0 * math.exp(-t / 0.9) + 60.0,
              [(620.0, 5.0, 1.0), (1000.0, 6.0, 0.5), (2500.0, 8.0, 0.15)], nz, breath=0.35, jitter=0.05)
    sigh = mul(lowpass(nz.block(n), 1200.0), env_bell(n, 0.9, 1.3))
    return fade_out(normalise(mul(mix(n, (1.0, v), (0.2, sigh)), env_bell(n, 0.08, 1.28))))


def pickup():
    n = count(0.3)
    a = mul(sweep(n, 660.0, 660.0, 1.0), env_exp(n, 0.05))
    b = mul(sweep(n, 990.0, 990.0, 1.0), env_exp(n, 0.08))
    c = mul(sweep(n, 1980.0, 1980.0, 1.0), env_exp(n, 0.04))
    return fade_out(normalise(mix(n, (0.7, a), (0.7, b, 0.07), (0.15, c, 0.07)), 0.7))


def ui_click():
    n = count(0.08)
    nz = Noise(70)
    tone = mul(sweep(n, 1800.0, 1400.0, 0.01), env_exp(n, 0.008))
    tick = mul(highpass(nz.block(n), 3000.0), env_exp(n, 0.002))
    return fade_out(normalise(mix(n, (1.0, tone), (0.4, tick)), 0.6), 0.005)


def wind_loop():
    length, fade = 8.0, 1.0
    n = count(length + fade)
    nz = Noise(80)
    white = nz.block(n)

    def centre(t):
        return 380.0 + 260.0 * math.sin(TAU * t / length) + 120.0 * math.sin(TAU * 3.0 * t / length + 1.0)

    gust = bandpass(white, centre, 0.9)
    whistle = bandpass(white, lambda t: 900.0 + 300.0 * math.sin(TAU * 2.0 * t / length), 12.0)
    low = lowpass(nz.block(n), 160.0)
    out = []
    for i in range(n):
        t = i / RATE
        g = 0.6 + 0.4 * math.sin(TAU * t / length - 0.5) * math.sin(TAU * 2.0 * t / length)
        out.append(g * gust[i] + 0.25 * g * g * whistle[i] + 0.8 * low[i])
    return normalise(loop_seam(out, length, fade), 0.6)


def campfire_loop():
    length, fade = 6.0, 0.5
    n = count(length + fade)
    nz = Noise(90)
    rumble = lowpass(lowpass(nz.block(n), 300.0), 300.0)
    breathing = [0.5 + 0.5 * math.sin(TAU * 3.0 * i / RATE / length) ** 2 for i in range(n)]
    hiss = mul(highpass(nz.block(n), 3000.0), breathing)
    crackle = [0.0] * n
    events = int(length * 9)
    for _ in range(events):
        at = int(nz.uniform() * (n - 600))
        size = nz.uniform()
        decay = 8.0 + 40.0 * size
        amp = 0.3 + 0.9 * size ** 2
        for i in range(int(decay * 6)):
            crackle[at + i] += nz.next() * amp * math.exp(-i / decay)
    crackle = highpass(crackle, 700.0)
    out = mix(n, (3.0, rumble), (0.06, hiss), (0.8, crackle))
    return normalise(loop_seam(out, length, fade), 0.7)


def zombie_alert(seed, f0, length):
    """A rising screech with a rattle: the cry of a zombie that has seen someone."""
    n = count(length)
    nz = Noise(70 + seed)
    v = voice(n, lambda t: f0 + 140.0 * min(1.0, t / (0.35 * length)) - 50.0 * max(0.0, t - 0.6 * length),
              [(850.0, 4.0, 1.0), (1400.0, 5.0, 0.8), (2900.0, 6.0, 0.4)], nz, rough=0.9, breath=0.5, jitter=0.2)
    rattle = mul(bandpass(nz.block(n), 1800.0, 2.0), env_bell(n, 0.3 * length, length))
    body = mix(n, (1.0, lowpass(v, 3200.0)), (0.25, rattle))
    return fade_out(normalise(mul(body, env_bell(n, 0.2 * length, 0.97 * length)), 0.85))


def zombie_hurt(seed, f0):
    """A short wet grunt, lower and rougher than a survivor's."""
    n = count(0.4)
    nz = Noise(80 + seed)
    v = voice(n, lambda t: f0 - 40.0 * t / 0.4, [(600.0, 5.0, 1.0), (1000.0, 6.0, 0.5), (2400.0, 8.0, 0.2)],
              nz, rough=0.7, breath=0.3, jitter=0.1)
    return fade_out(normalise(mul(lowpass(v, 2200.0), env_bell(n, 0.04, 0.38))))


def zombie_death(seed, f0):
    """A long falling gurgle."""
    n = count(1.5)
    nz = Noise(90 + seed)
    v = voice(n, lambda t: f0 * math.exp(-t / 0.8) + 45.0, [(560.0, 5.0, 1.0), (950.0, 6.0, 0.5), (2300.0, 8.0, 0.15)],
              nz, rough=0.8, breath=0.4, jitter=0.12)
    gurgle = mul(bandpass(nz.block(n), 400.0, 3.0), env_bell(n, 0.9, 1.5))
    return fade_out(normalise(mul(mix(n, (1.0, lowpass(v, 1800.0)), (0.3, gurgle)), env_bell(n, 0.06, 1.48))))


def zombie_shuffle(seed):
    """A dragged step: a footstep with a scrape after it."""
    step = footstep(20 + seed)
    nz = Noise(100 + seed)
    n = count(0.35)
    scrape = mul(bandpass(nz.block(n), 1200.0, 1.2), env_bell(n, 0.18, 0.34))
    out = mix(n, (1.0, step), (0.25, scrape, 0.05))
    return fade_out(normalise(out, 0.7))


SOUNDS = {
    "pistol_shot": pistol_shot, "rifle_shot": rifle_shot, "reload_click": reload_click,
    "melee_swing": melee_swing, "melee_hit": melee_hit,
    "footstep_dirt_1": lambda: footstep(1), "footstep_dirt_2": lambda: footstep(2),
    "footstep_dirt_3": lambda: footstep(3), "footstep_dirt_4": lambda: footstep(4),
    "zombie_groan_1": lambda: zombie_groan(1, 1.6, 85.0, 70.0, "ah"),
    "zombie_groan_2": lambda: zombie_groan(2, 1.3, 110.0, 80.0, "oh"),
    "zombie_groan_3": lambda: zombie_groan(3, 1.9, 70.0, 95.0, "uh"),
    "zombie_attack": zombie_attack, "hurt": hurt, "death": death, "pickup": pickup, "ui_click": ui_click,
    "ambient_wind_loop": wind_loop, "campfire_loop": campfire_loop,
    "zombie_alert_1": lambda: zombie_alert(1, 150.0, 0.9), "zombie_alert_2": lambda: zombie_alert(2, 120.0, 1.1),
    "zombie_hurt_1": lambda: zombie_hurt(1, 150.0), "zombie_hurt_2": lambda: zombie_hurt(2, 120.0),
    "zombie_death": lambda: zombie_death(1, 140.0),
    "zombie_shuffle_1": lambda: zombie_shuffle(1), "zombie_shuffle_2": lambda: zombie_shuffle(2),
    "brute_alert": lambda: zombie_alert(3, 80.0, 1.4), "brute_hurt": lambda: zombie_hurt(3, 80.0),
    "brute_death": lambda: zombie_death(2, 90.0), "brute_groan": lambda: zombie_groan(4, 2.2, 55.0, 48.0, "oh"),
}


# --- footsteps by ground, body sounds, interface sounds, the announcer and music --------------------
def footstep_on(ground, seed):
    """A footstep on one ground: grass swishes, gravel crunches, wood knocks hollow, water splashes."""
    nz = Noise(300 + 17 * seed + {"grass": 0, "gravel": 5, "wood": 9, "water": 13}[ground])
    if ground == "grass":
        n = count(0.3)
        swish = mul(bandpass(nz.block(n), lambda t: 2600.0 - 3000.0 * t, 0.8), env_bell(n, 0.06, 0.28))
        thud = mul(lowpass(nz.block(n), 300.0), env_exp(n, 0.03))
        return fade_out(normalise(mix(n, (1.0, swish), (0.8, thud)), 0.55 + 0.08 * nz.uniform()))
    if ground == "gravel":
        n = count(0.32)
        grit = [0.0] * n
        for _ in range(60):
            at = int(nz.uniform() * nz.uniform() * count(0.22))
            for i in range(count(0.003)):
                if at + i < n:
                    grit[at + i] += nz.next() * math.exp(-i / 12.0)
        grit = bandpass(grit, 3200.0, 0.9)
        thud = mul(lowpass(nz.block(n), 500.0), env_exp(n, 0.02))
        return fade_out(normalise(mix(n, (1.0, grit), (0.6, thud)), 0.65 + 0.08 * nz.uniform()))
    if ground == "wood":
        n = count(0.35)
        f = 150.0 + 25.0 * seed
        knock = mul(mix(n, (1.0, sweep(n, f * 1.3, f, 0.02)), (0.4, sweep(n, f * 2.7, f * 2.6, 0.5))),
                    env_exp(n, 0.06))
        click = mul(highpass(nz.block(n), 2000.0), env_exp(n, 0.004))
        creak = mul(bandpass(nz.block(n), 900.0 + 80.0 * seed, 12.0), env_bell(n, 0.08, 0.3))
        return fade_out(normalise(mix(n, (1.0, knock), (0.5, click), (0.25, creak, 0.04)), 0.7))
    n = count(0.45)
    splash = mul(bandpass(nz.block(n), lambda t: 700.0 + 2400.0 * t, 0.7), env_bell(n, 0.05, 0.42))
    drops = [0.0] * n
    for _ in range(8):
        at = count(0.08) + int(nz.uniform() * count(0.3))
        f = 900.0 + 1500.0 * nz.uniform()
        for i in range(count(0.03)):
            if at + i < n:
                drops[at + i] += math.sin(TAU * (f + 30000.0 * i / RATE) * i / RATE) * math.exp(-i / 120.0)
    return fade_out(normalise(mix(n, (1.0, splash), (0.4, drops)), 0.6))


def swim_stroke(seed):
    nz = Noise(340 + seed)
    n = count(0.7)
    pull = mul(bandpass(nz.block(n), lambda t: 500.0 + 900.0 * t, 0.6), env_bell(n, 0.25, 0.68))
    return fade_out(normalise(pull, 0.6))


def breath(seed, length, rate, pitch):
    """Hard breathing: noisy in-and-out through a throat, `rate` breaths a second."""
    nz = Noise(360 + seed)
    n = count(length)
    v = voice(n, lambda t: pitch, [(800.0, 4.0, 1.0), (1400.0, 5.0, 0.5)], nz, breath=2.5, jitter=0.05)
    env = [max(0.0, math.sin(math.pi * rate * i / RATE)) ** 1.5 for i in range(n)]
    return fade_out(normalise(mul(lowpass(v, 2500.0), env), 0.5))


def jump_grunt():
    nz = Noise(380)
    n = count(0.25)
    v = voice(n, lambda t: 210.0 - 60.0 * t / 0.25, [(700.0, 5.0, 1.0), (1200.0, 6.0, 0.5)], nz, breath=0.3)
    return fade_out(normalise(mul(v, env_bell(n, 0.03, 0.24)), 0.55))


def land_thud():
    nz = Noise(390)
    n = count(0.3)
    body = mul(lowpass(nz.block(n), 220.0), env_exp(n, 0.05))
    grit = mul(highpass(nz.block(n), 1500.0), env_exp(n, 0.02))
    return fade_out(normalise(mix(n, (1.0, body), (0.3, grit)), 0.75))


def ui_tone(notes, length=0.22, shape="sine"):
    """Short interface tones: (start s, Hz) pairs, each a soft pluck."""
    n = count(length)
    parts = []
    for at, f in notes:
        m = n - count(at)
        parts.append((1.0, mul(sweep(m, f, f, 1.0, shape), env_exp(m, 0.06)), at))
    return fade_out(normalise(lowpass(mix(n, *parts), 4000.0), 0.5))


def stinger(notes, seed):
    """The announcer's line: a rising brass call under a shouted voice, one shout a kill."""
    nz = Noise(400 + seed)
    n = count(0.35 + 0.16 * notes + 0.4)
    parts = []
    for k in range(notes):
        f = 220.0 * 2 ** ((3 * k + 7 * (k == notes - 1)) / 12.0)
        m = count(0.5)
        brass = mul(lowpass(sweep(m, f * 0.98, f, 0.02, "saw"), lambda t: 600.0 + 3000.0 * math.exp(-t / 0.1)),
                    env_exp(m, 0.25, attack=0.02))
        shout = mul(voice(m, lambda t, f=f: f * 0.6, [(750.0, 4.0, 1.0), (1250.0, 5.0, 0.6), (2600.0, 7.0, 0.3)],
                          nz, rough=0.3, breath=0.15), env_bell(m, 0.04, 0.14))
        parts += [(0.6, brass, 0.16 * k), (0.5, shout, 0.16 * k)]
    return fade_out(normalise(mix(n, *parts), 0.8), 0.05)


def pluck(f, seconds, nz, damp=0.996):
    """A plucked string (a delay line averaged as it loops)."""
    period = max(2, int(RATE / f))
    line = [nz.next() for _ in range(period)]
    out = []
    for i in range(count(seconds)):
        v = line[i % period]
        line[i % period] = damp * 0.5 * (v + line[(i + 1) % period])
        out.append(v)
    return out


def music(seed, length, root, chords, step, pad_gain, pluck_gain, bell=0.0):
    """A slow loop in the game's quiet mood: a soft pad under a plucked arpeggio, seeded so it never changes."""
    fade = 1.0
    n = count(length + fade)
    nz = Noise(500 + seed)
    bar = length / len(chords)
    parts = []
    for c, chord in enumerate(chords):
        for k, semis in enumerate(chord):
            f = root * 2 ** (semis / 12.0)
            m = count(bar + 1.0)
            tone = mix(m, (1.0, sweep(m, f, f, 1.0)), (0.3, sweep(m, f * 2.003, f * 2.003, 1.0)))
            parts.append((pad_gain, mul(tone, env_bell(m, bar * 0.5, bar + 1.0)), c * bar))
        beats = int(bar / step)
        for b in range(beats):
            if nz.uniform() < 0.25:
                continue
            semis = chord[int(nz.uniform() * len(chord))] + 12 * (1 + (nz.uniform() < 0.3))
            parts.append((pluck_gain, pluck(root * 2 ** (semis / 12.0), 1.2, nz), c * bar + b * step))
        if bell and nz.uniform() < 0.7:
            f = root * 2 ** ((chord[-1] + 24) / 12.0)
            m = count(2.5)
            parts.append((bell, mul(sweep(m, f, f, 1.0), env_exp(m, 0.8)), c * bar + bar * 0.5))
    out = lowpass(mix(n, *parts), 3500.0)
    return normalise(loop_seam(out, length, fade), 0.6)


SOUNDS.update({
    **{f"footstep_{g}_{i}": (lambda g=g, i=i: footstep_on(g, i)) for g in ("grass", "gravel", "wood", "water")
       for i in (1, 2, 3)},
    "swim_stroke_1": lambda: swim_stroke(1), "swim_stroke_2": lambda: swim_stroke(2),
    "exhausted": lambda: breath(1, 1.6, 1.2, 140.0), "exhausted_moving": lambda: breath(2, 1.2, 2.2, 160.0),
    "jump": jump_grunt, "land": land_thud,
    "ui_accept": lambda: ui_tone([(0.0, 880.0), (0.07, 1320.0)]), "ui_back": lambda: ui_tone([(0.0, 990.0), (0.07, 660.0)]),
    "ui_popup": lambda: ui_tone([(0.0, 740.0), (0.05, 1110.0), (0.1, 1480.0)], 0.3),
    "ui_equip": lambda: ui_tone([(0.0, 420.0), (0.04, 630.0)], 0.2, "saw"),
    "ui_level_up": lambda: ui_tone([(0.0, 523.0), (0.1, 659.0), (0.2, 784.0), (0.3, 1047.0)], 0.8),
    "announcer_first_kill": lambda: stinger(1, 1), "announcer_double_kill": lambda: stinger(2, 2),
    "announcer_triple_kill": lambda: stinger(3, 3), "announcer_quadra_kill": lambda: stinger(4, 4),
    "announcer_penta_kill": lambda: stinger(5, 5),
    "music_home_loop": lambda: music(1, 12.0, 110.0, [(0, 3, 7), (-4, 0, 3), (-2, 2, 5), (-5, -1, 2)], 0.375, 0.5, 0.5),
    "music_town_day_loop": lambda: music(2, 12.0, 130.8, [(0, 4, 7), (-3, 0, 4), (-7, -3, 0), (-5, -1, 2)], 0.25, 0.35,
                                         0.7),
    "music_town_night_loop": lambda: music(3, 12.0, 98.0, [(0, 3, 7), (1, 5, 8), (0, 3, 7), (-2, 2, 5)], 1.0, 0.45, 0.15,
                                           0.4),
})


def build(folder):
    os.makedirs(folder, exist_ok=True)
    for name, fn in SOUNDS.items():
        samples = fn()
        if not name.endswith("_loop"):
            # One-shots lose any DC offset; loops keep their seam intact instead.
            samples = fade_out(highpass(samples, 25.0), 0.005)
        write(os.path.join(folder, name + ".wav"), samples)
