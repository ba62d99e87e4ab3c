"""03-oiri: a ribbed paper lantern with lacquered rims, painted blossoms and a silk tassel."""

import math

import numpy as np

import design_folder
from looks import brass, cloth, glossy, stacked
from paint import (
    Canvas,
    Surface,
    add,
    lambert,
    layer,
    light,
    noise,
    over,
    revolution,
    smoothstep,
    specular,
    tube,
)

W, H = 190, 292
CX = 95
CORD_HALF = 3.5
BODY_TOP, BODY_BOTTOM = 62, 258
BODY_NARROW, BODY_WIDE = 47, 86
RIB = 9.8  # the hoops of bamboo under the paper, this far apart
PAPER = np.array([0.95, 0.91, 0.82], np.float32)
VERMILION = np.array([0.80, 0.16, 0.10], np.float32)
LACQUER = np.array([0.07, 0.05, 0.05], np.float32)
SILK = np.array([0.70, 0.07, 0.08], np.float32)
# Just below the bottom knob's last painted row, so that the string hangs straight from the knob: an
# anchor with art beneath it would move the string out beside the art, onto a ring.
PULL_ANCHOR = (CX, 277.5)


def body_radius(y):
    t = np.clip((y - BODY_TOP) / (BODY_BOTTOM - BODY_TOP), 0, 1)
    base = BODY_NARROW + (BODY_WIDE - BODY_NARROW) * np.maximum(np.sin(math.pi * t), 0) ** 0.75
    # The paper bellies out a little between two hoops.
    phase = (y - BODY_TOP) / RIB
    belly = 1.3 * np.abs(np.sin(math.pi * phase)) ** 0.6
    return np.where((y >= BODY_TOP) & (y < BODY_BOTTOM), base - 1.3 + belly, 0)


def rim_radius(top, bottom, r):
    def radius(y):
        inside = (y >= top) & (y < bottom)
        mid, half = (top + bottom) / 2, (bottom - top) / 2
        bead = r + 1.8 * np.sqrt(np.maximum(0, 1 - ((y - mid) / half) ** 2))
        return np.where(inside, bead, 0)

    return radius


def blossoms(u, v):
    """Five-petalled blossoms scattered over the paper, given the paper's own coordinates in pixels."""
    paint = np.zeros_like(u)
    centres = [(-30, 112), (38, 138), (-8, 186), (62, 205), (-70, 160), (10, 95), (-52, 224), (84, 112),
               (-96, 110), (118, 170), (-120, 200)]
    for i, (cu, cv) in enumerate(centres):
        size = 13 + 3 * ((i * 7) % 3)
        du, dv = u - cu, v - cv
        rr = np.sqrt(du * du + dv * dv)
        ang = np.arctan2(dv, du) + i
        petal = size * (0.62 + 0.38 * np.abs(np.cos(2.5 * ang)) ** 0.7)
        flower = 1 - smoothstep(petal - 1.2, petal + 0.4, rr)
        heart = 1 - smoothstep(size * 0.18, size * 0.24, rr)
        paint = np.maximum(paint, flower * (1 - 0.55 * heart))
    return paint


def lantern(canvas, lit):
    s = revolution(canvas, CX, 0, body_radius)
    X, Y = canvas.X, canvas.Y
    r = np.maximum(body_radius(Y), 1)
    # The paper's own coordinates: around the lantern (arc length from the front) and down it.
    u = np.arcsin(np.clip(s.across, -1, 1)) * r
    v = Y
    phase = (Y - BODY_TOP) / RIB
    rib = np.exp(-((np.minimum(phase % 1, 1 - phase % 1) / 0.07) ** 2))
    fibre = noise(canvas, 2.5, seed=3, octaves=3)
    motif = blossoms(u, v) * s.cover
    nz = np.clip(s.nz, 0, 1)
    if lit:
        # Light from a flame inside: strongest straight through the paper in the middle, warmer and
        # deeper where we look through it slantwise, the hoops and the paint standing dark against it.
        t = np.clip((Y - BODY_TOP) / (BODY_BOTTOM - BODY_TOP), 0, 1)
        height = 0.72 + 0.28 * np.maximum(np.sin(math.pi * t), 0) ** 1.5
        hot = np.array([1.0, 0.90, 0.66], np.float32)
        deep = np.array([0.96, 0.52, 0.20], np.float32)
        through = nz**0.8 * height
        rgb = deep + (hot - deep) * through[..., None]
        rgb = rgb * (0.55 + 0.45 * height)[..., None] * (0.94 + 0.06 * fibre)[..., None]
        rgb = rgb * (1 - 0.55 * rib)[..., None]
        inked = np.array([0.62, 0.10, 0.05], np.float32) * (0.6 + 0.4 * through)[..., None]
        rgb = rgb * (1 - motif[..., None]) + inked * motif[..., None]
    else:
        d = lambert(s, wrap=0.5)
        rgb = PAPER * (0.42 + 0.58 * d)[..., None] * (0.93 + 0.07 * fibre)[..., None]
        rgb = rgb * (1 - 0.22 * rib)[..., None]
        painted = VERMILION * (0.45 + 0.55 * d)[..., None]
        rgb = rgb * (1 - motif[..., None]) + painted * motif[..., None]
        rgb = rgb + (specular(s, shininess=6) * 0.06)[..., None]
    return layer(np.clip(rgb, 0, 1), s.cover)


def rims(canvas, lit):
    out = canvas.empty()
    for top, bottom, r in ((52, 66, 46.5), (254, 268, 46.5)):
        s = revolution(canvas, CX, 0, rim_radius(top, bottom, r))
        rim = glossy(s, LACQUER, gloss=0.9, shininess=90, env_share=0.6)
        if lit:
            edge = (canvas.Y > top + 8) if top < 100 else (canvas.Y < top + 6)
            rim = add(rim, np.array([1.0, 0.6, 0.25], np.float32) * (0.25 * edge * s.cover * (1 - s.nz))[..., None])
        out = over(out, rim)
    # The iron ring on top, the cord's hook.
    ring = tube(canvas, [(CX + 7 * math.sin(a), 44 - 7 * math.cos(a)) for a in np.linspace(0, 2 * math.pi, 60)], 1.6)
    out = over(glossy(ring, np.array([0.16, 0.15, 0.15], np.float32), gloss=0.6, env_share=0.7), out)
    # The small bottom knob the tassel's string comes from.
    knob = revolution(canvas, CX, 0, lambda y: np.where((y >= 267) & (y < 277), 5.5 * np.sqrt(np.maximum(0, 1 - ((y - 271) / 5.5) ** 2)) + 0.3, 0))
    out = over(out, glossy(knob, LACQUER, gloss=0.9, shininess=80, env_share=0.6))
    return out


def cord(canvas):
    u = (canvas.X - CX) / CORD_HALF
    cover = ((np.abs(u) < 1) & (canvas.Y < 39)).astype(np.float32)
    nz = np.sqrt(np.maximum(0, 1 - np.clip(u, -1, 1) ** 2))
    return cloth(Surface(cover, np.clip(u, -1, 1), np.zeros_like(u), nz), SILK * 0.55, sheen=0.35)


def tassel():
    """handle.png: a silk loop, a lacquered bead, a gold-wrapped head and a skirt of silk threads."""
    tw, th = 32, 78
    c = Canvas(tw, th)
    cx = tw / 2
    out = c.empty()
    loop = tube(c, [(cx + 2.4 * math.sin(a), 3.2 - 2.4 * math.cos(a)) for a in np.linspace(0, 2 * math.pi, 40)], 0.9)
    out = over(out, cloth(loop, SILK, sheen=0.4))
    rng = np.random.default_rng(5)
    threads = c.empty()
    for i in range(34):
        x0 = cx + (i / 33 - 0.5) * 8
        x1 = cx + (i / 33 - 0.5) * 22 + rng.normal(0, 0.8)
        sway = rng.normal(0, 0.6)
        pts = [(x0, 22), (x0 + (x1 - x0) * 0.4 + sway, 46), (x1, th - 2 - rng.random() * 3)]
        s = tube(c, pts, 0.75)
        shade = 0.75 + 0.25 * rng.random()
        threads = over(threads, cloth(s, SILK * shade, sheen=0.45))
    out = over(out, threads)
    bead = revolution(c, cx, 0, lambda y: np.where((y >= 5.5) & (y < 17), 5.6 * np.sqrt(np.maximum(0, 1 - ((y - 11.2) / 5.7) ** 2)) + 0.2, 0))
    out = over(out, glossy(bead, np.array([0.10, 0.06, 0.05], np.float32), gloss=0.9, shininess=90, env_share=0.6))
    wrap = revolution(c, cx, 0, lambda y: np.where((y >= 17) & (y < 24), 4.6 + 0.5 * (y - 17) / 7, 0))
    bands = 0.7 + 0.3 * np.cos(c.Y * 2.8)
    out = over(out, brass(wrap, tint=np.array([1.0, 0.78, 0.38], np.float32), occlusion=bands))
    return c.picture(out), (cx, 0.7)


def draw(lit):
    canvas = Canvas(W, H)
    return canvas.picture(stacked(canvas.empty(), cord(canvas), lantern(canvas, lit), rims(canvas, lit)))


def make(folder):
    handle, handle_top = tassel()
    string_length = 36
    design_folder.write(
        folder,
        {"off.png": draw(False), "on.png": draw(True), "handle.png": handle},
        {
            "name": "Oiri",
            "status": "live",
            "order": 3,
            "pullType": "tassel",
            "stringColor": "#8e1a1c",
            "stringWidth": 2.5,
            "wireColor": "#4a1012",
            "cordFollowsSize": True,  # as wide as the painted cord at every size: no step where they meet
            "cordAnchor": {"x": CX, "y": 0},
            "handleAnchor": {"x": PULL_ANCHOR[0], "y": PULL_ANCHOR[1]},
            "handleTop": {"x": handle_top[0], "y": handle_top[1]},
            "stringLength": string_length,
            "cordMaxPx": 144,
            "sizeLimitScale": 1.15,
            "warmUp": 0.8,
            "glow": {"inner": "#ffc978", "outer": "#ff8a30", "artColour": 0.25},
            "glowLight": {"inner": "#ffb85a", "outer": "#ff7a1c", "artColour": 0.2},
            "glowCentre": {"x": CX, "y": 160},
            "glowRadii": {"rx": 150, "ry": 150},
            "glowGlass": {"rx": BODY_WIDE, "ry": 100},
            "glowTop": 60,
            "glowFade": 34,
            "idleFlicker": True,
            "swing": {"leanSpeed": 0.85, "leanDamping": 1.35, "maxLean": 1.1},
            "pull": {"dipPx": 18, "tiltDegrees": 2},
        },
    )
