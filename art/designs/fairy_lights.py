"""01-fairy-lights: a string of small coloured lamps wound in a spiral that widens downwards."""

import math

import numpy as np

import design_folder
from looks import glass, glossy, stacked
from paint import Canvas, Surface, add, hex_rgb, layer, light, masked, over, revolution, tube

W, H = 190, 304
CX = 95
CORD_HALF = 3
TOP, BOTTOM = 46, 262
TURNS = 3.2
START_ANGLE = -1.2
TILT = 0.2  # seen from a little above: the loops are ellipses
WIRE = np.array([0.17, 0.38, 0.20], np.float32)
COLOURS = ["#ff3b30", "#ffb21e", "#2fd158", "#3d8bff", "#ff4fb0"]
LAMP_HALF_WIDTH, LAMP_HALF_HEIGHT = 4.9, 6.6


def spiral(t):
    """The wire's path: its picture position and depth (positive: in front) at t from 0 (top) to 1."""
    t = np.asarray(t, np.float64)
    radius = 84 * t**0.7
    angle = START_ANGLE + 2 * math.pi * TURNS * t
    x = CX + radius * np.sin(angle)
    z = radius * np.cos(angle)
    y = TOP + (BOTTOM - TOP) * t - z * TILT
    return x, y, z


def lamp_places(count=18):
    """Lamps evenly along the wire's length, from a little below its top."""
    t = np.linspace(0, 1, 4000)
    x, y, z = spiral(t)
    length = np.concatenate([[0], np.cumsum(np.hypot(np.diff(x), np.diff(y)) + np.abs(np.diff(z)) * 0.6)])
    marks = np.linspace(length[-1] * 0.07, length[-1] * 0.985, count)
    return [float(np.interp(m, length, t)) for m in marks]


def lamp(canvas, x, y, colour, lit, dim):
    """A socket hanging under the wire and the glass below it, centred on (x, y + drop)."""
    out = canvas.empty()
    socket = revolution(canvas, x, 0, lambda v: np.where((v >= y + 1) & (v < y + 6.5), 2.5, 0))
    out = over(out, glossy(socket, WIRE * 1.3, gloss=0.5, shininess=30, env_share=0.35))
    centre = y + 6.5 + LAMP_HALF_HEIGHT - 0.8

    def bulb_radius(v):
        t = (v - centre) / LAMP_HALF_HEIGHT
        r = LAMP_HALF_WIDTH * np.sqrt(np.maximum(0, 1 - t * t)) * (1 - 0.25 * np.clip(t, 0, 1) ** 2)
        return np.where(np.abs(t) < 1, r, 0)

    s = revolution(canvas, x, 0, bulb_radius)
    c = hex_rgb(colour)
    if lit:
        d = np.sqrt(((canvas.X - x) / LAMP_HALF_WIDTH) ** 2 + ((canvas.Y - centre) / LAMP_HALF_HEIGHT) ** 2)
        core = np.clip(1 - d, 0, 1)
        hot = c * 0.35 + 0.75
        rgb = c * (0.75 + 0.25 * s.nz)[..., None] + (hot - c) * (core**1.4)[..., None]
        out = over(out, layer(np.clip(rgb * dim, 0, 1), s.cover))
        # The lamp's own bloom, kept inside the patch that the blinking masks.
        halo = np.clip(1 - d / 1.75, 0, 1) ** 2.2 * (1 - s.cover)
        out = add(out, c * (0.75 * halo * dim)[..., None])
    else:
        body, glints = glass(s, tint=c * 0.9, density=0.5, reflect_share=0.9, inner_share=0.25, edge=0.4)
        body = layer(c * 0.55 * dim, np.clip(body[..., 3] * 1.2 + 0.35 * s.cover, 0, 0.9))
        out = over(out, over(body, glints))
    return out, (x, centre)


def wire_piece(canvas, t0, t1):
    t = np.linspace(t0, t1, max(3, int((t1 - t0) * 900)))
    x, y, _ = spiral(t)
    s = tube(canvas, list(zip(x, y)), 1.8)
    twist = 0.82 + 0.18 * np.cos(s.along * (t1 - t0) * 900 + s.across * 2.5)
    return glossy(s, WIRE * twist[..., None], gloss=0.7, shininess=22, env_share=0.55)


def draw(lit):
    canvas = Canvas(W, H)
    places = lamp_places()
    pieces = []
    edges = np.linspace(0, 1, 61)
    for a, b in zip(edges[:-1], edges[1:]):
        _, _, z = spiral((a + b) / 2)
        pieces.append((float(z), "wire", (a, b)))
    for i, t in enumerate(places):
        _, _, z = spiral(t)
        pieces.append((float(z) + 0.5, "lamp", (i, t)))
    out = canvas.empty()
    spots = []
    for z, kind, data in sorted(pieces, key=lambda p: p[0]):
        if kind == "wire":
            out = over(out, wire_piece(canvas, *data))
        else:
            i, t = data
            x, y, _ = spiral(t)
            dim = 0.78 + 0.22 * (z + 84) / 168
            picture, centre = lamp(canvas, float(x), float(y), COLOURS[i % len(COLOURS)], lit, dim)
            out = over(out, picture)
            spots.append((i, centre))
    # The cord from the top edge and the hook that holds the spiral.
    u = (canvas.X - CX) / CORD_HALF
    cover = ((np.abs(u) < 1) & (canvas.Y < TOP - 2)).astype(np.float32)
    uc = np.clip(u, -1, 1)
    cord = glossy(Surface(cover, uc, np.zeros_like(u), np.sqrt(1 - uc * uc)), WIRE, gloss=0.4, shininess=20, env_share=0.3)
    clip = revolution(canvas, CX, 0, lambda v: np.where((v >= TOP - 7) & (v < TOP + 2.5), 3.8, 0))
    out = over(over(out, cord), glossy(clip, WIRE * 1.1, gloss=0.6, shininess=40, env_share=0.45))
    spots.sort()
    return canvas.picture(out), [centre for _, centre in spots]


def make(folder):
    off, spots = draw(False)
    on, _ = draw(True)
    lights = []
    for i, (x, y) in enumerate(spots):
        point = {"x": round(x, 1), "y": round(y, 1)}
        lights.append({"on": point, "off": point, "color": COLOURS[i % len(COLOURS)]})
    design_folder.write(
        folder,
        {"off.png": off, "on.png": on},
        {
            "name": "Fairy lights",
            "status": "live",
            "order": 1,
            "pullType": "object",
            "cordAnchor": {"x": CX, "y": 0},
            "wireColor": "#17331c",
            "lights": lights,
            "idleFlicker": False,
            "swing": {"leanSpeed": 1.15, "leanDamping": 0.8, "maxLean": 1.25, "dipSpring": 0.9},
            "pull": {"dipPx": 34, "tiltDegrees": 6},
        },
    )
